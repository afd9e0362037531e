// The texts of the harmonic linearisation and Popov's criterion: the
// report's section (the analysis window's tab and ANALYSIS.TXT), the tab's
// plots, and the file of the curve −1/N(A).
#pragma once

#include <string>

namespace engine {

// The file of the curve −1/N(A): the amplitude, Re and Im.
inline const std::string kDfCsvName = "DF.CSV";
// The columns are A, then the real and the imaginary part of -1/N(A); the text ends without a
// newline.
inline const std::string kDfCsvHeader = "amplitude,re,im";

// The help page of the tab.
inline const std::string kHelpHarmonicPage = "harmonic";

// The report.
inline const std::string kHarmonicTitle = "Гармоническая линеаризация (метод Гольдфарба):";
// The number of nonlinear elements goes between this piece, which ends in a space for it, and the
// tail. With more than one of them in the loop there is no single linear Wл(s) to set against one
// curve -1/N(A).
inline const std::string kHarmonicSeveral =
    "  метод гармонической линеаризации применим к системе с одним нелинейным элементом, а в "
    "приводе их ";
inline const std::string kHarmonicSeveralTail =
    "; анализ автоколебаний не выполнен (оставьте одну нелинейность)";
inline const std::string kHarmonicFault = "  анализ автоколебаний не выполнен: ";
inline const std::string kHarmonicElement = "  нелинейный элемент: ";
// The minus sign belongs to this relation and not to Wл, which is why the balance further down
// reads N(A)·Wл(jω) = -1 and not +1.
inline const std::string kHarmonicLinear =
    "  линейная часть, которую видит элемент (x = -Wл(s)·y при задании и нагрузке в покое, "
    "x - вход элемента, y - его выход): порядок ";
inline const std::string kHarmonicLinearError =
    "  линейная часть - W(s) формы описания: элемент стоит в канале ошибки";
// K here multiplies the root factors and is not the gain at s = 0: for 10/(s + 2) it is 10, while
// Wл(0) = 5.
inline const std::string kHarmonicGain = "    Wл(s) = K·∏(s - zi)/∏(s - pi), K = ";
inline const std::string kHarmonicZeros = "    нули: ";
inline const std::string kHarmonicPoles = "    полюса: ";
inline const std::string kHarmonicNone = "нет";
// Putting y = N(A)·x into x = -Wл·y gives the condition. For the ideal relay N(A) = 4c/(πA), so
// with c = 1 and A = 2 the point of the curve is -π/2, about -1.571.
inline const std::string kHarmonicCondition =
    "  условие автоколебаний x = A·sin ωt: N(A)·Wл(jω) = -1, N(A) = q(A) + j·q'(A) - описывающая "
    "функция, точки пересечения АФЧХ Wл(jω) и кривой -1/N(A) найдены методом Ньютона";
// Leaving the enclosed region means that a slightly larger A meets a decaying linear loop and
// shrinks back. The crossing speaks only for the root pair at ±jω, hence the separate demand on
// the other roots.
inline const std::string kHarmonicRule =
    "  правило устойчивости цикла (критерий Лоэба): цикл устойчив, если при росте A точка "
    "кривой -1/N(A) выходит из области, охваченной АФЧХ Wл(jω), и остальные корни гармонически "
    "линеаризованной системы лежат левее мнимой оси";
inline const std::string kHarmonicCycle = "  автоколебания: A = ";
inline const std::string kHarmonicOmega = ", ω = ";
inline const std::string kHarmonicRadPerSecond = " рад/с";
// The period is 2π/ω: ω = 5 rad/s gives about 1.257 s.
inline const std::string kHarmonicPeriod = " (период ";
inline const std::string kHarmonicSeconds = " с)";
inline const std::string kHarmonicN = ", N(A) = ";
// This verdict and the two unstable ones open with a colon, so each can end the line that
// describes a cycle.
inline const std::string kHarmonicStable = ": устойчивые";
inline const std::string kHarmonicUnstableEnters =
    ": неустойчивые (при росте A кривая -1/N(A) входит в область, охваченную АФЧХ)";
inline const std::string kHarmonicUnstableOthers =
    ": неустойчивые (у гармонически линеаризованной системы есть корни правее мнимой оси)";
inline const std::string kHarmonicNoStable = "  устойчивых автоколебаний нет";
inline const std::string kHarmonicNoCycle = "  автоколебаний нет: ";
// With Wл ≡ 0 the balance would read 0 = -1, so no amplitude or frequency can satisfy it.
inline const std::string kHarmonicNoFeedback =
    "выход элемента не возвращается на его вход (Wл(s) ≡ 0)";
// With N(A) ≡ 0 the curve -1/N(A) has no finite point to intersect.
inline const std::string kHarmonicNoOutput = "N(A) ≡ 0 (момент трения Mc = 0)";
// The upper end of the range of N(A) goes after this piece and k_H after the tail. For a real N(A)
// a cycle needs a gain that puts a root on the imaginary axis, and there is none inside the
// Hurwitz sector.
inline const std::string kHarmonicStableForEveryGain =
    "линейная система устойчива при любом коэффициенте N(A) из [0, ";
inline const std::string kHarmonicStableForEveryGainTail = "] (сектор Гурвица: k_H = ";
inline const std::string kHarmonicNoCrossing = "АФЧХ Wл(jω) и кривая -1/N(A) не пересекаются";
// Valid indices are 0 to 7. Each unit carries its own leading space, so that the five empty ones
// leave a number with nothing after it; reordering the entries would attach units to the wrong
// quantities.
inline const std::string kHarmonicUnit[] = {"", "", "", "", "", " рад", " рад/с", " рад"};

// The simulated check.
inline const std::string kHarmonicRun =
    "  моделирование (метод Рунге-Кутта 4-5, задание и нагрузка в покое) ";
inline const std::string kHarmonicRunUser = "из начальных условий: ";
inline const std::string kHarmonicRunOffset = "из малого отклонения (начальные условия нулевые): ";
// Runs parallel to the array of units below and must keep its order: index 1 pairs the speed with
// rad/s, index 2 the acceleration with rad/s².
inline const std::string kHarmonicRunInitial[3] = {"координата ", "скорость ", "ускорение "};
inline const std::string kHarmonicRunInitialUnit[3] = {" рад", " рад/с", " рад/с²"};
inline const std::string kHarmonicPredicted = "  предсказано: A = ";
inline const std::string kHarmonicSimulated = "; моделирование: A = ";
inline const std::string kHarmonicDiscrepancy = " (расхождение ";
inline const std::string kHarmonicDiscrepancyTail = "%)";
inline const std::string kHarmonicMeasured = "  моделирование: автоколебания с A = ";
inline const std::string kHarmonicMeasuredOver = " (по последним ";
inline const std::string kHarmonicMeasuredPeriods = " периодам, от ";
inline const std::string kHarmonicMeasuredTo = " до ";
inline const std::string kHarmonicUnpredicted = "; устойчивого цикла рядом не предсказано";
inline const std::string kHarmonicDecayed =
    "  моделирование: колебания затухли, привод пришёл в покой (t = ";
inline const std::string kHarmonicNotSettled = "  моделирование: за t = ";
inline const std::string kHarmonicNotSettledTail = " с колебания не установились";
inline const std::string kHarmonicRunFault = "  моделирование не выполнено: ";

// Popov's criterion.
inline const std::string kPopovTitle = "Критерий Попова (характеристика в секторе [0, k]):";
// Belongs to the case PopovUse::NotStatic, which Popov settles before it looks at the linear part.
inline const std::string kPopovNotStatic =
    "  не применяется: выход элемента зависит не только от входа (гистерезис, люфт)";
// In Popov the matching outcome, LinearPartUnstable, also takes in a single pole at the origin
// when the Hurwitz sector is 0.
inline const std::string kPopovUnstable =
    "  не применяется: линейная часть неустойчива (или у неё больше одного полюса в нуле)";
inline const std::string kPopovOwnSector = "  сектор характеристики: k = ";
// Stands in place of a number: Popov returns an infinite sector when Wл is zero or when the
// greatest m(q) is not below zero, within rounding.
inline const std::string kPopovInfinite = "∞";
inline const std::string kPopovSector =
    "  наибольший сектор, для которого существует прямая Попова: k_P = ";
inline const std::string kPopovNoSector =
    "  прямая Попова не существует ни для какого k > 0: k_P = 0";
// With k_P = 4 and q = 0.5 the line goes through (-0.25, 0) with slope 2; with q = 0 it is
// vertical.
inline const std::string kPopovLine = " (прямая через точку (-1/k_P, j0) с наклоном 1/q, q = ";
// For an unbounded sector -1/k_P becomes 0, so the line passes through the origin and there is no
// finite k_P to print.
inline const std::string kPopovLineOrigin =
    " (годограф W*(jω) правее прямой через начало координат, q = ";
inline const std::string kPopovHurwitz =
    "  сектор Гурвица (линейная система устойчива при коэффициентах 0 < k < k_H): k_H = ";
// Goes with k_H = 0, which HurwitzSector gives when the loop is already unstable at half the least
// critical gain.
inline const std::string kPopovHurwitzEmpty =
    "  сектор Гурвица пуст: линейная система неустойчива уже при малом коэффициенте";
inline const std::string kPopovAbsolutelyStable =
    "  k < k_P: система абсолютно устойчива (автоколебаний нет при любой характеристике сектора)";
// The criterion is sufficient but not necessary, so this line must not be read as a prediction of
// oscillations.
inline const std::string kPopovNotGuaranteed =
    "  k ≥ k_P: критерий Попова абсолютной устойчивости не гарантирует";

// The tab and its plots.
inline const std::string kTabHarmonic = "Гармоническая линеаризация";
inline const std::string kTabGoldfarb = "Метод Гольдфарба";
inline const std::string kTabHarmonicBode = "ЛАЧХ и ЛФЧХ";
inline const std::string kTabPopov = "Критерий Попова";
inline const std::string kSeriesWl = "АФЧХ Wл(jω)";
inline const std::string kSeriesCurve = "-1/N(A)";
inline const std::string kSeriesMarks = "отметки A";
inline const std::string kSeriesCycleStable = "устойчивый цикл";
inline const std::string kSeriesCycleUnstable = "неустойчивый цикл";
inline const std::string kSeriesWlLach = "ЛАЧХ Wл";
inline const std::string kSeriesWlLfch = "ЛФЧХ Wл";
// |N·Wл| = 1 in decibels: for |N(A)| = 2 the magnitude of Wл has to meet the level -6.02 dB.
inline const std::string kSeriesLevel = "-20 lg|N(A)|";
// The phase half of the same balance; for a real positive N(A) it is the plain -180° line.
inline const std::string kSeriesPhaseLevel = "-180° - arg N(A)";
inline const std::string kSeriesModified = "W*(jω) = Re Wл + j·ω·Im Wл";
inline const std::string kSeriesPopovLine = "прямая Попова";
inline const std::string kSeriesPopovPoint = "(-1/k_P, j0)";
// For k below k_P this point lies to the left of the Popov point: k = 2 and k_P = 4 give -0.5 and
// -0.25.
inline const std::string kSeriesOwnSector = "(-1/k, j0)";
inline const std::string kAxisReWl = "Re";
inline const std::string kAxisImWl = "Im";
inline const std::string kAxisX = "X = Re Wл(jω)";
inline const std::string kAxisY = "Y = ω·Im Wл(jω)";
inline const std::string kAxisLevel = "дБ";
inline const std::string kAxisPhaseLevel = "градусы";
inline const std::string kMarkA = "A = ";
inline const std::string kReadCurve = "на кривой -1/N(A): A = ";
inline const std::string kReadCycle = "автоколебания: A = ";
inline const std::string kReadUnstable = ": неустойчивые";

}  // namespace engine
