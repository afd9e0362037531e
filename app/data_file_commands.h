// The commands that act on the data files as wholes: restore the default
// data, load from and save to a file the user picks, leave without keeping
// the changes of this run, and the exit confirmation. The working file
// "TORVIK.MAT" always holds the current data, so loading and saving are
// whole-file copies and leaving without the changes copies the start-up
// backup back over it. The message boxes and file dialogs are owned by
// `owner`, the main window's client.
#pragma once

#include <string>

#include "data/ss_data_disk.h"
#include "platform/message_box.h"

// Every command carries the data file's companion of nonlinear elements
// (TORVIK.NL beside TORVIK.MAT) with it: no companion is a linear drive, and
// a damaged one is reported and taken for none.

// Asks first; for Yes the working file is rewritten with the defaults and
// its companion removed.
void RestoreDefaultData(platform::TWindow* owner, SS_DATA_DISK& working);

// The start-up copy of the working file, and its companion, onto the backup.
void TakeStartupBackup(platform::TWindow* owner, SS_DATA_DISK& working, SS_DATA_DISK& backup);

// Runs the load dialog and copies the picked data file over the working file.
void LoadDataFile(platform::TWindow* owner, SS_DATA_DISK& user, SS_DATA_DISK& working);

// Runs the save dialog and copies the working file over the picked file.
void SaveDataFile(platform::TWindow* owner, SS_DATA_DISK& working, SS_DATA_DISK& user);

// What follows the dialogs: a path naming the working file (or one with the
// companions' extension) is refused; any other becomes the user store's file
// name, and the copy is made and confirmed. The load answers whether the
// working file now holds the file.
bool LoadDataFileFrom(platform::TWindow* owner, const std::string& path, SS_DATA_DISK& user,
                      SS_DATA_DISK& working);
void SaveDataFileTo(platform::TWindow* owner, const std::string& path, SS_DATA_DISK& working,
                    SS_DATA_DISK& user);

// Asks first; for Yes copies the start-up backup over the working file and
// ends the program. A damaged backup is asked about again: Yes ends the
// program keeping this run's data, No stays.
void LeaveWithoutKeeping(platform::TWindow* owner, SS_DATA_DISK& backup, SS_DATA_DISK& working);

// The exit question: unless it is answered No the program ends at once with
// status 0, writing nothing. Answers false (No).
bool ConfirmExit(platform::TWindow* owner);

// Whether a picked path names the working file: its upper-cased copy
// contains "TORVIK.MAT" anywhere.
bool NamesWorkingFile(const std::string& path);
