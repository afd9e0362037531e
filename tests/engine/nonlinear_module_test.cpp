// The module's batch run of a nonlinear drive, as the workbench starts it in
// a scratch program directory: TORVIK.NL beside TORVIK.MAT puts a saturation
// in the error channel of W(s) = 100/(s² + 10 s); RESULT.CSV gains the
// element's input and output, which are the error r − y and its clipped
// value, in the user's unit of angle; RESULT.TXT has the elements' section.
// LinSim is refused for it; a damaged companion is named and taken for none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "data/nonlinear_table.h"
#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "tests/support/data_files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/transfer_loop.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ReadText;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

constexpr double kPi = 3.14159265358979323846;
constexpr double kLimit = 0.2;  // rad, the unit of computation

std::vector<unsigned char> DataBytes(const TransferKT& v) {
  std::vector<unsigned char> bytes(kHeaderTemplate, kHeaderTemplate + kHeaderSize);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(v.data());
  bytes.insert(bytes.end(), p, p + kImageSize);
  return bytes;
}

TransferKT ServoData(int method, int unit) {
  TransferKT v = testing_support::TransferLoop(100, 1, 10, 0);
  v[kt::METHOD] = method;
  v[kt::ANGLE_UNIT] = unit;
  v[kt::SIGNAL_TYPE] = SIG_STEP;
  v[kt::STEP_AMPLITUDE] = unit == UNIT_DEGREES ? 57.2957795130823 : 1;
  v[kt::END_TIME] = 2;
  v[kt::TIME_STEP] = 0.01;
  return v;
}

void WriteSaturation() {
  std::string error;
  ASSERT_TRUE(testing_support::WriteSaturation(nl::ERROR_CHANNEL, kLimit, -kLimit, error)) << error;
}

int RunModule(const std::string& arguments = "--batch", const std::string& errors = "/dev/null") {
  const std::string command =
      std::string("timeout 120 '") + MATLAB_S_EXE + "' " + arguments + " 2>" + errors;
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::vector<double>> Rows(std::istringstream& csv) {
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(csv, line)) {
    std::vector<double> row;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) row.push_back(std::stod(field));
    rows.push_back(row);
  }
  return rows;
}

// In radians and in degrees: the element's columns in the user's unit, its
// input the error, its output the error clipped at the limit.
TEST(NonlinearModule, TheElementsColumnsAreTheErrorAndItsClippedValue) {
  for (int unit : {UNIT_RADIANS, UNIT_DEGREES}) {
    ScratchDir dir;
    const std::vector<unsigned char> data = DataBytes(ServoData(METHOD_RK45, unit));
    WriteBytes("TORVIK.MAT", data);
    WriteSaturation();
    ASSERT_EQ(RunModule(), 0);
    EXPECT_EQ(ReadBytes("START.FLG"), (std::vector<unsigned char>{1}));
    EXPECT_EQ(ReadBytes("TORVIK.MAT"), data);
    std::istringstream csv(ReadText("RESULT.CSV"));
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header, "t,control,disturbance,coordinate,velocity,acceleration,nl8_in,nl8_out");
    const std::vector<std::vector<double>> rows = Rows(csv);
    ASSERT_EQ(rows.size(), 201u);
    const double limit = unit == UNIT_DEGREES ? kLimit * 180 / kPi : kLimit;
    int clipped = 0;
    for (const std::vector<double>& row : rows) {
      ASSERT_EQ(row.size(), 8u);
      // 15 significant digits of values up to 57.3.
      EXPECT_NEAR(row[6], row[1] - row[3], 1e-12 * 60) << row[0];
      EXPECT_NEAR(row[7], std::clamp(row[6], -limit, limit), 1e-12 * 60) << row[0];
      clipped += std::abs(row[6]) > limit;
    }
    EXPECT_GT(clipped, 10) << "the large step saturates";
    const std::string report = ReadText("RESULT.TXT");
    EXPECT_NE(report.find("Нелинейные элементы:"), std::string::npos) << report;
    // The error's limits are angles, held in radians: in degrees beside
    // where the user works in them (0.2 rad = 11.4592°).
    const std::string limits = unit == UNIT_DEGREES
                                   ? "b₊ = 0.2 рад (11.4592 град), b₋ = -0.2 рад (-11.4592 град)"
                                   : "b₊ = 0.2 рад, b₋ = -0.2 рад";
    EXPECT_NE(report.find("насыщение (" + limits + "), канал ошибки: в насыщении "),
              std::string::npos)
        << report;
  }
}

// The step figures of a nonlinear run take its end for the steady value only
// where it has come to rest. A tight saturation holds the loop's input at b,
// so y = K·b·(t − T(1 − e^(−t/T))) for W = K/(s(Ts + 1)), K = 10, T = 0.1:
// in 0.2 s the drive creeps 0.0033 rad in the last fifth, less than a tenth
// of the band (0.005), yet a third of its whole travel. It has not settled;
// a wide saturation over 2 s has, on the step's value of a type-1 loop.
TEST(NonlinearModule, OnlyARunAtRestGivesASteadyValue) {
  struct Case {
    double limit, end;
    bool settled;
  };
  for (const Case& k : {Case{0.01, 0.2, false}, Case{0.2, 2, true}}) {
    ScratchDir dir;
    TransferKT v = ServoData(METHOD_RK45, UNIT_RADIANS);
    v[kt::END_TIME] = k.end;
    v[kt::STATIC_ERROR] = 5;
    v[kt::STATIC_ERROR_UNIT] = UNIT_PERCENT;
    WriteBytes("TORVIK.MAT", DataBytes(v));
    std::string error;
    ASSERT_TRUE(testing_support::WriteSaturation(nl::ERROR_CHANNEL, k.limit, -k.limit, error))
        << error;
    ASSERT_EQ(RunModule(), 0);
    std::istringstream csv(ReadText("RESULT.CSV"));
    std::string header;
    std::getline(csv, header);
    const std::vector<std::vector<double>> rows = Rows(csv);
    ASSERT_FALSE(rows.empty());
    const double end = rows.back()[3];
    const std::string report = ReadText("RESULT.TXT");
    if (!k.settled) {
      const double t = rows.back()[0];
      EXPECT_NEAR(end, 10 * k.limit * (t - 0.1 * (1 - std::exp(-t / 0.1))), 1e-9);
      EXPECT_NE(report.find("к концу расчёта координата не установилась"), std::string::npos)
          << report;
      EXPECT_EQ(report.find("Установившееся значение координаты"), std::string::npos) << report;
      EXPECT_EQ(report.find("Время установления"), std::string::npos) << report;
    } else {
      EXPECT_NEAR(end, 1, 0.005);
      EXPECT_NE(report.find("Установившееся значение координаты: "), std::string::npos) << report;
      EXPECT_NE(report.find("Время установления (в допустимую зону): "), std::string::npos)
          << report;
    }
  }
}

// The step figures of a nonlinear run come from its continuous response,
// not from the grid: a saturation never reached leaves the loop W = 100/(s²
// + 10 s) closed to ζ = 0.5, ωn = 10, whose peak e^(−πζ/√(1−ζ²)) at π/ωd =
// 0.3628 s falls between the grid's points (0.36 and 0.37 s).
TEST(NonlinearModule, ThePeakIsReadBetweenTheGridsPoints) {
  ScratchDir dir;
  WriteBytes("TORVIK.MAT", DataBytes(ServoData(METHOD_RK45, UNIT_RADIANS)));
  std::string error;
  ASSERT_TRUE(testing_support::WriteSaturation(nl::ERROR_CHANNEL, 100, -100, error)) << error;
  ASSERT_EQ(RunModule(), 0);
  const std::string report = ReadText("RESULT.TXT");
  auto after = [&](const std::string& label) {
    const size_t at = report.find(label);
    return at == std::string::npos ? NAN : std::strtod(report.c_str() + at + label.size(), nullptr);
  };
  const double zeta = 0.5, wn = 10, wd = wn * std::sqrt(1 - zeta * zeta);
  // Against the run's end, which a nonlinear run takes for the steady value.
  const double end =
      1 - std::exp(-zeta * wn * 2) * (std::cos(wd * 2) + zeta * wn / wd * std::sin(wd * 2));
  const double peak = 1 + std::exp(-kPi * zeta / std::sqrt(1 - zeta * zeta));
  EXPECT_NEAR(after("Время максимума: "), kPi / wd, 1e-5) << report;
  EXPECT_NEAR(after("Перерегулирование: "), 100 * (peak - end) / end, 1e-4) << report;
}

// A relay with hysteresis (h = 0.1, c = 1) before W = 10/(s(0.1s + 1)) settles
// into a cycle; its error at the run's end is a moment of the oscillation and
// is not given as a static error.
TEST(NonlinearModule, ALimitCycleHasNoStaticError) {
  ScratchDir dir;
  WriteBytes("TORVIK.MAT", DataBytes(ServoData(METHOD_RK45, UNIT_RADIANS)));
  NonlinearTable table;
  table.Rows[nl::ERROR_CHANNEL].Type = nl::RELAY_HYSTERESIS;
  table.Rows[nl::ERROR_CHANNEL].P[0] = 0.1;
  table.Rows[nl::ERROR_CHANNEL].P[1] = 1;
  std::string error;
  ASSERT_EQ(WriteNonlinearTable("TORVIK.NL", table, error), 1) << error;
  ASSERT_EQ(RunModule(), 0);
  const std::string report = ReadText("RESULT.TXT");
  EXPECT_NE(report.find("Автоколебания координаты: амплитуда "), std::string::npos) << report;
  EXPECT_EQ(report.find("Статическая ошибка"), std::string::npos) << report;
}

// LinSim is exact for a linear system only: the run is refused as stored
// settings the workbench refuses are (START.FLG 1, status 2, no table),
// naming the elements and the methods that apply.
TEST(NonlinearModule, LinSimIsRefusedForANonlinearDrive) {
  ScratchDir dir;
  WriteBytes("TORVIK.MAT", DataBytes(ServoData(METHOD_LINSIM, UNIT_RADIANS)));
  WriteSaturation();
  ASSERT_EQ(RunModule(), 2);
  EXPECT_EQ(ReadBytes("START.FLG"), (std::vector<unsigned char>{1}));
  EXPECT_FALSE(std::filesystem::exists("RESULT.CSV"));
  const std::string report = ReadText("RESULT.TXT");
  EXPECT_NE(report.find("\"LinSim\" точен только для линейной системы"), std::string::npos);
  EXPECT_NE(report.find("насыщение: канал ошибки"), std::string::npos) << report;
  EXPECT_NE(report.find("Рунге-Кутта 4-5"), std::string::npos);
  EXPECT_NE(report.find("«Параметры моделирования»"), std::string::npos);
}

// A companion that is no MAT file of the matrix: named, taken for none, and
// the drive runs linear.
TEST(NonlinearModule, ADamagedCompanionIsNamedAndTheDriveRunsLinear) {
  ScratchDir dir;
  WriteBytes("TORVIK.MAT", DataBytes(ServoData(METHOD_LINSIM, UNIT_RADIANS)));
  WriteBytes("TORVIK.NL", {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(RunModule(), 0);
  EXPECT_EQ(ReadBytes("START.FLG"), (std::vector<unsigned char>{1}));
  std::istringstream csv(ReadText("RESULT.CSV"));
  std::string header;
  std::getline(csv, header);
  EXPECT_EQ(header, "t,control,disturbance,coordinate,velocity,acceleration");
  const std::string report = ReadText("RESULT.TXT");
  EXPECT_NE(report.find("TORVIK.NL"), std::string::npos) << report;
  EXPECT_NE(report.find("привод считается линейным"), std::string::npos) << report;
  EXPECT_EQ(report.find("Нелинейные элементы:"), std::string::npos);
}

// The analysis and the studies act on the linear drive and say so: the
// analysis in its text, a study on the error stream.
TEST(NonlinearModule, TheAnalysisAndTheStudiesSayTheyActOnTheLinearPart) {
  ScratchDir dir;
  WriteBytes("TORVIK.MAT", DataBytes(ServoData(METHOD_RK45, UNIT_RADIANS)));
  WriteSaturation();
  const std::string note =
      "Нелинейные элементы не учтены, расчёт для линейной части привода: "
      "насыщение: канал ошибки";
  ASSERT_EQ(RunModule("--batch --analysis"), 0);
  EXPECT_NE(ReadText("ANALYSIS.TXT").find(note), std::string::npos) << ReadText("ANALYSIS.TXT");
  ASSERT_EQ(RunModule("--batch --locus K 1 100 20", "errors.txt"), 0);
  EXPECT_NE(ReadText("errors.txt").find(note), std::string::npos) << ReadText("errors.txt");
  // Without the companion, nothing is said.
  std::filesystem::remove("TORVIK.NL");
  ASSERT_EQ(RunModule("--batch --analysis"), 0);
  EXPECT_EQ(ReadText("ANALYSIS.TXT").find("Нелинейные"), std::string::npos);
}

}  // namespace
