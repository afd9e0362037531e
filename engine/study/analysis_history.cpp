#include "engine/study/analysis_history.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "data/file_io.h"
#include "engine/study/analysis_history_texts.h"
#include "engine/study/run_history.h"
#include "engine/study/study_texts.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kMagic = "TORVIK analysis 1";
// A kept analysis is a few thousand rows; anything far larger is not one.
constexpr size_t kMostBytes = 16u << 20;

std::string Exact(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// The entries' numbers from their file names, ascending.
std::vector<int> Numbers(const std::string& folder) {
  std::vector<int> numbers;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() != 10 || name.substr(6) != ".TXT") continue;
    if (name.find_first_not_of("0123456789") != 6) continue;
    numbers.push_back(std::stoi(name.substr(0, 6)));
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string FileOf(const std::string& folder, int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%06d.TXT", number);
  return folder + "/" + name;
}

// The header of a kept file: its time and its data; the stream is left at
// the curves.
bool ReadHeader(std::istream& in, AnalysisEntry& e) {
  std::string line;
  if (!std::getline(in, line) || line != kMagic) return false;
  if (!std::getline(in, e.When)) return false;
  for (double& v : e.Data)
    if (!(in >> v)) return false;
  return static_cast<bool>(std::getline(in, line));
}

// `count` rows of `columns` comma-separated numbers.
bool ReadRows(std::istream& in, size_t columns, std::vector<std::vector<double>*> out) {
  std::string line;
  if (!std::getline(in, line)) return false;
  size_t count = 0;
  if (std::sscanf(line.c_str(), "%*s %zu", &count) != 1 || count > kMostBytes / 8) return false;
  for (size_t r = 0; r < count; ++r) {
    if (!std::getline(in, line)) return false;
    std::istringstream row(line);
    for (size_t c = 0; c < columns; ++c) {
      double v = 0;
      char comma = ',';
      if (!(row >> v) || (c + 1 < columns && !(row >> comma)) || comma != ',') return false;
      out[c]->push_back(v);
    }
  }
  return true;
}

}  // namespace

AnalysisCurves CurvesOf(const LoopAnalysis& a) {
  AnalysisCurves c;
  c.Omega = a.Frequency.Omega;
  c.MagnitudeDb = a.Frequency.MagnitudeDb;
  c.PhaseDeg = a.Frequency.PhaseDeg;
  c.Closed = a.Closed;
  return c;
}

AnalysisHistory::AnalysisHistory(std::string folder) : folder_(std::move(folder)) {}

bool AnalysisHistory::Add(const LoopAnalysis& a, const TransferKT& data, std::string& error,
                          int* number) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::vector<int> kept = Numbers(folder_);
  const int next = kept.empty() ? 1 : kept.back() + 1;
  std::string text = std::string(kMagic) + "\n" + HistoryLocalTime() + "\n";
  for (double v : data) text += Exact(v) + " ";
  text += "\nfrequency " + std::to_string(a.Frequency.Omega.size()) + "\n";
  const ClosedLoopResponse& r = a.Closed;
  for (size_t i = 0; i < a.Frequency.Omega.size(); ++i)
    text += Exact(a.Frequency.Omega[i]) + "," + Exact(a.Frequency.MagnitudeDb[i]) + "," +
            Exact(a.Frequency.PhaseDeg[i]) + "," +
            Exact(i < r.Amplitude.size() ? r.Amplitude[i] : 0) + "\n";
  text += "time " + std::to_string(r.Time.size()) + "\n";
  for (size_t i = 0; i < r.Time.size(); ++i)
    text += Exact(r.Time[i]) + "," + Exact(r.Transient[i]) + "," + Exact(r.Weight[i]) + "\n";
  const std::string file = FileOf(folder_, next);
  if (!file_io::WriteWhole(file, text)) {
    error = kAnalysisNotKept + file;
    return false;
  }
  if (number != nullptr) *number = next;
  // The oldest beyond the limit go.
  for (size_t i = 0; i + kAnalysisHistoryLimit < kept.size() + 1; ++i)
    fs::remove(FileOf(folder_, kept[i]), ec);
  return true;
}

std::vector<AnalysisEntry> AnalysisHistory::List(std::vector<std::string>& damaged) const {
  std::vector<AnalysisEntry> entries;
  const std::vector<int> numbers = Numbers(folder_);
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
    AnalysisEntry e;
    e.Number = *it;
    e.File = FileOf(folder_, *it);
    std::string bytes;
    std::istringstream in;
    if (file_io::ReadWhole(e.File, bytes, kMostBytes)) in.str(bytes);
    if (bytes.empty() || !ReadHeader(in, e)) {
      damaged.push_back(kAnalysisDamaged + e.File);
      continue;
    }
    entries.push_back(e);
  }
  return entries;
}

bool AnalysisHistory::Load(const AnalysisEntry& entry, AnalysisCurves& out,
                           std::string& error) const {
  std::string bytes;
  AnalysisEntry header;
  AnalysisCurves c;
  ClosedLoopResponse& r = c.Closed;
  std::istringstream in;
  if (file_io::ReadWhole(entry.File, bytes, kMostBytes)) in.str(bytes);
  if (bytes.empty() || !ReadHeader(in, header) ||
      !ReadRows(in, 4, {&c.Omega, &c.MagnitudeDb, &c.PhaseDeg, &r.Amplitude}) ||
      !ReadRows(in, 3, {&r.Time, &r.Transient, &r.Weight})) {
    error = kAnalysisDamaged + entry.File;
    return false;
  }
  r.Omega = c.Omega;
  r.Defined = true;
  out = std::move(c);
  return true;
}

std::string AnalysisLegend(const AnalysisEntry& earlier, const TransferKT& current, bool time) {
  // The run history's legend, of an analysis: "запуск 7, …" as "анализ 7, …".
  // The analysis is of the linear loop: no nonlinear element is compared.
  HistoryEntry as{earlier.Number, earlier.File, earlier.When, earlier.Data, NonlinearTable{}};
  const std::string legend = RunLegend(as, current, NonlinearTable{}, time);
  return kAnalysisEntry + legend.substr(std::min(legend.size(), kHistoryRun.size()));
}

}  // namespace engine
