// The report's lines of the error under a harmonic control.
#pragma once

#include <string>

namespace engine {

inline const std::string kReportHarmonicError = "  ошибка по частотной характеристике: амплитуда ";
inline const std::string kReportHarmonicErrorRead = "  ошибка по последнему периоду: амплитуда ";
inline const std::string kReportHarmonicErrorShift = ", сдвиг по фазе относительно управления ";

}  // namespace engine
