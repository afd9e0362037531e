#include "engine/report/report.h"

#include <algorithm>
#include <cmath>

#include "engine/analysis/analysis_texts.h"
#include "engine/model/model_texts.h"
#include "engine/nonlinear/nonlinear_texts.h"
#include "engine/report/harmonic_texts.h"
#include "engine/report/nonlinear_report.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/simulation/method.h"
#include "engine/simulation/simulation_texts.h"

namespace engine {

namespace {

// A real pole, or a complex pair on one line as σ ± ωj.
std::string Pole(std::complex<double> p) {
  // Only an imaginary part of exactly zero makes a pole real. The absolute value below leaves the
  // sign to ±, so -1 - 2j also reads -1 ± 2j.
  if (p.imag() == 0) return Num(p.real());
  return Num(p.real()) + " ± " + Num(std::abs(p.imag())) + "j";
}

std::string Time(double t) { return std::isnan(t) ? kReportNotReached : Num(t) + kReportSeconds; }

// The unit code is the index itself, so it must already be a valid entry of the names.
std::string AngleUnit(const Calculation& c) { return kAngleUnitNames[c.Settings.AngleUnit]; }

// The signal's type and its parameters, each amplitude with its unit.
std::string SignalLine(const InputSignal& s, const SignalParameters& p, uint32_t seed,
                       const std::string& unit) {
  int type = s.Type();
  std::string line = kSignalNames[type];
  // Parameters are numbered from 1 but stored from 0, so at(4), the meander's amplitude, reads
  // p[3].
  auto at = [&](int i) { return Num(p[static_cast<size_t>(i - 1)]); };
  switch (type) {
    case SIG_HARMONIC:
      line += ", A = " + at(1) + " " + unit + ", f = " + at(2) + " " + kReportHertz;
      break;
    case SIG_LINEAR:
      // The slope is per unit of time, so the signal's unit gets the velocity suffix.
      line += ", k = " + at(3) + " " + unit + kVelocitySuffix;
      break;
    case SIG_MEANDER:
      line += ", A = " + at(4) + " " + unit + ", " + kReportJump + at(5) + kReportSeconds + ", " +
              kReportPause + at(6) + kReportSeconds;
      break;
    case SIG_STEP:
      line += ", A = " + at(7) + " " + unit;
      break;
    case SIG_NOISE:
      line += ", A = " + at(8) + " " + unit + kReportNoiseSeed + std::to_string(seed);
      break;
    default:
      break;
  }
  return line;
}

// The form, the order, the method with its tolerances or step, the grid.
void Settings(const Calculation& c, Lines& line) {
  line(kReportForm + kFormNames[c.Settings.Form]);
  if (c.Nonlinear)
    line(kReportNonlinearOrder + std::to_string(c.NonlinearDrive.Order()));
  else
    line(kReportOrder + std::to_string(c.Drive.Closed.Order()));
  line(kReportMethod + kMethodNames[CodeOf(c.Solver)]);
  if (c.Solver == Method::LinSim) {
    line(kReportExact);
  } else if (c.Solver == Method::Euler) {
    line(kReportFixedStep + Num(c.Grid.Step) + kReportSeconds);
    if (c.Figures.EulerStepTooLong)
      line(kReportEulerStepTooLong + Num(c.Figures.EulerLimit) + kReportEulerStepWhy);
  } else {
    const Tolerances t = c.Nonlinear ? NonlinearTolerances(c.Solver) : Tolerances{};
    line(kReportTolerances + Num(t.Relative) + kReportAbsolute + Num(t.Absolute));
  }
  line(kReportGrid + Num(c.Grid.Times.front()) + kReportGridTo + Num(c.Grid.Times.back()) +
       kReportGridStep + Num(c.Grid.Step) + kReportGridPoints + std::to_string(c.Grid.Points));
}

void Signals(const Calculation& c, Lines& line) {
  line(kReportControl + SignalLine(c.In.Control, c.Settings.Control, kControlSeed, AngleUnit(c)));
  line(kReportDisturbance +
       SignalLine(c.In.Disturbance, c.Settings.Disturbance, kDisturbanceSeed, kTorqueUnit));
  if (c.DisturbanceChosen) line(kReportDisturbanceNotApplied);
  // NaN means there is no deviation to report, and the line is left out.
  if (!std::isnan(c.TorqueDeviation))
    line(kReportTorqueDeviation + Num(c.TorqueDeviation) + " " + AngleUnit(c) +
         kReportTorqueDeviationAt + Num(c.TorqueDeviationAt) + kReportSeconds);
  // Small mismatches get no line: 2e-7 is passed over, 3e-6 is printed.
  if (c.Drive.RealisationMismatch > 1e-6)
    line(kReportConditioning + Num(c.Drive.RealisationMismatch));
}

void InitialConditions(const Calculation& c, Lines& line) {
  const std::string unit = AngleUnit(c);
  const double* y0 = c.Settings.InitialUser;
  line(kReportInitial + kReportInitialNames[0] + " " + Num(y0[0]) + " " + unit + ", " +
       kReportInitialNames[1] + " " + Num(y0[1]) + " " + unit + kVelocitySuffix + ", " +
       kReportInitialNames[2] + " " + Num(y0[2]) + " " + unit + kAccelerationSuffix);
  if (!c.UnmetInitial.empty()) {
    std::string names;
    for (int i : c.UnmetInitial) names += (names.empty() ? "" : ", ") + kReportInitialNames[i];
    line(kReportInitialUnmet + names);
  }
  if (c.Figures.StartJump)
    line(kReportInitialJump + Num(c.Figures.StartValue) + " " + unit + kReportInitialJumpWhy);
}

// The poles of a real system come in conjugate pairs: each pair is shown
// once, by its member with the positive imaginary part.
void PoleLines(const std::vector<std::complex<double>>& poles, Lines& line) {
  for (auto p : poles)
    if (p.imag() >= 0) line("  " + Pole(p));
}

// The minimal model's poles and the verdict they give; the modes left out of
// it apart, after them.
// A pole at the origin of a loop that its feedback does close: the open
// loop is static with W(0) = −1, so 1 + W(0) = 0, and no integrator is left
// outside the loop.
bool UnitStaticLoop(const DriveModel& d) {
  if (!d.HasOpenLoop || !d.MainLoopClosed) return false;
  const std::complex<double> w0 = FrequencyResponse(d.Open, 0.0, 0);
  return std::isfinite(std::abs(w0)) && std::abs(w0 + 1.0) <= 1e-9;
}

void Poles(const Metrics& m, const DriveModel& d, bool nonlinear, Lines& line) {
  line(nonlinear ? kReportNonlinearPoles : kReportPoles);
  PoleLines(m.Poles, line);
  if (m.Poles.empty()) line(kReportNoPoles);
  bool poleAtZero = false;
  for (auto p : m.Poles) poleAtZero |= p == std::complex<double>(0, 0);
  line(m.Verdict == Stability::Stable     ? kReportStable
       : m.Verdict == Stability::Unstable ? kReportUnstable
       : !poleAtZero                      ? kReportMarginal
       : UnitStaticLoop(d)                ? kAnalysisZeroPoleUnitGain
                                          : kReportMarginalZero);
  if (nonlinear) line(kReportNonlinearVerdict);
  if (!m.RemovedModes.empty()) {
    line(kReportRemovedModes);
    PoleLines(m.RemovedModes, line);
    if (m.HiddenUnstable) line(kReportHiddenUnstable);
  }
}

void StaticErrorLine(const StaticError& e, const std::string& unit, Lines& line) {
  // Allowed is a percentage when Percent is set and is in the angle unit otherwise. The undefined
  // case comes first because Relative has no meaning there and only the absolute error can be
  // shown.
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
}

void StepFiguresLines(const Metrics& m, const std::string& unit, Lines& line) {
  const StepFigures& f = m.Step;
  if (m.Verdict != Stability::Stable) {
    line(kReportNoMetrics);
  } else if (m.Diverged) {
    line(kReportMetricsDiverged);
  } else if (m.NoStep) {
    line(kReportFinal + Num(f.Final) + " " + unit);
    line(kReportMetricsNoStep);
  } else if (!f.Defined) {
    line(kReportMetricsNeedStep);
  } else {
    line(kReportFinal + Num(f.Final) + " " + unit);
    line(kReportOvershoot + Num(f.Overshoot) + " %");
    line(kReportRise + Time(f.Rise));
    line(kReportPeak + (std::isnan(f.PeakTime) ? kReportNoPeak : Time(f.PeakTime)));
    line(kReportSettling + (std::isnan(f.Settling) ? kReportNotSettled : Time(f.Settling)));
  }
}

// The steady response to a harmonic control: by the closed loop's frequency
// response, and as read off the run's last period.
void HarmonicLines(const Calculation& c, Lines& line) {
  const HarmonicFigures& h = c.Figures.Harmonic;
  if (!h.Defined) return;
  line("");
  line(kReportHarmonic + Num(h.Frequency) + kReportHarmonicUnit);
  line(kReportHarmonicModel + Num(h.AmplitudeRatio) + kReportHarmonicLag + Num(h.PhaseLag) +
       kAnalysisDegree);
  if (h.Read)
    line(kReportHarmonicRead + Num(h.ReadFrom) + kReportHarmonicReadTo + Num(h.ReadTo) +
         kReportHarmonicReadRatio + Num(h.ReadRatio) + kReportHarmonicLag + Num(h.ReadLag) +
         kAnalysisDegree);
  else
    line(kReportHarmonicShort);
  // The error of a sine is a sine: its amplitude in the control's unit.
  const double amplitude = std::abs(c.Settings.Control[0]);
  const std::string unit = " " + AngleUnit(c);
  line(kReportHarmonicError + Num(amplitude * h.ErrorRatio) + unit + kReportHarmonicErrorShift +
       Num(h.ErrorShift) + kAnalysisDegree);
  if (h.Read)
    line(kReportHarmonicErrorRead + Num(amplitude * h.ReadErrorRatio) + unit +
         kReportHarmonicErrorShift + Num(h.ReadErrorShift) + kAnalysisDegree);
  if (c.In.DisturbanceApplied && c.Settings.DisturbanceType != SIG_NONE)
    line(kReportHarmonicDisturbance);
}

}  // namespace

std::string FormatReport(const Calculation& c) {
  Lines line;
  line(kReportTitle);
  line("");
  Settings(c, line);
  Signals(c, line);
  InitialConditions(c, line);
  NonlinearLines(c, line);
  line("");
  Poles(c.Figures, c.Drive, c.Nonlinear, line);
  line("");
  if (c.Nonlinear) {
    // A drive in a limit cycle has no static error: the error at the run's
    // end is a moment of the oscillation, which the cycle's lines give.
    if (c.Settings.ControlType != SIG_HARMONIC && !c.Cycle.Found)
      StaticErrorLine(c.Figures.Error, AngleUnit(c), line);
    NonlinearFigureLines(c, line);
    return line.Text();
  }
  // A harmonic control has no static error and no step figures: its
  // steady answer is a sine, given by its amplitude and phase.
  const bool harmonic = c.Settings.ControlType == SIG_HARMONIC;
  if (!harmonic) StaticErrorLine(c.Figures.Error, AngleUnit(c), line);
  if (!harmonic || !c.Figures.Harmonic.Defined) StepFiguresLines(c.Figures, AngleUnit(c), line);
  HarmonicLines(c, line);
  return line.Text();
}

}  // namespace engine
