// The texts of live tuning (UTF-8): its window, its notices and its batch
// report.
#pragma once

#include <string>

namespace engine::tuning_texts {

// The batch run's files.
inline const std::string kTuningTxtName = "TUNING.TXT";
// Inline constants are one object for the whole program, so TuneBatch can take the addresses of
// the names and remove the earlier results before it computes new ones.
inline const std::string kTuningCsvName = "TUNING.CSV";
inline const std::string kTuningPngName = "TUNING.PNG";
// Three columns: the time, then the stored and the tuned response at that time. A change of the
// columns' order has to be made here too.
inline const std::string kTuningCsvHeader = "t,stored,tuned";

// TUNING.TXT.
inline const std::string kTuningReportTitle = "TORVIK: подбор параметров";
inline const std::string kTuningReportValues = "Подобранные значения: ";
// This piece, the next and the one for the frequencies are parts of one sentence, with the
// amplitude, the horizon and the count going between them; their outer blanks and commas belong to
// the sentence.
inline const std::string kTuningReportStep = "Переходная характеристика: ступенька ";
inline const std::string kTuningReportHorizon = " от покоя, LinSim, время ";
inline const std::string kTuningReportFrequencies = ", частот ";
inline const std::string kTuningReportStored = "Сохранённые значения:";
inline const std::string kTuningReportTuned = "Подобранные значения:";

// The arguments on the command line: --tune [NAME=VALUE ...].
inline const std::string kTuningUsage = "--tune [ПАРАМЕТР=ЗНАЧЕНИЕ ...]";
// ParseTuningArguments joins this with the usage, a colon and the argument at fault, so it ends
// with a blank and the usage has none.
inline const std::string kTuningExpected = "Неверные аргументы: ожидалось ";
// The number four is written out in words, while the parser counts against kTuningRows; the two
// have to change together.
inline const std::string kTuningTooMany = "Подбирать можно не больше четырёх параметров сразу";
inline const std::string kTuningTwice = "Параметр назван дважды: ";
// Follows "NAME = value" and precedes the limits, hence a blank at both ends: "k3 = 7 вне
// пределов, ...: " and then the range.
inline const std::string kTuningOutside = " вне пределов, которые ставят ему правила: ";
inline const std::string kTuningNoRow = "Нет такой строки параметра";

// The window.
inline const std::string kTuningWindowTitle = "Подбор параметров";
inline const std::string kChartStep = "Переходная характеристика";
inline const std::string kChartBode = "ЛАЧХ и ЛФЧХ разомкнутой системы";
// With k11 = 0 the main feedback is open, so the title speaks of the forward path θ/e1 in place of
// the open loop; kNoMargins gives the same condition as the reason for having no margins.
inline const std::string kChartBodeForward = "ЛАЧХ и ЛФЧХ прямой цепи θ/e1 (k11 = 0)";
inline const std::string kChartPoles = "Полюса замкнутой системы";
inline const std::string kAxisResponse = "h(t), рад";
inline const std::string kAxisOmega = "ω, рад/с";
inline const std::string kAxisMagnitude = "L, дБ";
inline const std::string kAxisPhase = "φ, °";
inline const std::string kAxisRe = "Re";
inline const std::string kAxisIm = "Im";
inline const std::string kLegendTuned = "подбор";
inline const std::string kLegendStored = "сохранено";
inline const std::string kLegendPath = "пути полюсов";

inline const std::string kRowParameter = "Параметр";
inline const std::string kRowFrom = "от";
inline const std::string kRowTo = "до";
inline const std::string kScaleLinear = "лин.";
inline const std::string kScaleLog = "лог.";
inline const std::string kRowStored = "сохранено: ";
inline const std::string kRowStoredTip = "Сохранённое значение отмечено на шкале треугольником";
inline const std::string kRowRemove = "Убрать";
inline const std::string kRowRemoveTip = "Убрать параметр из подбора (он вернётся к сохранённому)";
// Ends with a blank for the limits to follow; kRowNoLimits is a complete phrase for a parameter
// that has none.
inline const std::string kRowLimits = "Пределы по правилам: ";
inline const std::string kRowNoLimits = "без пределов";
inline const std::string kButtonAddRow = "Добавить параметр";
inline const std::string kButtonReset = "Вернуть сохранённые";
inline const std::string kButtonSave = "Сохранить";
inline const std::string kButtonCancel = "Отменить";
inline const std::string kSaveTip =
    "Передать подобранные значения в рабочую программу: она сохранит их в TORVIK.MAT через "
    "правила элементов";
inline const std::string kCancelTip = "Закрыть окно, ничего не сохраняя";

inline const std::string kTuningHint =
    "Полюс на карте можно тянуть мышью вдоль его пути; колесо мыши меняет масштаб графика";
inline const std::string kHorizon = "Время, с: ";
inline const std::string kAmplitude = "Ступенька: ";
inline const std::string kRequirements = "Требования:";
// A requirement reads as sign, number and unit, so the number stands between this and kPercent,
// and for the settling time between kRequireSettling and kSecondsUnit.
inline const std::string kRequireOvershoot = "σ ≤ ";
inline const std::string kRequireSettling = "tп ≤ ";
inline const std::string kPercent = " %";
inline const std::string kSecondsUnit = " с";

// The figures under the plots.
inline const std::string kFigureOvershoot = "σ = ";
inline const std::string kFigureRise = "tр = ";
inline const std::string kFigurePeak = "tм = ";
inline const std::string kFigureSettling = "tп = ";
inline const std::string kFigureError = "ε = ";
inline const std::string kFigureGainMargin = "ΔL = ";
inline const std::string kFigurePhaseMargin = "Δφ = ";
inline const std::string kFigureCrossover = "ωср = ";
inline const std::string kFigurePhaseCrossover = "ωπ = ";
inline const std::string kDecibel = " дБ";
inline const std::string kDegree = "°";
inline const std::string kRadPerSecond = " рад/с";
// The infinity sign, the dash and the short "not settled" are words in place of a number, so no
// unit is needed after them.
inline const std::string kInfinite = "∞";
inline const std::string kNone = "—";
inline const std::string kNotSettledShort = "не уст.";
inline const std::string kNoMargins = "запасов нет: главная обратная связь разомкнута (k11 = 0)";
inline const std::string kMet = " ✓";
inline const std::string kNotMet = " ✗";

// The verdict and the notices.
inline const std::string kStable = "Система устойчива";
inline const std::string kMarginal = "Система на границе устойчивости";
// Ends with a dash and a blank for the number of poles to the right of the imaginary axis; kStable
// and kMarginal are complete as they stand.
inline const std::string kUnstable = "Система неустойчива: полюсов правее мнимой оси — ";
inline const std::string kDiverges = "переходная характеристика расходится (показана обрезанной)";
// This and the two after it name different stages that can fail, the response, the model and the
// frequency characteristics, and each is completed by the reason.
inline const std::string kNoResponse = "Переходная характеристика не рассчитана: ";
inline const std::string kNoDrive = "Модель не построена: ";
inline const std::string kNoLoop = "Частотные характеристики не рассчитаны: ";
inline const std::string kRulesRefuse = "Правила элементов не примут эти значения: ";
inline const std::string kNonlinearIgnored =
    "Нелинейные элементы при подборе не учитываются: характеристики линейной части";
inline const std::string kComputing = "расчёт…";
// A logarithmic scale has no place for zero or for negative values, so a range such as 0 to 10
// can't be shown on it.
inline const std::string kLogNeedsPositive =
    "Для логарифмической шкалы начало диапазона должно быть больше нуля";
inline const std::string kRangeOutside =
    "Диапазон вне пределов, которые ставят параметру правила: ";
inline const std::string kRangeOrder = "Начало диапазона должно быть меньше конца";
inline const std::string kNotNumber = "Не число: ";
// A printf pattern with four %s, in the order name, value, ζ, ωn. The numbers must be formatted to
// text beforehand: a double passed to %s is undefined behaviour.
inline const std::string kPathHover = "%s = %s;  ζ = %s;  ωn = %s рад/с";
inline const std::string kPathFailed = "Пути полюсов не рассчитаны: ";
inline const std::string kCritical = "граница устойчивости: ";

// Keeping the setting.
inline const std::string kHandBackFailed = "Подобранные значения не переданы: ";
// Completed by the reason, such as the message KeepTunedRun leaves when it answers false.
inline const std::string kHistoryNotKept = "Подобранная настройка не записана в историю запусков: ";

// The help page of the window in TORVIK.HLP.
inline const std::string kHelpTuningPage = "tuning";

}  // namespace engine::tuning_texts
