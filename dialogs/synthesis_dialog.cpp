/*
 * Runs the synthesis requirements as a modal loop around one shared record. ExchangeSynthesis
 * loads SynthesisTransfer from the working store, the dialog shows and edits that record, and
 * after OK the same exchange stores it. The load has to come first, because SetupWindow reads the
 * error unit from the record.
 */
#include "dialogs/synthesis_dialog.h"

#include "dialogs/field_focus.h"
#include "rules/synthesis_rules.h"
#include "rules/synthesis_texts.h"

namespace {

constexpr int kUnitText = 124;
constexpr int kGainButtons[] = {14103, 14104};

const std::string& UnitText(int code) {
  using namespace synthesis_texts;
  // A code that is neither percent nor degrees is shown as radians.
  return code == UNIT_PERCENT ? kUnitPercent : code == UNIT_DEGREES ? kUnitDegrees : kUnitRadians;
}

}  // namespace

TSynthesisDialog::TSynthesisDialog(platform::TWindow* parent)
    : TDialog(parent, kSynthesisTemplate) {
  // The order of SynthesisTransfer.
  for (int id : {101, 102, 103, 104, 105, 106}) new platform::TEdit(this, id, kFieldSize);
  for (int id : {14101, 14102, 14103, 14104}) new platform::TRadioButton(this, id);
  for (int id = 14111; id <= 14116; ++id) new platform::TCheckBox(this, id);
  // SetupWindow looks for this id among Controls(); without the object the unit would not be
  // written.
  new platform::TStatic(this, kUnitText);
  SetTransferBuffer(&SynthesisTransfer(), sizeof(TSynthesisTransfer));
}

void TSynthesisDialog::SetupWindow() {
  TDialog::SetupWindow();
  for (platform::TControl* c : Controls())
    if (c->GetId() == kUnitText)
      static_cast<platform::TStatic*>(c)->SetText(UnitText(SynthesisTransfer().ErrorUnit));
  for (int id : kGainButtons) EnableItem(id, SpecForm == SF_SCHEME);
}

int RunSynthesisDialog(platform::TWindow* parent, SS_DATA_DISK& working,
                       std::vector<std::string>& moduleArgs) {
  // A zero from the load ends the call as a cancel, before a dialog is made.
  if (ExchangeSynthesis(working, XFER_LOAD, nullptr) == 0) return platform::IDCANCEL;
  TSynthesisDialog dialog(parent);
  // A refused store shows the same dialog again, with what the user typed,
  // the keyboard in the refused field.
  for (;;) {
    const int result = dialog.Execute();
    if (result != platform::IDOK) return result;
    if (ExchangeSynthesis(working, XFER_STORE, &moduleArgs) != 0) return result;
    FocusRefusedField(dialog);
  }
}
