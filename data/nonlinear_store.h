// The companion file of a data file (TORVIK.NL beside TORVIK.MAT) as the
// workbench keeps it: read with a damaged file reported and taken for none,
// written when some nonlinearity is on and removed when none is, and carried
// from one data file's companion to another's. The message boxes are owned by
// `owner`; every write replaces the file in one step.
#pragma once

#include <string>

#include "data/nonlinear_table.h"
#include "platform/message_box.h"

// The table in the companion at `path`. A missing file is a linear drive; a
// damaged one is reported under `caption` and read as none. Answers 1 when a
// valid file was read, 0 otherwise (the table is then all NONE).
int LoadNonlinear(platform::TWindow* owner, const std::string& path, NonlinearTable& table,
                  const std::string& caption);

// The table in the companion at `path` without a word: a missing or damaged
// file is none. For drawing, which reports nothing.
NonlinearTable PeekNonlinear(const std::string& path);

// Writes the table to `path`, or removes the file when no row is on. Answers
// 1, or 0 after reporting the write or removal that failed.
int StoreNonlinear(platform::TWindow* owner, const std::string& path, const NonlinearTable& table);

// Removes the companion at `path` (a missing one is no fault). Answers 1, or
// 0 after reporting that it stays.
int RemoveNonlinear(platform::TWindow* owner, const std::string& path);

// The companion of data file `fromData` made that of `toData`: a valid one is
// copied, none (or a damaged one, reported under `caption`) leaves `toData`
// without one. Answers 1, or 0 after reporting a write or removal that failed.
int CarryNonlinear(platform::TWindow* owner, const std::string& fromData, const std::string& toData,
                   const std::string& caption);
