// The procedures that run the program's dialogs for the main window's
// commands: fill the dialog from the working store, run it, and on OK store
// its values, showing it again while the rules refuse them.
#pragma once

#include "data/ss_data_disk.h"
#include "platform/message_box.h"

// Each answers the last modal result (1 OK, 2 Cancel), which the caller keeps
// in the main window's LastResult.
// Template 15 (control signal) or 16 (disturbance); any other number shows
// nothing and answers 2.
int RunSignalDialog(platform::TWindow* parent, SS_DATA_DISK& working, int templateNumber);
int RunSimulationDialog(platform::TWindow* parent, SS_DATA_DISK& working);
// Sets the current form of description to `form` (1..5) first, whatever
// follows, then runs the form's dialog (forms 2..5). Answers 0 when it shows
// no dialog: for the structural scheme, which has none, and for a number
// that names no form, which leaves the current form as it is.
int OpenFormDialog(platform::TWindow* parent, SS_DATA_DISK& working, int form);

// Run once; LastResult is not touched.
void RunOutputOptions(platform::TWindow* parent, SS_DATA_DISK& working);
void RunAboutBox(platform::TWindow* parent);

// The element dialogs (element 0..13); anything else does nothing.
void RunElementDialog(platform::TWindow* parent, SS_DATA_DISK& working, int element);
