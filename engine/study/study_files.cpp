/*
 * Turns finished locus and sweep results into CSV tables and JSON text. The tables are streamed
 * through a chunked writer that remembers its first failure, so rows are added without checks and
 * the outcome is read once, at closing. Both functions that write two files begin the second only
 * after the first is committed, so a failure in the second leaves a complete first file behind.
 */
#include "engine/study/study_files.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "data/file_io.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"

namespace engine {

namespace {

// A text file written in chunks (a large series need not be held whole)
// and put in place in one step, like every file of the module.
class ChunkedFile {
 public:
  explicit ChunkedFile(const std::string& path)
      : path_(path), f_(path, "", WriteOptionsOf(FileKind::Result)), ok_(f_.IsOpen()) {
    if (!ok_) error_ = CannotWrite(path_);
  }
  void Add(const char* text, size_t size) {
    buffer_.append(text, size);
    // Flushed once past 1 MiB; the check follows the append, so the buffer may exceed that by the
    // last piece added.
    if (buffer_.size() > (1u << 20)) Flush();
  }
  void Add(const std::string& text) { Add(text.data(), text.size()); }
  void Number(double v) {
    if (!std::isfinite(v)) return;  // an empty field
    // 15 significant digits in the C notation, whatever the locale.
    char s[32];
    // The longest form, such as -1.23456789012345e-308, takes 22 characters, so 32 always suffice
    // and r.ec is not read. No terminator is written; the length comes from r.ptr.
    auto r = std::to_chars(s, s + sizeof s, v, std::chars_format::general, 15);
    Add(s, static_cast<size_t>(r.ptr - s));
  }
  // Must be called for the file to be committed. After a failed write Commit is not tried, so a
  // partial table is not put in place. `error` is left untouched on success.
  bool Close(std::string& error) {
    Flush();
    if (ok_ && !f_.Commit()) error_ = CannotWrite(path_);
    ok_ = ok_ && error_.empty();
    if (!ok_) error = error_.empty() ? CannotWrite(path_) : error_;
    return ok_;
  }

 private:
  void Flush() {
    if (ok_ && !buffer_.empty() && !f_.Write(buffer_)) {
      ok_ = false;
      error_ = CannotWrite(path_);
    }
    // Cleared after a failure too: later rows are then dropped instead of piling up in memory.
    buffer_.clear();
  }
  std::string path_;
  // Must stay declared before ok_, which is initialised from f_.IsOpen().
  file_io::AtomicWrite f_;
  bool ok_;
  std::string buffer_;
  std::string error_;  // the first failure's message, with its reason
};

// Each pole becomes a pair [re, im]; an empty list gives [], not null.
nlohmann::json Points(const PoleList& poles) {
  nlohmann::json a = nlohmann::json::array();
  for (auto p : poles) a.push_back({p.real(), p.imag()});
  return a;
}

}  // namespace

std::string LocusJson(const LocusStudy& s, const std::string& parameter) {
  using nlohmann::json;
  json j;
  j["parameter"] = parameter;
  j["from"] = s.Arguments.From;
  j["to"] = s.Arguments.To;
  j["count"] = s.Arguments.Count;
  j["scale"] = s.Arguments.Log ? "log" : "lin";
  j["values_computed"] = s.Locus.Values.size();
  // Null poles mean that the calculation failed, which differs from an empty array.
  j["current"] = {{"value", s.Current},
                  {"poles", s.CurrentPoles.Ok ? Points(s.CurrentPoles.Poles) : json(nullptr)}};
  json critical = json::array();
  for (const CriticalValue& c : s.Locus.Critical)
    critical.push_back({{"value", c.Value},
                        {"frequency", c.ThroughInfinity ? json(nullptr) : json(c.Frequency)},
                        {"becomes", c.BecomesStable ? "stable" : "unstable"}});
  j["critical"] = critical;
  json stable = json::array();
  for (const StableRange& r : s.Locus.Stable) stable.push_back({{"from", r.From}, {"to", r.To}});
  j["stable_ranges"] = stable;
  j["loop_gain"] = s.LoopGain;
  // Derived from the LinearPart text, so the caller has to set that before the JSON is made.
  j["nonlinear_ignored"] = !s.LinearPart.empty();
  if (s.LoopGain) j["open_loop"] = {{"poles", Points(s.OpenPoles)}, {"zeros", Points(s.OpenZeros)}};
  return j.dump(2) + "\n";
}

bool WriteLocusFiles(const LocusStudy& s, const std::string& parameter, const std::string& csv,
                     const std::string& jsonPath, std::string& error) {
  ChunkedFile f(csv);
  f.Add("value,re,im\n");
  // Values and Poles run in parallel by index. A value whose poles were not found gets no row,
  // though values_computed in the JSON still counts it.
  for (size_t i = 0; i < s.Locus.Values.size(); ++i) {
    const PoleSet& set = s.Locus.Poles[i];
    if (!set.Ok) continue;
    for (auto p : set.Poles) {
      f.Number(s.Locus.Values[i]);
      f.Add(",", 1);
      f.Number(p.real());
      f.Add(",", 1);
      f.Number(p.imag());
      f.Add("\n", 1);
    }
  }
  if (!f.Close(error)) return false;
  return WriteTextFile(jsonPath, LocusJson(s, parameter), error);
}

bool WriteSweepTable(const SweepResult& sweep, const std::string& csv, std::string& error) {
  ChunkedFile f(csv);
  f.Add("value,stable,overshoot,rise,peak,settling,static_error\n");
  for (const SweepRun& r : sweep.Runs) {
    if (!r.Done) continue;
    f.Number(r.Value);
    f.Add(",", 1);
    // The verdict may be known for a failed run, so this column can stand alone: an unstable
    // failed run at 2 gives "2,0,,,,,".
    if (r.VerdictKnown) f.Add(r.Verdict == Stability::Stable ? "1" : "0");
    const bool step = r.Ok && r.Step.Defined;
    for (double v : {r.Step.Overshoot, r.Step.Rise, r.Step.PeakTime, r.Step.Settling}) {
      f.Add(",", 1);
      if (step) f.Number(v);
    }
    f.Add(",", 1);
    if (r.Ok && r.VerdictKnown && r.Verdict == Stability::Stable) f.Number(r.EndError.Value);
    f.Add("\n", 1);
  }
  return f.Close(error);
}

bool WriteSweepFiles(const SweepResult& sweep, const std::string& csv, const std::string& ycsv,
                     std::string& error) {
  if (!WriteSweepTable(sweep, csv, error)) return false;
  // Failed runs are kept as well: their columns have a heading and empty fields, so every row has
  // as many fields as the header.
  std::vector<const SweepRun*> done;
  for (const SweepRun& r : sweep.Runs)
    if (r.Done) done.push_back(&r);
  ChunkedFile y(ycsv);
  y.Add("t");
  for (const SweepRun* r : done) {
    y.Add(",", 1);
    y.Number(r->Value);
  }
  y.Add("\n", 1);
  for (size_t k = 0; k < sweep.Time.size(); ++k) {
    y.Number(sweep.Time[k]);
    for (const SweepRun* r : done) {
      y.Add(",", 1);
      if (r->Ok && k < r->Coordinate.size()) y.Number(r->Coordinate[k]);
    }
    y.Add("\n", 1);
  }
  return y.Close(error);
}

}  // namespace engine
