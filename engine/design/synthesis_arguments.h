// The arguments of the synthesis on the module's command line:
//   --synthesis SIGMA TP [KV] [--error E] [--gain k3|k2] [--free T1,T2,…|none]
//               [--tmin TMIN] [--tmax TMAX]
// SIGMA the overshoot in percent (0 < σ ≤ 100), TP the settling time into
// ±5 % in seconds, KV the gain K (Kv) the accuracy asks for; without it
// --error E, the allowed error at the current control signal in the unit of
// the simulation settings' static error, or without both that allowed error
// itself. The gain is set by k3 unless --gain k2; the time constants in
// --free may change (all six unless given), each within [TMIN, TMAX]
// (0.001 s and 10 s unless given). Numbers in C notation.
#pragma once

#include <string>
#include <vector>

#include "engine/design/synthesis.h"

namespace engine {

// Answers false with a message that says what was expected.
bool ParseSynthesisArguments(const std::vector<std::string>& args, SynthesisRequest& out,
                             std::string& error);

}  // namespace engine
