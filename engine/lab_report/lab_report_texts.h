// The texts of the lab report: the PDF's sections, tables and captions, its
// dialog, its settings file and session record, and its faults.
#pragma once

#include <string>

namespace engine {

inline const std::string kReportPdfName = "REPORT.PDF";
// The student's name and group, the last report's file and whether its
// plots went to SVG files as well: the program directory's own file,
// written by the module (SSFORM.INI stays as shipped).
inline const std::string kReportSettingsName = "REPORT.INI";
// What the module made in the workbench's session, for the report.
inline const std::string kReportSessionName = "REPORT.SES";

// The command line.
inline const std::string kReportUsage = "--report [--svg] [--data-file ФАЙЛ] [ОТЧЁТ.PDF]";
inline const std::string kReportBadArgument = "Отчёт: непонятный аргумент ";
inline const std::string kReportNoDataFileName = "Отчёт: после --data-file не указан файл";

// The title block.
inline const std::string kLabTitle = "Отчёт о лабораторной работе";
inline const std::string kLabProgram =
    "Учебно-исследовательская программа «Кварнис» (TORVIK) v.1.22: динамика электромеханического "
    "следящего привода";
inline const std::string kLabWhen = "Дата и время";
inline const std::string kLabDataFile = "Файл данных";
inline const std::string kLabUserFile = "Загружен из файла";
inline const std::string kLabStudent = "Студент";
inline const std::string kLabGroup = "Группа";
inline const std::string kLabForm = "Форма описания";
inline const std::string kLabNotGiven = "не указан";
inline const std::string kLabGroupNotGiven = "не указана";
inline const std::string kLabFooter = "«Кварнис» - отчёт о лабораторной работе";
inline const std::string kLabPage = "стр. ";

// The drive as entered.
inline const std::string kLabScheme = "Структурная схема в натуре";
inline const std::string kLabSchemeNote =
    "Схема скомпилирована для текущих значений параметров, как в окне «Структурная схема в "
    "натуре».";
inline const std::string kLabParameters = "Параметры элементов";
inline const std::string kLabParameterColumns[4] = {"Элемент", "Параметр", "Значение", "Единица"};
inline const std::string kLabSystem = "Система, как она введена";
inline const std::string kLabOrder = "Порядок n";
inline const std::string kLabCompanion =
    "A - матрица Фробениуса: единицы над диагональю, последняя строка a1 ... an";
inline const std::string kLabLastRow = "Последняя строка A";
inline const std::string kLabColumnB = "B (управление)";
inline const std::string kLabColumnB2 = "B (момент нагрузки)";
inline const std::string kLabRowC = "C";
inline const std::string kLabD = "D";
inline const std::string kLabNumerator = "Числитель";
inline const std::string kLabDenominator = "Знаменатель";
inline const std::string kLabLinkColumns[3] = {"Звено", "Параметр", "Значение"};
inline const std::string kLabLinkGain = "коэффициент передачи K";
inline const std::string kLabLinkAstatism = "порядок астатизма L";
inline const std::string kLabForcing2 = "форсирующее 2-го порядка";
inline const std::string kLabForcing1 = "форсирующее 1-го порядка";
inline const std::string kLabOscillatory = "колебательное";
inline const std::string kLabAperiodic = "апериодическое";
inline const std::string kLabZpGain = "Коэффициент K";
inline const std::string kLabZeros = "Нули";
inline const std::string kLabPoles = "Полюса";
inline const std::string kLabNone = "нет";

// The units of the element parameters, by the table of names k1 … k11,
// T1 … T11, f6.
inline const std::string kLabUnits[23] = {
    "В/рад",   "-", "-",       "-",        "Н·м/В",    "рад/(с²·Н·м)",
    "В·с/рад", "-", "В·с/рад", "В·с²/рад", "-",        "с",
    "с",       "с", "с",       "с",        "с",        "с",
    "с",       "с", "с",       "с",        "Н·м·с/рад"};

inline const std::string kLabNonlinear = "Нелинейные элементы";
inline const std::string kLabNonlinearColumns[3] = {"Место", "Характеристика", "Параметры"};

// The run.
inline const std::string kLabRun = "Моделирование";
inline const std::string kLabRunFailed = "Расчёт не выполнен: ";
inline const std::string kLabResultsPlot = "Результаты моделирования";
inline const std::string kLabOverlays = "Наложены прежние запуски:";
inline const std::string kLabPolesTable = "Полюса замкнутой системы";
inline const std::string kLabPolesTableLinear =
    "Полюса линейной системы (нелинейные элементы заменены их линейными звеньями)";
inline const std::string kLabPoleColumns[3] = {"", "Re", "Im"};

// The analysis and the studies.
inline const std::string kLabAnalysis = "Анализ системы";
inline const std::string kLabAnalysisFailed = "Анализ не выполнен: ";
inline const std::string kLabMargins = "Запасы устойчивости на всех частотах среза";
inline const std::string kLabGainCrossoverColumns[3] = {
    "Частота среза ωср, рад/с", "Запас по фазе, град", "Запас по запаздыванию, с"};
inline const std::string kLabPhaseCrossoverColumns[2] = {"Частота ωπ, рад/с",
                                                         "Запас по амплитуде, дБ"};
inline const std::string kLabHurwitz = "Критерий Гурвица";
inline const std::string kLabRouth = "Таблица Рауса";
inline const std::string kLabAnalysisText = "Сводка анализа";
inline const std::string kLabLocus = "Корневой годограф";
inline const std::string kLabLocusFailed = "Корневой годограф не построен: ";
inline const std::string kLabSweep = "Серия расчётов";
inline const std::string kLabSweepFailed = "Серия расчётов не выполнена: ";
inline const std::string kLabSweepValue = "Значение";

// The SVG files beside the report, by plot.
inline const std::string kLabSvgNames[9] = {"scheme", "results",   "lach",  "lfch", "afch",
                                            "roots",  "mikhailov", "locus", "sweep"};

// What the user is told after the report.
inline const std::string kLabWritten = "Отчёт записан: ";
inline const std::string kLabWrittenPages = ", страниц: ";
inline const std::string kLabWrittenSvg = "Рисунки SVG: ";

// The report's dialog and the windows' button.
inline const std::string kButtonReport = "Отчёт PDF…";
inline const std::string kReportDialogTitle = "Отчёт о лабораторной работе";
inline const std::string kReportDialogStudent = "Студент (фамилия, имя):";
inline const std::string kReportDialogGroup = "Группа:";
inline const std::string kReportDialogFile = "Файл отчёта:";
inline const std::string kReportDialogBrowse = "Обзор...";
inline const std::string kReportDialogSvg = "Каждый рисунок также в SVG рядом с отчётом";
inline const std::string kReportDialogWrite = "Записать отчёт";
inline const std::string kReportDialogCancel = "Отмена";
inline const std::string kReportDialogNote =
    "В отчёт войдут схема и параметры, моделирование и то, что сделано в этом сеансе: анализ, "
    "корневой годограф, серия расчётов, наложенные запуски.";
inline const std::string kPdfFilter = "Документы PDF (*.pdf)";

}  // namespace engine
