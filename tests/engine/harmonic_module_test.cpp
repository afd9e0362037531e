// The batch analysis of a drive with one nonlinear element, as the
// workbench starts it in a scratch program directory: an ideal relay ±c
// (TORVIK.NL) in the error channel of W(s) = K/(s(Ts + 1)²), whose cycle is
// at ω* = 1/T with A* = 2cKT/π; ANALYSIS.JSON gains the key
// `harmonic_linearisation`, ANALYSIS.TXT the section with the prediction
// beside the simulation, DF.CSV the curve −1/N(A) = −πA/(4c). Two elements
// are named and not analysed; a linear drive's files have none of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

#include "data/nonlinear_table.h"
#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "tests/engine/harmonic_fixtures.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

constexpr double kK = engine::kRelayK, kT = engine::kRelayT, kC = engine::kRelayC;

std::vector<unsigned char> DataBytes(const TransferKT& v) {
  std::vector<unsigned char> bytes(kHeaderTemplate, kHeaderTemplate + kHeaderSize);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(v.data());
  bytes.insert(bytes.end(), p, p + kImageSize);
  return bytes;
}

TransferKT RelayLoop() { return engine::RelayLoop(); }

void WriteTable(const NonlinearTable& table) {
  std::string error;
  ASSERT_EQ(WriteNonlinearTable("TORVIK.NL", table, error), 1) << error;
}

int RunAnalysis() {
  const std::string command =
      std::string("timeout 120 '") + MATLAB_S_EXE + "' --batch --analysis 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HarmonicModule, TheBatchAnalysisPredictsTheRelaysCycleBesideTheSimulation) {
  ScratchDir dir;
  WriteBytes("TORVIK.MAT", DataBytes(RelayLoop()));
  WriteTable(engine::Relay());
  ASSERT_EQ(RunAnalysis(), 0);
  const auto j = nlohmann::json::parse(ReadText("ANALYSIS.JSON"));
  ASSERT_TRUE(j.contains("harmonic_linearisation")) << j.dump(2);
  const auto& h = j["harmonic_linearisation"];
  EXPECT_EQ(h["element"], 8);
  EXPECT_EQ(h["type"], nl::IDEAL_RELAY);
  ASSERT_EQ(h["self_oscillations"].size(), 1u);
  const auto& cycle = h["self_oscillations"][0];
  const double amplitude = 2 * kC * kK * kT / std::numbers::pi;
  EXPECT_NEAR(cycle["amplitude"].get<double>(), amplitude, 1e-9 * amplitude);
  EXPECT_NEAR(cycle["frequency_rad_s"].get<double>(), 1 / kT, 1e-9 / kT);
  EXPECT_TRUE(cycle["stable"].get<bool>());
  ASSERT_TRUE(h["simulated"].is_object());
  EXPECT_NEAR(h["simulated"]["amplitude"].get<double>(), amplitude, 0.05 * amplitude);
  EXPECT_NEAR(h["simulated"]["frequency_rad_s"].get<double>(), 1 / kT, 0.05 / kT);
  // The relay has no finite sector; the loop is stable for gains below
  // K_crit/K = 2/(KT).
  EXPECT_TRUE(h["popov_applies"].get<bool>());
  EXPECT_NEAR(h["hurwitz_sector"].get<double>(), 2 / (kK * kT), 1e-12);
  EXPECT_TRUE(h["characteristic_sector"].is_null());

  const std::string report = ReadText("ANALYSIS.TXT");
  EXPECT_NE(report.find("Гармоническая линеаризация (метод Гольдфарба):"), std::string::npos)
      << report;
  EXPECT_NE(report.find("предсказано: A = 0.95493, ω = 10 рад/с; моделирование: A = "),
            std::string::npos)
      << report;
  EXPECT_NE(report.find(" рад/с (расхождение "), std::string::npos) << report;
  EXPECT_NE(report.find("Критерий Попова"), std::string::npos) << report;

  std::istringstream csv(ReadText("DF.CSV"));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "amplitude,re,im");
  int rows = 0;
  while (std::getline(csv, line)) {
    double a = 0, re = 0, im = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &a, &re, &im), 3) << line;
    EXPECT_NEAR(re, -std::numbers::pi * a / (4 * kC), 1e-13 * a);
    EXPECT_EQ(im, 0);
    ++rows;
  }
  EXPECT_GT(rows, 100);
}

TEST(HarmonicModule, TwoElementsAreNamedAndALinearDriveHasNoneOfIt) {
  {
    ScratchDir dir;
    WriteBytes("TORVIK.MAT", DataBytes(engine::SchemeData()));
    std::filesystem::create_directory("ADD");
    std::filesystem::copy_file(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M",
                               "ADD/TOR_STR.M");
    WriteTable(engine::SaturationAndBacklash());
    ASSERT_EQ(RunAnalysis(), 0);
    const auto j = nlohmann::json::parse(ReadText("ANALYSIS.JSON"));
    const auto& h = j["harmonic_linearisation"];
    EXPECT_FALSE(h["applies"].get<bool>());
    EXPECT_EQ(h["elements"], nlohmann::json::parse("[4, 6]"));
    const std::string report = ReadText("ANALYSIS.TXT");
    EXPECT_NE(report.find("применим к системе с одним нелинейным элементом, а в приводе их 2: "
                          "насыщение (b₊ = 110 В, b₋ = -110 В), выход усилителя мощности (4); люфт "
                          "(b = 0.01 рад), редуктор (7)"),
              std::string::npos)
        << report;
    EXPECT_FALSE(std::filesystem::exists("DF.CSV"));
  }
  ScratchDir dir;
  WriteBytes("TORVIK.MAT", DataBytes(RelayLoop()));
  WriteBytes("DF.CSV", {'x'});
  ASSERT_EQ(RunAnalysis(), 0);
  const auto j = nlohmann::json::parse(ReadText("ANALYSIS.JSON"));
  EXPECT_FALSE(j.contains("harmonic_linearisation"));
  EXPECT_EQ(ReadText("ANALYSIS.TXT").find("Гармоническая линеаризация"), std::string::npos);
  // An earlier analysis's curve is not left to be taken for this one's.
  EXPECT_FALSE(std::filesystem::exists("DF.CSV"));
}

}  // namespace
