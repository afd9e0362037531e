// The five objects that live for the whole run. They are constructed before
// main, in this order, and destroyed after it in the reverse order:
// construction touches no file and no destructor writes one.
#pragma once

#include "data/ss_data_disk.h"
#include "scheme/data_file.h"
#include "scheme/str_shema_form.h"

extern DATA_FILE DrawingSettings;  // "SSFORM.INI"
extern StrShemaForm Scheme;        // "STRSHEMA.VIK"
extern SS_DATA_DISK WorkingStore;  // "TORVIK.MAT", the data every dialog edits
extern SS_DATA_DISK BackupStore;   // "TORVIKTM.MAT", the data as they were at start-up
extern SS_DATA_DISK UserStore;     // the file picked in the load and save dialogs
