// The studies of the module as a batch run makes them, the built binary in a
// scratch program directory: the files they write, with the drive's
// critical K11 from Routh's criterion (see study_test.cpp), their faults
// reported on the error stream with the flag left at 0, and the run history
// every Start keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ReadText;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using testing_support::WriteText;

// The critical K11 of the default drive: a2 a1 / (a3 K1 K2 K3 K4 K5 K6 K8).
constexpr double kCriticalK11 = 10 * 495.50850 / 0.2 / 10530;

void WriteProgramDir() {
  std::vector<unsigned char> bytes(kDataFileSize);
  // The data file is the header template followed at once by the parameter image; whatever
  // kDataFileSize leaves beyond the two stays zero from the vector's construction.
  std::memcpy(bytes.data(), kHeaderTemplate, kHeaderSize);
  std::memcpy(bytes.data() + kHeaderSize, DefaultTransferKT().data(), kImageSize);
  WriteBytes("TORVIK.MAT", bytes);
  std::filesystem::create_directory("ADD");
  std::filesystem::copy_file(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M",
                             "ADD/TOR_STR.M");
}

// Returns the module's exit code, 124 if `timeout` stops it after 120 seconds, or -1 if the shell
// did not exit normally. The shell splits `arguments` into words, and each run overwrites
// errors.txt, so read it before the next call.
int RunModule(const std::string& arguments) {
  std::string command =
      "timeout 120 '" + std::string(MATLAB_S_EXE) + "' --batch " + arguments + " 2>errors.txt";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Splits on bare commas with no handling of quotes; an empty line gives a row with no cells.
std::vector<std::vector<std::string>> Rows(const std::string& file) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(ReadText(file));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    // getline yields no cell after a final comma, so "2.5,0,,,,," would give six cells; this adds
    // the seventh and keeps the column count right for rows that end in an empty figure.
    if (!line.empty() && line.back() == ',') cells.push_back("");
    rows.push_back(cells);
  }
  return rows;
}

TEST(StudyModule, ASeriesWritesItsFiguresAndCurves) {
  ScratchDir dir;
  WriteProgramDir();
  ASSERT_EQ(RunModule("--sweep k11 0.5 3 6"), 0) << ReadText("errors.txt");
  EXPECT_EQ(ReadBytes("START.FLG"), (std::vector<unsigned char>{1}));
  auto rows = Rows("SWEEP.CSV");
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"value", "stable", "overshoot", "rise", "peak",
                                               "settling", "static_error"}));
  for (size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 7u);
    double value = std::stod(rows[i][0]);
    // Exact comparison holds because the step is (3 - 0.5) / 5 = 0.5 and multiples of 0.5 are
    // exact in binary.
    EXPECT_EQ(value, 0.5 * static_cast<double>(i));
    // kCriticalK11 is about 2.353, so the rows 0.5 to 2 are stable and 2.5 and 3 are not; both
    // branches get tested.
    bool stable = value < kCriticalK11;
    EXPECT_EQ(rows[i][1], stable ? "1" : "0");
    EXPECT_EQ(rows[i][2].empty(), !stable);  // no step figures of an unstable loop
    EXPECT_EQ(rows[i][6].empty(), !stable);  // nor a static error
  }
  auto y = Rows("SWEEP_Y.CSV");
  ASSERT_EQ(y.size(), 102u);  // the header and 101 grid points
  EXPECT_EQ(y[0], (std::vector<std::string>{"t", "0.5", "1", "1.5", "2", "2.5", "3"}));
  EXPECT_EQ(y[101][0], "0.5");
  // The time and six curves: the columns of the unstable runs are kept too.
  EXPECT_EQ(y[101].size(), 7u);
}

TEST(StudyModule, ALocusWritesThePolesAndTheCriticalValue) {
  ScratchDir dir;
  WriteProgramDir();
  ASSERT_EQ(RunModule("--locus K11 0.1 10 60 log"), 0) << ReadText("errors.txt");
  nlohmann::json j = nlohmann::json::parse(ReadText("LOCUS.JSON"));
  EXPECT_EQ(j["parameter"], "k11");
  ASSERT_EQ(j["critical"].size(), 1u);
  // Sixty logarithmic points from 0.1 to 10 lie about 8% apart, far coarser than this tolerance,
  // so the nearest grid value would not pass for the crossing.
  EXPECT_NEAR(j["critical"][0]["value"].get<double>(), kCriticalK11, 1e-6);
  EXPECT_EQ(j["critical"][0]["becomes"], "unstable");
  ASSERT_EQ(j["stable_ranges"].size(), 1u);
  EXPECT_EQ(j["stable_ranges"][0]["from"].get<double>(), 0.1);
  EXPECT_EQ(j["stable_ranges"][0]["to"], j["critical"][0]["value"]);
  EXPECT_TRUE(j["loop_gain"].get<bool>());
  EXPECT_EQ(j["open_loop"]["poles"].size(), 3u);
  auto rows = Rows("LOCUS.CSV");
  EXPECT_EQ(rows[0], (std::vector<std::string>{"value", "re", "im"}));
  // Three poles at each value computed.
  EXPECT_EQ(rows.size(), 1 + 3 * j["values_computed"].get<size_t>());
}

TEST(StudyModule, BadArgumentsAreReportedAndLeaveTheFlagAtZero) {
  struct Case {
    const char* Arguments;
    // Matched as a substring of the error stream, so a distinctive part of the message is enough.
    const char* Message;
  } cases[] = {
      {"--sweep k11 0 2", "ожидалось --sweep ПАРАМЕТР ОТ ДО N [lin|log]"},
      {"--locus k11 a 2 10", "ОТ: не число: a"},
      {"--sweep k11 0 2 5000", "от 2 до 1000"},
      {"--locus k11 0 2 10 log", "больше нуля"},
      {"--locus K 1 2 10", "Параметр \"K\" не входит в форму описания \"структурная схема\""},
      {"--sweep x7 1 2 10", "Неизвестный параметр \"x7\""},
  };
  ScratchDir dir;
  WriteProgramDir();
  WriteText("RESULT.TXT", "Start's report");
  for (const Case& c : cases) {
    // Starting from 1, the value a successful run leaves, proves that the 0 found afterwards was
    // written by this run.
    WriteBytes("START.FLG", {1});
    EXPECT_EQ(RunModule(c.Arguments), 1) << c.Arguments;
    EXPECT_EQ(ReadBytes("START.FLG"), (std::vector<unsigned char>{0})) << c.Arguments;
    EXPECT_NE(ReadText("errors.txt").find(c.Message), std::string::npos) << ReadText("errors.txt");
    for (const char* file : {"LOCUS.CSV", "LOCUS.JSON", "SWEEP.CSV", "SWEEP_Y.CSV"})
      EXPECT_FALSE(std::filesystem::exists(file)) << c.Arguments;
  }
  EXPECT_EQ(ReadText("RESULT.TXT"), "Start's report");
}

TEST(StudyModule, EveryStartKeepsItsRun) {
  ScratchDir dir;
  WriteProgramDir();
  ASSERT_EQ(RunModule(""), 0);
  ASSERT_EQ(RunModule(""), 0);
  for (const char* entry : {"RUNS/000001", "RUNS/000002"}) {
    // Both runs use the same data, so the first entry must also equal the RESULT.CSV left by the
    // second.
    EXPECT_EQ(ReadText(std::string(entry) + "/RESULT.CSV"), ReadText("RESULT.CSV"));
    // The newlines on both sides make this match a whole line; "v[10] = 0.5" would not pass.
    EXPECT_NE(ReadText(std::string(entry) + "/SETTINGS.TXT").find("\nv[10] = 0\n"),
              std::string::npos);
  }
}

}  // namespace
