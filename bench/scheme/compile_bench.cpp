// The compilation of the shipped picture, as every paint of the
// actual-scheme window runs it: the working data file is read, the
// picture rebuilt for its values. Kept well under 50 µs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "scheme/data_file.h"
#include "scheme/str_shema_form.h"

namespace {

namespace fs = std::filesystem;

// A program directory of its own in the temporary folder.
class ProgramDir {
 public:
  ProgramDir() : path_(fs::temp_directory_path() / ("scheme_bench_" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
    previous_ = fs::current_path();
    fs::current_path(path_);
    fs::copy_file(fs::path(TORVIK_RUNTIME_DIR) / "SSFORM.INI", "SSFORM.INI");
    fs::copy_file(fs::path(TORVIK_RUNTIME_DIR) / "STRSHEMA.VIK", "STRSHEMA.VIK");
  }
  ~ProgramDir() {
    fs::current_path(previous_);
    fs::remove_all(path_);
  }

 private:
  fs::path path_, previous_;
};

void WriteData(const TransferKT& v) {
  std::vector<char> bytes(kDataFileSize);
  std::memcpy(bytes.data(), kHeaderTemplate, kHeaderSize);
  std::memcpy(bytes.data() + kHeaderSize, v.data(), kImageSize);
  std::ofstream("TORVIK.MAT", std::ios::binary).write(bytes.data(), kDataFileSize);
}

void Compile(benchmark::State& state, bool allFeedbacks) {
  ProgramDir dir;
  TransferKT v = DefaultTransferKT();
  if (allFeedbacks) {
    v[kt::K9] = 5;
    v[kt::K10] = 1;
    v[kt::K11] = 1.5;
  }
  WriteData(v);
  platform::TWindow owner;
  DATA_FILE settings;
  settings.Load("SSFORM.INI", &owner);
  StrShemaForm scheme;
  scheme.Load("STRSHEMA.VIK", &owner, settings);
  SS_DATA_DISK working;
  working.Init("TORVIK.MAT", &owner);
  for (auto _ : state) {
    scheme.Compile(working);
    benchmark::DoNotOptimize(scheme.DisplayLines.data());
  }
}

// The defaults take three feedback branches away (the walks run).
void BM_CompileDefaults(benchmark::State& state) { Compile(state, false); }
// Every element stays (no walks).
void BM_CompileAllFeedbacks(benchmark::State& state) { Compile(state, true); }

BENCHMARK(BM_CompileDefaults)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompileAllFeedbacks)->Unit(benchmark::kMicrosecond);

}  // namespace
