// The studies' results in words, as their windows show them: the locus's
// report (range, present poles, the open loop's poles and zeros for a gain,
// the critical values and the stable ranges), and the texts of a pole.
#pragma once

#include <complex>
#include <string>

#include "engine/study/locus_study.h"

namespace engine {

std::string FormatLocusReport(const LocusStudy& locus, const std::string& parameter);

// A critical value or a range's end: more digits than the report's other
// numbers, since it is found to 1e-9.
std::string CriticalNumber(double value);

// What happens at a critical value: "пара полюсов пересекает мнимую ось при
// ω = 1.41421 рад/с", "вещественный полюс проходит через 0", "полюс
// переходит в другую полуплоскость через бесконечность".
std::string CriticalEvent(const CriticalValue& c);

// One pole as "-1.5 + 2j" (6 significant digits).
std::string PoleText(std::complex<double> pole);

}  // namespace engine
