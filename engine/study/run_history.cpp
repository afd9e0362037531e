#include "engine/study/run_history.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/codes.h"
#include "engine/model/model_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/simulation/simulation_texts.h"
#include "engine/study/study_texts.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kNumberDigits = 6;
const std::string kTemporary = ".new";
constexpr int kElementParameters = 23;  // k1..k11, T1..T11, f6

std::string FolderName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%0*d", kNumberDigits, number);
  return name;
}

// The number of an entry's folder name, 0 for any other name.
int FolderNumber(const std::string& name) {
  if (name.size() != static_cast<size_t>(kNumberDigits)) return 0;
  int n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The numbers of the entries' folders, newest first, damaged ones too.
std::vector<int> Numbers(const std::string& folder) {
  std::vector<int> numbers;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    int n = FolderNumber(it->path().filename().string());
    if (n > 0 && it->is_directory(ec)) numbers.push_back(n);
  }
  std::sort(numbers.rbegin(), numbers.rend());
  return numbers;
}

// Numbers are written and read in the C notation whatever the locale: the
// shortest text that reads back as the same double.
std::string Shortest(double v) {
  char s[32];
  auto r = std::to_chars(s, s + sizeof s, v);
  return std::string(s, r.ptr);
}

// A number filling [first, last) exactly.
bool ReadNumber(const char* first, const char* last, double& value) {
  auto r = std::from_chars(first, last, value);
  return r.ec == std::errc() && r.ptr == last;
}

std::string LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char s[32];
  std::strftime(s, sizeof s, "%Y-%m-%d %H:%M:%S", &t);
  return s;
}

std::string SettingsText(int number, const TransferKT& v) {
  std::ostringstream out;
  int form = CodeOf(v[kt::SPEC_FORM]), method = CodeOf(v[kt::METHOD]);
  out << kHistorySignature << FolderName(number) << "\n";
  out << kHistoryTime << LocalTime() << "\n";
  out << kHistoryForm << (form >= 1 && form <= 5 ? kFormNames[form] : "?") << "\n";
  out << kHistoryMethod << (method >= 1 && method <= 6 ? kMethodNames[method] : "?") << "\n";
  for (int i = 0; i < kTransferSize; ++i)
    out << "v[" << i << "] = " << Shortest(v[static_cast<size_t>(i)]) << "\n";
  return out.str();
}

bool ReadWhole(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

// The settings of an entry: the signature, the time and every entry of the
// vector exactly once.
bool ParseSettings(const std::string& text, HistoryEntry& e) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line.rfind(kHistorySignature, 0) != 0) return false;
  std::vector<bool> seen(kTransferSize, false);
  int count = 0;
  while (std::getline(lines, line)) {
    if (line.rfind(kHistoryTime, 0) == 0) {
      e.When = line.substr(kHistoryTime.size());
      continue;
    }
    // "v[INDEX] = VALUE"
    if (line.rfind("v[", 0) != 0) continue;
    const size_t close = line.find("] = ");
    int index = -1;
    double value = 0;
    if (close == std::string::npos) return false;
    auto r = std::from_chars(line.data() + 2, line.data() + close, index);
    if (r.ec != std::errc() || r.ptr != line.data() + close ||
        !ReadNumber(line.data() + close + 4, line.data() + line.size(), value))
      return false;
    if (index < 0 || index >= kTransferSize || seen[static_cast<size_t>(index)]) return false;
    e.Data[static_cast<size_t>(index)] = value;
    seen[static_cast<size_t>(index)] = true;
    ++count;
  }
  return count == kTransferSize;
}

bool HasTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string header;
  if (!in || !std::getline(in, header)) return false;
  if (!header.empty() && header.back() == '\r') header.pop_back();
  return header == kCsvHeader;
}

std::string ParameterName(int i) {
  if (i < 11) return "k" + std::to_string(i + 1);
  if (i < 22) return "T" + std::to_string(i - 10);
  return "f6";
}

std::string Change(const std::string& name, double earlier, double current) {
  return name + " = " + Shortest(earlier) + kDiffInstead + Shortest(current);
}

// Equal as stored, NaN (an absent root) equal to NaN.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The entries of the form's own description (forms 2..5).
bool DescriptionDiffers(const TransferKT& a, const TransferKT& b, int form, int skip) {
  int first = 0, last = -1;
  switch (form) {
    case SF_MATRICES:
      first = kt::ORDER;
      last = kt::MATRIX_D + 1;
      break;
    case SF_TRANSFER:
      first = kt::NUMERATOR;
      last = kt::DENOMINATOR + 15;
      break;
    case SF_LINKS:
      first = kt::LINKS;
      last = kt::LINKS + 31;
      break;
    case SF_ZEROS_POLES:
      first = kt::ZP_K;
      last = kt::POLES + 14;
      break;
    default:
      return false;
  }
  for (int i = first; i <= last; ++i)
    if (i != skip && !Same(a[static_cast<size_t>(i)], b[static_cast<size_t>(i)])) return true;
  return false;
}

// The parameters a signal of the type uses, by their place after the type.
std::vector<int> SignalParameters(int type) {
  switch (type) {
    case SIG_HARMONIC:
      return {0, 1};
    case SIG_LINEAR:
      return {2};
    case SIG_MEANDER:
      return {3, 4, 5};
    case SIG_STEP:
      return {6};
    case SIG_NOISE:
      return {7};
    default:
      return {};
  }
}

void SignalDifferences(const TransferKT& a, const TransferKT& b, int base,
                       const std::string& prefix, std::vector<std::string>& out) {
  const size_t typeIndex = static_cast<size_t>(kt::SIGNAL_TYPE + base);
  int ta = CodeOf(a[typeIndex]), tb = CodeOf(b[typeIndex]);
  auto name = [](int t) { return t >= 1 && t <= 6 ? kSignalNames[t] : std::string("?"); };
  if (ta != tb) {
    out.push_back(prefix + name(ta) + kDiffInstead + name(tb));
    return;
  }
  for (int k : SignalParameters(ta)) {
    size_t i = typeIndex + 1 + static_cast<size_t>(k);
    if (!Same(a[i], b[i]))
      out.push_back(prefix + kSignalParameterNames[k] + " " + Shortest(a[i]) + kDiffInstead +
                    Shortest(b[i]));
  }
}

}  // namespace

RunHistory::RunHistory(std::string folder) : folder_(std::move(folder)) {}

bool RunHistory::Add(const Calculation& c, std::string& error, int* number) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  std::vector<int> numbers = Numbers(folder_);
  const int next = (numbers.empty() ? 0 : numbers.front()) + 1;
  const fs::path temporary = fs::path(folder_) / kTemporary;
  fs::remove_all(temporary, ec);
  auto fail = [&](const std::string& why) {
    std::error_code ignored;
    fs::remove_all(temporary, ignored);
    error = kHistoryCannotKeep + why;
    return false;
  };
  if (!fs::create_directory(temporary, ec)) return fail(kCannotWrite + temporary.string());
  std::string why;
  if (!WriteCsv((temporary / kResultCsvName).string(), c, why) ||
      !WriteTextFile((temporary / kHistorySettingsName).string(), SettingsText(next, c.Data), why))
    return fail(why);
  const fs::path entry = fs::path(folder_) / FolderName(next);
  fs::rename(temporary, entry, ec);
  if (ec) return fail(kCannotWrite + entry.string());
  if (number != nullptr) *number = next;

  // Nothing beyond the limit: the oldest go, damaged or not.
  numbers = Numbers(folder_);
  for (size_t i = kRunHistoryLimit; i < numbers.size(); ++i)
    fs::remove_all(fs::path(folder_) / FolderName(numbers[i]), ec);
  return true;
}

std::vector<HistoryEntry> RunHistory::List(std::vector<std::string>& damaged) const {
  std::vector<HistoryEntry> entries;
  for (int n : Numbers(folder_)) {
    HistoryEntry e;
    e.Number = n;
    e.Folder = (fs::path(folder_) / FolderName(n)).string();
    std::string text, why;
    if (!ReadWhole((fs::path(e.Folder) / kHistorySettingsName).string(), text))
      why = kHistoryNoSettings;
    else if (!ParseSettings(text, e))
      why = kHistoryBadSettings;
    else if (!HasTable((fs::path(e.Folder) / kResultCsvName).string()))
      why = kHistoryNoTable;
    if (!why.empty()) {
      damaged.push_back(kHistoryDamaged + e.Folder + kHistorySkipped + why);
      continue;
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

bool RunHistory::Load(const HistoryEntry& entry, HistoryCurves& out, std::string& error) const {
  const std::string path = (fs::path(entry.Folder) / kResultCsvName).string();
  std::ifstream in(path, std::ios::binary);
  std::string line;
  auto damaged = [&](const std::string& why) {
    error = kHistoryDamaged + entry.Folder + kHistorySkipped + why;
    return false;
  };
  if (!in || !std::getline(in, line)) return damaged(kHistoryNoTable);
  HistoryCurves curves;
  int row = 1;
  while (std::getline(in, line)) {
    ++row;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    double v[6];
    const char* p = line.data();
    const char* const end = line.data() + line.size();
    for (int k = 0; k < 6; ++k) {
      const char* comma = k < 5 ? std::find(p, end, ',') : end;
      if ((k < 5 && comma == end) || !ReadNumber(p, comma, v[k]))
        return damaged(kHistoryBadTable + std::to_string(row));
      p = comma + (k < 5 ? 1 : 0);
    }
    curves.Time.push_back(v[0]);
    curves.Control.push_back(v[1]);
    for (int k = 0; k < 3; ++k) curves.Output[static_cast<size_t>(k)].push_back(v[3 + k]);
  }
  if (in.bad()) return damaged(kHistoryBadTable + std::to_string(row));
  out = std::move(curves);
  return true;
}

bool RunHistory::Clear(int keep, std::string& error) const {
  bool ok = true;
  for (int n : Numbers(folder_)) {
    if (n == keep) continue;
    std::error_code ec;
    const fs::path p = fs::path(folder_) / FolderName(n);
    fs::remove_all(p, ec);
    if (ec && ok) {
      error = kHistoryCannotRemove + p.string();
      ok = false;
    }
  }
  return ok;
}

std::vector<std::string> RunDifferences(const TransferKT& a, const TransferKT& b) {
  std::vector<std::string> out;
  auto at = [](const TransferKT& v, int i) { return v[static_cast<size_t>(i)]; };
  const int fa = CodeOf(at(a, kt::SPEC_FORM)), fb = CodeOf(at(b, kt::SPEC_FORM));
  if (fa != fb) {
    out.push_back(kDiffForm + (fa >= 1 && fa <= 5 ? kFormNames[fa] : std::string("?")));
  } else if (fa == SF_SCHEME) {
    for (int i = 0; i < kElementParameters; ++i)
      if (!Same(at(a, i), at(b, i))) out.push_back(Change(ParameterName(i), at(a, i), at(b, i)));
  } else {
    int gain = fa == SF_LINKS ? kt::LINKS_K : fa == SF_ZEROS_POLES ? kt::ZP_K : -1;
    if (gain >= 0 && !Same(at(a, gain), at(b, gain)))
      out.push_back(Change("K", at(a, gain), at(b, gain)));
    if (DescriptionDiffers(a, b, fa, gain)) out.push_back(kDiffDescription);
  }
  const int ma = CodeOf(at(a, kt::METHOD)), mb = CodeOf(at(b, kt::METHOD));
  if (ma != mb) {
    auto name = [](int m) { return m >= 1 && m <= 6 ? kMethodGenitive[m] : std::string("?"); };
    out.push_back(kDiffMethod + name(ma) + kDiffInstead + name(mb));
  }
  SignalDifferences(a, b, kt::CONTROL_BASE, kDiffControl, out);
  // The load torque acts only where the form has its input.
  if (fa == fb && (fa == SF_SCHEME || fa == SF_MATRICES))
    SignalDifferences(a, b, kt::DISTURBANCE_BASE, kDiffDisturbance, out);
  const struct {
    int Index;
    const std::string& Name;
  } kGrid[] = {{kt::START_TIME, kDiffStart},
               {kt::END_TIME, kDiffEnd},
               {kt::TIME_STEP, kDiffStep},
               {kt::INITIAL_COORDINATE, kDiffInitial[0]},
               {kt::INITIAL_VELOCITY, kDiffInitial[1]},
               {kt::INITIAL_ACCELERATION, kDiffInitial[2]}};
  for (const auto& g : kGrid)
    if (!Same(at(a, g.Index), at(b, g.Index)))
      out.push_back(g.Name + Shortest(at(a, g.Index)) + kDiffInstead + Shortest(at(b, g.Index)));
  const int ua = CodeOf(at(a, kt::ANGLE_UNIT)) == UNIT_DEGREES ? 2 : 1;
  const int ub = CodeOf(at(b, kt::ANGLE_UNIT)) == UNIT_DEGREES ? 2 : 1;
  if (ua != ub) out.push_back(kDiffUnit + kAngleUnitNames[ua] + kDiffInstead + kAngleUnitNames[ub]);
  return out;
}

std::string HistoryLocalTime() { return LocalTime(); }

std::string RunLegend(const HistoryEntry& earlier, const TransferKT& current, bool time) {
  constexpr size_t kNamed = 3;
  std::vector<std::string> diffs = RunDifferences(earlier.Data, current);
  // The time of day is enough to tell the runs of a session apart.
  std::string when = earlier.When.size() >= 16 ? earlier.When.substr(11, 5) : earlier.When;
  std::string text = kHistoryRun + std::to_string(earlier.Number);
  if (time && !when.empty()) text += ", " + when;
  text += ": ";
  if (diffs.empty()) return text + kDiffSame;
  for (size_t i = 0; i < diffs.size() && i < kNamed; ++i) text += (i > 0 ? ", " : "") + diffs[i];
  if (diffs.size() > kNamed) text += kDiffMore + std::to_string(diffs.size() - kNamed);
  return text;
}

}  // namespace engine
