// TSynthesisDialog: the requirements of the synthesis of the series
// correcting link (template 27), exchanged through SynthesisTransfer: six
// edits, the two pairs of radio buttons (Kv or the allowed error; k3 or k2)
// and the six check boxes of the time constants that may change. The unit
// of the allowed error stands beside its field; in forms 2–5, which have no
// k3 or k2, the gain's buttons are greyed.
#pragma once

#include <string>
#include <vector>

#include "data/ss_data_disk.h"
#include "platform/dialog.h"

class TSynthesisDialog : public platform::TDialog {
 public:
  explicit TSynthesisDialog(platform::TWindow* parent);
  void SetupWindow() override;
};

// Runs the dialog until its values pass or it is cancelled; answers the
// last modal result (1 OK, 2 Cancel), with the calculation module's
// arguments in `moduleArgs` after OK.
int RunSynthesisDialog(platform::TWindow* parent, SS_DATA_DISK& working,
                       std::vector<std::string>& moduleArgs);
