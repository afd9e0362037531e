// The texts of the analysis of the loop: its files and its report.
#pragma once

#include <string>

namespace engine {

// The files of the analysis.
inline const std::string kAnalysisTxtName = "ANALYSIS.TXT";
inline const std::string kAnalysisJsonName = "ANALYSIS.JSON";
inline const std::string kFreqCsvName = "FREQ.CSV";
inline const std::string kAnalysisPngName = "ANALYSIS.PNG";  // offered by the window's export
inline const std::string kFreqCsvHeader = "w,magnitude_db,phase_deg,asymptote_db,re,im";

// The report.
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

}  // namespace engine
