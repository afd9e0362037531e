// What a live tuning says in words, the same in its window and in its
// batch files: a parameter's limits ("> 0", "≥ 0.1, ≤ 0.9"), the figures of
// a frame's step response and margins as "σ = 15.6 %" and "Δφ = 58.9°
// (ωср = 31.2 рад/с)", its verdict; and the batch run's TUNING.TXT (the
// stored and the tuned setting side by side) and TUNING.CSV (t, the stored
// and the tuned response, 15 significant digits).
#pragma once

#include <string>
#include <vector>

#include "engine/tuning/tuning_start.h"

namespace engine {

std::string LimitsText(const ValueLimits& limits);

struct FigureText {
  std::string Name;   // "σ = "
  std::string Value;  // "15.6 %", "—"
};

// σ, tр, tм, tп and the static error at the end (σ and the times "—" where
// the response has no such figure).
std::vector<FigureText> StepFigureTexts(const TuningFrame& f);
// ΔL with ωπ and Δφ with ωср; none without the main loop.
std::vector<FigureText> MarginTexts(const TuningFrame& f);
// "Система устойчива", or how many poles lie right of the axis.
std::string VerdictText(const TuningFrame& f);

std::string TuningText(const TuningStart& start, const TuningFrame& tuned);
std::string TuningCsv(const TuningFrame& stored, const TuningFrame& tuned);

}  // namespace engine
