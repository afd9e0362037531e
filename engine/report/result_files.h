// The results as files: the table RESULT.CSV (a header line, then one row
// per grid point: t, control, disturbance, coordinate, velocity,
// acceleration, in the user's units, 15 significant digits) and the report
// RESULT.TXT; and the flag START.FLG that tells the workbench how the run
// ended.
#pragma once

#include <string>

#include "engine/calculation.h"
#include "engine/report/file_kind.h"
#include "engine/report/report.h"

namespace engine {

// "Не удаётся записать файл PATH", with the reason where a link refused it
// (errno as the failed write left it).
std::string CannotWrite(const std::string& path);

// The options of file_io::AtomicWrite for a kind of file.
unsigned WriteOptionsOf(FileKind kind);

bool WriteCsv(const std::string& path, const Calculation& c, std::string& error,
              FileKind kind = FileKind::Result);

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error,
                   FileKind kind = FileKind::Result);

// START.FLG as the single byte `value` (0 while running or after a fault, 1
// after a normal end).
bool WriteFlag(const std::string& path, unsigned char value);

}  // namespace engine
