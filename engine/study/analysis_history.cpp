#include "engine/study/analysis_history.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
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

// Entries are numbered with at least six digits and as many more as the
// number needs (000007.TXT, 1000000.TXT): the numbering never runs out (a
// 64-bit count), and a number has one spelling, without leading zeros
// beyond the six.
constexpr size_t kNumberDigits = 6;
constexpr size_t kMostDigits = 18;
const std::string kSuffix = ".TXT";
// An analysis claims its number by linking its whole file under the name;
// analyses kept at once may race for the same numbers, each try taking the
// next free one, so this many tries are never needed in practice.
constexpr int kClaimTries = 1000;

// The number of an entry's file name, 0 for any other name.
long long FileNumber(const std::string& name) {
  if (name.size() < kNumberDigits + kSuffix.size() || name.size() > kMostDigits + kSuffix.size() ||
      name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
    return 0;
  const size_t digits = name.size() - kSuffix.size();
  if (digits > kNumberDigits && name[0] == '0') return 0;
  long long n = 0;
  for (size_t i = 0; i < digits; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

// The entries' numbers from their file names, ascending.
std::vector<long long> Numbers(const std::string& folder) {
  std::vector<long long> numbers;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (const long long n = FileNumber(it->path().filename().string()); n > 0) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string FileOf(const std::string& folder, long long number) {
  char name[32];
  std::snprintf(name, sizeof name, "%0*lld", static_cast<int>(kNumberDigits), number);
  return folder + "/" + name + kSuffix;
}

// A private temporary file in `folder` holding `text` whole, flushed to the
// disk; its name is that of a replacement's temporary (".analysis." and
// eight hexadecimal digits), which the start-up sweep removes when a kill
// left it. Empty when it could not be written.
std::string WritePrivate(const std::string& folder, const std::string& text) {
  static std::atomic<unsigned> counter{0};
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    const unsigned tag = entropy() ^ (static_cast<unsigned>(::getpid()) << 12) ^ counter++;
    std::snprintf(name, sizeof name, ".analysis.%08x", tag);
    const std::string path = folder + "/" + name;
    file_io::File file(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file) {
      if (errno == EEXIST) continue;
      return {};
    }
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
      const ssize_t n = ::write(file.Get(), text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(file.Get()) == 0 && file.Close();
    if (ok) return path;
    ::unlink(path.c_str());
    return {};
  }
  return {};
}

// Puts `temporary` in place as `target` unless a file of that name is there
// already: the claim of a number. Answers 0 once in place, else the errno
// (EEXIST: the number is taken).
int Claim(const std::string& temporary, const std::string& target) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the exclusive rename: a hard link fails alike
  // when the name exists.
  if (::link(temporary.c_str(), target.c_str()) != 0) return errno;
  ::unlink(temporary.c_str());
  return 0;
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
                          long long* number) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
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
  // The file is written whole under a name of this analysis' own, which no
  // other writer touches and no list shows, and then claims the next number:
  // an entry appears whole or not at all, and two analyses kept at once
  // never share a number.
  const std::string temporary = WritePrivate(folder_, text);
  if (temporary.empty()) {
    error = kAnalysisNotKept + folder_;
    return false;
  }
  std::vector<long long> kept = Numbers(folder_);
  long long next = (kept.empty() ? 0 : kept.back()) + 1;
  std::string file;
  for (int attempt = 0;; ++attempt) {
    file = FileOf(folder_, next);
    const int reason = Claim(temporary, file);
    if (reason == 0) break;
    if (reason != EEXIST || attempt + 1 >= kClaimTries) {
      ::unlink(temporary.c_str());
      error = kAnalysisNotKept + file + ": " + std::strerror(reason);
      return false;
    }
    kept = Numbers(folder_);
    next = std::max(next, kept.empty() ? 0 : kept.back()) + 1;
  }
  file_io::SyncDirectory(folder_);
  if (number != nullptr) *number = next;
  // The oldest beyond the limit go.
  kept = Numbers(folder_);
  for (size_t i = 0; i + kAnalysisHistoryLimit < kept.size(); ++i)
    fs::remove(FileOf(folder_, kept[i]), ec);
  return true;
}

std::vector<AnalysisEntry> AnalysisHistory::List(std::vector<std::string>& damaged) const {
  std::vector<AnalysisEntry> entries;
  const std::vector<long long> numbers = Numbers(folder_);
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
    AnalysisEntry e;
    e.Number = *it;
    e.File = FileOf(folder_, *it);
    std::string bytes;
    std::istringstream in;
    if (file_io::ReadWhole(e.File, bytes, kMostBytes)) in.str(bytes);
    if (bytes.empty() || !ReadHeader(in, e)) {
      // An entry that another writer removed meanwhile is no damaged one.
      std::error_code gone;
      if (!fs::exists(e.File, gone)) continue;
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
