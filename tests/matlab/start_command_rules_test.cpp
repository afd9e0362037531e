// The Start command on the exchange rules: a stored setting that the rules
// refuse opens its dialog, after the rule's own message.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "matlab/start_command.h"
#include "platform/message_box_script.h"
#include "tests/matlab/hand_off_files.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_dir.h"

namespace {

struct StoredCase {
  const char* Name;
  std::function<void(TransferKT&)> Spoil;
  std::vector<int> Opened;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.Name; }

const StoredCase kStored[] = {
    {"Defaults", [](TransferKT&) {}, {}},
    {"ControlFrequencyNegative",
     [](TransferKT& v) {
       v[kt::SIGNAL_TYPE] = SIG_HARMONIC;
       v[kt::HARMONIC_FREQUENCY] = -1;
     },
     {15}},
    {"DisturbanceFrequencyNegative",
     [](TransferKT& v) {
       v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_HARMONIC;
       v[kt::HARMONIC_FREQUENCY + kt::DISTURBANCE_BASE] = -1;
     },
     {16}},
    {"TimeStepZero", [](TransferKT& v) { v[kt::TIME_STEP] = 0; }, {18}},
};

class StartOnRulesTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StartOnRulesTest, OpensTheDialogOfEachRefusedSetting) {
  testing_support::ScratchDir dir;
  TransferKT data = DefaultTransferKT();
  GetParam().Spoil(data);
  hand_off_files::WriteDataFile(data);
  hand_off_files::WriteModel(hand_off_files::ShippedModel());
  hand_off_files::WriteProgram("matlab-s.exe", "printf '\\001' > START.FLG");

  platform::MessageBoxScript boxes;
  platform::TWindow owner;
  SS_DATA_DISK working;
  working.Init("TORVIK.MAT", &owner);
  std::vector<int> opened;
  StartDialogs dialogs;
  // Every dialog is cancelled: the command then stops before the start.
  dialogs.Signal = [&](int templateNumber) {
    opened.push_back(templateNumber);
    return platform::IDCANCEL;
  };
  dialogs.Simulation = [&] {
    opened.push_back(18);
    return platform::IDCANCEL;
  };
  int32_t lastResult = 0;
  StartCommand(&owner, working, 0, lastResult, dialogs);

  EXPECT_EQ(opened, GetParam().Opened);
  // One message of the rule for each refused setting, none after a start.
  EXPECT_EQ(boxes.Shown().size(), GetParam().Opened.size());
  EXPECT_EQ(lastResult, GetParam().Opened.empty() ? 0 : platform::IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(StoredSettings, StartOnRulesTest, ::testing::ValuesIn(kStored),
                         testing_support::CaseName());

}  // namespace
