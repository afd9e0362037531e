// Live tuning as the built module runs it without a screen, in a scratch
// program directory: `--batch --tune NAME=VALUE …` writes TUNING.CSV with
// the stored and the tuned responses (checked here against the drive's
// equations) and TUNING.TXT with both settings' figures; arguments it cannot
// read and values outside the rules' limits are faults that leave the flag
// at 0 and no table; a stored description the rules refuse is refused, the
// flag at 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/engine/tuning_references.h"
#include "tests/support/data_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace engine::tuning_references;
using testing_support::ReadBytes;
using testing_support::ReadText;
namespace fs = std::filesystem;

class TuningModuleTest : public ::testing::Test {
 protected:
  void Write(const TransferKT& v) {
    testing_support::WriteBytes("TORVIK.MAT", testing_support::DataFileOf(v));
    fs::create_directories("ADD");
    fs::copy_file(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", "ADD/TOR_STR.M",
                  fs::copy_options::overwrite_existing);
  }
  int Run(const std::string& arguments) {
    const std::string command = "timeout 120 '" + std::string(MATLAB_S_EXE) + "' --batch --tune " +
                                arguments + " 2>errors.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  testing_support::ScratchDir dir;
};

TEST_F(TuningModuleTest, WritesBothResponsesAsTheDrivesEquationsGiveThem) {
  Write(DefaultTransferKT());
  ASSERT_EQ(Run("k11=1 k1=3"), 0) << ReadText("errors.txt");
  EXPECT_EQ(ReadBytes("START.FLG"), std::vector<unsigned char>{1});
  std::istringstream csv(ReadText("TUNING.CSV"));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "t,stored,tuned");
  TransferKT tuned = DefaultTransferKT();
  tuned[kt::K11] = 1;
  tuned[kt::K1] = 3;
  const ExactStep stored(DriveEquations(DefaultTransferKT()), 1), now(DriveEquations(tuned), 1);
  int rows = 0;
  while (std::getline(csv, line)) {
    std::istringstream row(line);
    std::string cell[3];
    for (std::string& c : cell) std::getline(row, c, ',');
    if (rows++ % 199 != 0) continue;
    const double t = std::stod(cell[0]);
    EXPECT_NEAR(std::stod(cell[1]), stored.Y(t), 1e-9 * (1 + std::abs(stored.Y(t)))) << t;
    EXPECT_NEAR(std::stod(cell[2]), now.Y(t), 1e-9) << t;
  }
  EXPECT_EQ(rows, 2000);
  const std::string text = ReadText("TUNING.TXT");
  EXPECT_NE(text.find("k1 = 3 (сохранено: 6)"), std::string::npos) << text;
  EXPECT_NE(text.find("запасов нет"), std::string::npos);  // the stored K11 = 0
  EXPECT_NE(text.find("Δφ = "), std::string::npos);
}

TEST_F(TuningModuleTest, ArgumentsItCannotTakeAreFaultsAndLeaveNoTable) {
  Write(DefaultTransferKT());
  const struct {
    const char* Arguments;
    const char* Said;
  } cases[] = {
      {"k1", "Неверные аргументы"},
      {"k1=fast", "Неверные аргументы"},
      {"k12=1", "Неизвестный параметр"},
      {"K=2", "не входит в форму"},
      {"k1=1 K1=2", "назван дважды"},
      {"k1=1 k2=2 k3=0.5 k4=3 k5=1", "не больше четырёх"},
      {"k2=0", "> 0"},     // the gains that must not be 0
      {"T3=-0.1", "≥ 0"},  // no time constant below 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments);
    testing_support::WriteText("TUNING.CSV", "old");
    EXPECT_EQ(Run(c.Arguments), 1);
    EXPECT_EQ(ReadBytes("START.FLG"), std::vector<unsigned char>{0});
    EXPECT_NE(ReadText("TUNING.TXT").find(c.Said), std::string::npos) << ReadText("TUNING.TXT");
    EXPECT_FALSE(fs::exists("TUNING.CSV"));
  }
}

TEST_F(TuningModuleTest, AStoredDescriptionTheRulesRefuseIsNotTuned) {
  TransferKT v = DefaultTransferKT();
  v[kt::K4] = 0;
  Write(v);
  EXPECT_EQ(Run("k1=3"), 2);
  EXPECT_EQ(ReadBytes("START.FLG"), std::vector<unsigned char>{1});
  EXPECT_NE(ReadText("TUNING.TXT").find("k4 = 0"), std::string::npos) << ReadText("TUNING.TXT");
  EXPECT_FALSE(fs::exists("TUNING.CSV"));
}

}  // namespace
