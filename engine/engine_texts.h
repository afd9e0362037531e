// The texts of the calculation module: its faults, its report and the labels
// of its results window. Every text the user sees is here.
#pragma once

#include <string>

namespace engine {

// Files of the program directory.
inline const std::string kDataFileName = "TORVIK.MAT";
// Has to stay above kDataOutOfRangeWhy, which joins this name into its text. Inline variables of
// one header are initialized in the order of their definitions, so moved below it the text would
// be built from a string not yet constructed. The same holds for kDataFileName and
// kDataOutOfRange.
inline const std::string kModelFileName = "ADD/TOR_STR.M";
inline const std::string kFlagFileName = "START.FLG";
inline const std::string kResultCsvName = "RESULT.CSV";
inline const std::string kResultTxtName = "RESULT.TXT";
inline const std::string kResultPngName = "RESULT.PNG";
// The workbench's help, and its page about the results window.
inline const std::string kHelpFileName = "TORVIK.HLP";
inline const std::string kHelpResultsPage = "results";
inline const std::string kHelpAnalysisPage = "analysis";
inline const std::string kHelpTitle = "TORVIK - справка";
// Ends with a space because the file name is appended. Many texts below are such fragments: a
// space, comma or bracket at either end belongs to the sentence they are joined into, and trimming
// it runs words together in the output.
inline const std::string kHelpMissing = "Не удаётся открыть файл справки ";

inline const std::string kCaptionModule = "TORVIK - расчётный модуль";
inline const std::string kWindowTitle = "TORVIK - результаты моделирования";

// Faults of the data file.
inline const std::string kDataCannotOpen = "Не удаётся открыть файл данных ";
// The size follows from the matrix named in kDataBadHeader: 212 doubles of 8 bytes are 1696 bytes,
// and the other 31 fit a level 4 MAT header, 20 bytes of integers plus the name TransferKT with
// its closing zero (11 bytes). A change of the vector's length changes this number too. The actual
// size goes between this text and kDataBytes.
inline const std::string kDataBadSize = "Файл данных должен занимать 1727 байт, а занимает ";
inline const std::string kDataBytes = " байт";
// The 212 entries give the indexes 0 to 211 that kParameterBlocks describes.
inline const std::string kDataBadHeader =
    "Файл данных не является TORVIK-MAT-файлом: заголовок не описывает матрицу TransferKT 1 x 212";
// For a value that is already NaN or infinite in the data file. kDataOutOfRange covers the other
// case, a finite value that becomes infinite on its way through the model's text.
inline const std::string kDataNotFinite = "Параметр не является конечным числом: индекс ";
// A finite value whose 15-digit text in the model file reads back as an
// infinity (a time constant of 1e-316 written as the pole −1/T, a gain of
// 1.7976931348623157e308 written as 1.79769313486232e+308).
inline const std::string kDataOutOfRange =
    "Параметр файла данных " + kDataFileName + " вне пределов, допустимых для модели: индекс ";
// Closes the sentence begun by kDataOutOfRange, after the index and the parameter's description.
inline const std::string kDataOutOfRangeWhy =
    " (в модели " + kModelFileName + " это значение даёт бесконечность)";

// What the parameters of the vector are, by block, for the fault above: the
// first index of the block, its name, and whether the name takes the number
// of the entry within the block (the polynomials count their coefficients
// down from a15 and b15).
struct ParameterBlock {
  // Zero-based. No length is stored: a block ends where the next row begins, and the last one ends
  // at index 211.
  int First;
  // The number is joined on without a separator, so the name decides the spacing: "коэффициент k"
  // gives "k3", while "матрица A, элемент " brings its own space. An empty name marks an index
  // that has no description.
  const char* Name;
  // Says that a number follows, but not which way it counts. Nothing in the row marks the two
  // polynomials, so the rows at 110 and 126 have to be told apart by their index.
  bool Numbered;
};
// Rows must stay in ascending order of First, since an index belongs to the last row whose First
// does not exceed it. Index 13 falls in the row at 11, its third entry, so T3. Index 113 falls in
// the row at 110 and counts down from a15, so a12. The nameless rows at 46 and 205 are needed:
// without them index 46 would be reported as the integration method and 205 as a pole.
inline const ParameterBlock kParameterBlocks[] = {
    {0, "коэффициент k", true},
    {11, "постоянная времени T", true},
    {22, "коэффициент трения f6", false},
    {23, "тип сигнала управления", false},
    {24, "параметры сигнала управления", false},
    {32, "тип возмущения", false},
    {33, "параметры возмущения", false},
    {41, "начало моделирования", false},
    {42, "конец моделирования", false},
    {43, "шаг времени", false},
    {44, "форма описания системы", false},
    {45, "метод интегрирования", false},
    {46, "", false},
    {47, "порядок системы", false},
    {48, "матрица A, элемент ", true},
    {63, "матрица B, элемент ", true},
    {78, "матрица B, второй столбец, элемент ", true},
    {93, "матрица C, элемент ", true},
    {108, "матрица D, элемент ", true},
    {110, "числитель передаточной функции, коэффициент a", true},
    {126, "знаменатель передаточной функции, коэффициент b", true},
    {142, "типовые звенья", false},
    {174, "коэффициент K нулей и полюсов", false},
    {175, "нуль M", true},
    {190, "полюс λ", true},
    {205, "", false},
    {206, "единица угла", false},
    {207, "начальные условия", false},
    {210, "статическая ошибка", false},
};

// Faults of the model file.
inline const std::string kModelCannotOpen = "Не удаётся открыть файл модели ";
// The pieces make one message: file name, this text, the line number, kModelExpected and one of
// the kExpect texts, as in "ADD/TOR_STR.M, строка 12: ожидалось: '('".
inline const std::string kModelLine = ", строка ";
inline const std::string kModelExpected = ": ожидалось: ";

// Faults of the system.
inline const std::string kAlgebraicLoop = "Алгебраическая петля модели не имеет решения";
// The role in apostrophes is a word of the model language, spelled as in kExpectOutputRole and
// kExpectCoordinate. It must not be translated or the user would look for a role that the model
// does not know.
inline const std::string kNoCoordinateOutput = "Модель не имеет выхода с ролью 'coordinate'";
// States how the main loop is recognized: by a junction that receives the control signal and
// subtracts exactly one signal. A junction that subtracts two signals does not qualify.
inline const std::string kNoMainLoop =
    "В модели нет главной обратной связи: нет сумматора, на который подан сигнал управления "
    "и вычитается один сигнал";
// Equal degrees are allowed and give a direct term: (s+2)/(s+1) = 1 + 1/(s+1). A higher numerator
// degree, as in s²/(s+1), would need the derivative of the input, which a state-space system
// cannot supply.
inline const std::string kImproper =
    "Передаточная функция не реализуема: степень числителя больше степени знаменателя";
inline const std::string kZeroDenominator = "Знаменатель передаточной функции равен нулю";
// Typical links: the degree of astatism L puts |L| integrators (or, for
// L < 0, differentiators) into the chain.
constexpr int kMaxAstatism = 64;
// The 64 is typed into the text and does not follow kMaxAstatism, so the two must be changed
// together. The limit is inclusive: L = 64 and L = -64 are both allowed.
inline const std::string kAstatismTooHigh =
    "Порядок астатизма L в форме звеньев слишком велик: допускается |L| не более 64";
// With y = Cx + D·e and e = u - y the loop gives (1 + D)·y = Cx + D·u. For D = -0.5 the output is
// the right side divided by 0.5; for D = -1 the left side vanishes and y is not determined.
inline const std::string kFeedbackSingular =
    "Замкнутая система не имеет решения: 1 + D = 0 (алгебраическая петля без решения)";
// The upper limit agrees with the data vector: 15 places for the zeros, 15 for the poles, and
// polynomials whose highest coefficients are a15 and b15.
inline const std::string kBadOrder = "Порядок системы должен быть от 2 до 15";
// An end equal to the start passes this rule and gives a grid of one point. The refusal text
// kRefusalGridBackwards is stricter, as it wants the end later than the start. The limit on points
// is part of the text and has to follow the limit in the check.
inline const std::string kBadGrid =
    "Неверная сетка времени: шаг должен быть положительным, конец не раньше начала, точек не более "
    "10000000";
// A jump or pause shorter than the step can fall between two grid points and vanish from the
// sampled signal: with a step of 0.1 s a jump of 0.05 s may be hit by no point at all.
inline const std::string kBadMeander =
    "Длина скачка и длина паузы меандра обязаны быть не меньше шага времени";
// For a code that has no entry in kMethodNames, whose usable indexes are 1 to 6. kBadForm and
// kBadSignal play the same part for kFormNames and kSignalNames.
inline const std::string kBadMethod = "Неизвестный метод интегрирования";
inline const std::string kBadForm = "Неизвестная форма описания системы";
inline const std::string kBadSignal = "Неизвестный тип сигнала";
inline const std::string kSolverFailed = "Отказ решателя ";
// Ends with a colon because the reason follows: kPolesNoConvergence or kPolesNotFinite. The two
// are kept apart since a NaN or infinity in A points to the input values, while a failed iteration
// can happen with finite ones.
inline const std::string kPolesFailed = "Не удалось найти полюса замкнутой системы: ";
inline const std::string kPolesNoConvergence =
    "вычисление собственных значений матрицы A не сошлось";
inline const std::string kPolesNotFinite = "матрица A содержит не конечные числа";
inline const std::string kCannotWrite = "Не удаётся записать файл ";
inline const std::string kCannotStart = "Не удаётся запустить ";

// Names of the forms, methods, signals and units.
inline const std::string kFormNames[6] = {"",
                                          "структурная схема",
                                          "матрицы состояния",
                                          "передаточная функция",
                                          "типовые звенья",
                                          "нули и полюсы"};
// As the simulation dialog names the methods.
inline const std::string kMethodNames[7] = {"",
                                            "метод Адамса",
                                            "метод Эйлера",
                                            "метод Гира",
                                            "метод \"LinSim\"",
                                            "метод Рунге-Кутта 2-3",
                                            "метод Рунге-Кутта 4-5"};
// Indexed by the signal code, which starts at 1, so the empty entry 0 keeps code and index equal.
// The order is fixed by the codes: reordering the names would label a meander as something else
// without any error.
inline const std::string kSignalNames[7] = {"",           "гармонический", "линейный",   "меандр",
                                            "постоянный", "белый шум",     "отсутствует"};
// Indexed by the unit code, 1 for radians and 2 for degrees. Joined with kVelocitySuffix or
// kAccelerationSuffix it gives the derived units, such as "рад/с" and "град/с²".
inline const std::string kAngleUnitNames[3] = {"", "рад", "град"};

// Column names of the results table.
inline const std::string kCsvHeader = "t,control,disturbance,coordinate,velocity,acceleration";

// Labels of the plot.
inline const std::string kAxisTime = "t, с";
inline const std::string kSeriesControl = "управление";
inline const std::string kSeriesCoordinate = "координата";
inline const std::string kSeriesVelocity = "скорость";
inline const std::string kSeriesAcceleration = "ускорение";
// The same quantity as the disturbance column of kCsvHeader; kReportDisturbance names both words
// together.
inline const std::string kSeriesTorque = "момент нагрузки";
// The step figures drawn on the plot are series of this name, out of the
// legend; the peak's point is labelled with its value.
inline const char* const kFigureSeries = "figure";
inline const std::string kPlotPeak = "максимум ";
// The first line of the data cursor's box.
inline const std::string kCursorTime = "t = ";
// RESULT.PNG's texts need a font.
inline const std::string kNoPictureFont =
    "Не найден шрифт для надписей рисунка (нет шрифта sans-serif в системе)";

// The report.
inline const std::string kReportTitle = "TORVIK: результаты моделирования";
inline const std::string kReportForm = "Форма описания: ";
inline const std::string kReportMethod = "Расчёт: ";
inline const std::string kReportTolerances = "Допуски решателя: относительный ";
// Continues the line begun by kReportTolerances: the relative tolerance stands before this text,
// the absolute one after it.
inline const std::string kReportAbsolute = ", абсолютный ";
inline const std::string kReportFixedStep = "Постоянный шаг интегрирования: ";
// Euler's step x[k+1] = (I + hA)·x[k] is stable only while |1 + hλ| ≤ 1 for
// every pole λ of the system.
inline const std::string kReportEulerStepTooLong =
    "Внимание: шаг больше предельного для метода Эйлера (";
// Closes the bracket that kReportEulerStepTooLong opens, with the limit step between them. For a
// pole at -10 the condition |1 - 10h| ≤ 1 gives h ≤ 0.2 s; for -1 ± 10j the limit is 2·1/101,
// about 0.0198 s. The text calls the system stable, so it is true only where the poles lie in the
// left half-plane.
inline const std::string kReportEulerStepWhy =
    " с при этих полюсах), и решение расходится, хотя система устойчива: уменьшите шаг или "
    "выберите "
    "другой метод";
// The exponential carries the state exactly over a step when the input is a straight line within
// it. A sine is replaced by its chords, with an input error of at most about (hω)²/8 of the
// amplitude: for h = 0.01 s and 1 Hz that is 0.0005, or 0.05 %.
inline const std::string kReportExact =
    "Точное решение через матричную экспоненту (гармонический сигнал - по линейной интерполяции)";
// With the next three texts this makes one line, such as "Время: от 0 до 10 с, шаг 0.01 с, точек
// 1001". The number of points is one more than the number of steps, as both ends count.
inline const std::string kReportGrid = "Время: от ";
inline const std::string kReportGridTo = " до ";
inline const std::string kReportGridStep = " с, шаг ";
inline const std::string kReportGridPoints = " с, точек ";
inline const std::string kReportControl = "Сигнал управления: ";
inline const std::string kReportDisturbance = "Возмущение (момент нагрузки): ";
// The seed is reported because white noise differs from seed to seed: without it a run could not
// be repeated from its report.
inline const std::string kReportNoiseSeed = ", начальное число генератора ";
inline const std::string kReportHertz = "Гц";
inline const std::string kReportJump = "скачок ";
inline const std::string kReportPause = "пауза ";
inline const std::string kTorqueUnit = "Н·м";
inline const std::string kReportTorqueDeviation =
    "Наибольшее отклонение координаты от момента нагрузки: ";
inline const std::string kReportTorqueDeviationAt = " при t = ";
// Disturbance settings may be present in the data vector whatever the form of description. This
// line tells the user that they had no effect, which the curves alone would not show.
inline const std::string kReportDisturbanceNotApplied =
    "Возмущение не приложено: в этой форме описания нет входа момента нагрузки";
inline const std::string kReportOrder = "Порядок системы: ";
inline const std::string kReportPoles = "Полюса замкнутой системы:";
// Stands under kReportPoles when the list is empty, as for a pure gain: such a system has no
// states and hence no poles.
inline const std::string kReportNoPoles = "  нет (система без динамики)";
// Example of a cancelled mode: (s+1)/((s+1)(s+2)) acts on the coordinate as 1/(s+2), so the mode
// at -1 is listed here and not among the poles that shape the response.
inline const std::string kReportRemovedModes =
    "Не учтены моды, не влияющие на координату (элементы, отключённые нулевыми коэффициентами, "
    "сокращающиеся нули и полюса):";
// A left-out mode that grows: never excited by the inputs nor seen at the
// coordinate, yet the slightest disturbance inside the system grows with it.
inline const std::string kReportHiddenUnstable =
    "Внимание: среди не учтённых мод есть неустойчивые: система внутренне неустойчива, хотя на "
    "координате это не видно";
// One of four verdicts: stable, unstable, a pole at zero, or a pole pair on the imaginary axis.
// The last two are separate because they look different: a pole at 0 leaves an offset that does
// not decay, a pair at ±3j leaves an oscillation at 3 rad/s.
inline const std::string kReportStable = "Система устойчива";
inline const std::string kReportUnstable = "Система неустойчива";
inline const std::string kReportMarginalZero =
    "Система на границе устойчивости: полюс в нуле (интегрирующее звено не охвачено обратной "
    "связью)";
inline const std::string kReportMarginal =
    "Система на границе устойчивости: полюсы на мнимой оси (незатухающие колебания)";
// First of four reasons for having no step figures. Without asymptotic stability there is no
// steady value to measure overshoot, rise or settling against.
inline const std::string kReportNoMetrics =
    "Показатели переходного процесса не определены: система не является асимптотически устойчивой";
// Differs from kReportNoMetrics in blaming the computed solution and not the system: a stable
// system also diverges under Euler's method with too long a step.
inline const std::string kReportMetricsDiverged =
    "Показатели переходного процесса не определены: решение расходится";
// Overshoot and rise time are measured relative to the change from the initial to the final value.
// When the two coincide that change is zero and the ratios have no meaning.
inline const std::string kReportMetricsNoStep =
    "Показатели переходного процесса не определены: координата начинается с установившегося "
    "значения, ступенчатого изменения нет";
// The remaining reason lies in the input: under a harmonic, linear or noise control the coordinate
// has no single step to be judged by.
inline const std::string kReportMetricsNeedStep =
    "Показатели переходного процесса определяются только для ступенчатого сигнала управления";
inline const std::string kReportFinal = "Установившееся значение координаты: ";
// Continues with the error, kReportAllowed, the limit and one of the two verdicts: "Статическая
// ошибка в конце: 0.8, допустимая 1 (в допуске)".
inline const std::string kReportStaticError = "Статическая ошибка в конце: ";
inline const std::string kReportAllowed = ", допустимая ";
inline const std::string kReportWithin = " (в допуске)";
inline const std::string kReportBeyond = " (превышает допустимую)";
// The percentage divides the error by the final control, so a control that ends at zero would mean
// a division by zero. The absolute error still has a meaning then.
inline const std::string kReportPercentUndefined =
    "Статическая ошибка в процентах не определена: конечное значение управления равно нулю";
inline const std::string kReportOvershoot = "Перерегулирование: ";
// The time between 10 % and 90 % of the change. For a single lag with time constant T it is T·ln
// 9, about 2.2 T, which is a handy check.
inline const std::string kReportRise = "Время нарастания (10-90 %): ";
inline const std::string kReportPeak = "Время максимума: ";
// The zone is the allowed one, not a fixed share of the final value, so a change of the allowed
// static error also changes this time.
inline const std::string kReportSettling = "Время установления (в допустимую зону): ";
// Takes the place of the settling time when the coordinate is not within the zone to stay. The
// feminine ending agrees with "координата"; kReportNotReached is the neutral wording.
inline const std::string kReportNotSettled = "не установилась в допустимую зону";
inline const std::string kReportNotReached = "не достигнуто";
inline const std::string kReportInitial = "Начальные условия: ";
inline const std::string kReportInitialUnmet = "Начальные условия не выполнимы для этой системы: ";
inline const std::string kReportInitialJump = "Координата в начальный момент: ";
inline const std::string kReportInitialJumpWhy =
    " (скачок: вход действует на координату напрямую, минуя инерционные звенья)";
// Starts at 0, unlike the tables indexed by codes: the entries follow the three initial conditions
// at indexes 207, 208 and 209 of the data vector.
inline const std::string kReportInitialNames[3] = {"координата", "скорость", "ускорение"};
// The number that follows is the relative discrepancy of the realization. It warns that figures
// computed from the state matrices may differ from those of the entered polynomials.
inline const std::string kReportConditioning =
    "Внимание: реализация передаточной функции плохо обусловлена, относительное расхождение ";
inline const std::string kReportSeconds = " с";
// The steady response to a harmonic control.
inline const std::string kReportHarmonic = "Гармоническое управление, ω = 2πf = ";
// The text before it gives ω = 2πf because the signal is set by its frequency in hertz: 2 Hz is
// printed as about 12.57 rad/s.
inline const std::string kReportHarmonicUnit = " рад/с, установившийся режим:";
// The steady response is given twice, here from the frequency response and below from the computed
// curve. The two are independent, so a gap between them points to a transient that has not died
// out, a coarse grid or a disturbance.
inline const std::string kReportHarmonicModel =
    "  по частотной характеристике замкнутой системы: отношение амплитуд ";
// Worded as a lag, so an output behind the control reads as a positive number: a phase of -30° is
// a lag of 30°.
inline const std::string kReportHarmonicLag = ", отставание по фазе ";
// The last period is used because the transient has decayed most by then. For 0.5 Hz and an end at
// 10 s it spans t from 8 to 10.
inline const std::string kReportHarmonicRead = "  по последнему периоду расчёта (t от ";
inline const std::string kReportHarmonicReadTo = " до ";
inline const std::string kReportHarmonicReadRatio = " с): отношение амплитуд ";
// Two conditions lead here. At 1 Hz a step of 0.2 s gives 5 points in a period, too few to read
// amplitude and phase; a step of 0.125 s gives 8 and is enough.
inline const std::string kReportHarmonicShort =
    "  по расчёту не определено: интервал моделирования короче периода или в периоде меньше 8 "
    "точек";
// The frequency response describes the path from the control alone, while the computed curve also
// holds the answer to the load torque. The two readings may then differ without an error in
// either.
inline const std::string kReportHarmonicDisturbance =
    "  (на координату действует и возмущение: расчётная кривая включает его влияние)";

// The refusal of stored settings that the workbench's rules refuse: nothing
// is simulated, and the report says which value breaks which limit.
inline const std::string kRefusalTitle =
    "Расчёт не выполнен: сохранённые параметры не проходят проверку рабочей программы";
// Followed by one of the three window names below, which bring their own quotation marks.
inline const std::string kRefusalWhere = "Исправьте значение в окне ";
inline const std::string kRefusalControlWindow = "«Управляющий сигнал»";
inline const std::string kRefusalDisturbanceWindow = "«Возмущающий сигнал»";
inline const std::string kRefusalSimulationWindow = "«Параметры моделирования»";
// A tail in the genitive for the names that fit both signals: "Длина скачка меандра" takes this
// text or kRefusalOfDisturbance. The four amplitude names already contain "сигнала управления" and
// would repeat it.
inline const std::string kRefusalOfControl = " сигнала управления";
inline const std::string kRefusalOfDisturbance = " возмущения";
// Used with kRefusalTo for a range with two ends; kRefusalNotBelow and kRefusalNotAbove are for a
// limit on one side. They open with a comma, so the refused value stands before them.
inline const std::string kRefusalAllowedFrom = ", допустимо от ";
inline const std::string kRefusalTo = " до ";
inline const std::string kRefusalNotBelow = ", допустимо не меньше ";
inline const std::string kRefusalNotAbove = ", допустимо не больше ";
// The step follows, giving for example "Длина скачка меандра возмущения 0.05 меньше шага времени
// 0.1". It is the rule of kBadMeander, told with the actual numbers.
inline const std::string kRefusalNotBelowStep = " меньше шага времени ";
inline const std::string kRefusalHarmonicAmplitude = "Амплитуда гармонического сигнала управления";
inline const std::string kRefusalMeanderAmplitude = "Амплитуда меандра сигнала управления";
inline const std::string kRefusalStepAmplitude = "Амплитуда постоянного сигнала управления";
inline const std::string kRefusalNoiseAmplitude = "Амплитуда белого шума сигнала управления";
// Unfinished on purpose: the noun comes from the tail, as in "Частота гармонического сигнала
// управления" or "Частота гармонического возмущения".
inline const std::string kRefusalFrequency = "Частота гармонического";
inline const std::string kRefusalMeanderJump = "Длина скачка меандра";
inline const std::string kRefusalMeanderPause = "Длина паузы меандра";
inline const std::string kRefusalInitialCoordinate = "Начальная координата";
inline const std::string kRefusalStaticError = "Статическая ошибка";
inline const std::string kRefusalGridBackwards = ": конец не позже начала";
// From 0 to 1 s a step of 0.25 fits four times and passes, while 0.3 fits 3.33 times and is
// refused, because the last grid point would miss the end.
inline const std::string kRefusalGridNotWhole = ": шаг не укладывается в интервал целое число раз";
inline const std::string kRefusalNegativeTimes = ": параметры времени не могут быть отрицательными";

}  // namespace engine

namespace engine {

// What the model reader expected where it found something else.
inline const std::string kExpectStatement =
    "оператор model, input, output, junction, integrator или block";
inline const std::string kExpectOpen = "'('";
// The kExpect texts complete "ожидалось: ", so they are noun phrases in lower case without a full
// stop. New ones need the same shape to read correctly.
inline const std::string kExpectString = "аргумент в апострофах";
inline const std::string kExpectCommaOrClose = "',' или ')'";
inline const std::string kExpectSemicolon = "';' в конце оператора";
inline const std::string kExpectLineEnd = "конец строки или комментарий после ';'";
// The expected number of arguments follows the colon.
inline const std::string kExpectArgCount = "другое число аргументов: ";
inline const std::string kExpectSignalName = "имя сигнала из букв, цифр и '_'";
inline const std::string kExpectRole = "роль 'control' или 'disturbance'";
inline const std::string kExpectOutputRole = "роль 'coordinate'";
// Signs are part of the pattern: a junction lists its signals with + or -, and the minus is what
// marks a subtracted signal, by which the main loop is recognized.
inline const std::string kExpectTerms = "сумма сигналов вида '+a -b'";
inline const std::string kExpectSection = "раздел ";
inline const std::string kExpectVector = "вектор в квадратных скобках";
// Expressions are allowed as well as plain numbers, so a pole may be written as -1/0.5. Division
// is why kExpectNonZeroDivisor exists: -1/0 is well formed but has no value.
inline const std::string kExpectNumber = "число или выражение из чисел и + - * /";
// The translator writes a parameter that is not a number as "nan" or "inf":
// the data, not the model, are at fault.
inline const std::string kExpectFiniteValue =
    "конечное число (параметр элемента в TORVIK.MAT не является числом)";
inline const std::string kExpectOneGain = "ровно один коэффициент усиления";
// The same rule as kImproper, applied to a single block of the model. Equal numbers of zeros and
// poles pass.
inline const std::string kExpectProper = "не больше нулей, чем полюсов";
inline const std::string kExpectModelFirst = "оператор model первым";
// Raised for a signal with a second source, whereas kExpectSource is for a signal with none.
// Together they demand exactly one source; the signal's name follows either text.
inline const std::string kExpectOneSource = "единственный источник сигнала ";
inline const std::string kExpectSource = "источник сигнала ";
inline const std::string kExpectCoordinate = "выход с ролью 'coordinate'";
// "At most one" lets a model do without an input of a role, while two inputs of the same role
// would leave open which of them gets the signal.
inline const std::string kExpectUniqueRole = "не более одного входа с ролью ";
inline const std::string kExpectNonZeroDivisor = "ненулевой делитель";

}  // namespace engine

namespace engine {
// Tells of an overflow: the solution has grown past the range of a double into an infinity or NaN.
inline const std::string kNotFiniteResult = "решение вышло за пределы представимых чисел";
// Appended to kNotFiniteResult for Euler's method. It is conditional, unlike
// kReportEulerStepTooLong, because an unstable system overflows with any step and a shorter one
// would not help.
inline const std::string kNotFiniteEuler =
    " (если система устойчива, шаг времени слишком велик для явного метода Эйлера: уменьшите шаг "
    "или выберите другой метод)";
// A variable-step method that takes more internal steps between two grid
// points than it is allowed (the system is too stiff for it), before the
// number allowed.
inline const std::string kTooManySteps =
    "решение требует слишком много шагов между двумя точками сетки (система слишком жёсткая для "
    "метода: выберите Gear); допускается шагов: ";
}  // namespace engine

namespace engine {
// The results window.
inline const std::string kButtonResetZoom = "Исходный масштаб";
inline const std::string kButtonExportCsv = "Сохранить CSV...";
inline const std::string kButtonExportPng = "Сохранить PNG...";
inline const std::string kButtonClose = "Закрыть";
inline const std::string kZoomHint = "Масштаб: выделите область мышью; колесо - приближение";
// The pattern in brackets is what the file dialog filters by, not decoration, so it has to stay in
// step with the extension of the saved file.
inline const std::string kCsvFilter = "Таблицы CSV (*.csv)";
inline const std::string kPngFilter = "Рисунки PNG (*.png)";
inline const std::string kSaved = "Сохранено: ";
// Joined to the angle unit's name; see kAngleUnitNames.
inline const std::string kVelocitySuffix = "/с";
inline const std::string kAccelerationSuffix = "/с²";
}  // namespace engine

namespace engine {
// The analysis of the loop: its files, its window and its report.
inline const std::string kAnalysisTxtName = "ANALYSIS.TXT";
inline const std::string kAnalysisJsonName = "ANALYSIS.JSON";
inline const std::string kFreqCsvName = "FREQ.CSV";
inline const std::string kAnalysisPngName = "ANALYSIS.PNG";  // offered by the window's export
// Six columns, and the values of a row must come in this order. The last two repeat the first ones
// in another shape: re = 0.3 and im = -0.4 give a modulus of 0.5, that is -6.02 dB, and a phase of
// -53.13°.
inline const std::string kFreqCsvHeader = "w,magnitude_db,phase_deg,asymptote_db,re,im";
inline const std::string kAnalysisWindowTitle = "TORVIK - анализ системы";

inline const std::string kAnalysisTitle = "TORVIK: анализ системы";
// The loop is cut at one place only, the comparing junction, so the inner loops remain part of
// W(s). The factor k11 is included because W is the gain once round the whole loop.
inline const std::string kAnalysisLoopOpen =
    "Разомкнутая система: главная обратная связь разорвана на сравнивающем устройстве, "
    "W(s) = k11·θ(s)/e1(s), внутренние контуры замкнуты";
// The counterpart of kAnalysisLoopOpen for a form whose W(s) is given directly: there is no k11,
// and the feedback is taken as -1.
inline const std::string kAnalysisLoopForm =
    "Разомкнутая система: W(s) формы описания, замкнутая единичной отрицательной обратной связью";
// With k11 = 0 the loop's W(s) would be zero, so the characteristics of the forward chain are
// shown in its place. No loop is closed through it, so margins and the Nyquist count would
// describe nothing.
inline const std::string kAnalysisNoMainLoop =
    "Главная обратная связь отключена (k11 = 0): частотные характеристики - прямой цепи "
    "θ(s)/e1(s), запасов устойчивости и критерия Найквиста нет";
inline const std::string kAnalysisOrder = "Порядок: ";
inline const std::string kAnalysisType = ", порядок астатизма: ";
// Not the same K as in kAnalysisBodeGain. For W = 10/(s(s+2)) this factor is 10, while the gain
// for s → 0 with L = 1 is W·s = 10/2 = 5. Mixing them shifts the Bode plot by 6 dB here.
inline const std::string kAnalysisGain = "Коэффициент K (W = K·∏(s - zi)/∏(s - pi)): ";
inline const std::string kAnalysisBodeGain =
    "Коэффициент усиления (добротность) K = W(s)·s^L при s → 0: ";
// A zero W has no logarithm and no phase, so there is nothing to plot or list.
inline const std::string kAnalysisZeroLoop =
    "W(s) тождественно равна нулю: частотных характеристик нет";
inline const std::string kAnalysisZeros = "Нули:";
inline const std::string kAnalysisPoles = "Полюса:";
inline const std::string kAnalysisNone = "  нет";
inline const std::string kAnalysisOpenRhp = "Полюсов в правой полуплоскости: ";
inline const std::string kAnalysisMismatch =
    "Внимание: нули и полюса найдены по реализации с относительным расхождением ";

inline const std::string kAnalysisAsymptote = "Асимптотическая ЛАЧХ:";
inline const std::string kAnalysisAsymptoteLow =
    "  на низких частотах 20 lg K - 20·L·lg ω, 20 lg K = ";
// Joins the level and the slope of the first asymptote. For 10/(s(s+2)) the level is 20 lg 5 =
// 13.98 dB and the slope -20 дБ/дек, as L = 1.
inline const std::string kAnalysisSlope = " дБ, наклон ";
inline const std::string kAnalysisDbPerDecade = " дБ/дек";
inline const std::string kAnalysisDb = " дБ";
inline const std::string kAnalysisDegree = "°";
// Printed in the Routh table in place of a value that is a multiple of the small number, see
// kAnalysisRouthEpsilon.
inline const std::string kAnalysisEpsilon = "ε";
// The slope after the corner follows. For 10/(s(s+2)) the pole at -2 gives a corner at 2 rad/s,
// where the slope goes from -20 to -40 дБ/дек.
inline const std::string kAnalysisCorner = "  сопрягающая частота ";
inline const std::string kAnalysisCornerSlope = " рад/с: наклон ";

inline const std::string kAnalysisMargins = "Запасы устойчивости:";
// The margin is -20 lg |W| at the frequency where the phase is -180°. For 3/(s(s+1)(s+2)) that is
// ω = √2 with |W| = 0.5, so 6.02 dB.
inline const std::string kAnalysisGainMargin = "  по амплитуде: ";
inline const std::string kAnalysisGainMarginAt = " дБ на частоте ωπ = ";
inline const std::string kAnalysisGainMarginWhere = " рад/с (ЛФЧХ = -180°)";
// Without such a crossing no gain brings the curve to -1: the phase of 10/(s(s+2)) approaches
// -180° but does not reach it at a finite frequency.
inline const std::string kAnalysisGainMarginInfinite =
    "  по амплитуде: бесконечен (ЛФЧХ не пересекает -180°)";
// The margin is 180° plus the phase at |W| = 1: a phase of -135° leaves 45°.
inline const std::string kAnalysisPhaseMargin = "  по фазе: ";
inline const std::string kAnalysisPhaseMarginAt = "° на частоте среза ωср = ";
inline const std::string kAnalysisRadPerSecond = " рад/с";
inline const std::string kAnalysisPhaseMarginNone =
    "  по фазе: не определён (|W(jω)| нигде не равен 1)";
// The delay that uses up the phase margin, in seconds: the margin in radians divided by the
// crossover frequency. For 45° at 2 rad/s it is 0.785/2, about 0.39 s. Without a crossover there
// is nothing to divide by, hence kAnalysisDelayMarginNone.
inline const std::string kAnalysisDelayMargin = "  по запаздыванию: ";
inline const std::string kAnalysisDelayMarginNone = "  по запаздыванию: не определён";
inline const std::string kAnalysisNegative =
    "  (отрицательный запас: замкнутая система неустойчива)";
inline const std::string kAnalysisGainCrossovers =
    "  частоты среза (|W| = 1), рад/с, и запасы по фазе:";
// Phases that differ by full turns, such as -180° and -540°, lie on the same negative real
// half-axis, so the curve can meet -1 at each of these frequencies and not just at the first.
inline const std::string kAnalysisPhaseCrossovers =
    "  частоты, на которых ЛФЧХ = -180° + 360°·k, рад/с, и запасы по амплитуде:";

inline const std::string kAnalysisNyquist = "АФЧХ и критерий Найквиста:";
// The angle goes between this text and kAnalysisArcTail. Passing a pole of order L at zero on the
// right turns s by +180°, so W ~ K/s^L turns by 180°·L clockwise: 180° for one integrator, 360°
// for two. Without the arc the count of turns would not be whole.
inline const std::string kAnalysisArc =
    "  при ω → 0 АФЧХ уходит в бесконечность: контур обходит полюс в нуле справа, и годограф "
    "замыкается дугой бесконечного радиуса на ";
inline const std::string kAnalysisArcTail = "° по часовой стрелке";
// Counter-clockwise turns are positive, and the frequency runs over both signs. Counting
// clockwise, or over ω > 0 alone, would break the comparison with P below.
inline const std::string kAnalysisEncirclements =
    "  оборотов вокруг точки (-1, j0) против часовой стрелки при ω от -∞ до +∞: N = ";
inline const std::string kAnalysisOpenRhpP =
    "  полюсов разомкнутой системы в правой полуплоскости: P = ";
inline const std::string kAnalysisNyquistStable = "  N = P: замкнутая система устойчива";
// For 10/(s(s+1)(s+2)) P = 0 and the curve goes round -1 twice clockwise, so N = -2 and Z = 0 -
// (-2) = 2 closed-loop roots on the right.
inline const std::string kAnalysisNyquistUnstable =
    "  N ≠ P: замкнутая система неустойчива, корней в правой полуплоскости Z = P - N = ";
// A third outcome beside N = P and N ≠ P: a curve through the point itself has no defined number
// of turns round it.
inline const std::string kAnalysisNyquistThrough =
    "  АФЧХ проходит через точку (-1, j0): замкнутая система на границе устойчивости";

inline const std::string kAnalysisClosed = "Замкнутая система:";
inline const std::string kAnalysisClosedPoles = "  полюса:";
// For closed-loop poles -1 and -3 ± 6j the degree is 1, set by the nearest pole, while μ below is
// 6/3 = 2, set by another one.
inline const std::string kAnalysisStabilityDegree =
    "  степень устойчивости η (расстояние ближайшего полюса до мнимой оси): ";
inline const std::string kAnalysisOscillation = "  колебательность μ = max |Im λ / Re λ|: ";
// Takes the place of μ when a pole with a non-zero imaginary part has a zero real part, where the
// ratio would divide by zero.
inline const std::string kAnalysisInfinite = "бесконечна";

inline const std::string kAnalysisCharacteristic = "Характеристический полином замкнутой системы:";
// Turning all signs keeps the roots: -s² - 3s - 2 and s² + 3s + 2 both have -1 and -2. The
// criterion below is stated for a0 > 0, so the note tells why the printed signs differ.
inline const std::string kAnalysisSignsTurned = "  (знаки коэффициентов изменены, чтобы a0 > 0)";
inline const std::string kAnalysisHurwitz = "Критерий Гурвица:";
// For s³ + 3s² + 2s + 3 the determinants are 3, 3 and 9, so stable; with the last coefficient 10
// they are 3, -4 and -40, and the other text applies.
inline const std::string kAnalysisHurwitzStable =
    "  a0 > 0 и все определители положительны: система устойчива";
inline const std::string kAnalysisHurwitzUnstable =
    "  не все определители положительны: система не является устойчивой";
inline const std::string kAnalysisRouth = "Таблица Рауса:";
// A zero at the head of a row with other non-zero entries would be divided by in the next row. For
// s⁴ + s³ + 2s² + 2s + 3 the third row is 0, 3; with ε the next head is 2 - 3/ε, negative in the
// limit, and the column has two sign changes.
inline const std::string kAnalysisRouthEpsilon =
    "  нуль в начале строки заменён на ε → +0 (знаки ниже - в пределе), ε = ";
// A different case from ε: the whole row is zero. For s³ + s² + 4s + 4 the row above gives s² + 4,
// whose derivative 2s supplies the entry 2. Such rows arise from roots symmetric about the origin,
// here ±2j.
inline const std::string kAnalysisRouthAuxiliary =
    "  нулевая строка заменена производной вспомогательного полинома строки над ней";
// Example: s³ + 3s² + 2s is divided once, the table is built for s² + 3s + 2, and one root at zero
// is reported.
inline const std::string kAnalysisRouthReduced =
    "  D(s) делится на s: таблица построена для D(s)/s^k, корней в нуле: ";
inline const std::string kAnalysisRouthChanges =
    "  перемен знака в первом столбце (корней в правой полуплоскости): ";
// Listed apart because a root on the axis causes no sign change in the first column: zero changes
// alone do not prove stability.
inline const std::string kAnalysisRouthAxis = "  корней на мнимой оси: ";
inline const std::string kAnalysisMikhailov = "Годограф Михайлова:";
// The net number of quadrants is n less two for each root on the right. A stable system of order 3
// passes 3; s³ + 3s² + 2s + 10 has two such roots and gives -1.
inline const std::string kAnalysisMikhailovTurn = "  проходит против часовой стрелки квадрантов: ";
inline const std::string kAnalysisMikhailovOf = " из n = ";
inline const std::string kAnalysisMikhailovStable = "  система устойчива";
inline const std::string kAnalysisMikhailovUnstable = "  система неустойчива";
// At the origin the angle of D(jω) is undefined, so the quadrants cannot be counted and neither
// verdict above applies.
inline const std::string kAnalysisMikhailovOrigin =
    "  годограф проходит через начало координат: корень на мнимой оси, граница устойчивости";

// The window.
inline const std::string kTabBode = "ЛАЧХ и ЛФЧХ";
inline const std::string kTabNyquist = "АФЧХ";
inline const std::string kTabMikhailov = "Годограф Михайлова";
inline const std::string kTabRoots = "Корни";
inline const std::string kTabHurwitz = "Критерий Гурвица";
// Switches between the two axis titles kAxisOmega and kAxisHertz; the values differ by the factor
// 2π, so 6.28 rad/s is 1 Hz.
inline const std::string kHertzOption = "Частота в Гц";
inline const std::string kAxisOmega = "ω, рад/с";
inline const std::string kAxisHertz = "f, Гц";
inline const std::string kAxisMagnitude = "L(ω), дБ";
inline const std::string kAxisPhase = "φ(ω), град";
inline const std::string kAxisReW = "Re W(jω)";
inline const std::string kAxisImW = "Im W(jω)";
// D(jω) grows like ω^n, which would hide the turns near the origin. The scale compresses the
// radius and keeps the angle, so quadrants can still be counted: the curve starts at radius lg 2 =
// 0.30, and |D| = 99·|D(0)| is drawn at radius 2.
inline const std::string kAxisReD = "Re D(jω), радиус в масштабе lg(1 + |D(jω)|/|D(0)|)";
inline const std::string kAxisImD = "Im D(jω)";
inline const std::string kAxisReRoot = "Re λ";
inline const std::string kAxisImRoot = "Im λ";
inline const std::string kSeriesLach = "ЛАЧХ";
inline const std::string kSeriesAsymptote = "асимптотическая ЛАЧХ";
inline const std::string kSeriesCorners = "сопрягающие частоты";
inline const std::string kSeriesLfch = "ЛФЧХ";
inline const std::string kSeriesMinus180 = "-180°";
inline const std::string kSeriesPhaseMargin = "запас по фазе";
inline const std::string kSeriesGainMargin = "запас по амплитуде";
inline const std::string kSeriesAfch = "АФЧХ, ω от 0 до +∞";
// W(-jω) is the complex conjugate of W(jω), so this half mirrors the first one in the real axis.
// Both are needed for the count over ω from -∞ to +∞.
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
inline const std::string kSeriesStabilityDegree = "степень устойчивости η";
inline const std::string kSeriesOscillation = "колебательность μ";
// Opens with a colon to follow a title, and the number of roots outside the field is appended. It
// keeps a distant root from being overlooked in the plot.
inline const std::string kRootsBeyond = ": вне поля ещё корней - ";
inline const std::string kRootsBeyondHint = " (уменьшите масштаб колесом)";
inline const std::string kHurwitzCoefficients = "Коэффициенты характеристического полинома";
inline const std::string kHurwitzDeterminants = "Определители Гурвица";
inline const std::string kHurwitzValue = "значение";
inline const std::string kHurwitzSign = "знак";
inline const std::string kHurwitzRouthTable = "Таблица Рауса";
inline const std::string kHurwitzRow = "строка";
inline const std::string kHurwitzFirstColumn = "первый столбец";
// The studies: the root locus over a parameter, the series of runs and the
// run history.
inline const std::string kLocusCsvName = "LOCUS.CSV";
inline const std::string kLocusJsonName = "LOCUS.JSON";
inline const std::string kLocusPngName = "LOCUS.PNG";
inline const std::string kSweepPngName = "SWEEP.PNG";
inline const std::string kSweepCsvName = "SWEEP.CSV";
inline const std::string kSweepYCsvName = "SWEEP_Y.CSV";
inline const std::string kRunsFolder = "RUNS";

// The opening quotation mark is here and the closing one begins kStudyParameterNames, with the
// entered name between them.
inline const std::string kStudyUnknownParameter = "Неизвестный параметр \"";
inline const std::string kStudyParameterNames =
    "\": ожидалось k1...k11, T1...T11, f6 (структурная схема) или K (коэффициент передачи W(s) в "
    "остальных формах)";
inline const std::string kStudyNotInForm = "\" не входит в форму описания \"";
inline const std::string kStudyParameter = "Параметр \"";
// Indexed by the form code, as kFormNames is, so both tables must keep the same order. Each used
// entry starts by closing the quotation mark that kStudyNotInForm opens: Параметр "T3" не входит в
// форму описания "матрицы состояния": ожидалось K (множитель при W(s)).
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
// Followed by one of the two usage lines above, which therefore hold the syntax and no verb.
inline const std::string kStudyExpected = "Неверные аргументы: ожидалось ";
inline const std::string kStudyNotNumber = ": не число: ";
inline const std::string kStudyFromName = "ОТ";
inline const std::string kStudyToName = "ДО";
// Two is the least because both ends of the range are values of the series; the upper limit is
// appended.
inline const std::string kStudyCountRange = "Число значений N должно быть целым от 2 до ";
inline const std::string kStudyOrder = "Начало диапазона ОТ должно быть меньше конца ДО";
// Logarithmic values keep a constant ratio, which zero or a negative end does not allow. From 1 to
// 100 with N = 3 they are 1, 10, 100; the linear scale gives 1, 50.5, 100.
inline const std::string kStudyLogPositive =
    "Для логарифмической шкалы ОТ и ДО должны быть больше нуля";
inline const std::string kStudyScale = "Шкала должна быть lin или log, а не ";
// The product is what counts, since a curve is computed over the grid for each value: 100 values
// on 10001 points make 1000100. The limit is appended.
inline const std::string kSweepTooLarge =
    "Серия слишком велика: N, умноженное на число точек сетки времени, не должно превышать ";
inline const std::string kStudyNoValue = "Ни при одном значении параметра расчёт не удался: ";
}  // namespace engine

namespace engine {
// The run history of Start.
inline const std::string kHistorySettingsName = "SETTINGS.TXT";
inline const std::string kHistorySignature = "TORVIK: запуск ";
inline const std::string kHistoryTime = "время: ";
inline const std::string kHistoryForm = "форма описания: ";
inline const std::string kHistoryMethod = "метод: ";
// The name of the entry, kHistorySkipped and one of the next four reasons follow. A damaged entry
// is passed over, so it does not stop the reading of the history.
inline const std::string kHistoryDamaged = "Запись истории ";
inline const std::string kHistorySkipped = " повреждена и пропущена: ";
inline const std::string kHistoryNoSettings = "нет описания настроек SETTINGS.TXT";
inline const std::string kHistoryBadSettings = "описание настроек SETTINGS.TXT неполно или неверно";
inline const std::string kHistoryNoTable = "нет таблицы RESULT.CSV";
// The number of the faulty line is appended, unlike the reasons above, which are complete as they
// stand.
inline const std::string kHistoryBadTable = "таблица RESULT.CSV повреждена, строка ";
inline const std::string kHistoryCannotKeep = "Запуск не сохранён в истории: ";
inline const std::string kHistoryCannotRemove = "Не удаётся удалить ";

// What differs between an earlier run and the present one: "k11 = 2 вместо
// 1" (the earlier value first).
inline const std::string kDiffInstead = " вместо ";
inline const std::string kDiffForm = "форма: ";
// Says only that the description differs, without listing the entries.
inline const std::string kDiffDescription = "описание системы изменено";
// Takes kMethodGenitive, not kMethodNames: the latter already contain the word "метод" and would
// double it.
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
// Zero-based, in the order of kReportInitialNames; the endings agree in gender with each quantity,
// which is why one common prefix would not do.
inline const std::string kDiffInitial[3] = {"начальная координата ", "начальная скорость ",
                                            "начальное ускорение "};
inline const std::string kDiffUnit = "единица угла: ";
// Stands in for the list of differences when it is empty, so the label of a run does not stay
// blank.
inline const std::string kDiffSame = "те же настройки";
// A number follows and stands for the differences left out of a shortened list.
inline const std::string kDiffMore = " и ещё ";
inline const std::string kHistoryRun = "запуск ";
}  // namespace engine

namespace engine {
// The root locus: its window, report and plot.
inline const std::string kLocusWindowTitle = "TORVIK - корневой годограф";
inline const std::string kLocusTitle = "Корневой годограф по параметру ";
inline const std::string kLocusRange = "Диапазон: от ";
inline const std::string kLocusRangeTo = " до ";
// Index 0 is the linear scale, 1 the logarithmic one; the comma continues the line with the range.
inline const std::string kLocusScales[2] = {", шкала линейная", ", шкала логарифмическая"};
inline const std::string kLocusValues = "Значений параметра: ";
inline const std::string kLocusRefined = ", с уточнением там, где полюса движутся быстро: ";
inline const std::string kLocusFailed = "Полюса не найдены при значениях: ";
// Appended to the count of failed values and followed by the first of them, so the gap in the
// branches can be located.
inline const std::string kLocusFailedFirst = "; первое из них ";
inline const std::string kLocusCurrent = "Текущее значение ";
inline const std::string kLocusCurrentPoles = "Полюса замкнутой системы при нём:";
// For W = K·N(s)/D(s) the closed-loop poles solve D + K·N = 0: K → 0 leaves the roots of D, and a
// growing K draws them to the roots of N or to infinity. This does not hold for a time constant,
// which is why the text is tied to a gain.
inline const std::string kLocusGain =
    "Параметр - коэффициент усиления разомкнутой системы: ветви начинаются в её полюсах "
    "(параметр -> 0) и уходят в её нули или в бесконечность";
inline const std::string kLocusOpenPoles = "Полюса разомкнутой системы:";
inline const std::string kLocusOpenZeros = "Нули разомкнутой системы:";
inline const std::string kLocusNone = "  нет";
// For K/(s(s+1)(s+2)) the branches cross at K = 6 with ω = √2; above that value the system is
// unstable, so kLocusToUnstable follows. A crossing the other way takes kLocusToStable.
inline const std::string kLocusCritical = "Критические значения (ветвь пересекает мнимую ось):";
inline const std::string kLocusNoCritical =
    "Ни одна ветвь не пересекает мнимую ось в этом диапазоне";
inline const std::string kLocusOmega = "ω = ";
inline const std::string kLocusRadPerSecond = " рад/с";
inline const std::string kLocusToUnstable = ": выше система неустойчива";
inline const std::string kLocusToStable = ": выше система устойчива";
inline const std::string kLocusStableFrom = "Система устойчива при ";
inline const std::string kLocusStableFromValue = " от ";
inline const std::string kLocusNeverStable =
    "Система неустойчива (или на границе) во всём диапазоне";
inline const std::string kLocusAxisRe = "Re p, 1/с";
inline const std::string kLocusAxisIm = "Im p, 1/с";
inline const std::string kLocusSeriesBranches = "ветви годографа";
inline const std::string kLocusSeriesAxis = "мнимая ось";
inline const std::string kLocusSeriesCurrent = "полюса при ";
inline const std::string kLocusSeriesOpenPoles = "полюса разомкнутой системы";
inline const std::string kLocusSeriesOpenZeros = "нули разомкнутой системы";
inline const std::string kLocusSeriesCrossings = "пересечения мнимой оси";
inline const std::string kLocusHoverHint =
    "Наведите указатель на ветвь: значение параметра, полюс и коэффициент затухания";
inline const std::string kLocusPole = "полюс ";
// The damping ratio of the pole p is -Re p/|p|: for -3 ± 4j it is 3/5 = 0.6. It turns negative to
// the right of the imaginary axis.
inline const std::string kLocusDamping = "ζ = ";

// The series of runs: its window.
inline const std::string kSweepWindowTitle = "TORVIK - серия расчётов";
// A printf format, unlike the fragments elsewhere: two ints, first the finished runs, then the
// total. A change of wording must keep the number, type and order of the %d; the same goes for
// kSweepCancelled and kSweepDone.
inline const std::string kSweepRunning = "Расчёт серии: выполнено %d из %d";
// Cancelling is not immediate: runs already begun are finished first, and this text explains the
// wait.
inline const std::string kSweepCancelling = "Отмена: дожидаюсь уже начатых расчётов";
inline const std::string kSweepCancelled = "Серия отменена: выполнено %d из %d";
// Here the first number is the total and the second the failed runs, the reverse of a "done of
// total" reading.
inline const std::string kSweepDone = "Серия выполнена: %d расчётов, из них с ошибкой %d";
inline const std::string kButtonCancel = "Отменить";
inline const std::string kSweepTabFamily = "Семейство переходных процессов";
inline const std::string kSweepTabTable = "Показатели: таблица";
inline const std::string kSweepTabPlot = "Показатели: график";
inline const std::string kSweepFamilyTitle = "Координата при разных значениях ";
// Column 0 has no fixed title, so a value put in columns 1 to 7 must follow this order, from the
// stability mark to the note.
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
// Marks a value that the cancelled series did not reach, as distinct from a run that was made and
// failed.
inline const std::string kSweepNotRun = "не выполнен (отмена)";
inline const std::string kSweepNotSettled = "не установилась";
inline const std::string kSweepFigureLabel = "Показатель:";
// Stability is a yes or no, so the plot needs it as a number; the title carries the key to the two
// levels.
inline const std::string kSweepStableFigure = "Устойчивость (1 - да, 0 - нет)";
// The same two conditions as in kReportNoMetrics and kReportMetricsNeedStep, joined for a whole
// series.
inline const std::string kSweepNoFigures =
    "Показатели переходного процесса определены только для устойчивой системы под ступенчатым "
    "сигналом управления";
}  // namespace engine

namespace engine {
// The run history in the results window.
inline const std::string kHistoryPanelTitle = "Прежние запуски (отметьте, чтобы наложить):";
inline const std::string kHistoryEmpty = "Прежних запусков нет";
inline const std::string kButtonClearHistory = "Очистить историю...";
// The \n splits the question into two lines. The second is a promise to the user: clearing must
// leave the entry of the current run in place.
inline const std::string kHistoryClearQuestion =
    "Удалить из истории все прежние запуски?\nТекущий запуск останется в истории.";
// The reason is appended, as with kHistoryCannotKeep; this wording speaks of the current run
// because it stands beside the earlier ones.
inline const std::string kHistoryNotKept = "Текущий запуск не сохранён в истории: ";
}  // namespace engine
