// The analysis of the loop, and a short run of Start, on systems of the four
// forms of description that every rule accepts. An input of a data file's
// size is a data file's image; any other is read as a form (first byte), a
// method (second) and the form's fields, two bytes a value (a power of ten
// from 1e-125 to 1e124 and a mantissa), with the signs the form's rules ask
// for. A success carries no inf or nan; the rest is refused or a fault with
// a message.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "data/mat_header.h"
#include "data/transfer_kt.h"
#include "data/value_checks.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/calculation.h"
#include "engine/model/drive_model.h"
#include "engine/model/mat_file.h"
#include "engine/report/analysis_files.h"
#include "engine/report/analysis_report.h"
#include "engine/report/refusal.h"
#include "engine/report/result_files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Reader {
  const uint8_t* Data;
  size_t Size;
  size_t At = 0;
  bool More() const { return At < Size; }
  uint8_t Byte() { return At < Size ? Data[At++] : 0; }
  // |value|: 0, or m·10^e with m in [1, 9] and e in [-125, 124]; 255 as
  // the first byte is an absent root (NaN).
  double Magnitude() {
    const uint8_t e = Byte(), m = Byte();
    if (e == 255) return kNaN;
    if (m == 0) return 0;
    return (1 + (m - 1) / 32.0) * std::pow(10.0, static_cast<int>(e % 250) - 125);
  }
};

void Decode(Reader& r, TransferKT& v) {
  const int form = SF_MATRICES + r.Byte() % 4;
  v[kt::SPEC_FORM] = form;
  v[kt::METHOD] = 1 + r.Byte() % 6;
  auto at = [&v](int i) -> double& { return v[static_cast<size_t>(i)]; };
  switch (form) {
    case SF_MATRICES: {
      const int n = 2 + r.Byte() % 14;
      at(kt::ORDER) = n;
      for (int p = 0; p < 15; ++p) {
        at(kt::MATRIX_A + p) = p < 15 - n ? 0 : -r.Magnitude();
        at(kt::MATRIX_B + p) = p == 0 ? 1 : 0;
        at(kt::MATRIX_C + p) = p < n ? r.Magnitude() : 0;
        at(kt::MATRIX_B2 + p) = p < n ? r.Magnitude() : 0;
      }
      at(kt::MATRIX_D) = r.Magnitude();
      at(kt::MATRIX_D + 1) = r.Magnitude();
      break;
    }
    case SF_TRANSFER:
      for (int p = 0; p < 32; ++p) at(kt::NUMERATOR + p) = r.More() ? r.Magnitude() : 0;
      break;
    case SF_LINKS:
      for (int f = 0; f < 32; ++f) at(kt::LINKS + f) = r.More() ? r.Magnitude() : 0;
      at(kt::LINKS_L) = static_cast<int>(r.Byte() % 5) - 1;
      at(kt::LINKS_K) = 1 + at(kt::LINKS_K);
      break;
    default:
      at(kt::ZP_K) = 1 + r.Magnitude();
      for (int i = 0; i < 30; ++i) at(kt::ZEROS + i) = -r.Magnitude();
      break;
  }
  for (double& x : v)
    if (!std::isnan(x) && !std::isfinite(x)) x = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TransferKT v = DefaultTransferKT();
  if (size == static_cast<size_t>(kDataFileSize)) {
    std::memcpy(v.data(), data + kHeaderSize, kImageSize);
  } else {
    Reader r{data, size};
    Decode(r, v);
  }
  std::string error;
  const int form = setting_checks::CodeOf(v[kt::SPEC_FORM]);
  // The scheme needs its model file, which the model's harness covers.
  if (form < SF_MATRICES || form > SF_ZEROS_POLES) return 0;
  if (!engine::CheckFinite(v, error) || !engine::DescriptionRefusalOf(v).empty()) return 0;

  engine::DriveModel drive;
  if (!engine::BuildDriveModel(v, nullptr, drive, error)) {
    fuzz_support::Expect(!error.empty(), "a model refused without a message");
    return 0;
  }
  engine::LoopAnalysis a;
  if (engine::AnalyseLoop(v, drive, a, error)) {
    fuzz_support::Expect(!fuzz_support::HoldsNonFinite(engine::FormatAnalysis(a)),
                         "the analysis's text holds inf or nan");
    fuzz_support::Expect(!fuzz_support::HoldsNonFinite(engine::FreqCsv(a)),
                         "FREQ.CSV holds inf or nan");
    engine::AnalysisJson(a);
  } else {
    fuzz_support::Expect(!error.empty(), "an analysis failed without a message");
  }

  // A short run on the same system: 0 to 0.1 s by 0.01 s, a unit step, by
  // LinSim or Euler. The adaptive methods are left out: on a system of
  // roots far apart they take up to their million steps a grid point, which
  // is right but no search.
  if (setting_checks::CodeOf(v[kt::METHOD]) != METHOD_EULER) v[kt::METHOD] = METHOD_LINSIM;
  v[kt::START_TIME] = 0;
  v[kt::END_TIME] = 0.1;
  v[kt::TIME_STEP] = 0.01;
  v[kt::SIGNAL_TYPE] = SIG_STEP;
  v[kt::STEP_AMPLITUDE] = 1;
  v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_NONE;
  if (!engine::RefusalOf(v).empty()) return 0;
  engine::Calculation c;
  if (engine::RunCalculation(v, nullptr, c, error)) {
    for (const auto& column : c.Result.Output)
      for (double y : column) fuzz_support::Expect(std::isfinite(y), "a run's output is no number");
  } else {
    fuzz_support::Expect(!error.empty(), "a run failed without a message");
  }
  return 0;
}
