#include "app/globals.h"

// One translation unit, so the order of definition is the order of
// construction.
DATA_FILE DrawingSettings;
StrShemaForm Scheme;
SS_DATA_DISK WorkingStore;
SS_DATA_DISK BackupStore;
SS_DATA_DISK UserStore;
