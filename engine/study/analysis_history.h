// The analyses kept for laying over a later one (before and after a
// correction): ANALYSES/ in the program directory holds the last
// kAnalysisHistoryLimit analyses of the window, one file each, numbered in
// their order (ANALYSES/000007.TXT, ANALYSES/1000000.TXT): the settings that
// produced it (the whole parameter vector), the open loop's ЛАЧХ and ЛФЧХ
// with the closed loop's A(ω), and h(t) with w(t). A file is written whole
// under a private name and then claims its number, so that it appears whole
// or not at all and analyses kept at once in windows or modules of their own
// each get a number of their own; one that does not read back is named and
// left out.
#pragma once

#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/loop_analysis.h"

namespace engine {

constexpr int kAnalysisHistoryLimit = 10;

// The curves of a kept analysis.
struct AnalysisCurves {
  std::vector<double> Omega, MagnitudeDb, PhaseDeg;  // the open loop
  ClosedLoopResponse Closed;                         // Omega, Amplitude, Time, Transient, Weight
};

struct AnalysisEntry {
  long long Number = 0;
  std::string File;  // "ANALYSES/000007.TXT"
  std::string When;  // the local time it was kept
  TransferKT Data{};
};

class AnalysisHistory {
 public:
  explicit AnalysisHistory(std::string folder);

  // Keeps the analysis as the newest entry and removes the oldest beyond
  // the limit; false with the reason when it could not be written.
  bool Add(const LoopAnalysis& a, const TransferKT& data, std::string& error,
           long long* number = nullptr);
  // Newest first; a damaged file's message goes to `damaged`.
  std::vector<AnalysisEntry> List(std::vector<std::string>& damaged) const;
  bool Load(const AnalysisEntry& entry, AnalysisCurves& out, std::string& error) const;

 private:
  std::string folder_;
};

// The curves of the present analysis, as a kept one holds them.
AnalysisCurves CurvesOf(const LoopAnalysis& a);

// "анализ 7, 10:15: k3 = 0.1 вместо 1": what differs from the present data
// (without `time`: "анализ 7: k3 = 0.1 вместо 1").
std::string AnalysisLegend(const AnalysisEntry& earlier, const TransferKT& current,
                           bool time = true);

}  // namespace engine
