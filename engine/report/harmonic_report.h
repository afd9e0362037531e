// The harmonic linearisation as the analysis window's tab and ANALYSIS.TXT
// word it: the element and the linear part it sees, every self-oscillation
// with its verdict and the rule of the verdict, or why there is none; the
// simulated cycle beside the predicted one; Popov's and Hurwitz's sectors.
// Also its files: DF.CSV (the curve −1/N(A): a header line, then the
// amplitude, Re and Im of each point, 15 significant digits) and the key
// `harmonic_linearisation` of ANALYSIS.JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/nonlinear/harmonic_linearisation.h"

namespace engine {

// Nothing for a drive without an element on the form's places.
std::string FormatHarmonic(const HarmonicLinearisation& h);

// «предсказано: A = …, ω = … рад/с; моделирование: A = …, ω = … рад/с
// (расхождение …%)» for the cycle the run settled into, "" for none.
std::string ComparisonLine(const HarmonicLinearisation& h);

// The figures a picture of the tab carries: each cycle with its verdict,
// the comparison with the simulation, Popov's and Hurwitz's sectors.
std::vector<std::string> HarmonicPictureLines(const HarmonicLinearisation& h);

std::string DfCsv(const HarmonicLinearisation& h);

// The object of the key (its fields in docs/calculation-module.md).
nlohmann::ordered_json HarmonicJson(const HarmonicLinearisation& h);

}  // namespace engine
