// The synthesis as the workbench gets it, with the built module in a
// scratch program directory: `--batch --synthesis` writes its report and
// SYNTHESIS.JSON; the refined set, handed back and stored through the
// element rules, translated into the model and run by Start, meets σ and tп
// in the module's own run and in the drive's equations integrated here; a
// requirement no link can meet is reported not met; a loop without its
// main feedback is a fault.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/hand_back.h"
#include "data/nonlinear_table.h"
#include "data/ss_data_disk.h"
#include "data/study_parameters.h"
#include "data/transfer_kt.h"
#include "matlab/hand_back_store.h"
#include "matlab/model_translator.h"
#include "platform/message_box_script.h"
#include "tests/support/data_files.h"
#include "tests/support/drive_step.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ReadText;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

int RunModule(const std::string& arguments) {
  const std::string command =
      "timeout 120 '" + std::string(MATLAB_S_EXE) + "' " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TransferKT Stored() {
  const std::vector<unsigned char> bytes = ReadBytes("TORVIK.MAT");
  TransferKT v{};
  if (bytes.size() == kDataFileSize) std::memcpy(v.data(), bytes.data() + kHeaderSize, kImageSize);
  return v;
}

// The data written and the model translated from them, as before a Start.
class SynthesisModuleTest : public ::testing::Test {
 protected:
  void Prepare(const TransferKT& v) {
    WriteBytes("TORVIK.MAT", testing_support::DataFileOf(v));
    fs::create_directories("ADD");
    fs::copy_file(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", "ADD/TOR_STR.M",
                  fs::copy_options::overwrite_existing);
    ASSERT_EQ(TranslateModel(&owner), 0);
  }
  nlohmann::json Json() { return nlohmann::json::parse(ReadText("SYNTHESIS.JSON")); }

  testing_support::ScratchDir dir;
  platform::MessageBoxScript boxes;
  platform::TWindow owner;
};

TEST_F(SynthesisModuleTest, TheRefinedSetMeetsTheRequirementsWhereverItIsRun) {
  TransferKT v = DefaultTransferKT();
  v[kt::K11] = 1;
  Prepare(v);
  ASSERT_EQ(RunModule("--batch --synthesis 20 0.3 50 --gain k2"), 0);
  EXPECT_EQ(ReadBytes("START.FLG"), std::vector<unsigned char>{1});
  EXPECT_NE(ReadText("SYNTHESIS.TXT").find("методом желаемой ЛАЧХ"), std::string::npos);
  const nlohmann::json j = Json();
  EXPECT_EQ(j["requirements"]["overshoot"], 20);
  EXPECT_EQ(j["requirements"]["settling"], 0.3);
  EXPECT_EQ(j["requirements"]["velocity_coefficient"], 50);
  ASSERT_FALSE(j["desired_lafc"]["corners"].empty());
  for (const auto& c : j["desired_lafc"]["corners"]) {
    EXPECT_GT(c["rad_s"].get<double>(), 0);
    EXPECT_EQ(c["slope_change_db_dec"].get<int>() % 20, 0);
  }
  for (const char* set : {"construction", "refined"})
    for (const char* key : {"parameters", "overshoot", "settling", "velocity_coefficient",
                            "phase_margin_deg", "gain_margin_db", "met"})
      EXPECT_TRUE(j[set].contains(key)) << set << " " << key;
  ASSERT_TRUE(j["refined"]["met"].get<bool>());

  // «Применить»: the window hands the set back, the workbench stores it.
  std::vector<hand_back::Value> values;
  for (const auto& [name, value] : j["refined"]["parameters"].items())
    values.push_back({name, -1, value.get<double>()});
  std::string error;
  ASSERT_TRUE(hand_back::Write(hand_back::kFileName, values, error)) << error;
  SS_DATA_DISK working;
  working.Init("TORVIK.MAT", &owner);
  SpecForm = SF_SCHEME;
  ASSERT_EQ(StoreHandBack(&owner, working), 1);
  EXPECT_TRUE(boxes.Shown().empty());
  TransferKT applied = Stored();
  for (const hand_back::Value& p : values)
    EXPECT_EQ(applied[static_cast<size_t>(FindStudyParameter(p.Name, SF_SCHEME).Index)], p.Value)
        << p.Name;

  // Start as the workbench makes it: the model translated, a step by LinSim
  // on a fine grid.
  applied[kt::SIGNAL_TYPE] = SIG_STEP;
  applied[kt::STEP_AMPLITUDE] = 1;
  applied[kt::METHOD] = METHOD_LINSIM;
  applied[kt::START_TIME] = 0;
  applied[kt::END_TIME] = 1.2;
  applied[kt::TIME_STEP] = 1e-4;
  Prepare(applied);
  ASSERT_EQ(RunModule("--batch"), 0);
  std::istringstream csv(ReadText("RESULT.CSV"));
  std::string line;
  std::getline(csv, line);
  std::vector<double> t, y;
  while (std::getline(csv, line)) {
    std::istringstream row(line);
    std::string cell[4];
    for (std::string& c : cell) std::getline(row, c, ',');
    t.push_back(std::stod(cell[0]));
    y.push_back(std::stod(cell[3]));
  }
  ASSERT_EQ(t.size(), 12001u);
  // The steady value of a type-1 loop under unity feedback is the step.
  double peak = 0, settled = 0;
  for (size_t i = 0; i < y.size(); ++i) {
    peak = std::max(peak, y[i]);
    if (std::abs(y[i] - 1) > 0.05) settled = t[i] + 1e-4;
  }
  EXPECT_LE(100 * (peak - 1), 20);
  EXPECT_LE(settled, 0.3);
  EXPECT_LT(std::abs(y.back() - 1), 0.05);

  // The drive's equations with the stored values, integrated here.
  const testing_support::Response by = testing_support::DriveStep(Stored(), 1.2);
  EXPECT_LE(by.Overshoot, 20);
  EXPECT_LE(by.Settling, 0.3);
  EXPECT_NEAR(by.Overshoot, 100 * (peak - 1), 0.05);
}

TEST_F(SynthesisModuleTest, RequirementsNoLinkCanMeetAreReportedNotMet) {
  TransferKT v = DefaultTransferKT();
  v[kt::K11] = 1;
  Prepare(v);
  ASSERT_EQ(RunModule("--batch --synthesis 1 0.002 --gain k2"), 0);
  const nlohmann::json j = Json();
  EXPECT_FALSE(j["construction"]["met"].get<bool>());
  EXPECT_FALSE(j["refined"]["met"].get<bool>());
  EXPECT_FALSE(j["refined"]["at_limits"].empty());
  EXPECT_NE(ReadText("SYNTHESIS.TXT").find("мешают пределы"), std::string::npos);
}

// The design acts on the linear drive and says so where elements are on: the
// same proposal as without them, the line that names them at the head of
// the report, and nonlinear_ignored in the JSON.
TEST_F(SynthesisModuleTest, ANonlinearElementIsNamedAsLeftOut) {
  TransferKT v = DefaultTransferKT();
  v[kt::K11] = 1;
  Prepare(v);
  ASSERT_EQ(RunModule("--batch --synthesis 10 0.3"), 0);
  const nlohmann::json linear = Json();
  EXPECT_FALSE(linear["nonlinear_ignored"].get<bool>());
  EXPECT_EQ(ReadText("SYNTHESIS.TXT").find("Нелинейные"), std::string::npos);

  std::string error;
  ASSERT_TRUE(testing_support::WriteSaturation(nl::POWER_AMPLIFIER, 20, -20, error)) << error;
  ASSERT_EQ(RunModule("--batch --synthesis 10 0.3"), 0);
  const nlohmann::json j = Json();
  EXPECT_TRUE(j["nonlinear_ignored"].get<bool>());
  EXPECT_EQ(j["refined"]["parameters"], linear["refined"]["parameters"]);
  const std::string text = ReadText("SYNTHESIS.TXT");
  EXPECT_NE(text.find("Нелинейные элементы не учтены, расчёт для линейной части привода: "
                      "насыщение: выход усилителя мощности (4)"),
            std::string::npos)
      << text;
}

TEST_F(SynthesisModuleTest, NoMainLoopIsAFaultAndLeavesNoResult) {
  Prepare(DefaultTransferKT());  // K11 = 0
  WriteBytes("SYNTHESIS.JSON", {'{', '}'});
  EXPECT_EQ(RunModule("--batch --synthesis 20 0.3"), 1);
  EXPECT_EQ(ReadBytes("START.FLG"), std::vector<unsigned char>{0});
  EXPECT_NE(ReadText("SYNTHESIS.TXT").find("K11 = 0"), std::string::npos);
  EXPECT_FALSE(fs::exists("SYNTHESIS.JSON"));
  // Bad arguments too.
  EXPECT_EQ(RunModule("--batch --synthesis 20"), 1);
  EXPECT_NE(ReadText("SYNTHESIS.TXT").find("ожидается"), std::string::npos);
}

}  // namespace
