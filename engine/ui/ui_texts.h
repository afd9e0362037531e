// The texts of the module's windows: the results, analysis, root-locus and
// series windows, the run history's panel and the help.
#pragma once

#include <string>

namespace engine {

// The workbench's help, and its pages about the module's windows.
inline const std::string kHelpFileName = "TORVIK.HLP";
inline const std::string kHelpResultsPage = "results";
inline const std::string kHelpAnalysisPage = "analysis";
inline const std::string kHelpLocusPage = "locus";
inline const std::string kHelpSweepPage = "sweep";
inline const std::string kHelpTitle = "TORVIK - справка";
// The closing space leaves room for a file name to be appended directly; trimming it would run the
// two together.
inline const std::string kHelpMissing = "Не удаётся открыть файл справки ";

// The results window.
inline const std::string kWindowTitle = "TORVIK - результаты моделирования";

// The step figures drawn on the plot are series of this name, out of the
// legend; the peak's point is labelled with its value.
inline const char* const kFigureSeries = "figure";
// The first line of the data cursor's box.
inline const std::string kCursorTime = "t = ";

// The buttons and file filters of the windows.
inline const std::string kButtonResetZoom = "Исходный масштаб";
inline const std::string kButtonExportCsv = "Сохранить CSV...";
inline const std::string kButtonExportPng = "Сохранить PNG...";
// The text MakeExportRow puts on its last button when the row gives no CloseText.
inline const std::string kButtonClose = "Закрыть";
inline const std::string kZoomHint = "Масштаб: выделите область мышью; колесо - приближение";
// Qt takes the patterns from the parentheses, so the words before them can change freely while the
// *.csv must keep its form.
inline const std::string kCsvFilter = "Таблицы CSV (*.csv)";
inline const std::string kPngFilter = "Рисунки PNG (*.png)";
inline const std::string kSaved = "Сохранено: ";

// The analysis window.
inline const std::string kAnalysisWindowTitle = "TORVIK - анализ системы";
inline const std::string kTabBode = "ЛАЧХ и ЛФЧХ";
inline const std::string kTabNyquist = "АФЧХ";
inline const std::string kTabMikhailov = "Годограф Михайлова";
inline const std::string kTabRoots = "Корни";
inline const std::string kTabHurwitz = "Критерий Гурвица";
inline const std::string kHertzOption = "Частота в Гц";
inline const std::string kAxisOmega = "ω, рад/с";
// f = ω / 2π, so what stands at ω = 6.28 rad/s on the other axis is at about 1 Hz on this one.
inline const std::string kAxisHertz = "f, Гц";
// L = 20 lg |W|: a gain of 10 is 20 dB, and a gain of 1 is 0 dB, the level at which the phase
// margin is read.
inline const std::string kAxisMagnitude = "L(ω), дБ";
inline const std::string kAxisPhase = "φ(ω), град";
inline const std::string kAxisReW = "Re W(jω)";
inline const std::string kAxisImW = "Im W(jω)";
// The label states the scale because distances on this plot are not |D| itself. By the formula D =
// 0 stays at the origin, |D| = |D(0)| lies at lg 2 = 0.30 and |D| = 99 |D(0)| at lg 100 = 2, so
// both the start of the curve and its fast growth fit one picture. The formula needs D(0) other
// than zero.
inline const std::string kAxisReD = "Re D(jω), радиус в масштабе lg(1 + |D(jω)|/|D(0)|)";
inline const std::string kAxisImD = "Im D(jω)";
inline const std::string kAxisReRoot = "Re λ";
inline const std::string kAxisImRoot = "Im λ";
inline const std::string kSeriesLach = "ЛАЧХ";
inline const std::string kSeriesAsymptote = "асимптотическая ЛАЧХ";
inline const std::string kSeriesCorners = "сопрягающие частоты";
inline const std::string kSeriesLfch = "ЛФЧХ";
// The phase margin is counted from this level: a phase of -140° at the cutoff frequency leaves
// 40°.
inline const std::string kSeriesMinus180 = "-180°";
inline const std::string kSeriesPhaseMargin = "запас по фазе";
inline const std::string kSeriesGainMargin = "запас по амплитуде";
inline const std::string kSeriesAfch = "АФЧХ, ω от 0 до +∞";
// With real coefficients W(-jω) is the conjugate of W(jω), so this half mirrors the other in the
// real axis: 0.5 - j2 becomes 0.5 + j2.
inline const std::string kSeriesMirror = "ω от -∞ до 0";
inline const std::string kSeriesCritical = "точка (-1, j0)";
inline const std::string kSeriesUnitCircle = "единичная окружность";
inline const std::string kSeriesDirection = "направление роста ω";
inline const std::string kSeriesMikhailov = "D(jω), ω от 0 до +∞";
inline const std::string kSeriesOrigin = "начало координат";
inline const std::string kSeriesClosedPoles = "полюса замкнутой системы";
inline const std::string kSeriesOpenPoles = "полюса разомкнутой системы";
inline const std::string kSeriesOpenZeros = "нули разомкнутой системы";
inline const std::string kSeriesForwardPoles = "полюса прямой цепи";
inline const std::string kSeriesForwardZeros = "нули прямой цепи";
// The distance from the imaginary axis to the nearest root of a stable system: roots -2 ± j3 and
// -5 give η = 2.
inline const std::string kSeriesStabilityDegree = "степень устойчивости η";
// The largest |Im λ| / |Re λ| over the roots: -2 ± j3 and -5 give μ = 3 / 2 = 1.5.
inline const std::string kSeriesOscillation = "колебательность μ";
// The middle of a sentence: the colon follows a name, a count goes after the dash, and
// kRootsBeyondHint, which brings its own leading space, can close it.
inline const std::string kRootsBeyond = ": вне поля ещё корней - ";
inline const std::string kRootsBeyondHint = " (уменьшите масштаб колесом)";
inline const std::string kHurwitzCoefficients = "Коэффициенты характеристического полинома";
// With a positive leading coefficient, stability needs all of them positive. For p³ + 2p² + 3p + 4
// they are 2, 2·3 - 1·4 = 2 and 4·2 = 8.
inline const std::string kHurwitzDeterminants = "Определители Гурвица";
inline const std::string kHurwitzValue = "значение";
inline const std::string kHurwitzSign = "знак";
inline const std::string kHurwitzRouthTable = "Таблица Рауса";
inline const std::string kHurwitzRow = "строка";
// The sign changes down this column count the roots right of the imaginary axis. For p³ + 2p² + 3p
// + 4 it reads 1, 2, 1, 4: no change, no such root.
inline const std::string kHurwitzFirstColumn = "первый столбец";

// The root locus: its window and plot.
inline const std::string kLocusWindowTitle = "TORVIK - корневой годограф";
inline const std::string kLocusAxisRe = "Re p, 1/с";
inline const std::string kLocusAxisIm = "Im p, 1/с";
inline const std::string kLocusSeriesBranches = "ветви годографа";
inline const std::string kLocusSeriesAxis = "мнимая ось";
inline const std::string kLocusSeriesCurrent = "полюса при ";
// The same words as kSeriesOpenPoles, but a separate constant: a change of wording has to be made
// in both.
inline const std::string kLocusSeriesOpenPoles = "полюса разомкнутой системы";
inline const std::string kLocusSeriesOpenZeros = "нули разомкнутой системы";
inline const std::string kLocusSeriesCrossings = "пересечения мнимой оси";
inline const std::string kLocusHoverHint =
    "Наведите указатель на ветвь: значение параметра, полюс и коэффициент затухания";
inline const std::string kLocusPole = "полюс ";
// For a complex pole ζ = -Re p / |p|: the pole -3 + j4 has ζ = 3 / 5 = 0.6.
inline const std::string kLocusDamping = "ζ = ";

// The series of runs: its window.
inline const std::string kSweepWindowTitle = "TORVIK - серия расчётов";
// A printf-style format taking two int values, the runs done and then the total; a translation
// must keep both %d in this order.
inline const std::string kSweepRunning = "Расчёт серии: выполнено %d из %d";
inline const std::string kSweepCancelling = "Отмена: дожидаюсь уже начатых расчётов";
inline const std::string kSweepCancelled = "Серия отменена: выполнено %d из %d";
// Here the total comes first and the failed runs second, unlike the two formats above, where the
// total is last.
inline const std::string kSweepDone = "Серия выполнена: %d расчётов, из них с ошибкой %d";
inline const std::string kButtonCancel = "Отменить";
inline const std::string kSweepTabFamily = "Семейство переходных процессов";
inline const std::string kSweepTabTable = "Показатели: таблица";
inline const std::string kSweepTabPlot = "Показатели: график";
inline const std::string kSweepFamilyTitle = "Координата при разных значениях ";
// The order is the order of the columns, so code that fills cells by index must change with it.
// The % in the overshoot heading is a unit: these strings must not be passed as printf formats.
inline const std::string kSweepColumns[8] = {"",
                                             "Устойчива",
                                             "Перерегулирование, %",
                                             "Время нарастания, с",
                                             "Время максимума, с",
                                             "Время установления, с",
                                             "Статическая ошибка",
                                             "Примечание"};
inline const std::string kSweepYes = "да";
inline const std::string kSweepNo = "нет";
inline const std::string kSweepNotRun = "не выполнен (отмена)";
inline const std::string kSweepNotSettled = "не установилась";
inline const std::string kSweepFigureLabel = "Показатель:";
// The yes or no answer as a number, so that it can be plotted; kSweepYes and kSweepNo are its
// words.
inline const std::string kSweepStableFigure = "Устойчивость (1 - да, 0 - нет)";
inline const std::string kSweepNoFigures =
    "Показатели переходного процесса определены только для устойчивой системы под ступенчатым "
    "сигналом управления";

// The run history in the results window.
inline const std::string kHistoryPanelTitle = "Прежние запуски (отметьте, чтобы наложить):";
inline const std::string kHistoryEmpty = "Прежних запусков нет";
inline const std::string kButtonClearHistory = "Очистить историю...";
// The second sentence is a promise to the user: whatever clears the history on this answer has to
// keep the current run.
inline const std::string kHistoryClearQuestion =
    "Удалить из истории все прежние запуски?\nТекущий запуск останется в истории.";
inline const std::string kHistoryNotKept = "Текущий запуск не сохранён в истории: ";

}  // namespace engine
