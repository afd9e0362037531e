// The report of a run as the results window and RESULT.TXT show it: the
// settings, the system, the initial conditions, the poles and the figures,
// one section after another. The decisions it states (Euler's limit, the
// initial jump, which figures are defined) are taken by the calculation; the
// report only words them.
#pragma once

#include <string>

#include "engine/calculation.h"

namespace engine {

std::string FormatReport(const Calculation& c);

}  // namespace engine
