// The module's command line: the task it names, the studies' arguments
// (--locus, --sweep) and the synthesis's, one argument a line. Arguments are
// read or refused with a message; what is read holds what the reader
// promises.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/study_parameters.h"
#include "engine/design/synthesis_arguments.h"
#include "engine/module_tasks.h"
#include "engine/study/study_arguments.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = fuzz_support::Pieces(data, size, '\n');
  std::vector<char*> argv;
  std::string program = "matlab-s.exe";
  argv.push_back(program.data());
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> taskArguments;
  engine::TaskOf(static_cast<int>(argv.size() - 1), argv.data(), taskArguments);

  for (int most : {engine::kLocusMaxCount, engine::kSweepMaxCount}) {
    engine::StudyArguments a;
    std::string error;
    if (engine::ParseStudyArguments(args, most, "usage", a, error)) {
      fuzz_support::Expect(std::isfinite(a.From) && std::isfinite(a.To) && a.From < a.To,
                           "a range read that is none");
      fuzz_support::Expect(a.Count >= 2 && a.Count <= most, "a count read beyond its bounds");
      fuzz_support::Expect(!a.Log || a.From > 0, "a logarithmic scale from below 0");
    } else {
      fuzz_support::Expect(!error.empty(), "arguments refused without a message");
    }
  }
  for (int form = SF_SCHEME; form <= SF_ZEROS_POLES; ++form)
    if (!args.empty()) FindStudyParameter(args[0], form);
  engine::SynthesisRequest request;
  std::string error;
  if (!engine::ParseSynthesisArguments(args, request, error))
    fuzz_support::Expect(!error.empty(), "synthesis arguments refused without a message");
  return 0;
}
