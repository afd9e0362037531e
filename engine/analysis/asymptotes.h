// The asymptotic logarithmic amplitude characteristic (ЛАЧХ) of a loop from
// its zeros, poles and gain: straight lines whose slopes are multiples of
// 20 dB/dec, breaking at the corner frequencies |z| and |p|. Below the
// lowest corner it is 20 lg|K_b| − 20·L·lg ω; every real root adds ±20 at its
// corner (+ for a zero, − for a pole, whatever the half-plane), a complex
// pair ±40 at its |p|.
#pragma once

#include <vector>

#include "engine/model/state_space.h"

namespace engine {

struct Corner {
  double Frequency = 0;  // rad/s
  int SlopeChange = 0;   // in units of 20 dB/dec
  int SlopeAfter = 0;    // in units of 20 dB/dec
};

struct Asymptote {
  double GainDb = 0;            // 20 lg|K_b|: the low-frequency line's value at ω = 1
  int LowSlope = 0;             // −L, in units of 20 dB/dec
  std::vector<Corner> Corners;  // ascending, coincident corners merged
  bool Zero = false;            // W ≡ 0: no line at all

  // The asymptote's value at ω > 0, dB.
  double At(double omega) const;
};

Asymptote AsymptoticLach(const Zpk& w);

}  // namespace engine
