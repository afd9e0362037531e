// An entry of the run history: the input up to its first zero byte is the
// entry's SETTINGS.TXT, the rest its RESULT.CSV. The entry is listed or left
// out with a message, its table read or refused, its legend made.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/study/run_history.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::EnterScratchFolder();
  const std::string input = fuzz_support::Text(data, size);
  const size_t cut = input.find('\0');
  std::error_code ignored;
  std::filesystem::remove_all("RUNS", ignored);
  std::filesystem::create_directories("RUNS/000001");
  fuzz_support::WriteFile("RUNS/000001/SETTINGS.TXT", input.substr(0, cut));
  fuzz_support::WriteFile("RUNS/000001/RESULT.CSV",
                          cut == std::string::npos ? std::string() : input.substr(cut + 1));
  engine::RunHistory history("RUNS");
  std::vector<std::string> damaged;
  const std::vector<engine::HistoryEntry> entries = history.List(damaged);
  fuzz_support::Expect(entries.size() + damaged.size() == 1, "the entry neither listed nor named");
  for (const engine::HistoryEntry& e : entries) {
    engine::HistoryCurves curves;
    std::string error;
    if (!history.Load(e, curves, error)) fuzz_support::Expect(!error.empty(), "no reason given");
    engine::RunLegend(e, DefaultTransferKT(), NonlinearTable{});
  }
  return 0;
}
