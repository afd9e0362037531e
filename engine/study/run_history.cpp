#include "engine/study/run_history.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "data/file_io.h"
#include "data/nonlinear_texts.h"
#include "data/run_entries.h"
#include "engine/codes.h"
#include "engine/model/model_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/simulation/signals.h"
#include "engine/simulation/simulation_texts.h"
#include "engine/study/study_texts.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

using run_entries::FolderName;
using run_entries::Numbers;

constexpr int kElementParameters = 23;  // k1..k11, T1..T11, f6
// What an entry's files may be: SETTINGS.TXT holds 212 short lines; a row of
// RESULT.CSV six numbers of 15 digits, and there is a row per point of the
// grid (at most kMaxGridPoints, and the header).
constexpr size_t kSettingsLimit = 64 * 1024;
constexpr size_t kTableLineLimit = 512;
constexpr uint64_t kTableLimit = static_cast<uint64_t>(kMaxGridPoints + 2) * kTableLineLimit;

// Numbers are written and read in the C notation whatever the locale: the
// shortest text that reads back as the same double.
std::string Shortest(double v) {
  // The shortest form of a double takes at most 24 characters, so the conversion cannot run out of
  // room.
  char s[32];
  auto r = std::to_chars(s, s + sizeof s, v);
  return std::string(s, r.ptr);
}

// A number filling [first, last) exactly.
bool ReadNumber(const char* first, const char* last, double& value) {
  auto r = std::from_chars(first, last, value);
  // The second test refuses trailing characters: "1.5x" converts to 1.5 but stops before `last`.
  return r.ec == std::errc() && r.ptr == last;
}

std::string LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char s[32];
  // RunLegend cuts the hour and minute out of this text by position, so a change of layout must be
  // made there too.
  std::strftime(s, sizeof s, "%Y-%m-%d %H:%M:%S", &t);
  return s;
}

// "nl[PLACE] = TYPE P1 P2 P3 P4", the place counted from 1 as the
// companion's rows are.
std::string NonlinearRow(int place, const NonlinearElement& e) {
  std::string row = "nl[" + std::to_string(place + 1) + "] = " + std::to_string(e.Type);
  for (double p : e.P) row += " " + Shortest(p);
  return row;
}

std::string SettingsText(long long number, const TransferKT& v, const NonlinearTable& table) {
  std::ostringstream out;
  int form = CodeOf(v[kt::SPEC_FORM]), method = CodeOf(v[kt::METHOD]);
  out << kHistorySignature << FolderName(number) << "\n";
  out << kHistoryTime << LocalTime() << "\n";
  out << kHistoryForm << (form >= 1 && form <= 5 ? kFormNames[form] : "?") << "\n";
  out << kHistoryMethod << (method >= 1 && method <= 6 ? kMethodNames[method] : "?") << "\n";
  if (table.AnyOn()) {
    std::string names;
    for (int p = 0; p < nl::kPlaces; ++p)
      if (table.Rows[p].Type != nl::NONE)
        names += (names.empty() ? "" : ", ") + NamedNonlinearity(p, table.Rows[p].Type);
    out << kHistoryNonlinear << names << "\n";
  }
  for (int i = 0; i < kTransferSize; ++i)
    out << "v[" << i << "] = " << Shortest(v[static_cast<size_t>(i)]) << "\n";
  for (int p = 0; p < nl::kPlaces; ++p)
    if (table.Rows[p].Type != nl::NONE) out << NonlinearRow(p, table.Rows[p]) << "\n";
  return out.str();
}

// A row "nl[PLACE] = TYPE P1 P2 P3 P4" into `table`, each place once and
// every row one the companion itself could hold.
bool ParseNonlinearRow(const std::string& line, NonlinearTable& table, bool seen[nl::kPlaces]) {
  const char* p = line.data() + 3;
  const char* const end = line.data() + line.size();
  int place = 0;
  auto r = std::from_chars(p, end, place);
  if (r.ec != std::errc() || end - r.ptr < 4 || std::string_view(r.ptr, 4) != "] = ") return false;
  --place;
  if (place < 0 || place >= nl::kPlaces || seen[place]) return false;
  NonlinearElement e;
  r = std::from_chars(r.ptr + 4, end, e.Type);
  if (r.ec != std::errc()) return false;
  p = r.ptr;
  for (double& v : e.P) {
    if (p == end || *p != ' ') return false;
    ++p;
    const char* next = std::find(p, end, ' ');
    if (!ReadNumber(p, next, v)) return false;
    p = next;
  }
  int field = -1;
  std::string reason;
  if (p != end || e.Type == nl::NONE || !CheckNonlinearElement(place, e, field, reason))
    return false;
  table.Rows[place] = e;
  seen[place] = true;
  return true;
}

// The settings of an entry: the signature, the time and every entry of the
// vector exactly once; the rows of the nonlinear elements, if any.
bool ParseSettings(const std::string& text, HistoryEntry& e) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line.rfind(kHistorySignature, 0) != 0) return false;
  std::vector<bool> seen(kTransferSize, false);
  bool seenPlace[nl::kPlaces] = {};
  e.Table = NonlinearTable{};
  int count = 0;
  while (std::getline(lines, line)) {
    if (line.rfind(kHistoryTime, 0) == 0) {
      e.When = line.substr(kHistoryTime.size());
      continue;
    }
    if (line.rfind("nl[", 0) == 0) {
      if (!ParseNonlinearRow(line, e.Table, seenPlace)) return false;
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

// The table's header: the run's six columns, and a nonlinear drive's
// columns of its elements after them.
bool HasTable(const std::string& path) {
  file_io::LineReader in(path, kTableLineLimit, kTableLimit);
  std::string header;
  return in.Next(header) && (header == kCsvHeader || header.rfind(kCsvHeader + ",", 0) == 0);
}

// Vector indices 0..10 are k1..k11, 11..21 are T1..T11 and 22 is f6: index 11 gives T1, index 21
// gives T11.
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
  // Each form is compared over one range of the vector, both ends included. `skip` is the index of
  // the gain, which RunDifferences reports by itself, or -1 to leave nothing out.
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
  // The places must match both the order of the entries after the type and that of
  // kSignalParameterNames. A type without a case here has no parameters to compare.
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
  // Signals of different types use different parameters, so only the two types are named.
  if (ta != tb) {
    out.push_back(prefix + name(ta) + kDiffInstead + name(tb));
    return;
  }
  for (int k : SignalParameters(ta)) {
    // The entry after the type is place 0: a linear signal, which uses place 2, is read at
    // typeIndex + 3. Entries the type does not use may differ without being reported.
    size_t i = typeIndex + 1 + static_cast<size_t>(k);
    if (!Same(a[i], b[i]))
      out.push_back(prefix + kSignalParameterNames[k] + " " + Shortest(a[i]) + kDiffInstead +
                    Shortest(b[i]));
  }
}

// The nonlinear elements that differ on the places the forms have: a type
// changed, or the parameters of the same type.
void NonlinearDifferences(const NonlinearTable& a, int formA, const NonlinearTable& b, int formB,
                          std::vector<std::string>& out) {
  auto has = [](int form, int place) {
    return (place != nl::ERROR_CHANNEL) == (form == SF_SCHEME);
  };
  for (int p = 0; p < nl::kPlaces; ++p) {
    if (!has(formA, p) && !has(formB, p)) continue;
    const NonlinearElement& ea = a.Rows[p];
    const NonlinearElement& eb = b.Rows[p];
    // A row the form does not apply is as no element at all.
    const int ta = has(formA, p) ? ea.Type : nl::NONE, tb = has(formB, p) ? eb.Type : nl::NONE;
    auto name = [](int t) { return t >= 0 && t < nl::kTypes ? nl::kTypeTexts[t].ShortName : "?"; };
    if (ta != tb) {
      out.push_back(kDiffNonlinearity + "(" + NonlinearPlaceLabel(p) + "): " + name(ta) +
                    kDiffInstead + name(tb));
      continue;
    }
    for (int k = 0; k < 4; ++k) {
      if (ta == nl::NONE || Same(ea.P[k], eb.P[k])) continue;
      const char* symbol = k < 2 ? nl::kTypeTexts[ta].Symbols[k] : "";
      const std::string label = *symbol != 0 ? symbol : "p" + std::to_string(k + 1);
      out.push_back(NamedNonlinearity(p, ta) + ": " + Change(label, ea.P[k], eb.P[k]));
    }
  }
}

}  // namespace

RunHistory::RunHistory(std::string folder) : folder_(std::move(folder)) {}

// The run's entry written whole in a hidden folder of its own, which no
// other run touches and no list shows; the folder is removed when the
// object ends unless Keep says it was put in its place.
class RunHistory::Written {
 public:
  Written(const std::string& folder, const Calculation& c, std::string& error) {
    std::string why;
    if (!run_entries::MakeTemporary(folder, path_, why)) {
      path_.clear();
      error = kHistoryCannotKeep + kCannotWrite + why;
      return;
    }
    // The number is the one the entry would take now; the claim writes the
    // one it takes.
    const std::vector<long long> numbers = Numbers(folder);
    const long long next = (numbers.empty() ? 0 : numbers.front()) + 1;
    const fs::path temporary = path_;
    if (!WriteCsv((temporary / kResultCsvName).string(), c, why, FileKind::Kept) ||
        !WriteTextFile((temporary / kHistorySettingsName).string(),
                       SettingsText(next, c.Data, c.Table), why, FileKind::Kept)) {
      error = kHistoryCannotKeep + why;
      return;
    }
    whole_ = true;
  }
  ~Written() {
    std::error_code ignored;
    if (!kept_ && !path_.empty()) fs::remove_all(path_, ignored);
  }
  Written(const Written&) = delete;
  Written& operator=(const Written&) = delete;

  bool Whole() const { return whole_; }
  const std::string& Path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool whole_ = false;
  bool kept_ = false;
};

bool RunHistory::Add(const Calculation& c, std::string& error, long long* number) {
  Written entry(folder_, c, error);
  if (!entry.Whole()) return false;
  long long claimed = 0;
  std::string why;
  if (!run_entries::Claim(folder_, entry.Path(), claimed, why)) {
    error = kHistoryCannotKeep + kCannotWrite + why;
    return false;
  }
  entry.Keep();
  if (number != nullptr) *number = claimed;
  return true;
}

bool RunHistory::AddPending(const Calculation& c, std::string& error) {
  Written entry(folder_, c, error);
  if (!entry.Whole()) return false;
  std::string why;
  if (!run_entries::MakePending(folder_, entry.Path(), why)) {
    error = kHistoryCannotKeep + kCannotWrite + why;
    return false;
  }
  entry.Keep();
  return true;
}

std::vector<HistoryEntry> RunHistory::List(std::vector<std::string>& damaged) const {
  std::vector<HistoryEntry> entries;
  for (long long n : Numbers(folder_)) {
    HistoryEntry e;
    e.Number = n;
    e.Folder = (fs::path(folder_) / FolderName(n)).string();
    std::string text, why;
    if (!file_io::ReadWhole((fs::path(e.Folder) / kHistorySettingsName).string(), text,
                            kSettingsLimit))
      why = kHistoryNoSettings;
    else if (!ParseSettings(text, e))
      why = kHistoryBadSettings;
    else if (!HasTable((fs::path(e.Folder) / kResultCsvName).string()))
      why = kHistoryNoTable;
    std::error_code ec;
    // An entry that another run removed meanwhile is no damaged one.
    if (!why.empty() && !fs::exists(e.Folder, ec)) continue;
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
  file_io::LineReader in(path, kTableLineLimit, kTableLimit);
  std::string line;
  auto damaged = [&](const std::string& why) {
    error = kHistoryDamaged + entry.Folder + kHistorySkipped + why;
    return false;
  };
  if (!in.Next(line)) return damaged(kHistoryNoTable);
  HistoryCurves curves;
  long long row = 1;
  while (in.Next(line)) {
    ++row;
    if (line.empty()) continue;
    // A table of more rows than a grid has points is no table of a run.
    if (row > kMaxGridPoints + 1) return damaged(kHistoryBadTable + std::to_string(row));
    double v[6];
    const char* p = line.data();
    const char* const end = line.data() + line.size();
    // The six columns of the run; those of a nonlinear drive's elements
    // after them are not drawn over a later run.
    for (int k = 0; k < 6; ++k) {
      const char* comma = std::find(p, end, ',');
      if ((k < 5 && comma == end) || !ReadNumber(p, comma, v[k]))
        return damaged(kHistoryBadTable + std::to_string(row));
      p = comma + (k < 5 ? 1 : 0);
    }
    curves.Time.push_back(v[0]);
    curves.Control.push_back(v[1]);
    for (int k = 0; k < 3; ++k) curves.Output[static_cast<size_t>(k)].push_back(v[3 + k]);
  }
  if (!in.Good()) return damaged(kHistoryBadTable + std::to_string(row + 1));
  out = std::move(curves);
  return true;
}

bool RunHistory::Clear(long long keep, std::string& error) const {
  bool ok = true;
  for (long long n : Numbers(folder_)) {
    if (n == keep) continue;
    const fs::path p = fs::path(folder_) / FolderName(n);
    if (!run_entries::Remove(folder_, FolderName(n)) && ok) {
      error = kHistoryCannotRemove + p.string();
      ok = false;
    }
  }
  return ok;
}

bool RunHistory::Remove(long long number) const {
  return run_entries::Remove(folder_, FolderName(number));
}

std::vector<std::string> RunDifferences(const TransferKT& a, const TransferKT& b) {
  return RunDifferences(a, NonlinearTable{}, b, NonlinearTable{});
}

std::vector<std::string> RunDifferences(const TransferKT& a, const NonlinearTable& tableA,
                                        const TransferKT& b, const NonlinearTable& tableB) {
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
  NonlinearDifferences(tableA, fa, tableB, fb, out);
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

std::string RunLegend(const HistoryEntry& earlier, const TransferKT& current,
                      const NonlinearTable& currentTable, bool time) {
  constexpr size_t kNamed = 3;
  std::vector<std::string> diffs =
      RunDifferences(earlier.Data, earlier.Table, current, currentTable);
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
