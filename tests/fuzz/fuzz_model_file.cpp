// The model file ADD/TOR_STR.M: any text is read or refused with a message,
// and a model that is read builds the drive (or is refused) on the default
// data: loops through feedthrough blocks, blocks of any order, signals read
// before they are made.
#include <cstdint>
#include <string>

#include "data/transfer_kt.h"
#include "engine/model/drive_model.h"
#include "engine/model/model_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Model model;
  std::string error;
  engine::ModelValueFault fault;
  const bool read =
      engine::ParseModel(fuzz_support::Text(data, size), "ADD/TOR_STR.M", model, error, &fault);
  fuzz_support::Expect(read || !error.empty(), "a model refused without a message");
  if (!read) return 0;
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_SCHEME;
  engine::DriveModel drive;
  const bool built = engine::BuildDriveModel(v, &model, drive, error);
  fuzz_support::Expect(built || !error.empty(), "a drive refused without a message");
  return 0;
}
