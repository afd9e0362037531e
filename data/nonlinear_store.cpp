/*
 * Joins the silent reader and writer of the nonlinearity table to the message boxes of the
 * workbench. Loading turns any fault into an all-NONE table, and storing such a table means
 * removing the file, so carrying a companion over is simply a load followed by a store.
 */
#include "data/nonlinear_store.h"

#include <unistd.h>

#include <cerrno>

#include "data/data_texts.h"
#include "data/nonlinear_texts.h"

using namespace platform;

int LoadNonlinear(TWindow* owner, const std::string& path, NonlinearTable& table,
                  const std::string& caption) {
  bool missing = false;
  std::string error;
  // The reader answers 1 for a missing file too, so the flag has to separate the two cases.
  if (ReadNonlinearTable(path, table, missing, error) == 1) return missing ? 0 : 1;
  owner->MessageBox(error + nl::kNlTreatedAsNone, caption, MB_ICONWARNING | MB_OK);
  return 0;
}

NonlinearTable PeekNonlinear(const std::string& path) {
  NonlinearTable table;
  bool missing = false;
  std::string error;
  ReadNonlinearTable(path, table, missing, error);
  return table;
}

int StoreNonlinear(TWindow* owner, const std::string& path, const NonlinearTable& table) {
  if (!table.AnyOn()) return RemoveNonlinear(owner, path);
  std::string error;
  if (WriteNonlinearTable(path, table, error) == 1) return 1;
  owner->MessageBox(error, kCaptionTorvik, MB_ICONERROR | MB_OK);
  return 0;
}

int RemoveNonlinear(TWindow* owner, const std::string& path) {
  // unlink takes a plain file or a link away, never a directory that stands
  // in the companion's place.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 1;
  owner->MessageBox(nl::kNlFile + path + nl::kNlRemoveFailed, kCaptionTorvik, MB_ICONERROR | MB_OK);
  return 0;
}

int CarryNonlinear(TWindow* owner, const std::string& fromData, const std::string& toData,
                   const std::string& caption) {
  NonlinearTable table;
  // The answer is not needed: after a failure the table is all NONE, and the store then removes
  // the target's old companion.
  LoadNonlinear(owner, CompanionName(fromData), table, caption);
  return StoreNonlinear(owner, CompanionName(toData), table);
}
