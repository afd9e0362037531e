// One frame of a live tuning: everything the tuning window draws for one
// setting of its parameters, computed in one go on the model the setting
// makes —
//   the response to a step of the control from rest, by LinSim on an even
//   grid, with its figures (σ, tр, tп, the static error at the end) as
//   Start computes them;
//   the closed loop's poles with the verdict;
//   the open loop's ЛАЧХ and ЛФЧХ on logarithmically spaced frequencies
//   with the margins at every crossover (θ/e1 without margins for a scheme
//   without its main feedback).
// A setting whose drive cannot be built has none of them (Error says why);
// one whose run fails (a solution beyond the numbers) keeps the poles and
// the characteristics.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "engine/analysis/margins.h"
#include "engine/analysis/metrics.h"
#include "engine/model/state_space.h"
#include "engine/tuning/tuning_setting.h"

namespace engine {

struct TuningOptions {
  double Horizon = 1;  // s: the step acts at 0, the grid ends here
  int Points = 2000;   // of the time grid
  int Frequencies = 500;
  double Amplitude = 1;  // of the step, the user's angle unit
};

struct TuningFrame {
  long long Sequence = 0;  // the order of the request it answers
  std::vector<TunedValue> Values;

  bool Ok = false;  // the drive was built: poles at least
  std::string Error;

  // The step response, in the user's unit, and its figures (Figures.Step
  // defined for a stable loop); StepOk false with StepError when the run
  // failed.
  bool StepOk = false;
  std::string StepError;
  std::vector<double> Time, Response;
  Metrics Figures;  // Poles, Verdict, Error, Step, Diverged, NoStep

  // The closed loop's poles (rounded as the report gives them) and how many
  // lie right of the imaginary axis.
  std::vector<std::complex<double>> Poles;
  Stability Verdict = Stability::Stable;
  int RightPoles = 0;

  // The open loop: HasLoop when its characteristics are known (LoopError
  // says why not); MainLoop false for θ/e1 of a scheme without its main
  // feedback, which has no margins.
  bool HasLoop = false;
  bool MainLoop = true;
  std::string LoopError;
  Zpk Loop;
  std::vector<double> Omega, MagnitudeDb, PhaseDeg;
  Margins Margin;

  // What the workbench's rules would refuse in the setting; empty when
  // they would store it.
  std::string RuleFault;
};

// The frame of the setting's data with `values` set.
TuningFrame ComputeTuningFrame(const TuningSetting& setting, const std::vector<TunedValue>& values,
                               const TuningOptions& options);

// The horizon first offered for the setting: the stored grid's span when
// the stored control is a step, else from the slowest of the closed loop's
// `poles`: eight of its time constants (−1/Re λ), at least four periods of
// the slowest oscillation, 1 s when there is no such pole.
double DefaultHorizon(const TransferKT& stored, const std::vector<std::complex<double>>& poles);

// The amplitude of the step: the stored step's when the stored control is a
// step of a non-zero amplitude, 1 otherwise.
double DefaultAmplitude(const TransferKT& stored);

}  // namespace engine
