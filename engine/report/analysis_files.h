// The analysis as files, for the batch run and the window's export:
// ANALYSIS.TXT (the panel's text), FREQ.CSV (the open loop's frequency
// characteristics: a header line, then one row per frequency of the grid with
// ω in rad/s, 20 lg|W| in dB, the unwrapped phase in degrees, the asymptotic
// ЛАЧХ in dB and W(jω)'s real and imaginary parts, 15 significant digits)
// and ANALYSIS.JSON (every figure, complex numbers as [re, im], a margin
// that is infinite or undefined as null).
#pragma once

#include <string>

#include "engine/analysis/loop_analysis.h"

namespace engine {

std::string FreqCsv(const LoopAnalysis& a);
std::string AnalysisJson(const LoopAnalysis& a);

// The three files in the current directory; false with the name of the one
// that could not be written.
bool WriteAnalysisFiles(const LoopAnalysis& a, std::string& error);

}  // namespace engine
