// The texts of the step figures' legend entries and of the figures that the
// exported pictures carry under their plots.
#pragma once

#include <string>

namespace engine {

inline const std::string kLegendSteady = "установившееся значение ";
inline const std::string kLegendBand = "допустимая зона ±";
inline const std::string kLegendRise = "10 % и 90 % пути: время нарастания ";
inline const std::string kLegendSettling = "время установления ";
inline const std::string kLegendPeakAt = " при t = ";
inline const std::string kSeconds = " с";

inline const std::string kPictureGainMargin = "Запас по амплитуде ";
inline const std::string kPicturePhaseMargin = "Запас по фазе ";
inline const std::string kPictureAtOmega = " на ω = ";
inline const std::string kPictureRadPerSecond = " рад/с";
inline const std::string kPictureDecibel = " дБ";
inline const std::string kPictureDegree = "°";
inline const std::string kPictureCritical = "Критическое значение ";
inline const std::string kPictureNoCritical = "Критических значений в диапазоне нет";

}  // namespace engine
