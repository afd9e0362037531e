// TStudyDialog: the dialog of a study over a parameter (template 25, the
// root locus; 26, a series of runs): the parameter's name, the first and
// the last value, the number of values and the scale, exchanged through the
// study's StudyTransfer.
#pragma once

#include <string>
#include <vector>

#include "data/ss_data_disk.h"
#include "platform/dialog.h"

class TStudyDialog : public platform::TDialog {
 public:
  TStudyDialog(platform::TWindow* parent, int resId);
};

// Runs the study's dialog until its values pass or it is cancelled; answers
// the last modal result (1 OK, 2 Cancel), with the calculation module's
// arguments in `moduleArgs` after OK. Any template but 25 and 26 shows
// nothing and answers 2.
int RunStudyDialog(platform::TWindow* parent, SS_DATA_DISK& working, int templateNumber,
                   std::vector<std::string>& moduleArgs);
