#include "dialogs/dialog_openers.h"

#include <memory>

#include "dialogs/field_focus.h"
#include "dialogs/mpzn_type_dialog.h"
#include "dialogs/note_tab_dialog.h"
#include "dialogs/options1_dialog.h"
#include "dialogs/tnu_dialog.h"
#include "dialogs/tus_dialog.h"
#include "rules/exchange_rules.h"
#include "rules/transfer_records.h"

using platform::IDCANCEL;
using platform::IDOK;

namespace {

constexpr int kSimulationTemplate = 18;
constexpr int kAboutTemplate = 23;
constexpr int kOutputTemplate = 24;

// The template of a form of description's dialog; 0 for the structural
// scheme and any other form, which have none.
int FormTemplate(int form) {
  switch (form) {
    case SF_MATRICES:
      return 19;
    case SF_TRANSFER:
      return 20;
    case SF_LINKS:
      return 21;
    case SF_ZEROS_POLES:
      return 22;
    default:
      return 0;
  }
}

}  // namespace

int RunSignalDialog(platform::TWindow* parent, SS_DATA_DISK& working, int templateNumber) {
  if (templateNumber != 15 && templateNumber != 16) return IDCANCEL;
  TUSDialog dialog(parent, templateNumber, working);
  ExchangeSignal(working, XFER_LOAD, templateNumber, &dialog);
  // A refused store shows the same dialog again: it keeps the typed texts
  // and the remembered choice of buttons, and starts in the refused field.
  for (;;) {
    const int result = dialog.Execute();
    if (result != IDOK) return result;
    if (ExchangeSignal(working, XFER_STORE, templateNumber, &dialog) != 0) return result;
    FocusRefusedField(dialog);
  }
}

int RunSimulationDialog(platform::TWindow* parent, SS_DATA_DISK& working) {
  TNUDialog dialog(parent, kSimulationTemplate, working);
  ExchangeSimulation(working, XFER_LOAD);
  for (;;) {
    const int result = dialog.Execute();
    if (result != IDOK) return result;
    if (ExchangeSimulation(working, XFER_STORE) != 0) return result;
    FocusRefusedField(dialog);
  }
}

int OpenFormDialog(platform::TWindow* parent, SS_DATA_DISK& working, int form) {
  // The form is switched first, whatever follows: a cancelled dialog leaves
  // it chosen. A number that names no form changes nothing.
  if (form < SF_SCHEME || form > SF_ZEROS_POLES) return 0;
  SpecForm = static_cast<uint8_t>(form);
  const int templateNumber = FormTemplate(form);
  if (templateNumber == 0) return 0;

  FormTransferBlock block;
  ExchangeDescription(working, XFER_LOAD, form);
  // Each pass makes a new dialog, filled from FormTransfer, which still holds
  // what the user typed, and starts in the refused field; the matrices open
  // on their first page again unless that field is on the second.
  for (bool refused = false;; refused = true) {
    std::unique_ptr<platform::TDialog> dialog;
    if (form == SF_MATRICES) {
      dialog = std::make_unique<TNoteTabDialog>(parent, templateNumber);
    } else {
      dialog = std::make_unique<TMPZN_type_Dialog>(parent, templateNumber, form);
    }
    if (refused) FocusRefusedField(*dialog);
    const int result = dialog->Execute();
    const bool rejected = result == IDOK && ExchangeDescription(working, XFER_STORE, form) == 0;
    if (!rejected) return result;
  }
}

void RunOutputOptions(platform::TWindow* parent, SS_DATA_DISK& working) {
  Options1_Dialog dialog(parent, kOutputTemplate);
  ExchangeOutput(working, XFER_LOAD);
  // Shown once: whatever the rules answer, there is no second showing.
  if (dialog.Execute() == IDOK) ExchangeOutput(working, XFER_STORE);
}

void RunAboutBox(platform::TWindow* parent) {
  platform::TDialog dialog(parent, kAboutTemplate);
  dialog.Execute();
}
