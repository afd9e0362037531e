// The texts of the closed loop's frequency response, transient and weight
// functions: the analysis window's tab and the report's lines.
#pragma once

#include <string>

namespace engine {

// Russian wording for the closed loop's results: plot captions first, then fragments of report
// lines. The fragments carry their own indent and spaces, so label, number and unit join without
// separators. Separate sentences cover the outcomes that ClosedLoopCharacteristics leaves without
// a peak or a bandwidth.
inline const std::string kTabClosedLoop = "Замкнутая система";
inline const std::string kClosedAmplitudeTitle = "АЧХ замкнутой системы A(ω) = |Φ(jω)|";
inline const std::string kClosedTimeTitle = "Переходная h(t) и весовая w(t) функции";
inline const std::string kAxisClosedAmplitude = "A(ω)";
inline const std::string kAxisTransient = "h(t)";
inline const std::string kAxisWeight = "w(t), 1/с";
inline const std::string kSeriesClosedAmplitude = "A(ω)";
inline const std::string kSeriesResonance = "резонансный пик M";
inline const std::string kSeriesBandwidth = "полоса пропускания (A = A(0)/√2)";
inline const std::string kSeriesTransient = "h(t) — переходная функция";
inline const std::string kSeriesWeight = "w(t) — весовая функция";

inline const std::string kClosedLoopHeading = "Частотная характеристика замкнутой системы Φ(jω):";
inline const std::string kClosedStaticGain = "  A(0) = |Φ(0)| = ";
inline const std::string kClosedPeak = "  показатель колебательности M = max A(ω)/A(0) = ";
// Starts with a space instead of the indent, as it continues the kClosedPeak line after its
// number.
inline const std::string kClosedPeakAt = " при резонансной частоте ωр = ";
// Fits the result M = 1, ωр = 0.
inline const std::string kClosedNoPeak =
    "  резонансного пика нет: A(ω) нигде не превышает A(0), M = 1";
inline const std::string kClosedBandwidth = "  полоса пропускания ωп (A = A(0)/√2) = ";
// Fits a NaN Bandwidth beside a finite M; where M is NaN too, kClosedUndefined applies.
inline const std::string kClosedNoBandwidth =
    "  полоса пропускания: A(ω) не опускается до A(0)/√2 в пределах расчёта";
inline const std::string kClosedUndefined =
    "  M, ωр и ωп определены только для устойчивой системы с конечным A(0) ≠ 0";
// With D = 2 the first Transient sample is 2, while Weight omits the impulse 2·δ(t).
inline const std::string kClosedDirectTerm =
    "  Φ(∞) ≠ 0: h(t) скачком начинается с Φ(∞), w(t) содержит импульс Φ(∞)·δ(t) в нуле";
inline const std::string kClosedRadPerSecond = " рад/с";

}  // namespace engine
