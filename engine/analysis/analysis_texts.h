// The texts of the analysis of the loop: its files and its report.
#pragma once

#include <string>

namespace engine {

// The files of the analysis.
inline const std::string kAnalysisTxtName = "ANALYSIS.TXT";
inline const std::string kAnalysisJsonName = "ANALYSIS.JSON";
inline const std::string kFreqCsvName = "FREQ.CSV";
inline const std::string kAnalysisPngName = "ANALYSIS.PNG";  // offered by the window's export
// The column order binds whoever writes the rows: six values, the frequency first and the real and
// imaginary parts last. The string holds no line end of its own.
inline const std::string kFreqCsvHeader = "w,magnitude_db,phase_deg,asymptote_db,re,im";

// The report.
inline const std::string kAnalysisTitle = "TORVIK: анализ системы";
// The factor k11 belongs to W(s) here, so the closed loop's poles are the roots of 1 + W(s) = 0
// with the inner loops left as they are.
inline const std::string kAnalysisLoopOpen =
    "Разомкнутая система: главная обратная связь разорвана на сравнивающем устройстве, "
    "W(s) = k11·θ(s)/e1(s), внутренние контуры замкнуты";
inline const std::string kAnalysisLoopForm =
    "Разомкнутая система: W(s) формы описания, замкнутая единичной отрицательной обратной связью";
// With k11 = 0 the product k11·θ/e1 would vanish at every frequency, so this case names θ/e1
// without the factor. There is no main loop to close, hence no margins.
inline const std::string kAnalysisNoMainLoop =
    "Главная обратная связь отключена (k11 = 0): частотные характеристики - прямой цепи "
    "θ(s)/e1(s), запасов устойчивости и критерия Найквиста нет";
// Labels like this one carry their own spaces and punctuation, since a value follows directly;
// trimming the end would run the word into the number.
inline const std::string kAnalysisOrder = "Порядок: ";
inline const std::string kAnalysisType = ", порядок астатизма: ";
// This K is the factor before the root products, not the low-frequency gain of the next text. For
// W = 10/(s(s + 2)) it is 10, while W·s at s → 0 gives 5, with L = 1.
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
// With K = 5 and L = 1 the line stands at 13.98 dB at ω = 1 and crosses 0 dB at ω = 5.
inline const std::string kAnalysisAsymptoteLow =
    "  на низких частотах 20 lg K - 20·L·lg ω, 20 lg K = ";
inline const std::string kAnalysisSlope = " дБ, наклон ";
inline const std::string kAnalysisDbPerDecade = " дБ/дек";
inline const std::string kAnalysisDb = " дБ";
inline const std::string kAnalysisDegree = "°";
inline const std::string kAnalysisEpsilon = "ε";
// Corner::SlopeAfter counts units of 20 dB/dec, so it needs the factor 20 before the dB/dec text.
// A pole at -2 after one integrator turns -20 into -40 at 2 rad/s.
inline const std::string kAnalysisCorner = "  сопрягающая частота ";
inline const std::string kAnalysisCornerSlope = " рад/с: наклон ";
inline const std::string kAnalysisMargins = "Запасы устойчивости:";
// The margin is -20 lg|W| where the phase is -180°: |W| = 0.5 gives +6.02 dB, and |W| = 2 gives
// -6.02 dB.
inline const std::string kAnalysisGainMargin = "  по амплитуде: ";
inline const std::string kAnalysisGainMarginAt = " дБ на частоте ωπ = ";
inline const std::string kAnalysisGainMarginWhere = " рад/с (ЛФЧХ = -180°)";
inline const std::string kAnalysisGainMarginInfinite =
    "  по амплитуде: бесконечен (ЛФЧХ не пересекает -180°)";
// The margin is 180° plus the phase at the crossover, so a phase of -135° leaves 45°.
inline const std::string kAnalysisPhaseMargin = "  по фазе: ";
inline const std::string kAnalysisPhaseMarginAt = "° на частоте среза ωср = ";
inline const std::string kAnalysisRadPerSecond = " рад/с";
inline const std::string kAnalysisPhaseMarginNone =
    "  по фазе: не определён (|W(jω)| нигде не равен 1)";
// A delay τ turns the phase by -ωτ, so the margin is the phase margin in radians over the
// crossover frequency: 45° at 2 rad/s gives 0.785/2 = 0.39 s. Without a crossover there is nothing
// to divide by.
inline const std::string kAnalysisDelayMargin = "  по запаздыванию: ";
inline const std::string kAnalysisDelayMarginNone = "  по запаздыванию: не определён";
inline const std::string kAnalysisGainCrossovers =
    "  частоты среза (|W| = 1), рад/с, и запасы по фазе:";
// The term 360°·k is needed because a continuous phase can also meet the negative real axis at
// -540° or +180°, which are the same direction as -180°.
inline const std::string kAnalysisPhaseCrossovers =
    "  частоты, на которых ЛФЧХ = -180° + 360°·k, рад/с, и запасы по амплитуде:";
inline const std::string kAnalysisNyquist = "АФЧХ и критерий Найквиста:";
// Passing the pole at zero on the right leaves it outside the contour, so it does not count in P.
inline const std::string kAnalysisArc =
    "  при ω → 0 АФЧХ уходит в бесконечность: контур обходит полюс в нуле справа, и годограф "
    "замыкается дугой бесконечного радиуса на ";
inline const std::string kAnalysisArcTail = "° по часовой стрелке";
// Counterclockwise turns are positive, and the sign matters for Z = P - N: with P = 0 and two
// clockwise turns N = -2, which gives Z = 2 roots in the right half-plane.
inline const std::string kAnalysisEncirclements =
    "  оборотов вокруг точки (-1, j0) против часовой стрелки при ω от -∞ до +∞: N = ";
inline const std::string kAnalysisOpenRhpP =
    "  полюсов разомкнутой системы в правой полуплоскости: P = ";
inline const std::string kAnalysisNyquistStable = "  N = P: замкнутая система устойчива";
inline const std::string kAnalysisNyquistUnstable =
    "  N ≠ P: замкнутая система неустойчива, корней в правой полуплоскости Z = P - N = ";
// A curve through the point itself has no defined number of turns around it, so this case stands
// apart from the comparison of N with P.
inline const std::string kAnalysisNyquistThrough =
    "  АФЧХ проходит через точку (-1, j0): замкнутая система на границе устойчивости";
inline const std::string kAnalysisClosed = "Замкнутая система:";
inline const std::string kAnalysisClosedPoles = "  полюса:";
// For poles -1 ± 2j and -5 the degree η is 1, from the nearest pair, and the oscillation μ below
// is |2/-1| = 2.
inline const std::string kAnalysisStabilityDegree =
    "  степень устойчивости η (расстояние ближайшего полюса до мнимой оси): ";
inline const std::string kAnalysisOscillation = "  колебательность μ = max |Im λ / Re λ|: ";
// A pole pair on the imaginary axis has a zero real part, so μ has no finite value. The feminine
// ending agrees with the oscillation label, not with the masculine word for a margin.
inline const std::string kAnalysisInfinite = "бесконечна";
inline const std::string kAnalysisCharacteristic = "Характеристический полином замкнутой системы:";
// Multiplying the polynomial by -1 keeps its roots, while the criterion of positive determinants
// presumes a0 > 0.
inline const std::string kAnalysisSignsTurned = "  (знаки коэффициентов изменены, чтобы a0 > 0)";
inline const std::string kAnalysisHurwitz = "Критерий Гурвица:";
inline const std::string kAnalysisHurwitzStable =
    "  a0 > 0 и все определители положительны: система устойчива";
// The wording is "not stable" rather than "unstable", because a zero determinant can also mean the
// stability boundary.
inline const std::string kAnalysisHurwitzUnstable =
    "  не все определители положительны: система не является устойчивой";
inline const std::string kAnalysisRouth = "Таблица Рауса:";
// The first element of a row divides the elements of the next one, so a lone zero there would stop
// the table.
inline const std::string kAnalysisRouthEpsilon =
    "  нуль в начале строки заменён на ε → +0 (знаки ниже - в пределе), ε = ";
// A whole zero row comes from roots placed symmetrically about the origin. For s³ + s² + s + 1 the
// row s² is 1, 1 and the next is zero; the auxiliary polynomial s² + 1 has the derivative 2s, so
// the row becomes 2.
inline const std::string kAnalysisRouthAuxiliary =
    "  нулевая строка заменена производной вспомогательного полинома строки над ней";
// For D = s³ + 2s² + 3s the table belongs to s² + 2s + 3, and the number after the colon is k = 1.
inline const std::string kAnalysisRouthReduced =
    "  D(s) делится на s: таблица построена для D(s)/s^k, корней в нуле: ";
inline const std::string kAnalysisRouthChanges =
    "  перемен знака в первом столбце (корней в правой полуплоскости): ";
inline const std::string kAnalysisRouthAxis = "  корней на мнимой оси: ";
inline const std::string kAnalysisMikhailov = "Годограф Михайлова:";
// A stable system of order n passes n quadrants, so both numbers of this line have to be equal: 3
// of 3 for a third order.
inline const std::string kAnalysisMikhailovTurn = "  проходит против часовой стрелки квадрантов: ";
inline const std::string kAnalysisMikhailovOf = " из n = ";
inline const std::string kAnalysisMikhailovStable = "  система устойчива";
inline const std::string kAnalysisMikhailovUnstable = "  система неустойчива";
inline const std::string kAnalysisMikhailovOrigin =
    "  годограф проходит через начало координат: корень на мнимой оси, граница устойчивости";

// How the roots were read off the coefficients, what a margin's sign means
// in the loop at hand, the causes of a pole at the origin, and the modes left
// out of the closed loop.
inline const std::string kZerosFailed = "Не удалось найти нули разомкнутой системы: ";

// Roots settled from the coefficients.
inline const std::string kAnalysisMultiplicity = " (кратность ";
inline const std::string kAnalysisMultiplicityTail = ")";
// A root of multiplicity m, disturbed by rounding of size δ, scatters into a ring of radius about
// δ^(1/m): δ = 1e-15 and m = 3 give about 1e-5, far above the rounding itself.
inline const std::string kAnalysisClusterTaken =
    "  корни, найденные по коэффициентам кольцом радиуса ";
inline const std::string kAnalysisClusterAround = " вокруг ";
inline const std::string kAnalysisClusterMultiple = ", приняты за один корень кратности ";
// The bound 1e-10 is written out in the text, so changing the bound in the calculation means
// changing it here too. By it 1e-12 + 5j counts as 5j, as 1e-12 ≤ 5e-10.
inline const std::string kAnalysisOnAxisTaken =
    "  вещественная часть на уровне ошибок округления (|Re s| ≤ 1e-10·|s|), корень принят лежащим "
    "на мнимой оси: ";
inline const std::string kAnalysisOnAxisAs = " как ";

// What the margins' signs mean in the loop at hand: the verdict is the
// closed loop's poles'.
inline const std::string kAnalysisGainReducible =
    "  (отрицательный запас по амплитуде при устойчивой замкнутой системе: система условно "
    "устойчива, коэффициент усиления можно уменьшить не более чем на ";
// This text continues the opened parenthesis with a second number and needs the tail after it; the
// unbounded variant takes its place when there is no upper limit, and closes the parenthesis
// itself.
inline const std::string kAnalysisGainOrRaised = " дБ или увеличить не более чем на ";
inline const std::string kAnalysisGainReducibleTail = " дБ)";
inline const std::string kAnalysisGainUnbounded = " дБ, увеличивать его можно неограниченно)";
// The number to follow is a positive angle: a phase margin of -30° means that an advance of 30°
// reaches the boundary.
inline const std::string kAnalysisPhaseAdvance =
    "  (отрицательный запас по фазе при устойчивой замкнутой системе: ЛФЧХ на частоте среза "
    "ниже -180°, устойчивость теряется при опережении фазы на ";
inline const std::string kAnalysisPhaseAdvanceTail = "°)";
inline const std::string kAnalysisMarginsOfUnstable =
    "  (замкнутая система неустойчива: это не запасы устойчивости, а изменения усиления и фазы до "
    "границы устойчивости на этих частотах)";
inline const std::string kAnalysisMarginsOfMarginal =
    "  (замкнутая система на границе устойчивости: запасов устойчивости нет)";
inline const std::string kAnalysisDelayOfUnstable =
    "  по запаздыванию: не определён (замкнутая система неустойчива)";
inline const std::string kAnalysisDelayOfMarginal =
    "  по запаздыванию: не определён (замкнутая система на границе устойчивости)";
// The phase lies on −180° over a whole band (4/s²): a structurally
// unstable loop, which no gain makes stable.
inline const std::string kAnalysisPhaseOnLevel =
    "  по амплитуде: не определён (ЛФЧХ лежит на -180° во всём диапазоне частот)";
// For W = K/s² the closed loop is s² + K = 0 with roots ±j√K, so a positive gain only moves them
// along the imaginary axis.
inline const std::string kAnalysisStructurallyUnstable =
    "  ЛФЧХ лежит на -180°: система структурно неустойчива, никаким изменением коэффициента "
    "усиления её не сделать устойчивой (нужно корректирующее звено)";

// The modes left out of the closed loop, as the report of Start lists them.
inline const std::string kAnalysisRemovedModes =
    "  не учтены моды, не влияющие на координату (элементы, отключённые нулевыми коэффициентами, "
    "сокращающиеся нули и полюса):";

// The causes of a closed-loop pole at the origin besides an integrator that
// no feedback closes (kReportMarginalZero).
inline const std::string kAnalysisZeroPoleCancelled =
    "Система на границе устойчивости: полюс в нуле (нуль разомкнутой системы в начале координат "
    "сокращает её интегрирующее звено, и обратная связь не действует на постоянную составляющую)";
// For example W = -2/(s + 2) has W(0) = -1, and the closed loop's polynomial s + 2 - 2 = s has its
// root at zero though W contains no integrator.
inline const std::string kAnalysisZeroPoleUnitGain =
    "Система на границе устойчивости: полюс в нуле (разомкнутая система статическая с W(0) = -1: "
    "1 + W(0) = 0, обратная связь на постоянной составляющей компенсирует сигнал ошибки)";

}  // namespace engine
