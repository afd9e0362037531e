// The texts of the phase portrait's window.
#pragma once

#include <string>

namespace engine {

inline const std::string kPhaseButton = "Фазовый портрет...";
inline const std::string kPhaseTitle = "TORVIK - фазовый портрет";
inline const std::string kPhasePlaneError = "ошибка и её производная";
inline const std::string kPhasePlaneCoordinate = "координата и скорость";
inline const std::string kPhasePlaneLabel = "Плоскость:";
inline const std::string kPhaseError = "ошибка e";
inline const std::string kPhaseErrorRate = "производная ошибки de/dt";
inline const std::string kPhaseCoordinate = "координата";
inline const std::string kPhaseVelocity = "скорость";
inline const std::string kPhaseTrajectory = "траектория";
inline const std::string kPhaseStart = "начало, t = ";
inline const std::string kPhaseDirection = "направление движения";
inline const std::string kPhaseCsvName = "PHASE.CSV";
inline const std::string kPhasePngName = "PHASE.PNG";
// The exported table's header: time, then the plane's two coordinates.
inline const std::string kPhaseCsvHeader = "t,x,y";

// The results window's curves of the nonlinear elements.
inline const std::string kChannelInput = "вход: ";
inline const std::string kChannelOutput = "выход: ";
inline const std::string kChannelsLabel = "Нелинейные элементы на графике:";

}  // namespace engine
