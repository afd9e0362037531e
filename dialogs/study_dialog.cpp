#include "dialogs/study_dialog.h"

#include "rules/study_rules.h"

TStudyDialog::TStudyDialog(platform::TWindow* parent, int resId) : TDialog(parent, resId) {
  // The order of StudyTransfer: four edits, then the two scale buttons.
  for (int id : {101, 102, 103, 104}) new platform::TEdit(this, id, kFieldSize);
  for (int id : {14101, 14102}) new platform::TRadioButton(this, id);
  SetTransferBuffer(StudyTransfer(resId), sizeof(TStudyTransfer));
}

int RunStudyDialog(platform::TWindow* parent, SS_DATA_DISK& working, int templateNumber,
                   std::vector<std::string>& moduleArgs) {
  if (StudyTransfer(templateNumber) == nullptr) return platform::IDCANCEL;
  TStudyDialog dialog(parent, templateNumber);
  ExchangeStudy(working, XFER_LOAD, templateNumber, nullptr);
  // A refused store shows the same dialog again, with what the user typed.
  for (;;) {
    const int result = dialog.Execute();
    if (result != platform::IDOK) return result;
    if (ExchangeStudy(working, XFER_STORE, templateNumber, &moduleArgs) != 0) return result;
  }
}
