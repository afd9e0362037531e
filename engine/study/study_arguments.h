// The arguments of the studies on the module's command line:
//   --locus PARAM FROM TO N [lin|log]
//   --sweep PARAM FROM TO N [lin|log]
// PARAM as on the scheme (k1…k11, T1…T11, f6) or K; FROM < TO, numbers in
// the C locale's notation; N whole; the scale linear unless `log`.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct StudyArguments {
  std::string Parameter;
  double From = 0, To = 0;
  int Count = 0;
  bool Log = false;
};

// The most values of each study.
constexpr int kLocusMaxCount = 10000;
constexpr int kSweepMaxCount = 1000;

// Answers false with a message that says what was expected; `usage` is the
// study's line of arguments.
bool ParseStudyArguments(const std::vector<std::string>& args, int maxCount,
                         const std::string& usage, StudyArguments& out, std::string& error);

}  // namespace engine
