// The stability margins of a loop W closed by unity negative feedback, at
// every crossover:
//   gain crossover ωср:  |W(jω)| = 1, phase margin Δφ = 180° + φ(ωср),
//                        brought into (−180°, 180°];
//   phase crossover ωπ:  φ(ω) = −180° + 360°·k on the unwrapped phase,
//                        gain margin ΔL = −20 lg|W(jωπ)| dB.
// Each crossover is located to a relative 1e-14 by bisection on the exact
// W(jω) between the grid points that bracket it, never read off the grid.
// The margins reported are the smallest in magnitude; with no phase
// crossover the gain margin is infinite, with no gain crossover the phase
// margin is. A type-0 loop with W(0) < 0 has its phase crossover at ω = 0.
#pragma once

#include <limits>
#include <vector>

#include "engine/analysis/frequency_response.h"
#include "engine/model/state_space.h"

namespace engine {

struct GainCrossover {
  double Frequency = 0;    // rad/s
  double PhaseMargin = 0;  // degrees
  double Delay = 0;        // Δφ/ωср, s
};

struct PhaseCrossover {
  double Frequency = 0;   // rad/s
  double GainMargin = 0;  // dB
};

struct Margins {
  static constexpr double kInfinite = std::numeric_limits<double>::infinity();
  std::vector<GainCrossover> Gain;    // ascending in frequency
  std::vector<PhaseCrossover> Phase;  // ascending in frequency
  // The smallest margins and where they are (NaN where there is none).
  double GainMargin = kInfinite;
  double PhaseCrossoverFrequency = std::numeric_limits<double>::quiet_NaN();
  double PhaseMargin = kInfinite;
  double GainCrossoverFrequency = std::numeric_limits<double>::quiet_NaN();
  // For a stable closed loop the least delay that destabilises it:
  // min over the gain crossovers of (Δφ mod 360°)/ωср, infinite without a
  // gain crossover. A loop that is not stable has none (NaN): no delay
  // makes it stable, and Δφ/ωср is no margin of it.
  double DelayMargin = kInfinite;
  // The unwrapped phase rests on −180° + 360°·k over a band of frequencies
  // (4/s² lies on −180° everywhere): no gain moves the curve off (−1, j0)'s
  // ray, the loop is structurally unstable.
  bool PhaseOnLevel = false;
};

// `f` as FrequencyCharacteristics gives it; `closedStable` is the verdict of
// the closed loop's poles.
Margins StabilityMargins(const Zpk& w, const FrequencyTable& f, bool closedStable);

}  // namespace engine
