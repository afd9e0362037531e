// The transfer records through which the dialogs' controls and the rules
// exchange data: 35-byte zero-terminated code page 1251 texts (34
// characters) and 16-bit check states, in the order in which the dialogs
// create their controls. The records are packed: read and write their
// states in place (Record.States[i]), never through a reference or pointer to
// a member, which may be misaligned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr size_t kFieldSize = 35;

#pragma pack(push, 1)
// The element dialogs (leading seven texts) and the two signal dialogs.
struct TParamTransfer {
  char Texts[8][kFieldSize];  // edits 151..157, or 10101..10108
  uint16_t TypeStates[6];     // radio buttons 10110..10115
  uint16_t UnitStates[2];     // radio buttons 10116, 10117
};

// The simulation dialog.
struct TSimTransfer {
  char Texts[7][kFieldSize];  // edits 101..107
  uint16_t States[8];         // radio buttons 14001..14008
};

// The output options dialog: check boxes 101, 102, 103.
struct TOutputTransfer {
  uint16_t States[3];
};
#pragma pack(pop)

static_assert(sizeof(TParamTransfer) == 296);
static_assert(offsetof(TParamTransfer, TypeStates) == 280);
static_assert(offsetof(TParamTransfer, UnitStates) == 292);
static_assert(sizeof(TSimTransfer) == 261);
static_assert(offsetof(TSimTransfer, States) == 245);
static_assert(sizeof(TOutputTransfer) == 6);

extern TParamTransfer ParamTransfer;
extern TSimTransfer SimTransfer;
extern TOutputTransfer OutputTransfer;

// The form dialogs' block of text slots: slot i (35 bytes at 35·i) belongs
// to edit 11101 + i. Allocated (2268 bytes, zero-filled) by the procedure
// that runs a form dialog and released after it; nullptr otherwise.
constexpr size_t kFormTransferSize = 2268;
extern char* FormTransfer;
inline char* FormSlotText(int slot) {
  return FormTransfer + kFieldSize * static_cast<size_t>(slot);
}

// FormTransfer for the life of one form dialog procedure (or of one store
// made as if by it): zero-filled at the start, released (and the global
// cleared) on the way out.
class FormTransferBlock {
 public:
  FormTransferBlock() : block_(new char[kFormTransferSize]()) { FormTransfer = block_.get(); }
  ~FormTransferBlock() { FormTransfer = nullptr; }
  FormTransferBlock(const FormTransferBlock&) = delete;
  FormTransferBlock& operator=(const FormTransferBlock&) = delete;

 private:
  std::unique_ptr<char[]> block_;
};

// The text slot (of ParamTransfer, SimTransfer or FormTransfer) of the value
// on which the last refused store laid its refusal, so that the dialog shown
// again can put the keyboard there; -1 when the refusal names no field of the
// dialog. Every store sets it.
extern int RefusedField;
