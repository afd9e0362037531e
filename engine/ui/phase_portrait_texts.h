// The texts of the phase portrait's window and of what the results window
// shows of a drive's nonlinear elements.
#pragma once

#include <string>

namespace engine {

// The results window: the list of the elements' curves, and the button that
// opens the phase portrait.
inline const std::string kElementCurvesTitle = "Нелинейные элементы (отметьте, чтобы показать):";
inline const std::string kButtonPhasePortrait = "Фазовый портрет...";

// The phase portrait's window.
inline const std::string kPhaseWindowTitle = "TORVIK - фазовый портрет";
inline const std::string kHelpPhasePage = "phase";
inline const std::string kPhasePlaneLabel = "Плоскость:";
inline const std::string kPhasePlanes[2] = {"ошибка и её производная (e, ė)",
                                            "координата и скорость"};
inline const std::string kPhaseTrajectory = "фазовая траектория";
inline const std::string kPhaseStart = "начало, t = ";
inline const std::string kPhaseEnd = "конец, t = ";
inline const std::string kPhaseDirection = "направление движения (рост t)";
inline const std::string kPhaseCycle = "предельный цикл: амплитуда координаты ";
inline const std::string kPhaseCyclePeriod = ", период ";
inline const std::string kPhaseCsvName = "PHASE.CSV";
inline const std::string kPhasePngName = "PHASE.PNG";

}  // namespace engine
