// What the exchange rules share: the working file held open for one
// operation, the message boxes of the rules, and reading a field's text.
#pragma once

#include <cstring>
#include <string>

#include "data/ss_data_disk.h"
#include "platform/message_box.h"
#include "rules/eval_expression.h"
#include "rules/number_text.h"
#include "rules/rules_texts.h"
#include "rules/transfer_records.h"

namespace rules_detail {

// Opens the store's file for exchange (validating it and repairing it with
// the defaults when it is bad) and closes it when the operation ends,
// whatever the outcome.
class ExchangeSession {
 public:
  explicit ExchangeSession(SS_DATA_DISK& store) : store_(store), open_(store.OpenExchange() != 0) {}
  ~ExchangeSession() { store_.CloseExchange(); }
  ExchangeSession(const ExchangeSession&) = delete;
  ExchangeSession& operator=(const ExchangeSession&) = delete;

  bool IsOpen() const { return open_; }

 private:
  SS_DATA_DISK& store_;
  bool open_;
};

inline int ShowError(SS_DATA_DISK& store, const std::string& text) {
  store.Owner->MessageBox(text, kCaptionInputError, platform::MB_ICONERROR | platform::MB_OK);
  return 0;
}

// A refusal that names the field of the refused value.
inline int RefuseField(SS_DATA_DISK& store, const std::string& text, int field) {
  RefusedField = field;
  return ShowError(store, text);
}

inline void ShowEvalError(SS_DATA_DISK& store, int code) {
  store.Owner->MessageBox(EvalErrorText(code), kCaptionInterpreter,
                          platform::MB_ICONERROR | platform::MB_OK);
}

// A Yes/No question of the rules, with a warning icon; true for Yes. The
// element rules ask under the input-error caption, the form rules under the
// warning caption.
inline bool Ask(SS_DATA_DISK& store, const std::string& text, const std::string& caption) {
  return store.Owner->MessageBox(text, caption, platform::MB_ICONWARNING | platform::MB_YESNO) ==
         platform::IDYES;
}

// A field's text as the interpreter gets it: at most the 34 characters of the
// slot, terminated even when the slot is not.
struct FieldText {
  explicit FieldText(const char* slot) {
    std::memcpy(Text, slot, kFieldSize - 1);
    Text[kFieldSize - 1] = 0;
  }
  char Text[kFieldSize];
};

inline int Evaluate(const char* slot, double& value) {
  FieldText text(slot);
  return EvalExpression(text.Text, value);
}

inline void WriteFieldText(char* slot, const std::string& text) {
  std::memset(slot, 0, kFieldSize);
  std::memcpy(slot, text.data(), text.size() < kFieldSize - 1 ? text.size() : kFieldSize - 1);
}

inline void WriteField(char* slot, double value, int significantDigits) {
  WriteFieldText(slot, FormatNumber(value, significantDigits));
}

inline double& At(SS_DATA_DISK& store, int index) {
  return store.Image[static_cast<size_t>(index)];
}

}  // namespace rules_detail
