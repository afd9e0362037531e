// The texts of the studies: the arguments, the root locus's report, the files
// of the studies and the run history of Start.
#pragma once

#include <string>

#include "data/run_entries.h"

namespace engine {

// The studies: the root locus over a parameter, the series of runs and the
// run history; their files and parameters.
inline const std::string kLocusCsvName = "LOCUS.CSV";
inline const std::string kLocusJsonName = "LOCUS.JSON";
inline const std::string kLocusPngName = "LOCUS.PNG";
inline const std::string kSweepPngName = "SWEEP.PNG";
inline const std::string kSweepCsvName = "SWEEP.CSV";
inline const std::string kSweepYCsvName = "SWEEP_Y.CSV";
inline const std::string kRunsFolder = run_entries::kFolder;
inline const std::string kStudyUnknownParameter = "Неизвестный параметр \"";
inline const std::string kStudyParameterNames =
    "\": ожидалось k1...k11, T1...T11, f6 (структурная схема) или K (коэффициент передачи W(s) в "
    "остальных формах)";
inline const std::string kStudyNotInForm = "\" не входит в форму описания \"";
inline const std::string kStudyParameter = "Параметр \"";
inline const std::string kStudyFormExpects[6] = {
    "",
    "\": ожидалось k1...k11, T1...T11 или f6",
    "\": ожидалось K (множитель при W(s))",
    "\": ожидалось K (множитель при W(s))",
    "\": ожидалось K или постоянная времени звена T1...T26",
    "\": ожидалось K"};

// The arguments of the studies on the command line.
inline const std::string kLocusUsage = "--locus ПАРАМЕТР ОТ ДО N [lin|log]";
inline const std::string kSweepUsage = "--sweep ПАРАМЕТР ОТ ДО N [lin|log]";
inline const std::string kStudyExpected = "Неверные аргументы: ожидалось ";
inline const std::string kStudyNotNumber = ": не число: ";
inline const std::string kStudyFromName = "ОТ";
inline const std::string kStudyToName = "ДО";
inline const std::string kStudyCountRange = "Число значений N должно быть целым от 2 до ";
inline const std::string kStudyOrder = "Начало диапазона ОТ должно быть меньше конца ДО";
inline const std::string kStudyLogPositive =
    "Для логарифмической шкалы ОТ и ДО должны быть больше нуля";
inline const std::string kStudyScale = "Шкала должна быть lin или log, а не ";
inline const std::string kSweepTooLarge =
    "Серия слишком велика: N, умноженное на число точек сетки времени, не должно превышать ";
inline const std::string kStudyNoValue = "Ни при одном значении параметра расчёт не удался: ";

// The run history of Start.
inline const std::string kHistorySettingsName = run_entries::kSettingsName;
inline const std::string kHistorySignature = "TORVIK: запуск ";
inline const std::string kHistoryTime = "время: ";
inline const std::string kHistoryForm = "форма описания: ";
inline const std::string kHistoryMethod = "метод: ";
// The nonlinear elements of the run, in words, before their rows
// "nl[4] = 1 2 -2 0 0" (place, type, p1..p4); none for a linear drive.
inline const std::string kHistoryNonlinear = "нелинейности: ";
inline const std::string kHistoryDamaged = "Запись истории ";
inline const std::string kHistorySkipped = " повреждена и пропущена: ";
inline const std::string kHistoryNoSettings = "нет описания настроек SETTINGS.TXT";
inline const std::string kHistoryBadSettings = "описание настроек SETTINGS.TXT неполно или неверно";
inline const std::string kHistoryNoTable = "нет таблицы RESULT.CSV";
inline const std::string kHistoryBadTable = "таблица RESULT.CSV повреждена, строка ";
inline const std::string kHistoryCannotKeep = "Запуск не сохранён в истории: ";
inline const std::string kHistoryCannotRemove = "Не удаётся удалить ";
// What differs between an earlier run and the present one: "k11 = 2 вместо
// 1" (the earlier value first).
inline const std::string kDiffInstead = " вместо ";
inline const std::string kDiffForm = "форма: ";
inline const std::string kDiffDescription = "описание системы изменено";
inline const std::string kDiffMethod = "метод ";
// The methods as they follow "метод" (genitive), by code.
inline const std::string kMethodGenitive[7] = {
    "", "Адамса", "Эйлера", "Гира", "LinSim", "Рунге-Кутта 2-3", "Рунге-Кутта 4-5"};
inline const std::string kDiffControl = "управление: ";
inline const std::string kDiffDisturbance = "возмущение: ";
// The eight parameters of a signal after its type.
inline const std::string kSignalParameterNames[8] = {"амплитуда", "частота",  "коэффициент",
                                                     "амплитуда", "скачок",   "пауза",
                                                     "амплитуда", "амплитуда"};
inline const std::string kDiffStart = "начало ";
inline const std::string kDiffEnd = "конец ";
inline const std::string kDiffStep = "шаг ";
inline const std::string kDiffInitial[3] = {"начальная координата ", "начальная скорость ",
                                            "начальное ускорение "};
// A nonlinear element changed: "нелинейность (4): насыщение вместо нет", or
// one of its parameters: "насыщение (4): b₊ = 2 вместо 1".
inline const std::string kDiffNonlinearity = "нелинейность ";
inline const std::string kDiffUnit = "единица угла: ";
inline const std::string kDiffSame = "те же настройки";
inline const std::string kDiffMore = " и ещё ";
inline const std::string kHistoryRun = "запуск ";

// The root locus: its report.
inline const std::string kLocusTitle = "Корневой годограф по параметру ";
inline const std::string kLocusRange = "Диапазон: от ";
inline const std::string kLocusRangeTo = " до ";
inline const std::string kLocusScales[2] = {", шкала линейная", ", шкала логарифмическая"};
inline const std::string kLocusValues = "Значений параметра: ";
inline const std::string kLocusRefined = ", с уточнением там, где полюса движутся быстро: ";
inline const std::string kLocusFailed = "Полюса не найдены при значениях: ";
inline const std::string kLocusFailedFirst = "; первое из них ";
inline const std::string kLocusCurrent = "Текущее значение ";
inline const std::string kLocusCurrentPoles = "Полюса замкнутой системы при нём:";
inline const std::string kLocusGain =
    "Параметр - коэффициент усиления разомкнутой системы: ветви начинаются в её полюсах "
    "(параметр -> 0) и уходят в её нули или в бесконечность";
inline const std::string kLocusOpenPoles = "Полюса разомкнутой системы:";
inline const std::string kLocusOpenZeros = "Нули разомкнутой системы:";
inline const std::string kLocusNone = "  нет";
// The critical values, each worded by what happens there: a pair of poles
// crosses the imaginary axis, a real pole passes through 0, or a pole passes
// through infinity into the other half-plane.
inline const std::string kLocusCritical = "Критические значения (граница устойчивости):";
inline const std::string kLocusPairCrosses = "пара полюсов пересекает мнимую ось при ";
inline const std::string kLocusBranchCrosses = "ветвь пересекает мнимую ось";
inline const std::string kLocusRealThroughZero = "вещественный полюс проходит через 0";
inline const std::string kLocusPoleThroughInfinity = "полюс переходит в другую полуплоскость ";
inline const std::string kLocusNoCritical =
    "Ни одна ветвь не пересекает мнимую ось в этом диапазоне";
inline const std::string kLocusOmega = "ω = ";
inline const std::string kLocusRadPerSecond = " рад/с";
// A pole that leaves one half-plane through infinity and comes back in the
// other (the characteristic polynomial's leading coefficient changes sign).
inline const std::string kLocusThroughInfinity = "через бесконечность";
inline const std::string kLocusToUnstable = ": выше система неустойчива";
inline const std::string kLocusToStable = ": выше система устойчива";
inline const std::string kLocusStableFrom = "Система устойчива при ";
inline const std::string kLocusStableFromValue = " от ";
inline const std::string kLocusNeverStable =
    "Система неустойчива (или на границе) во всём диапазоне";

}  // namespace engine
