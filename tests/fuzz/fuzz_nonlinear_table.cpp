// The companion file of the nonlinear elements (TORVIK.NL): any bytes are
// read as a table or refused with a message; a table that is read is
// written back and read again the same.
#include <cstdint>
#include <cstring>
#include <string>

#include "data/nonlinear_table.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::EnterScratchFolder();
  fuzz_support::WriteFile("TORVIK.NL", fuzz_support::Text(data, size));
  NonlinearTable table;
  bool missing = false;
  std::string error;
  if (ReadNonlinearTable("TORVIK.NL", table, missing, error) == 0) {
    fuzz_support::Expect(!error.empty(), "a companion refused without a message");
    return 0;
  }
  fuzz_support::Expect(!missing, "a companion that is there read as missing");
  fuzz_support::Expect(WriteNonlinearTable("AGAIN.NL", table, error) == 1,
                       "a table that was read cannot be written");
  NonlinearTable again;
  fuzz_support::Expect(ReadNonlinearTable("AGAIN.NL", again, missing, error) == 1,
                       "a table written cannot be read back");
  for (int p = 0; p < nl::kPlaces; ++p) {
    fuzz_support::Expect(table.Rows[p].Type == again.Rows[p].Type, "a row's type changed");
    fuzz_support::Expect(std::memcmp(table.Rows[p].P, again.Rows[p].P, sizeof table.Rows[p].P) == 0,
                         "a row's parameters changed");
  }
  return 0;
}
