// The module as the workbench starts it, in a scratch program directory:
// START.FLG is 1 after a normal run and 0 after a fault, whatever it was
// before; the result files are written, and a fault leaves none of an
// earlier run; faults are reported.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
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

void WriteData(const TransferKT& v) {
  std::vector<unsigned char> bytes(kHeaderTemplate, kHeaderTemplate + kHeaderSize);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(v.data());
  bytes.insert(bytes.end(), p, p + kImageSize);
  WriteBytes("TORVIK.MAT", bytes);
}

void WriteShippedModel() {
  std::filesystem::create_directory("ADD");
  std::filesystem::copy_file(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M",
                             "ADD/TOR_STR.M");
}

// Runs the module in the current directory: `environment` goes before the
// command (as `env` arguments), `arguments` after it.
int RunModule(const std::string& environment = "", const std::string& arguments = "--batch") {
  std::string command =
      "env " + environment + " timeout 120 '" + MATLAB_S_EXE + "' " + arguments + " 2>/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<unsigned char> Flag() { return ReadBytes("START.FLG"); }

TEST(Module, ANormalRunLeavesTheFlagAtOneAndTheResults) {
  ScratchDir dir;
  WriteData(DefaultTransferKT());
  WriteShippedModel();
  WriteBytes("START.FLG", {0});
  ASSERT_EQ(RunModule(), 0);
  EXPECT_EQ(Flag(), (std::vector<unsigned char>{1}));

  std::istringstream csv(ReadText("RESULT.CSV"));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "t,control,disturbance,coordinate,velocity,acceleration");
  int rows = 0;
  std::string last;
  while (std::getline(csv, line)) ++rows, last = line;
  EXPECT_EQ(rows, 101);  // 0 to 0.5 s by 0.005 s
  EXPECT_EQ(last.rfind("0.5,1,0,", 0), 0u) << last;

  std::string report = ReadText("RESULT.TXT");
  EXPECT_NE(report.find("структурная схема"), std::string::npos);
  EXPECT_NE(report.find("Расчёт: метод Рунге-Кутта 4-5\n"), std::string::npos);
  std::vector<unsigned char> png = ReadBytes("RESULT.PNG");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

// Started as the workbench starts it (no arguments) with a display that
// cannot be opened: the run ends in batch mode instead of waiting for a
// window nobody sees.
TEST(Module, ADisplayThatCannotBeOpenedEndsInBatchMode) {
  ScratchDir dir;
  WriteData(DefaultTransferKT());
  WriteShippedModel();
  ASSERT_EQ(RunModule("-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:4071", ""), 0);
  EXPECT_EQ(Flag(), (std::vector<unsigned char>{1}));
  EXPECT_FALSE(ReadText("RESULT.TXT").empty());
  EXPECT_FALSE(ReadBytes("RESULT.PNG").empty());
}

// Angles in degrees: the control amplitude and the results are in degrees,
// the computation in radians, so a linear drive's response scales exactly.
TEST(Module, ResultsAreInTheUsersUnit) {
  auto lastCoordinate = [](int unit) {
    ScratchDir dir;
    TransferKT v = DefaultTransferKT();
    v[kt::SPEC_FORM] = SF_ZEROS_POLES;
    v[kt::ANGLE_UNIT] = unit;
    v[kt::STEP_AMPLITUDE] = 6;      // within 2π, the limit in radians
    v[kt::METHOD] = METHOD_LINSIM;  // exact: no tolerance that depends on the scale
    WriteData(v);
    EXPECT_EQ(RunModule(), 0);
    std::istringstream csv(ReadText("RESULT.CSV"));
    std::string line, last;
    while (std::getline(csv, line)) last = line;
    std::vector<double> cols;
    std::istringstream row(last);
    for (std::string cell; std::getline(row, cell, ',');) cols.push_back(std::stod(cell));
    return cols;
  };
  std::vector<double> rad = lastCoordinate(UNIT_RADIANS), deg = lastCoordinate(UNIT_DEGREES);
  ASSERT_EQ(rad.size(), 6u);
  ASSERT_EQ(deg.size(), 6u);
  EXPECT_EQ(deg[1], 6);
  // Equal up to rounding: the acceleration is a small difference of larger
  // terms, which the factor π/180 rounds differently.
  for (int j = 3; j < 6; ++j) EXPECT_NEAR(deg[j], rad[j], 1e-9 * std::abs(rad[j]));
}

// Settings the workbench's rules refuse (a cancelled dialog leaves them
// stored) are not simulated: the report says which value breaks which limit,
// the module ends normally with its own status, and no table is left.
TEST(Module, StoredSettingsTheRulesRefuseAreReportedNotRun) {
  struct Case {
    std::vector<std::pair<int, double>> Changes;
    const char* Line;
    const char* Window;
  } cases[] = {
      {{{kt::SIGNAL_TYPE, SIG_HARMONIC}, {kt::HARMONIC_FREQUENCY, -1}},
       "Частота гармонического сигнала управления = -1 Гц, допустимо не меньше 0 Гц",
       "«Управляющий сигнал»"},
      {{{kt::SIGNAL_TYPE, SIG_HARMONIC}, {kt::HARMONIC_AMPLITUDE, 7}},
       "Амплитуда гармонического сигнала управления = 7 рад, допустимо от -6.28319 до 6.28319 рад",
       "«Управляющий сигнал»"},
      {{{kt::SIGNAL_TYPE, SIG_STEP}, {kt::STEP_AMPLITUDE, 400}, {kt::ANGLE_UNIT, UNIT_DEGREES}},
       "Амплитуда постоянного сигнала управления = 400 град, допустимо от -360 до 360 град",
       "«Управляющий сигнал»"},
      {{{kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE, SIG_MEANDER},
        {kt::MEANDER_PAUSE + kt::DISTURBANCE_BASE, 0.001}},
       "Длина паузы меандра возмущения = 0.001 с меньше шага времени 0.005 с",
       "«Возмущающий сигнал»"},
      {{{kt::INITIAL_COORDINATE, -7}},
       "Начальная координата = -7 рад, допустимо от -6.28319 до 6.28319 рад",
       "«Параметры моделирования»"},
      {{{kt::STATIC_ERROR, 100.5}, {kt::STATIC_ERROR_UNIT, UNIT_PERCENT}},
       "Статическая ошибка = 100.5 %, допустимо не больше 100 %",
       "«Параметры моделирования»"},
      {{{kt::TIME_STEP, 0.003}},
       "Время: от 0 до 0.5 с, шаг 0.003 с: шаг не укладывается в интервал целое число раз",
       "«Параметры моделирования»"},
      {{{kt::START_TIME, 1}},
       "Время: от 1 до 0.5 с, шаг 0.005 с: конец не позже начала",
       "«Параметры моделирования»"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    TransferKT v = DefaultTransferKT();
    for (const auto& [index, value] : c.Changes) v[static_cast<size_t>(index)] = value;
    WriteData(v);
    WriteShippedModel();
    EXPECT_EQ(RunModule(), 2) << c.Line;
    EXPECT_EQ(Flag(), (std::vector<unsigned char>{1})) << c.Line;
    const std::string report = ReadText("RESULT.TXT");
    EXPECT_NE(report.find("Расчёт не выполнен"), std::string::npos) << report;
    EXPECT_NE(report.find(std::string(c.Line) + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find(c.Window), std::string::npos) << report;
    EXPECT_FALSE(std::filesystem::exists("RESULT.CSV")) << c.Line;
  }
}

TEST(Module, AFaultLeavesTheFlagAtZeroAndIsReported) {
  struct Case {
    const char* Name;
    void (*Prepare)();
    const char* Fragment;
  } cases[] = {
      {"no data file", [] { WriteShippedModel(); }, "TORVIK.MAT"},
      {"short data file",
       [] {
         WriteShippedModel();
         WriteBytes("TORVIK.MAT", std::vector<unsigned char>(1000, 0));
       },
       "1727"},
      {"no model file", [] { WriteData(DefaultTransferKT()); }, "ADD/TOR_STR.M"},
      {"a typo in the model",
       [] {
         WriteData(DefaultTransferKT());
         WriteShippedModel();
         std::string text = ReadText("ADD/TOR_STR.M");
         text.replace(text.find("junction('S2'"), 13, "junktion('S2'");
         WriteText("ADD/TOR_STR.M", text);
       },
       "ADD/TOR_STR.M, строка 29: ожидалось"},
      {"a parameter that is no number",
       [] {
         TransferKT v = DefaultTransferKT();
         v[kt::END_TIME] = NAN;
         WriteData(v);
         WriteShippedModel();
       },
       "42"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    c.Prepare();
    WriteBytes("START.FLG", {1});  // left by an earlier normal run, with its results
    WriteText("RESULT.CSV",
              "t,control,disturbance,coordinate,velocity,acceleration\n0,1,0,0,0,0\n");
    WriteBytes("RESULT.PNG", {0x89, 'P', 'N', 'G'});
    EXPECT_NE(RunModule(), 0) << c.Name;
    EXPECT_EQ(Flag(), (std::vector<unsigned char>{0})) << c.Name;
    EXPECT_FALSE(std::filesystem::exists("RESULT.CSV")) << c.Name;
    EXPECT_FALSE(std::filesystem::exists("RESULT.PNG")) << c.Name;
    std::string report = ReadText("RESULT.TXT");
    EXPECT_NE(report.find(c.Fragment), std::string::npos) << c.Name << ": " << report;
  }
}

}  // namespace
