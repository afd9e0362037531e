// The analysis as files, for the batch run and the window's export:
// ANALYSIS.TXT (the panel's text), FREQ.CSV (the open loop's frequency
// characteristics: a header line, then one row per frequency of the grid with
// ω in rad/s, 20 lg|W| in dB, the unwrapped phase in degrees, the asymptotic
// ЛАЧХ in dB and W(jω)'s real and imaginary parts, 15 significant digits)
// and ANALYSIS.JSON (every figure, complex numbers as [re, im], a margin
// that is infinite or undefined as null). With a nonlinear element on the
// form's places the harmonic linearisation joins them: its section in
// ANALYSIS.TXT, its key in ANALYSIS.JSON and, for one element, DF.CSV
// (harmonic_report.h).
#pragma once

#include <string>

#include "engine/analysis/loop_analysis.h"
#include "engine/nonlinear/harmonic_linearisation.h"

namespace engine {

std::string FreqCsv(const LoopAnalysis& a);
std::string AnalysisJson(const LoopAnalysis& a, const HarmonicLinearisation* h = nullptr);

// The files in the current directory; false with the name of the one that
// could not be written.
bool WriteAnalysisFiles(const LoopAnalysis& a, std::string& error,
                        const HarmonicLinearisation* h = nullptr);

}  // namespace engine
