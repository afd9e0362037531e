// The two input signals and the time grid.
//
// A signal is the sum of a smooth part (harmonic A·sin(2πft), linear k·t)
// and a piecewise-constant part (step A for t ≥ 0; meander A for the jump
// length, then 0 for the pause, repeating from t = 0; white noise uniform in
// [−A, A] held for one time step). Between two breakpoints (the instants where
// the piecewise-constant part jumps) the signal is smooth, so the solvers are
// stopped and restarted at the breakpoints only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/model/run_settings.h"

namespace engine {

// t_k = Start + k·Step, k = 0..Points−1; the last point is the end time.
struct TimeGrid {
  double Start = 0, Step = 0;
  int Points = 0;
  std::vector<double> Times;
};

// The most grid points a run takes: six columns of 10^7 doubles are about
// half a gigabyte.
constexpr int kMaxGridPoints = 10'000'000;

// Builds the grid of [start, end] with the step. Answers false when the
// step is not positive, end < start, or the grid has more than
// kMaxGridPoints points.
bool MakeGrid(double start, double end, double step, TimeGrid& out);

class InputSignal {
 public:
  // `type` is a signal code; `params` the eight values of the signal (the
  // harmonic's amplitude and frequency, the slope, the meander's amplitude,
  // jump and pause, the step's and the noise's amplitude); `scale` turns the
  // amplitudes into the unit of computation.
  InputSignal(int type, const double* params, double scale, const TimeGrid& grid, uint32_t seed);
  InputSignal() = default;

  int Type() const { return type_; }
  // The smooth part and its first two derivatives.
  double Smooth(double t) const;
  double SmoothDot(double t) const;
  double SmoothDdot(double t) const;
  // The piecewise-constant part on the open interval around t (used with
  // the midpoint of an interval between breakpoints).
  double Piecewise(double t) const;
  // The right-continuous value at t.
  double Value(double t) const;
  // Between two breakpoints a signal without a harmonic part is a line,
  // level + slope·t; tMid is a time inside the interval.
  bool Harmonic() const { return type_ == SIG_HARMONIC; }
  void Line(double tMid, double& level, double& slope) const;
  // The jumps of the piecewise-constant part strictly inside (t0, t1).
  void Breakpoints(double t0, double t1, std::vector<double>& out) const;

 private:
  int type_ = SIG_NONE;
  double p_[8] = {};
  double scale_ = 1;
  double gridStart_ = 0, gridStep_ = 1;
  std::vector<double> noise_;  // one value per grid interval
};

// The inputs of the system, u = [control, disturbance], and the union of
// their breakpoints, snapped onto grid points that lie within a rounding
// error of them.
struct Inputs {
  InputSignal Control, Disturbance;
  bool DisturbanceApplied = true;
  std::vector<double> Breaks;  // sorted, strictly inside the grid's span

  // Values on the interval between breakpoints that contains tMid, at t.
  void At(double t, double tMid, double u[2]) const;
  // Right-continuous values at t, with the first two derivatives.
  void ValueAt(double t, double u[2]) const;
  void Derivatives(double t, double du[2], double ddu[2]) const;
  // Without a harmonic part the inputs are lines between breakpoints:
  // u(t) = level + slope·t on the interval that contains tMid.
  bool Linear() const;
  void Line(double tMid, double level[2], double slope[2]) const;
};

void CollectBreaks(const TimeGrid& grid, Inputs& in);

// The seeds of the white noise of the control and disturbance signals.
constexpr uint32_t kControlSeed = 2147;
constexpr uint32_t kDisturbanceSeed = 2148;

// The grid and the two inputs of a run; the disturbance acts only where the
// system has its input. Answers false with the fault's message for a grid
// that cannot be made, an unknown signal type, or a meander whose jump or
// pause is shorter than the time step (it cannot be resolved, and the
// solvers would stop at edges closer than a step).
bool MakeInputs(const RunSettings& s, bool disturbanceApplied, TimeGrid& grid, Inputs& in,
                std::string& error);

}  // namespace engine
