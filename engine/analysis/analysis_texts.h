// Texts of the loop analysis that its report and its window add to the
// module's shared ones: how the roots were read off the coefficients, what a
// margin's sign means in the loop at hand, the causes of a pole at the
// origin, and the modes left out of the closed loop.
#pragma once

#include <string>

namespace engine {

// Roots settled from the coefficients.
inline const std::string kAnalysisMultiplicity = " (кратность ";
inline const std::string kAnalysisMultiplicityTail = ")";
inline const std::string kAnalysisClusterTaken =
    "  корни, найденные по коэффициентам кольцом радиуса ";
inline const std::string kAnalysisClusterAround = " вокруг ";
inline const std::string kAnalysisClusterMultiple = ", приняты за один корень кратности ";
inline const std::string kAnalysisOnAxisTaken =
    "  вещественная часть на уровне ошибок округления (|Re s| ≤ 1e-10·|s|), корень принят лежащим "
    "на мнимой оси: ";
inline const std::string kAnalysisOnAxisAs = " как ";

// What the margins' signs mean in the loop at hand: the verdict is the
// closed loop's poles'.
inline const std::string kAnalysisGainReducible =
    "  (отрицательный запас по амплитуде при устойчивой замкнутой системе: система условно "
    "устойчива, коэффициент усиления можно уменьшить не более чем на ";
inline const std::string kAnalysisGainOrRaised = " дБ или увеличить не более чем на ";
inline const std::string kAnalysisGainReducibleTail = " дБ)";
inline const std::string kAnalysisGainUnbounded = " дБ, увеличивать его можно неограниченно)";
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
inline const std::string kAnalysisZeroPoleUnitGain =
    "Система на границе устойчивости: полюс в нуле (разомкнутая система статическая с W(0) = -1: "
    "1 + W(0) = 0, обратная связь на постоянной составляющей компенсирует сигнал ошибки)";

}  // namespace engine
