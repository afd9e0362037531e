// The module as the workbench starts it, in a scratch program directory:
// START.FLG is 1 after a normal run and 0 after a fault, whatever it was
// before; the result files are written, and a fault leaves none of an
// earlier run; faults are reported. The analysis in batch mode writes its
// text, its frequency table and its figures, or its fault.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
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
int RunModule(const std::string& environment = "", const std::string& arguments = "--batch",
              const std::string& errors = "/dev/null") {
  std::string command = "env " + environment + " timeout 120 '" + MATLAB_S_EXE + "' " + arguments +
                        " 2>" + errors + " >/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<unsigned char> Flag() { return ReadBytes("START.FLG"); }

// The defaults with `changes` written, the shipped model beside them: Start
// in batch mode ends as refused (flag 1, status 2), its report says `line`
// and where to mend it, and no table is made nor any run kept.
void ExpectStartRefused(const std::vector<std::pair<int, double>>& changes, const std::string& line,
                        const std::string& window) {
  TransferKT v = DefaultTransferKT();
  for (const auto& [index, value] : changes) v[static_cast<size_t>(index)] = value;
  WriteData(v);
  WriteShippedModel();
  EXPECT_EQ(RunModule(), 2) << line;
  EXPECT_EQ(Flag(), (std::vector<unsigned char>{1})) << line;
  const std::string report = ReadText("RESULT.TXT");
  EXPECT_NE(report.find("Расчёт не выполнен"), std::string::npos) << report;
  EXPECT_NE(report.find(line), std::string::npos) << report;
  EXPECT_NE(report.find("Исправьте значение в окне " + window), std::string::npos) << report;
  EXPECT_FALSE(std::filesystem::exists("RESULT.CSV")) << line;
  EXPECT_FALSE(std::filesystem::exists("RUNS")) << line;
}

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

// matlab-s.exe shows no window itself: it becomes matlab-s-ui beside it
// (links followed) for a window. A copy alone cannot, and says so; every
// task's batch run, the studies' included, needs nothing beside it.
TEST(Module, WithoutItsWindowsTheModuleStillMakesItsBatchRunsAndSaysWhyItCannotDoMore) {
  ScratchDir dir;
  WriteData(DefaultTransferKT());
  WriteShippedModel();
  std::filesystem::copy_file(MATLAB_S_EXE, "alone.exe");
  auto run = [](const std::string& program, const std::string& environment,
                const std::string& arguments) {
    int status = std::system(("env " + environment + " timeout 120 ./" + program + " " + arguments +
                              " 2>errors.txt >/dev/null")
                                 .c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const struct {
    const char* Arguments;
    const char* File;  // one of the task's files
  } kBatchTasks[] = {
      {"--batch", "RESULT.PNG"},
      {"--batch --analysis", "ANALYSIS.JSON"},
      {"--batch --locus K11 0.1 10 20", "LOCUS.JSON"},
      {"--batch --sweep K11 0.5 2 3", "SWEEP_Y.CSV"},
      {"--batch --export .", "torvik_model.mat"},
  };
  for (const auto& task : kBatchTasks) {
    SCOPED_TRACE(task.Arguments);
    WriteBytes("START.FLG", {0});
    ASSERT_EQ(run("alone.exe", "", task.Arguments), 0) << ReadText("errors.txt");
    EXPECT_EQ(Flag(), (std::vector<unsigned char>{1}));
    EXPECT_FALSE(ReadBytes(task.File).empty());
  }

  // A window: the fault goes to the error stream only, the flag stays 0.
  std::filesystem::remove("RESULT.TXT");
  WriteBytes("START.FLG", {1});
  const std::string display = "-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:4071";
  EXPECT_EQ(run("alone.exe", display, "--locus K11 0.1 10 20"), 1);
  EXPECT_EQ(Flag(), (std::vector<unsigned char>{0}));
  EXPECT_NE(ReadText("errors.txt").find("Не удаётся запустить"), std::string::npos);
  EXPECT_NE(ReadText("errors.txt").find("/matlab-s-ui: "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("RESULT.TXT"));

  // Through a link, the windows are found beside the module's own file
  // (which, finding no display it can open, runs the study in batch mode).
  std::filesystem::create_symlink(MATLAB_S_EXE, "linked.exe");
  EXPECT_EQ(run("linked.exe", display, "--locus K11 0.1 10 20"), 0) << ReadText("errors.txt");
  EXPECT_EQ(Flag(), (std::vector<unsigned char>{1}));
}

// The toolkit, started before the run, takes the user's locale. A Russian
// one writes and reads numbers with a decimal comma: the model file's values
// and the tables must still be read and written in C notation. The locale is
// built into the scratch directory when the machine has none.
TEST(Module, ARussianLocaleChangesNoNumber) {
  ScratchDir dir;
  WriteData(DefaultTransferKT());
  WriteShippedModel();
  std::filesystem::create_directory("locales");
  if (std::system("localedef -i ru_RU -f UTF-8 locales/ru_RU.UTF-8 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no locale with a decimal comma can be made";
  std::string locale =
      "LOCPATH='" + (std::filesystem::current_path() / "locales").string() + "' LC_ALL=ru_RU.UTF-8";
  ASSERT_EQ(RunModule("-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:4071 " + locale, ""), 0)
      << ReadText("RESULT.TXT");
  std::istringstream csv(ReadText("RESULT.CSV"));
  std::string header, first, second;
  std::getline(csv, header);
  std::getline(csv, first);
  std::getline(csv, second);
  EXPECT_EQ(second.rfind("0.005,1,0,", 0), 0u) << second;
  EXPECT_NE(ReadText("RESULT.TXT").find("шаг 0.005 с"), std::string::npos);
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
    ExpectStartRefused(c.Changes, std::string(c.Line) + "\n", c.Window);
  }
}

// Element parameters and forms of description that their dialogs refuse
// (a data file made elsewhere may hold them) are run by no task: Start, the
// analysis and the root locus each say which value breaks which rule and in
// which window it is set, and end as refused (flag 1, status 2).
TEST(Module, StoredDescriptionsTheDialogsRefuseAreRunByNoTask) {
  struct Case {
    std::vector<std::pair<int, double>> Changes;
    const char* Line;
    const char* Window;
  } cases[] = {
      {{{kt::SPEC_FORM, SF_LINKS}, {kt::LINKS_K, 0.5}},
       "Добротность K = 0.5, допустимо не меньше 1",
       "«Звенья»"},
      {{{kt::SPEC_FORM, SF_ZEROS_POLES}, {kt::ZP_K, 0.5}},
       "Добротность K = 0.5, допустимо не меньше 1",
       "«Нули и полюсы»"},
      {{{kt::SPEC_FORM, SF_TRANSFER},
        {kt::NUMERATOR, 0},
        {kt::NUMERATOR + 1, 0},
        {kt::NUMERATOR + 2, 0},
        {kt::NUMERATOR + 3, 0},
        {kt::NUMERATOR + 4, 0},
        {kt::NUMERATOR + 5, 0},
        {kt::NUMERATOR + 6, 0},
        {kt::NUMERATOR + 7, 0},
        {kt::NUMERATOR + 8, 0},
        {kt::NUMERATOR + 9, 0},
        {kt::NUMERATOR + 10, 0},
        {kt::NUMERATOR + 11, 0},
        {kt::NUMERATOR + 12, 0},
        {kt::NUMERATOR + 13, 0},
        {kt::NUMERATOR + 14, 0},
        {kt::NUMERATOR + 15, 0}},
       "Все коэффициенты числителя равны нулю",
       "«Передаточная функция»"},
      {{{kt::SPEC_FORM, SF_MATRICES}, {kt::ORDER, 16}},
       "Порядок системы n = 16, допустимо от 2 до 15",
       "«Матрицы A,B,C,D»"},
      {{{kt::SPEC_FORM, SF_LINKS}, {kt::LINKS + 6, -2}},
       "v[148] = -2 (типовые звенья): параметры звеньев не могут быть отрицательными",
       "«Звенья»"},
      {{{kt::K3, 0.05}},
       "k3 = 0.05, допустимо не меньше 0.1",
       "звена «Последовательное корректирующее звено»"},
      {{{kt::K3, 0.95}, {kt::T1, 0.1}, {kt::T2, 0.2}},
       "k3 = 0.95 при ненулевых T1...T6, допустимо не больше 0.9",
       "звена «Последовательное корректирующее звено»"},
      {{{kt::K5, 0}},
       "k5 = 0: коэффициенты k1...k6 и k8 должны быть ненулевыми",
       "звена «Двигатель»"},
      {{{kt::K9, 1}, {kt::K10, 0.9}},
       "k10 = 0.9, допустимо от 0.1·k9 до 0.5·k9 (k9 = 1)",
       "звена «Акселерометр»"},
      {{{kt::T9, 0}},
       "T8 = 0.03 при T9 = 0: она тоже должна быть нулевой",
       "звена «ПКЗ в цепи ООС по скорости»"},
      {{{kt::T7, -0.2}}, "T7 = -0.2: отрицательным быть не может", "звена «Двигатель»"},
      {{{kt::T1, 0.1}},
       "Последовательное корректирующее звено дифференцирующее",
       "звена «Последовательное корректирующее звено»"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    ExpectStartRefused(c.Changes, c.Line, c.Window);

    EXPECT_EQ(RunModule("", "--batch --analysis"), 2) << c.Line;
    EXPECT_EQ(Flag(), (std::vector<unsigned char>{1})) << c.Line;
    EXPECT_NE(ReadText("ANALYSIS.TXT").find(c.Line), std::string::npos) << ReadText("ANALYSIS.TXT");
    EXPECT_FALSE(std::filesystem::exists("FREQ.CSV")) << c.Line;

    bool scheme = true;
    for (const auto& [index, value] : c.Changes) scheme = scheme && index != kt::SPEC_FORM;
    const std::string locus = std::string("--batch --locus ") + (scheme ? "k11" : "K") + " 1 2 5";
    EXPECT_EQ(RunModule("", locus, "errors.txt"), 2) << c.Line;
    EXPECT_NE(ReadText("errors.txt").find(c.Line), std::string::npos) << ReadText("errors.txt");
    EXPECT_FALSE(std::filesystem::exists("LOCUS.CSV")) << c.Line;
  }
}

// A study's range is checked as the studies' dialog checks it: a gain or a
// time constant from below 0, and a series over the zeros-and-poles form's K
// from below 1 (every run as if typed in that form's dialog), are faults of
// the arguments; a locus may go below 1.
TEST(Module, AStudysRangeIsCheckedAsItsDialogChecksIt) {
  ScratchDir dir;
  TransferKT v = DefaultTransferKT();
  WriteData(v);
  WriteShippedModel();
  auto run = [](const std::string& arguments) { return RunModule("", arguments, "errors.txt"); };
  EXPECT_EQ(run("--batch --locus k3 -0.5 1 5"), 1);
  EXPECT_NE(ReadText("errors.txt").find("Начало диапазона ОТ = -0.5: параметр k3 отрицательным"),
            std::string::npos)
      << ReadText("errors.txt");
  EXPECT_EQ(run("--batch --sweep f6 -0.5 1 3"), 0) << ReadText("errors.txt");
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  v[kt::ZP_K] = 2;
  WriteData(v);
  EXPECT_EQ(run("--batch --sweep K 0.5 4 3"), 1);
  EXPECT_NE(ReadText("errors.txt").find("K не может быть меньше 1"), std::string::npos)
      << ReadText("errors.txt");
  EXPECT_EQ(run("--batch --locus K 0.5 4 3"), 0) << ReadText("errors.txt");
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
      // A model file far larger than any (3 GB, sparse): refused unread.
      {"a model far too large",
       [] {
         WriteData(DefaultTransferKT());
         WriteShippedModel();
         std::filesystem::resize_file("ADD/TOR_STR.M", 3ull << 30);
       },
       "ADD/TOR_STR.M: файл слишком велик (больше 65535 байт)"},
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

namespace analysis {

using nlohmann::json;

// The shipped drive with the main feedback's gain K11.
void WriteDriveWithMainFeedback(double k11) {
  WriteData(DefaultTransferKT());
  WriteShippedModel();
  std::string text = ReadText("ADD/TOR_STR.M");
  const std::string block =
      "block('TF14', 'y14', 'theta', 'Zeros','[]', 'Poles','[]', 'Gain','[0]');";
  size_t at = text.find(block);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, block.size(),
               "block('TF14', 'y14', 'theta', 'Zeros','[]', 'Poles','[]', 'Gain','[" +
                   std::to_string(k11) + "]');");
  WriteText("ADD/TOR_STR.M", text);
}

// The shipped drive's loop by hand: the motor's torque 1.95/(s+5)·(u4 − 2.567ω)
// less the friction 0.1ω drives ε = 450·(…), so ω/u4 = 877.5/(s² + 50s + a)
// with a = 225 + 877.5·2.567; θ = 0.005·ω/s and u4 = 6·100·1·20·e1:
//   L(s) = K/(s(s² + 50 s + a)),   K = 12000·877.5·0.005 = 52650.
constexpr double kA = 225 + 877.5 * 2.567, kK = 52650;
std::complex<double> Loop(double w) {
  std::complex<double> s(0, w);
  return kK / (s * (s * s + 50.0 * s + kA));
}

TEST(ModuleAnalysis, TheBatchRunWritesTheTextTheTableAndTheFigures) {
  ScratchDir dir;
  WriteDriveWithMainFeedback(1);
  WriteBytes("START.FLG", {0});
  ASSERT_EQ(RunModule("", "--batch --analysis"), 0);
  EXPECT_EQ(Flag(), (std::vector<unsigned char>{1}));

  json j = json::parse(ReadText("ANALYSIS.JSON"));
  EXPECT_EQ(j["form"], 1);
  EXPECT_TRUE(j["main_loop_closed"]);
  EXPECT_EQ(j["open_loop"]["poles"].size(), 3u);
  EXPECT_TRUE(j["open_loop"]["zeros"].empty());
  EXPECT_NEAR(j["open_loop"]["gain"].get<double>(), kK, 1e-9 * kK);
  // The phase −90° − arg(a − ω² + 50jω) is −180° at ω² = a, where
  // |L| = K/(50 a).
  EXPECT_NEAR(j["phase_crossover_rad_s"].get<double>(), std::sqrt(kA), 1e-9 * std::sqrt(kA));
  EXPECT_NEAR(j["gain_margin_db"].get<double>(), -20 * std::log10(kK / (50 * kA)), 1e-9);
  const double wc = j["gain_crossover_rad_s"].get<double>();
  EXPECT_NEAR(std::abs(Loop(wc)), 1, 1e-12);
  EXPECT_NEAR(j["phase_margin_deg"].get<double>(), 180 + std::arg(Loop(wc)) * 180 / M_PI, 1e-9);
  EXPECT_NEAR(j["delay_margin_s"].get<double>(),
              j["phase_margin_deg"].get<double>() * M_PI / 180 / wc, 1e-12);
  // D(s) = s³ + 50 s² + a s + K: Δ2 = 50 a − K, Δ3 = K Δ2.
  const double d2 = 50 * kA - kK;
  const std::vector<double> determinants = j["hurwitz_determinants"];
  ASSERT_EQ(determinants.size(), 3u);
  EXPECT_NEAR(determinants[0], 50, 1e-12);
  EXPECT_NEAR(determinants[1], d2, 1e-9 * d2);
  EXPECT_NEAR(determinants[2], kK * d2, 1e-9 * kK * d2);
  for (const auto& p : j["closed_loop_poles"]) {
    std::complex<double> s(p[0].get<double>(), p[1].get<double>());
    EXPECT_LT(std::abs(((s + 50.0) * s + kA) * s + kK), 1e-9 * kK) << s;
  }
  EXPECT_EQ(j["rhp_poles"], 0);
  EXPECT_TRUE(j["stable"]);
  EXPECT_EQ(j["mikhailov_quadrants"], 3);
  EXPECT_EQ(j["nyquist_encirclements"], 0);
  EXPECT_EQ(j["all_gain_crossovers"].size(), 1u);
  EXPECT_EQ(j["all_phase_crossovers"].size(), 1u);

  std::istringstream csv(ReadText("FREQ.CSV"));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "w,magnitude_db,phase_deg,asymptote_db,re,im");
  int rows = 0;
  while (std::getline(csv, line)) {
    ++rows;
    double w, db, phase, asymptote, re, im;
    ASSERT_EQ(
        std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf", &w, &db, &phase, &asymptote, &re, &im),
        6)
        << line;
    if (rows % 97 != 1) continue;
    std::complex<double> l = Loop(w);
    EXPECT_NEAR(db, 20 * std::log10(std::abs(l)), 1e-9);
    EXPECT_NEAR(re, l.real(), 1e-9 * std::abs(l));
    EXPECT_NEAR(im, l.imag(), 1e-9 * std::abs(l));
    // Unwrapped: from −90° down to −270°, never wrapped to +90°.
    EXPECT_LT(phase, -90);
    EXPECT_GT(phase, -270);
  }
  EXPECT_GE(rows, 1000);
  std::string text = ReadText("ANALYSIS.TXT");
  EXPECT_NE(text.find("Критерий Гурвица"), std::string::npos);
  EXPECT_NE(text.find("Годограф Михайлова"), std::string::npos);
}

TEST(ModuleAnalysis, WithoutTheMainFeedbackThereAreNoMargins) {
  ScratchDir dir;
  WriteDriveWithMainFeedback(0);
  ASSERT_EQ(RunModule("", "--batch --analysis"), 0);
  json j = json::parse(ReadText("ANALYSIS.JSON"));
  EXPECT_FALSE(j["main_loop_closed"]);
  for (const char* field : {"gain_margin_db", "phase_margin_deg", "gain_crossover_rad_s",
                            "phase_crossover_rad_s", "delay_margin_s", "nyquist_encirclements"})
    EXPECT_TRUE(j[field].is_null()) << field;
  // θ/e1 = 52650/(s(s² + 50 s + a)) still has its characteristics.
  EXPECT_EQ(j["open_loop"]["poles"].size(), 3u);
  // Its pole at zero puts the closed loop on the boundary: a stability
  // degree of 0, written as 0 and not as −0.
  EXPECT_NE(ReadText("ANALYSIS.JSON").find("\"stability_degree\": 0.0,"), std::string::npos);
  EXPECT_NE(ReadText("ANALYSIS.TXT").find("лавная обратная связь отключена (k11 = 0)"),
            std::string::npos);
}

TEST(ModuleAnalysis, AFaultIsWrittenToTheAnalysisReport) {
  ScratchDir dir;
  WriteShippedModel();  // and no data file
  WriteBytes("START.FLG", {1});
  WriteText("FREQ.CSV", "w,magnitude_db,phase_deg,asymptote_db,re,im\n1,0,0,0,1,0\n");
  EXPECT_NE(RunModule("", "--batch --analysis"), 0);
  EXPECT_EQ(Flag(), (std::vector<unsigned char>{0}));
  EXPECT_FALSE(std::filesystem::exists("FREQ.CSV"));
  EXPECT_FALSE(std::filesystem::exists("ANALYSIS.JSON"));
  EXPECT_NE(ReadText("ANALYSIS.TXT").find("TORVIK.MAT"), std::string::npos);
}

}  // namespace analysis

}  // namespace
