// The texts of the simulation: faults of the time grid, the signals and the
// solvers, the names of the methods, signals and angle units.
#pragma once

#include <string>

namespace engine {

// Faults of the time grid, the signals and the solvers.
inline const std::string kBadGrid =
    "Неверная сетка времени: шаг должен быть положительным, конец не раньше начала, точек не более "
    "10000000";
inline const std::string kBadMeander =
    "Длина скачка и длина паузы меандра обязаны быть не меньше шага времени";
inline const std::string kBadMethod = "Неизвестный метод интегрирования";
inline const std::string kBadSignal = "Неизвестный тип сигнала";
inline const std::string kSolverFailed = "Отказ решателя ";

// Names of the methods, signals and units.
// As the simulation dialog names the methods.
inline const std::string kMethodNames[7] = {"",
                                            "метод Адамса",
                                            "метод Эйлера",
                                            "метод Гира",
                                            "метод \"LinSim\"",
                                            "метод Рунге-Кутта 2-3",
                                            "метод Рунге-Кутта 4-5"};
inline const std::string kSignalNames[7] = {"",           "гармонический", "линейный",   "меандр",
                                            "постоянный", "белый шум",     "отсутствует"};
inline const std::string kAngleUnitNames[3] = {"", "рад", "град"};

// Faults of a run.
inline const std::string kNotFiniteResult = "решение вышло за пределы представимых чисел";
inline const std::string kNotFiniteEuler =
    " (если система устойчива, шаг времени слишком велик для явного метода Эйлера: уменьшите шаг "
    "или выберите другой метод)";
// A variable-step method that takes more internal steps between two grid
// points than it is allowed (the system is too stiff for it), before the
// number allowed.
inline const std::string kTooManySteps =
    "решение требует слишком много шагов между двумя точками сетки (система слишком жёсткая для "
    "метода: выберите Gear); допускается шагов: ";

// An explicit Runge-Kutta step that the error control cannot make small
// enough, before the time where it stopped.
inline const std::string kStepTooSmall =
    "шаг интегрирования стал меньше допустимого (решение не удаётся продолжить) при t = ";

}  // namespace engine
