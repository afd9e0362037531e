// The synthesis as text and as files: the construction of the desired ЛАЧХ
// step by step, the proposed sets with their figures against the
// requirements and what stands in the way of those not met (SYNTHESIS.TXT,
// and the synthesis window's panel); and SYNTHESIS.JSON.
#pragma once

#include <string>

#include "engine/design/synthesis.h"

namespace engine {

// The steps of the construction and the table of the sets.
std::string SynthesisText(const SynthesisResult& r);

// The link of a set as a transfer function, "Wк(p) = 0.9(0.02p + 1)/(0.01p + 1)".
std::string LinkFunctionText(const SynthesisResult& r, const ProposedSet& set);

// What stands in the way of a set that is not met ("" for a set met).
std::string InTheWay(const SynthesisResult& r, const ProposedSet& set);

// SYNTHESIS.JSON: `requirements`, `uncorrected`, `desired_lafc`, `link`,
// `before`, `construction` and `refined` (each with `parameters` {name:
// value}, `overshoot`, `settling`, `velocity_coefficient`,
// `phase_margin_deg`, `gain_margin_db`, `stable`, `met` and what was met of
// it, `at_limits`), `evaluations`; a value that is infinite or undefined as
// null.
std::string SynthesisJson(const SynthesisResult& r);

// Writes SYNTHESIS.TXT and SYNTHESIS.JSON; false with the reason.
bool WriteSynthesisFiles(const SynthesisResult& r, std::string& error);

}  // namespace engine
