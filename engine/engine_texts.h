// The texts of the calculation module: its faults, its report and the labels
// of its results window. Every text the user sees is here.
#pragma once

#include <string>

namespace engine {

// Files of the program directory.
inline const std::string kDataFileName = "TORVIK.MAT";
inline const std::string kModelFileName = "ADD/TOR_STR.M";
inline const std::string kFlagFileName = "START.FLG";
inline const std::string kResultCsvName = "RESULT.CSV";
inline const std::string kResultTxtName = "RESULT.TXT";
inline const std::string kResultPngName = "RESULT.PNG";

inline const std::string kCaptionModule = "TORVIK - расчётный модуль";
inline const std::string kWindowTitle = "TORVIK - результаты моделирования";

// Faults of the data file.
inline const std::string kDataCannotOpen = "Не удаётся открыть файл данных ";
inline const std::string kDataBadSize = "Файл данных должен занимать 1727 байт, а занимает ";
inline const std::string kDataBytes = " байт";
inline const std::string kDataBadHeader =
    "Файл данных не является TORVIK-MAT-файлом: заголовок не описывает матрицу TransferKT 1 x 212";
inline const std::string kDataNotFinite = "Параметр не является конечным числом: индекс ";

// What the parameters of the vector are, by block, for the fault above: the
// first index of the block, its name, and whether the name takes the number
// of the entry within the block (the polynomials count their coefficients
// down from a15 and b15).
struct ParameterBlock {
  int First;
  const char* Name;
  bool Numbered;
};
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
inline const std::string kModelLine = ", строка ";
inline const std::string kModelExpected = ": ожидалось: ";

// Faults of the system.
inline const std::string kAlgebraicLoop = "Алгебраическая петля модели не имеет решения";
inline const std::string kNoCoordinateOutput = "Модель не имеет выхода с ролью 'coordinate'";
inline const std::string kNoMainLoop =
    "В модели нет главной обратной связи: нет сумматора, на который подан сигнал управления "
    "и вычитается один сигнал";
inline const std::string kImproper =
    "Передаточная функция не реализуема: степень числителя больше степени знаменателя";
inline const std::string kZeroDenominator = "Знаменатель передаточной функции равен нулю";
// Typical links: the degree of astatism L puts |L| integrators (or, for
// L < 0, differentiators) into the chain.
constexpr int kMaxAstatism = 64;
inline const std::string kAstatismTooHigh =
    "Порядок астатизма L в форме звеньев слишком велик: допускается |L| не более 64";
inline const std::string kFeedbackSingular =
    "Замкнутая система не имеет решения: 1 + D = 0 (алгебраическая петля без решения)";
inline const std::string kBadOrder = "Порядок системы должен быть от 2 до 15";
inline const std::string kBadGrid =
    "Неверная сетка времени: шаг должен быть положительным, конец не раньше начала, точек не более "
    "10000000";
inline const std::string kBadMeander =
    "Длина скачка и длина паузы меандра обязаны быть не меньше шага времени";
inline const std::string kBadMethod = "Неизвестный метод интегрирования";
inline const std::string kBadForm = "Неизвестная форма описания системы";
inline const std::string kBadSignal = "Неизвестный тип сигнала";
inline const std::string kSolverFailed = "Отказ решателя ";
inline const std::string kPolesFailed = "Не удалось найти полюса замкнутой системы: ";
inline const std::string kPolesNoConvergence =
    "вычисление собственных значений матрицы A не сошлось";
inline const std::string kPolesNotFinite = "матрица A содержит не конечные числа";
inline const std::string kCannotWrite = "Не удаётся записать файл ";

// Names of the forms, methods, signals and units.
inline const std::string kFormNames[6] = {"",
                                          "структурная схема",
                                          "матрицы состояния",
                                          "передаточная функция",
                                          "типовые звенья",
                                          "нули и полюса"};
inline const std::string kMethodNames[7] = {"",       "Adams",           "Euler",          "Gear",
                                            "LinSim", "Runge-Kutta 2-3", "Runge-Kutta 4-5"};
inline const std::string kSignalNames[7] = {"",           "гармонический", "линейный",   "меандр",
                                            "постоянный", "белый шум",     "отсутствует"};
inline const std::string kAngleUnitNames[3] = {"", "рад", "град"};

// Column names of the results table.
inline const std::string kCsvHeader = "t,control,disturbance,coordinate,velocity,acceleration";

// Labels of the plot.
inline const std::string kAxisTime = "t, с";
inline const std::string kSeriesControl = "управление";
inline const std::string kSeriesCoordinate = "координата";
inline const std::string kSeriesVelocity = "скорость";
inline const std::string kSeriesAcceleration = "ускорение";

// The report.
inline const std::string kReportTitle = "TORVIK: результаты моделирования";
inline const std::string kReportForm = "Форма описания: ";
inline const std::string kReportMethod = "Метод: ";
inline const std::string kReportTolerances = "Допуски решателя: относительный ";
inline const std::string kReportAbsolute = ", абсолютный ";
inline const std::string kReportFixedStep = "Постоянный шаг интегрирования: ";
// Euler's step x[k+1] = (I + hA)·x[k] is stable only while |1 + hλ| ≤ 1 for
// every pole λ of the system.
inline const std::string kReportEulerStepTooLong =
    "Внимание: шаг больше предельного для метода Эйлера (";
inline const std::string kReportEulerStepWhy =
    " с при этих полюсах), и решение расходится, хотя система устойчива: уменьшите шаг или "
    "выберите "
    "другой метод";
inline const std::string kReportExact =
    "Точное решение через матричную экспоненту (гармонический сигнал - по линейной интерполяции)";
inline const std::string kReportGrid = "Время: от ";
inline const std::string kReportGridTo = " до ";
inline const std::string kReportGridStep = " с, шаг ";
inline const std::string kReportGridPoints = " с, точек ";
inline const std::string kReportControl = "Сигнал управления: ";
inline const std::string kReportDisturbance = "Возмущение (момент нагрузки): ";
inline const std::string kReportNoiseSeed = ", начальное число генератора ";
inline const std::string kReportHertz = "Гц";
inline const std::string kReportJump = "скачок ";
inline const std::string kReportPause = "пауза ";
inline const std::string kTorqueUnit = "Н·м";
inline const std::string kReportDisturbanceNotApplied =
    "Возмущение не приложено: в этой форме описания нет входа момента нагрузки";
inline const std::string kReportOrder = "Порядок системы: ";
inline const std::string kReportPoles = "Полюса замкнутой системы:";
inline const std::string kReportNoPoles = "  нет (система без динамики)";
inline const std::string kReportStable = "Система устойчива";
inline const std::string kReportUnstable = "Система неустойчива";
inline const std::string kReportMarginalZero =
    "Система на границе устойчивости: полюс в нуле (интегрирующее звено не охвачено обратной "
    "связью)";
inline const std::string kReportMarginal =
    "Система на границе устойчивости: полюсы на мнимой оси (незатухающие колебания)";
inline const std::string kReportNoMetrics =
    "Показатели переходного процесса не определены: система не является асимптотически устойчивой";
inline const std::string kReportMetricsNeedStep =
    "Показатели переходного процесса определяются только для ступенчатого сигнала управления";
inline const std::string kReportFinal = "Установившееся значение координаты: ";
inline const std::string kReportStaticError = "Статическая ошибка в конце: ";
inline const std::string kReportAllowed = ", допустимая ";
inline const std::string kReportWithin = " (в допуске)";
inline const std::string kReportBeyond = " (превышает допустимую)";
inline const std::string kReportPercentUndefined =
    "Статическая ошибка в процентах не определена: конечное значение управления равно нулю";
inline const std::string kReportOvershoot = "Перерегулирование: ";
inline const std::string kReportRise = "Время нарастания (10-90 %): ";
inline const std::string kReportPeak = "Время максимума: ";
inline const std::string kReportSettling = "Время установления (в допустимую зону): ";
inline const std::string kReportNotSettled = "не установилась в допустимую зону";
inline const std::string kReportNotReached = "не достигнуто";
inline const std::string kReportInitial = "Начальные условия: ";
inline const std::string kReportInitialUnmet = "Начальные условия не выполнимы для этой системы: ";
inline const std::string kReportInitialJump = "Координата в начальный момент: ";
inline const std::string kReportInitialJumpWhy =
    " (скачок: вход действует на координату напрямую, минуя инерционные звенья)";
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
inline const std::string kReportHarmonicRead = "  по последнему периоду расчёта (t от ";
inline const std::string kReportHarmonicReadTo = " до ";
inline const std::string kReportHarmonicReadRatio = " с): отношение амплитуд ";
inline const std::string kReportHarmonicShort =
    "  по расчёту не определено: интервал моделирования короче периода или в периоде меньше 8 "
    "точек";
inline const std::string kReportHarmonicDisturbance =
    "  (на координату действует и возмущение: расчётная кривая включает его влияние)";

}  // namespace engine

namespace engine {

// What the model reader expected where it found something else.
inline const std::string kExpectStatement =
    "оператор model, input, output, junction, integrator или block";
inline const std::string kExpectOpen = "'('";
inline const std::string kExpectString = "аргумент в апострофах";
inline const std::string kExpectCommaOrClose = "',' или ')'";
inline const std::string kExpectSemicolon = "';' в конце оператора";
inline const std::string kExpectLineEnd = "конец строки или комментарий после ';'";
inline const std::string kExpectArgCount = "другое число аргументов: ";
inline const std::string kExpectSignalName = "имя сигнала из букв, цифр и '_'";
inline const std::string kExpectRole = "роль 'control' или 'disturbance'";
inline const std::string kExpectOutputRole = "роль 'coordinate'";
inline const std::string kExpectTerms = "сумма сигналов вида '+a -b'";
inline const std::string kExpectSection = "раздел ";
inline const std::string kExpectVector = "вектор в квадратных скобках";
inline const std::string kExpectNumber = "число или выражение из чисел и + - * /";
// The translator writes a parameter that is not a number as "nan" or "inf":
// the data, not the model, are at fault.
inline const std::string kExpectFiniteValue =
    "конечное число (параметр элемента в TORVIK.MAT не является числом)";
inline const std::string kExpectOneGain = "ровно один коэффициент усиления";
inline const std::string kExpectProper = "не больше нулей, чем полюсов";
inline const std::string kExpectModelFirst = "оператор model первым";
inline const std::string kExpectOneSource = "единственный источник сигнала ";
inline const std::string kExpectSource = "источник сигнала ";
inline const std::string kExpectCoordinate = "выход с ролью 'coordinate'";
inline const std::string kExpectUniqueRole = "не более одного входа с ролью ";
inline const std::string kExpectNonZeroDivisor = "ненулевой делитель";

}  // namespace engine

namespace engine {
inline const std::string kNotFiniteResult = "решение вышло за пределы представимых чисел";
inline const std::string kNotFiniteEuler =
    " (если система устойчива, шаг времени слишком велик для явного метода Euler: уменьшите шаг "
    "или выберите другой метод)";
}  // namespace engine

namespace engine {
// The results window.
inline const std::string kButtonResetZoom = "Исходный масштаб";
inline const std::string kButtonExportCsv = "Сохранить CSV...";
inline const std::string kButtonExportPng = "Сохранить PNG...";
inline const std::string kButtonClose = "Закрыть";
inline const std::string kZoomHint = "Масштаб: выделите область мышью; колесо - приближение";
inline const std::string kCsvFilter = "Таблицы CSV (*.csv)";
inline const std::string kPngFilter = "Рисунки PNG (*.png)";
inline const std::string kSaved = "Сохранено: ";
inline const std::string kVelocitySuffix = "/с";
inline const std::string kAccelerationSuffix = "/с²";
}  // namespace engine

namespace engine {
// The analysis of the loop: its files, its window and its report.
inline const std::string kAnalysisTxtName = "ANALYSIS.TXT";
inline const std::string kAnalysisJsonName = "ANALYSIS.JSON";
inline const std::string kFreqCsvName = "FREQ.CSV";
inline const std::string kAnalysisPngName = "ANALYSIS.PNG";  // offered by the window's export
inline const std::string kFreqCsvHeader = "w,magnitude_db,phase_deg,asymptote_db,re,im";
inline const std::string kAnalysisWindowTitle = "TORVIK - анализ системы";

inline const std::string kAnalysisTitle = "TORVIK: анализ системы";
inline const std::string kAnalysisLoopOpen =
    "Разомкнутая система: главная обратная связь разорвана на сравнивающем устройстве, "
    "W(s) = k11·θ(s)/e1(s), внутренние контуры замкнуты";
inline const std::string kAnalysisLoopForm =
    "Разомкнутая система: W(s) формы описания, замкнутая единичной отрицательной обратной связью";
inline const std::string kAnalysisNoMainLoop =
    "Главная обратная связь отключена (k11 = 0): частотные характеристики - прямой цепи "
    "θ(s)/e1(s), запасов устойчивости и критерия Найквиста нет";
inline const std::string kAnalysisOrder = "Порядок: ";
inline const std::string kAnalysisType = ", порядок астатизма: ";
inline const std::string kAnalysisGain = "Коэффициент K (W = K·∏(s - zi)/∏(s - pi)): ";
inline const std::string kAnalysisBodeGain =
    "Коэффициент усиления (добротность) K = W(s)·s^L при s → 0: ";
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
inline const std::string kAnalysisSlope = " дБ, наклон ";
inline const std::string kAnalysisDbPerDecade = " дБ/дек";
inline const std::string kAnalysisDb = " дБ";
inline const std::string kAnalysisDegree = "°";
inline const std::string kAnalysisEpsilon = "ε";
inline const std::string kAnalysisCorner = "  сопрягающая частота ";
inline const std::string kAnalysisCornerSlope = " рад/с: наклон ";

inline const std::string kAnalysisMargins = "Запасы устойчивости:";
inline const std::string kAnalysisGainMargin = "  по амплитуде: ";
inline const std::string kAnalysisGainMarginAt = " дБ на частоте ωπ = ";
inline const std::string kAnalysisGainMarginWhere = " рад/с (ЛФЧХ = -180°)";
inline const std::string kAnalysisGainMarginInfinite =
    "  по амплитуде: бесконечен (ЛФЧХ не пересекает -180°)";
inline const std::string kAnalysisPhaseMargin = "  по фазе: ";
inline const std::string kAnalysisPhaseMarginAt = "° на частоте среза ωср = ";
inline const std::string kAnalysisRadPerSecond = " рад/с";
inline const std::string kAnalysisPhaseMarginNone =
    "  по фазе: не определён (|W(jω)| нигде не равен 1)";
inline const std::string kAnalysisDelayMargin = "  по запаздыванию: ";
inline const std::string kAnalysisDelayMarginNone = "  по запаздыванию: не определён";
inline const std::string kAnalysisNegative =
    "  (отрицательный запас: замкнутая система неустойчива)";
inline const std::string kAnalysisGainCrossovers =
    "  частоты среза (|W| = 1), рад/с, и запасы по фазе:";
inline const std::string kAnalysisPhaseCrossovers =
    "  частоты, на которых ЛФЧХ = -180° + 360°·k, рад/с, и запасы по амплитуде:";

inline const std::string kAnalysisNyquist = "АФЧХ и критерий Найквиста:";
inline const std::string kAnalysisArc =
    "  при ω → 0 АФЧХ уходит в бесконечность: контур обходит полюс в нуле справа, и годограф "
    "замыкается дугой бесконечного радиуса на ";
inline const std::string kAnalysisArcTail = "° по часовой стрелке";
inline const std::string kAnalysisEncirclements =
    "  оборотов вокруг точки (-1, j0) против часовой стрелки при ω от -∞ до +∞: N = ";
inline const std::string kAnalysisOpenRhpP =
    "  полюсов разомкнутой системы в правой полуплоскости: P = ";
inline const std::string kAnalysisNyquistStable = "  N = P: замкнутая система устойчива";
inline const std::string kAnalysisNyquistUnstable =
    "  N ≠ P: замкнутая система неустойчива, корней в правой полуплоскости Z = P - N = ";
inline const std::string kAnalysisNyquistThrough =
    "  АФЧХ проходит через точку (-1, j0): замкнутая система на границе устойчивости";

inline const std::string kAnalysisClosed = "Замкнутая система:";
inline const std::string kAnalysisClosedPoles = "  полюса:";
inline const std::string kAnalysisStabilityDegree =
    "  степень устойчивости η (расстояние ближайшего полюса до мнимой оси): ";
inline const std::string kAnalysisOscillation = "  колебательность μ = max |Im λ / Re λ|: ";
inline const std::string kAnalysisInfinite = "бесконечна";

inline const std::string kAnalysisCharacteristic = "Характеристический полином замкнутой системы:";
inline const std::string kAnalysisSignsTurned = "  (знаки коэффициентов изменены, чтобы a0 > 0)";
inline const std::string kAnalysisHurwitz = "Критерий Гурвица:";
inline const std::string kAnalysisHurwitzStable =
    "  a0 > 0 и все определители положительны: система устойчива";
inline const std::string kAnalysisHurwitzUnstable =
    "  не все определители положительны: система не является устойчивой";
inline const std::string kAnalysisRouth = "Таблица Рауса:";
inline const std::string kAnalysisRouthEpsilon =
    "  нуль в начале строки заменён на ε → +0 (знаки ниже - в пределе), ε = ";
inline const std::string kAnalysisRouthAuxiliary =
    "  нулевая строка заменена производной вспомогательного полинома строки над ней";
inline const std::string kAnalysisRouthReduced =
    "  D(s) делится на s: таблица построена для D(s)/s^k, корней в нуле: ";
inline const std::string kAnalysisRouthChanges =
    "  перемен знака в первом столбце (корней в правой полуплоскости): ";
inline const std::string kAnalysisRouthAxis = "  корней на мнимой оси: ";
inline const std::string kAnalysisMikhailov = "Годограф Михайлова:";
inline const std::string kAnalysisMikhailovTurn = "  проходит против часовой стрелки квадрантов: ";
inline const std::string kAnalysisMikhailovOf = " из n = ";
inline const std::string kAnalysisMikhailovStable = "  система устойчива";
inline const std::string kAnalysisMikhailovUnstable = "  система неустойчива";
inline const std::string kAnalysisMikhailovOrigin =
    "  годограф проходит через начало координат: корень на мнимой оси, граница устойчивости";

// The window.
inline const std::string kTabBode = "ЛАЧХ и ЛФЧХ";
inline const std::string kTabNyquist = "АФЧХ";
inline const std::string kTabMikhailov = "Годограф Михайлова";
inline const std::string kTabRoots = "Корни";
inline const std::string kTabHurwitz = "Критерий Гурвица";
inline const std::string kHertzOption = "Частота в Гц";
inline const std::string kAxisOmega = "ω, рад/с";
inline const std::string kAxisHertz = "f, Гц";
inline const std::string kAxisMagnitude = "L(ω), дБ";
inline const std::string kAxisPhase = "φ(ω), град";
inline const std::string kAxisReW = "Re W(jω)";
inline const std::string kAxisImW = "Im W(jω)";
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
inline const std::string kRootsBeyond = ": вне поля ещё корней - ";
inline const std::string kRootsBeyondHint = " (уменьшите масштаб колесом)";
inline const std::string kHurwitzCoefficients = "Коэффициенты характеристического полинома";
inline const std::string kHurwitzDeterminants = "Определители Гурвица";
inline const std::string kHurwitzSign = "знак";
inline const std::string kHurwitzRouthTable = "Таблица Рауса";
inline const std::string kHurwitzRow = "строка";
inline const std::string kHurwitzFirstColumn = "первый столбец";
}  // namespace engine
