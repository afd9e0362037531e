// The module's files under a disk that fails: every write replaces its file
// in one step, so a write that fails (the disk full at once or midway, the
// flush or the rename refused) leaves no part of a new file and no temporary
// one; the run ends as a fault, reported, with the flag not at 1, and leaves
// no result that looks like its own: no table, no picture, no history entry
// (nor an earlier run's, when the flag could not be written).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "data/ss_data_disk.h"
#include "engine/ui/module.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EntriesOf;
using testing_support::FaultKind;
using testing_support::ReadBytes;
using testing_support::ReadText;
using testing_support::WriteBytes;
using testing_support::WriteText;

const std::string kFault = "TORVIK - расчётный модуль: Не удаётся записать файл ";

struct ModuleFile {
  const char* Name;
  const char* File;
  // Writes of the file that pass before it fails (START.FLG: 0 at the start,
  // 1 at the end).
  int Skip;
  // Where the disk fills midway: a one-byte file has no middle.
  int64_t Midway;
  // What RESULT.TXT holds afterwards: the fault's report, or nothing when it
  // is the file that cannot be written (unless the report of the fault,
  // shorter than the report of the run, still fits).
  std::optional<std::string> Report;
  // START.FLG afterwards: 0, or no flag at all where writing it failed.
  std::optional<std::vector<unsigned char>> Flag;
};

void PrintTo(const ModuleFile& f, std::ostream* os) { *os << f.Name; }

const ModuleFile kModuleFiles[] = {
    {"FirstFlag", "START.FLG", 0, 0, kFault + "START.FLG\n", std::nullopt},
    {"LastFlag", "START.FLG", 1, 0, kFault + "START.FLG\n", std::vector<unsigned char>{0}},
    {"Table", "RESULT.CSV", 0, 100, kFault + "RESULT.CSV\n", std::vector<unsigned char>{0}},
    {"Report", "RESULT.TXT", 0, 100, std::nullopt, std::vector<unsigned char>{0}},
    {"Picture", "RESULT.PNG", 0, 100, kFault + "RESULT.PNG\n", std::vector<unsigned char>{0}},
};

class ModuleFileFaultTest : public ::testing::TestWithParam<std::tuple<ModuleFile, FaultKind>> {};

TEST_P(ModuleFileFaultTest, EndsAsAFaultWithNoPartOfTheFile) {
  const auto& [file, fault] = GetParam();
  testing_support::ScratchDir dir;
  WriteBytes("TORVIK.MAT", [] {
    std::string bytes = DataFileBytes(DefaultTransferKT());
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
  }());
  fs::create_directory("ADD");
  fs::copy_file(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", "ADD/TOR_STR.M");
  // Left by an earlier normal run.
  WriteBytes("START.FLG", {1});
  WriteText("RESULT.CSV", "old table");
  WriteText("RESULT.TXT", "old report");
  WriteText("RESULT.PNG", "old picture");

  std::string program = "matlab-s.exe", batch = "--batch";
  std::vector<char*> argv = {program.data(), batch.data(), nullptr};
  int status = 0;
  {
    file_io::WriteFaults faults = fault.For(file.File);
    if (faults.FailAfterBytes > 0) faults.FailAfterBytes = file.Midway;
    faults.SkipWrites = file.Skip;
    testing_support::ScopedWriteFaults seam(faults);
    testing::internal::CaptureStderr();
    status = engine::ModuleMain(2, argv.data());
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(std::string("Не удаётся записать файл ") + file.File), std::string::npos)
        << errors;
  }
  EXPECT_EQ(status, 1);
  if (file.Flag) {
    EXPECT_EQ(ReadBytes("START.FLG"), *file.Flag);
  } else {
    EXPECT_FALSE(fs::exists("START.FLG")) << "an earlier run's flag would read as success";
  }
  if (file.Report) {
    EXPECT_EQ(ReadText("RESULT.TXT"), *file.Report);
  } else if (fs::exists("RESULT.TXT")) {
    EXPECT_EQ(ReadText("RESULT.TXT"), kFault + file.File + "\n");
  }
  // The file that failed is not there in part, and nothing of a run's
  // results is left but the fault's report: not this run's table or picture
  // or history entry, nor an earlier run's.
  for (const std::string& name : EntriesOf()) {
    EXPECT_NE(name.front(), '.') << "a temporary file is left: " << name;
    if (name == file.File && name != "RESULT.TXT" && name != "START.FLG")
      ADD_FAILURE() << name << " is left";
  }
  for (const char* result : {"RESULT.CSV", "RESULT.PNG"})
    EXPECT_FALSE(fs::exists(result)) << result << " is left";
  for (const auto& entry : fs::directory_iterator(fs::exists("RUNS") ? "RUNS" : "."))
    EXPECT_FALSE(entry.is_directory() && entry.path().parent_path().filename() == "RUNS")
        << entry.path() << ": the failed run is in the history";
}

INSTANTIATE_TEST_SUITE_P(Files, ModuleFileFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kModuleFiles),
                                            ::testing::ValuesIn(testing_support::kFaultKinds)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).Name) + "_" +
                                  std::get<1>(test.param).Name;
                         });

}  // namespace
