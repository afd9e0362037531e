// The texts of the report of a run: the result files, the report, the refusal
// of stored settings, the labels of the plot.
#pragma once

#include <string>

namespace engine {

// The files of a run of Start in the program directory.
inline const std::string kResultCsvName = "RESULT.CSV";
inline const std::string kResultTxtName = "RESULT.TXT";
inline const std::string kResultPngName = "RESULT.PNG";

// A file that cannot be written.
inline const std::string kCannotWrite = "Не удаётся записать файл ";

// Column names of the results table.
inline const std::string kCsvHeader = "t,control,disturbance,coordinate,velocity,acceleration";

// Labels of the plot.
inline const std::string kAxisTime = "t, с";
inline const std::string kSeriesControl = "управление";
inline const std::string kSeriesCoordinate = "координата";
inline const std::string kSeriesVelocity = "скорость";
inline const std::string kSeriesAcceleration = "ускорение";
inline const std::string kSeriesTorque = "момент нагрузки";
// Ends in a space because ResultFigure joins the number straight on: a peak of 1.25 is labelled
// «максимум 1.25».
inline const std::string kPlotPeak = "максимум ";
// RESULT.PNG's texts need a font.
inline const std::string kNoPictureFont =
    "Не найден шрифт для надписей рисунка (нет шрифта sans-serif в системе)";

// The report.
inline const std::string kReportTitle = "TORVIK: результаты моделирования";
// From here on, a text that ends in a space or begins with a comma is a piece of a longer line.
// The blanks and punctuation at its edges belong to the wording; trimming them would run words and
// numbers together.
inline const std::string kReportForm = "Форма описания: ";
inline const std::string kReportMethod = "Расчёт: ";
inline const std::string kReportTolerances = "Допуски решателя: относительный ";
inline const std::string kReportAbsolute = ", абсолютный ";
inline const std::string kReportFixedStep = "Постоянный шаг интегрирования: ";
// Euler's step x[k+1] = (I + hA)·x[k] is stable only while |1 + hλ| ≤ 1 for
// every pole λ of the system.
inline const std::string kReportEulerStepTooLong =
    "Внимание: шаг больше предельного для метода Эйлера (";
// Begins with the unit of the limit and closes the bracket that the text before it opens. For a
// pole λ = -10 the limit is h = 0.2 s: with h = 0.25 the factor 1 + hλ is -1.5, so each step
// enlarges the solution although the system itself decays.
inline const std::string kReportEulerStepWhy =
    " с при этих полюсах), и решение расходится, хотя система устойчива: уменьшите шаг или "
    "выберите "
    "другой метод";
// Between grid points a sine is replaced by its chord, so for a harmonic input the step still
// matters: the chord misses the sine by at most (ωh)²/8 of the amplitude, 0.00125 of it at ωh =
// 0.1.
inline const std::string kReportExact =
    "Точное решение через матричную экспоненту (гармонический сигнал - по линейной интерполяции)";
inline const std::string kReportGrid = "Время: от ";
inline const std::string kReportGridTo = " до ";
// This piece and the next each open with the unit of the number before them, so the grid line
// reads in one order only: start, end, step, points. From 0 to 10 s by 0.01 s, both ends counted,
// makes 1001 points.
inline const std::string kReportGridStep = " с, шаг ";
inline const std::string kReportGridPoints = " с, точек ";
inline const std::string kReportControl = "Сигнал управления: ";
inline const std::string kReportDisturbance = "Возмущение (момент нагрузки): ";
inline const std::string kReportNoiseSeed = ", начальное число генератора ";
// Unlike kReportSeconds, this unit and kTorqueUnit carry no leading blank; the space after the
// number has to come from elsewhere.
inline const std::string kReportHertz = "Гц";
inline const std::string kReportJump = "скачок ";
inline const std::string kReportPause = "пауза ";
inline const std::string kTorqueUnit = "Н·м";
inline const std::string kReportTorqueDeviation =
    "Наибольшее отклонение координаты от момента нагрузки: ";
inline const std::string kReportTorqueDeviationAt = " при t = ";
inline const std::string kReportDisturbanceNotApplied =
    "Возмущение не приложено: в этой форме описания нет входа момента нагрузки";
inline const std::string kReportOrder = "Порядок системы: ";
inline const std::string kReportPoles = "Полюса замкнутой системы:";
// Indented to stand under the kReportPoles heading in place of a list.
inline const std::string kReportNoPoles = "  нет (система без динамики)";
// For example, in (s+2)/((s+2)(s+3)) the factor s+2 cancels: the coordinate behaves as 1/(s+3),
// and the mode at -2 is one that it does not show.
inline const std::string kReportRemovedModes =
    "Не учтены моды, не влияющие на координату (элементы, отключённые нулевыми коэффициентами, "
    "сокращающиеся нули и полюса):";
// A left-out mode that grows: never excited by the inputs nor seen at the
// coordinate, yet the slightest disturbance inside the system grows with it.
inline const std::string kReportHiddenUnstable =
    "Внимание: среди не учтённых мод есть неустойчивые: система внутренне неустойчива, хотя на "
    "координате это не видно";
inline const std::string kReportStable = "Система устойчива";
inline const std::string kReportUnstable = "Система неустойчива";
// A pole at zero neither decays nor oscillates: a constant input to such an integrator makes its
// output grow without end.
inline const std::string kReportMarginalZero =
    "Система на границе устойчивости: полюс в нуле (интегрирующее звено не охвачено обратной "
    "связью)";
// A pair ±iω keeps swinging at a constant amplitude, with the period 2π/ω.
inline const std::string kReportMarginal =
    "Система на границе устойчивости: полюсы на мнимой оси (незатухающие колебания)";
inline const std::string kReportNoMetrics =
    "Показатели переходного процесса не определены: система не является асимптотически устойчивой";
// Differs from the text before it: the poles may all be stable and the computed solution still
// diverge, as with too long an Euler step.
inline const std::string kReportMetricsDiverged =
    "Показатели переходного процесса не определены: решение расходится";
// Overshoot and the 10-90 % levels are measured against the change from the start to the steady
// value; with no change there is nothing to divide by.
inline const std::string kReportMetricsNoStep =
    "Показатели переходного процесса не определены: координата начинается с установившегося "
    "значения, ступенчатого изменения нет";
inline const std::string kReportMetricsNeedStep =
    "Показатели переходного процесса определяются только для ступенчатого сигнала управления";
inline const std::string kReportFinal = "Установившееся значение координаты: ";
inline const std::string kReportStaticError = "Статическая ошибка в конце: ";
inline const std::string kReportAllowed = ", допустимая ";
inline const std::string kReportWithin = " (в допуске)";
inline const std::string kReportBeyond = " (превышает допустимую)";
// The percentage is taken of the final control value, so a final value of zero leaves only the
// absolute error to state.
inline const std::string kReportPercentUndefined =
    "Статическая ошибка в процентах не определена: конечное значение управления равно нулю";
inline const std::string kReportOvershoot = "Перерегулирование: ";
// For a change from 0 to 2 these levels are 0.2 and 1.8.
inline const std::string kReportRise = "Время нарастания (10-90 %): ";
inline const std::string kReportPeak = "Время максимума: ";
inline const std::string kReportSettling = "Время установления (в допустимую зону): ";
inline const std::string kReportNotSettled = "не установилась в допустимую зону";
inline const std::string kReportNotReached = "не достигнуто";
inline const std::string kReportNoPeak = "нет (процесс без перерегулирования)";
inline const std::string kReportInitial = "Начальные условия: ";
// A system of order n has n free states, so a first-order one cannot take a coordinate, a velocity
// and an acceleration chosen independently.
inline const std::string kReportInitialUnmet = "Начальные условия не выполнимы для этой системы: ";
inline const std::string kReportInitialJump = "Координата в начальный момент: ";
// With y = Cx + Du and a nonzero D the input reaches the coordinate at once: D = 0.5 and a control
// stepping to 2 move it by 1 at the first instant.
inline const std::string kReportInitialJumpWhy =
    " (скачок: вход действует на координату напрямую, минуя инерционные звенья)";
// The order is that of Output[0..2] in the simulation result and of the table's last three named
// columns; reordering the names would mislabel the values.
inline const std::string kReportInitialNames[3] = {"координата", "скорость", "ускорение"};
inline const std::string kReportConditioning =
    "Внимание: реализация передаточной функции плохо обусловлена, относительное расхождение ";
inline const std::string kReportSeconds = " с";

// The steady response to a harmonic control.
inline const std::string kReportHarmonic = "Гармоническое управление, ω = 2πf = ";
inline const std::string kReportHarmonicUnit = " рад/с, установившийся режим:";
inline const std::string kReportHarmonicModel =
    "  по частотной характеристике замкнутой системы: отношение амплитуд ";
inline const std::string kReportHarmonicLag = ", отставание по фазе ";
// The last period is the one least affected by the initial transient: at 0.5 Hz a run ending at 10
// s is read from 8 to 10 s.
inline const std::string kReportHarmonicRead = "  по последнему периоду расчёта (t от ";
inline const std::string kReportHarmonicReadTo = " до ";
inline const std::string kReportHarmonicReadRatio = " с): отношение амплитуд ";
// At 2 Hz a step of 0.1 s gives 5 points in a period, too few; 0.05 s gives 10, which is enough.
inline const std::string kReportHarmonicShort =
    "  по расчёту не определено: интервал моделирования короче периода или в периоде меньше 8 "
    "точек";
inline const std::string kReportHarmonicDisturbance =
    "  (на координату действует и возмущение: расчётная кривая включает его влияние)";

// The refusal of stored settings that the workbench's rules refuse: nothing
// is simulated, and the report says which value breaks which limit.
inline const std::string kRefusalTitle =
    "Расчёт не выполнен: сохранённые параметры не проходят проверку рабочей программы";
inline const std::string kRefusalWhere = "Исправьте значение в окне ";
inline const std::string kRefusalControlWindow = "«Управляющий сигнал»";
inline const std::string kRefusalDisturbanceWindow = "«Возмущающий сигнал»";
inline const std::string kRefusalSimulationWindow = "«Параметры моделирования»";
// Completes the names below that stop at an adjective or at «меандра»: «Частота гармонического»
// needs this ending or the next one. The amplitude names already include the signal and must not
// get it twice.
inline const std::string kRefusalOfControl = " сигнала управления";
inline const std::string kRefusalOfDisturbance = " возмущения";
inline const std::string kRefusalAllowedFrom = ", допустимо от ";
inline const std::string kRefusalTo = " до ";
inline const std::string kRefusalNotBelow = ", допустимо не меньше ";
inline const std::string kRefusalNotAbove = ", допустимо не больше ";
// A jump or pause shorter than the step can fall between two grid points and leave no trace in the
// samples.
inline const std::string kRefusalNotBelowStep = " меньше шага времени ";
inline const std::string kRefusalHarmonicAmplitude = "Амплитуда гармонического сигнала управления";
inline const std::string kRefusalMeanderAmplitude = "Амплитуда меандра сигнала управления";
inline const std::string kRefusalStepAmplitude = "Амплитуда постоянного сигнала управления";
inline const std::string kRefusalNoiseAmplitude = "Амплитуда белого шума сигнала управления";
inline const std::string kRefusalFrequency = "Частота гармонического";
inline const std::string kRefusalMeanderJump = "Длина скачка меандра";
inline const std::string kRefusalMeanderPause = "Длина паузы меандра";
inline const std::string kRefusalInitialCoordinate = "Начальная координата";
inline const std::string kRefusalStaticError = "Статическая ошибка";
inline const std::string kRefusalGridBackwards = ": конец не позже начала";
// From 0 to 1 by 0.3 would take 3.33 steps, so no grid point would land on the end.
inline const std::string kRefusalGridNotWhole = ": шаг не укладывается в интервал целое число раз";
inline const std::string kRefusalNegativeTimes = ": параметры времени не могут быть отрицательными";

// The units of velocity and acceleration after the unit of angle.
inline const std::string kVelocitySuffix = "/с";
// Joined straight to the unit of angle, hence no leading blank: «рад» becomes «рад/с²».
inline const std::string kAccelerationSuffix = "/с²";

}  // namespace engine
