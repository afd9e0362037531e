// Both readers of TORVIK.MAT: the calculation module's (a data file of the
// one size and header, its values checked) and the workbench's stores
// (validation with its repair, the exchange of a dialog, the form's slot, a
// copy to another store). Any bytes are read or refused, with a message
// where a message is due.
#include <cstdint>
#include <string>

#include "data/ss_data_disk.h"
#include "engine/model/mat_file.h"
#include "engine/report/refusal.h"
#include "platform/message_box_script.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::EnterScratchFolder();
  const std::string bytes = fuzz_support::Text(data, size);
  fuzz_support::WriteFile("TORVIK.MAT", bytes);

  TransferKT v{};
  std::string error;
  if (engine::ReadTransferKT("TORVIK.MAT", v, error)) {
    if (engine::CheckFinite(v, error)) engine::RefusalOf(v);
  } else {
    fuzz_support::Expect(!error.empty(), "a data file refused without a message");
  }

  platform::TWindow owner;
  platform::MessageBoxScript boxes;
  SS_DATA_DISK working, other;
  working.Init("TORVIK.MAT", &owner);
  other.Init("OTHER.MAT", &owner);
  const int valid = working.ValidateData("TORVIK.MAT", 0);
  if (working.OpenExchange() != 0) working.ReadImage();
  working.CloseExchange();
  uint8_t form = 0;
  working.FormSlot(XFER_LOAD, form, 0);
  fuzz_support::Expect(valid == VALID_OK || !boxes.Shown().empty(),
                       "a damaged data file opened without a report");
  fuzz_support::WriteFile("TORVIK.MAT", bytes);
  working.CopyData(other, COPY_SAVE);
  return 0;
}
