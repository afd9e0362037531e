/*
 * Writes a run's results to disk through stdio and builds the text of its report. FormatReport
 * only returns a string; WriteTextFile, WriteCsv and WriteFlag each open their file, write it and
 * pass it to Finish, whose answer decides success together with the writes. Binary mode keeps each
 * line feed a single byte on Windows too.
 */
#include "engine/result_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/engine_texts.h"
#include "engine/text_format.h"

namespace engine {

namespace {

// Runs only when Finish has not taken the file over, for instance when an exception leaves a
// writer midway; unique_ptr never calls it on null.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Closes the file and tells whether everything reached the disk.
bool Finish(File& f) {
  // Must be read before fclose, after which the stream no longer exists.
  bool ok = !std::ferror(f.get());
  // release() gives up ownership so that the file is not closed twice. fclose writes out what is
  // still buffered, so a full disk may show only here; it stands left of && to run even after an
  // earlier error.
  return std::fclose(f.release()) == 0 && ok;
}

// A real pole, or a complex pair on one line as σ ± ωj.
std::string Pole(std::complex<double> p) {
  if (p.imag() == 0) return Num(p.real());
  return Num(p.real()) + " ± " + Num(std::abs(p.imag())) + "j";
}

std::string Time(double t) { return std::isnan(t) ? kReportNotReached : Num(t) + kReportSeconds; }

// The signal's type and its parameters, each amplitude with its unit.
std::string SignalLine(const InputSignal& s, const TransferKT& v, int base, uint32_t seed,
                       const std::string& unit) {
  int type = s.Type();
  std::string line = kSignalNames[type];
  // Parameter i lies i places after the signal's type, and base moves both to the control or the
  // disturbance: p(7) reads SIGNAL_TYPE + base + 7.
  auto p = [&](int i) { return Num(v[static_cast<size_t>(kt::SIGNAL_TYPE + base + i)]); };
  switch (type) {
    case SIG_HARMONIC:
      line += ", A = " + p(1) + " " + unit + ", f = " + p(2) + " " + kReportHertz;
      break;
    case SIG_LINEAR:
      line += ", k = " + p(3) + " " + unit + kVelocitySuffix;
      break;
    case SIG_MEANDER:
      line += ", A = " + p(4) + " " + unit + ", " + kReportJump + p(5) + kReportSeconds + ", " +
              kReportPause + p(6) + kReportSeconds;
      break;
    case SIG_STEP:
      line += ", A = " + p(7) + " " + unit;
      break;
    case SIG_NOISE:
      line += ", A = " + p(8) + " " + unit + kReportNoiseSeed + std::to_string(seed);
      break;
    default:
      break;
  }
  return line;
}

}  // namespace

bool WriteCsv(const std::string& path, const Calculation& c, std::string& error) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    error = kCannotWrite + path;
    return false;
  }
  // Written in chunks: a long run's table need not fit in memory twice.
  std::string out = kCsvHeader + "\n";
  const SimulationResult& r = c.Result;
  // Room enough: a %.15g number takes at most 22 characters, so six of them with five commas and
  // the line feed need 138.
  char row[256];
  bool ok = true;
  for (size_t i = 0; i < r.Time.size() && ok; ++i) {
    int n = std::snprintf(row, sizeof row, "%.15g,%.15g,%.15g,%.15g,%.15g,%.15g\n", r.Time[i],
                          r.Control[i], r.Disturbance[i], r.Output[0][i], r.Output[1][i],
                          r.Output[2][i]);
    out.append(row, static_cast<size_t>(n));
    // A chunk goes out once it passes 1048576 bytes. The second test sends the remainder with the
    // last row, and the header leaves with the first chunk.
    if (out.size() > (1 << 20) || i + 1 == r.Time.size()) {
      ok = std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
      out.clear();
    }
  }
  // With no rows the loop never wrote anything, so the header is still waiting in out.
  if (r.Time.empty()) ok = std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
  if (!Finish(f) || !ok) {
    error = kCannotWrite + path;
    return false;
  }
  return true;
}

std::string FormatReport(const Calculation& c) {
  const TransferKT& v = c.Data;
  auto at = [&](int i) { return v[static_cast<size_t>(i)]; };
  std::string unit = kAngleUnitNames[c.AngleUnit];
  std::string s;
  auto line = [&](const std::string& text) { s += text + "\n"; };
  line(kReportTitle);
  line("");
  line(kReportForm + kFormNames[c.Form]);
  line(kReportOrder + std::to_string(c.System.System.Order()));
  line(kReportMethod + kMethodNames[c.Method]);
  if (c.Method == METHOD_LINSIM) {
    line(kReportExact);
  } else if (c.Method == METHOD_EULER) {
    line(kReportFixedStep + Num(c.Grid.Step) + kReportSeconds);
    const double limit = EulerStepLimit(c.Figures.Poles);
    // An unstable or marginal system gets no warning, whatever the step; for a stable one a step
    // equal to the limit is still accepted.
    if (c.Figures.Verdict == Stability::Stable && c.Grid.Step > limit)
      line(kReportEulerStepTooLong + Num(limit) + kReportEulerStepWhy);
  } else {
    line(kReportTolerances + Num(kRelativeTolerance) + kReportAbsolute + Num(kAbsoluteTolerance));
  }
  line(kReportGrid + Num(c.Grid.Times.front()) + " до " + Num(c.Grid.Times.back()) + " с, шаг " +
       Num(c.Grid.Step) + " с, точек " + std::to_string(c.Grid.Points));
  line(kReportControl + SignalLine(c.In.Control, v, kt::CONTROL_BASE, kControlSeed, unit));
  line(kReportDisturbance +
       SignalLine(c.In.Disturbance, v, kt::DISTURBANCE_BASE, kDisturbanceSeed, kTorqueUnit));
  if (c.DisturbanceChosen) line(kReportDisturbanceNotApplied);
  if (c.System.RealisationMismatch > 1e-6)
    line(kReportConditioning + Num(c.System.RealisationMismatch));
  line(kReportInitial + kReportInitialNames[0] + " " + Num(at(kt::INITIAL_COORDINATE)) + " " +
       unit + ", " + kReportInitialNames[1] + " " + Num(at(kt::INITIAL_VELOCITY)) + " " + unit +
       kVelocitySuffix + ", " + kReportInitialNames[2] + " " + Num(at(kt::INITIAL_ACCELERATION)) +
       " " + unit + kAccelerationSuffix);
  if (!c.UnmetInitial.empty()) {
    std::string names;
    for (int i : c.UnmetInitial) names += (names.empty() ? "" : ", ") + kReportInitialNames[i];
    line(kReportInitialUnmet + names);
  }
  // The initial state holds before the inputs act; a system with a direct
  // term from the input to the coordinate jumps with an input that acts at
  // the start, and the table's first row shows where it jumped to.
  bool coordinateMet =
      std::find(c.UnmetInitial.begin(), c.UnmetInitial.end(), 0) == c.UnmetInitial.end();
  // Index 0 is the coordinate. If it is listed as unmet, the lines above have already said so, and
  // an empty table has no first row to compare.
  if (coordinateMet && !c.Result.Output[0].empty()) {
    double wanted = at(kt::INITIAL_COORDINATE), first = c.Result.Output[0].front();
    // The tolerance grows with the values and stays above zero near 0: for 10 it is about 1e-9 *
    // 21 = 2.1e-8, so a difference of 1e-8 is taken as rounding and one of 1e-6 as a jump.
    if (std::abs(first - wanted) > 1e-9 * (1 + std::abs(wanted) + std::abs(first)))
      line(kReportInitialJump + Num(first) + " " + unit + kReportInitialJumpWhy);
  }
  line("");
  const Metrics& m = c.Figures;
  line(kReportPoles);
  // The poles of a real system come in conjugate pairs: each pair is shown
  // once, by its member with the positive imaginary part.
  for (auto p : m.Poles)
    if (p.imag() >= 0) line("  " + Pole(p));
  if (m.Poles.empty()) line(kReportNoPoles);
  bool poleAtZero = false;
  for (auto p : m.Poles) poleAtZero |= p == std::complex<double>(0, 0);
  line(m.Verdict == Stability::Stable     ? kReportStable
       : m.Verdict == Stability::Unstable ? kReportUnstable
       : poleAtZero                       ? kReportMarginalZero
                                          : kReportMarginal);
  line("");
  const StaticError& e = m.Error;
  if (e.Percent && !e.Defined) {
    line(kReportStaticError + Num(e.Value) + " " + unit);
    line(kReportPercentUndefined);
  } else if (e.Percent) {
    line(kReportStaticError + Num(e.Value) + " " + unit + " (" + Num(e.Relative) + " %)" +
         kReportAllowed + Num(e.Allowed) + " %" + (e.Within ? kReportWithin : kReportBeyond));
  } else {
    line(kReportStaticError + Num(e.Value) + " " + unit + kReportAllowed + Num(e.Allowed) + " " +
         unit + (e.Within ? kReportWithin : kReportBeyond));
  }
  const StepFigures& f = m.Step;
  // The step's figures are read only past both tests; a time that was not reached is then NaN,
  // which Time and the settling line put into words.
  if (m.Verdict != Stability::Stable) {
    line(kReportNoMetrics);
  } else if (!f.Defined) {
    line(kReportMetricsNeedStep);
  } else {
    line(kReportFinal + Num(f.Final) + " " + unit);
    line(kReportOvershoot + Num(f.Overshoot) + " %");
    line(kReportRise + Time(f.Rise));
    line(kReportPeak + Time(f.PeakTime));
    line(kReportSettling + (std::isnan(f.Settling) ? kReportNotSettled : Time(f.Settling)));
  }
  return s;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    error = kCannotWrite + path;
    return false;
  }
  // An empty text succeeds and leaves an empty file, since 0 bytes written equals 0 asked for.
  bool ok = std::fwrite(text.data(), 1, text.size(), f.get()) == text.size();
  if (!Finish(f) || !ok) {
    error = kCannotWrite + path;
    return false;
  }
  return true;
}

// Gives no reason for a failure, only false. The value is written as a raw byte, not as a digit: 1
// becomes 0x01.
bool WriteFlag(const std::string& path, unsigned char value) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  bool ok = std::fwrite(&value, 1, 1, f.get()) == 1;
  return Finish(f) && ok;
}

}  // namespace engine
