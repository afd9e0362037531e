// The texts of the synthesis of the series correcting link (UTF-8): its
// faults, the steps of the construction as the report and the window show
// them, the window's labels, and the files.
#pragma once

#include <string>

namespace engine::design_texts {

// Files of the program directory.
inline const std::string kSynthesisTxtName = "SYNTHESIS.TXT";
inline const std::string kSynthesisJsonName = "SYNTHESIS.JSON";
inline const std::string kHelpSynthesisPage = "synthesis";

// Faults.
inline const std::string kNoLoopToCorrect =
    "Главная обратная связь разомкнута (K11 = 0): корректировать нечего. Задайте K11 и "
    "повторите синтез";
// Set by DesignPlant::Init when BodeGainSign is zero or negative. The method works on 20 lg of the
// gain, which exists only for a positive one.
inline const std::string kNegativeLoop =
    "Коэффициент передачи разомкнутой системы отрицателен: метод желаемой ЛАЧХ к ней не "
    "применим";
// A prefix: Evaluate puts it before the reason that Build reported, so it ends in a colon and a
// space.
inline const std::string kLoopNotBuilt = "Не удаётся построить контур с корректирующим звеном: ";

// The command line.
inline const std::string kSynthesisUsage =
    "--synthesis СИГМА ТП [KV] [--error E] [--gain k3|k2] [--free T1,T2,...|none] [--tmin TMIN] "
    "[--tmax TMAX]";
inline const std::string kExpected = "ожидается ";
// Goes between a quantity's name and the text that was entered, hence the space at both ends.
inline const std::string kNotNumber = " не является числом: ";
inline const std::string kOvershootName = "перерегулирование";
inline const std::string kSettlingName = "время регулирования";
inline const std::string kQualityName = "добротность";
inline const std::string kErrorName = "допустимая ошибка";
inline const std::string kTimeMinName = "наименьшая постоянная времени";
inline const std::string kTimeMaxName = "наибольшая постоянная времени";
inline const std::string kOvershootRange =
    "Перерегулирование должно быть больше 0 и не больше 100 %";
inline const std::string kSettlingPositive = "Время регулирования должно быть больше нуля";
inline const std::string kQualityPositive = "Добротность должна быть больше нуля";
inline const std::string kErrorPositive = "Допустимая ошибка должна быть больше нуля";
// Both fix the same thing, the low-frequency gain K: KV gives it directly, --error through the
// control signal's amplitude, rate or frequency.
inline const std::string kQualityAndError =
    "Задайте либо добротность KV, либо допустимую ошибку --error, но не обе";
inline const std::string kBadGain = "Коэффициент усиления задаётся k3 или k2, а не ";
inline const std::string kBadFree = "Изменяемыми могут быть только T1...T6, а не ";
inline const std::string kTimesOrder =
    "Наименьшая постоянная времени должна быть больше нуля и меньше наибольшей";
inline const std::string kUnknownArgument = "Непонятный аргумент ";

// The report: the construction step by step, then the sets' figures.
inline const std::string kReportTitle =
    "Синтез последовательного корректирующего звена методом желаемой ЛАЧХ";
inline const std::string kReportRequirements = "Требования: перерегулирование σ ≤ ";
inline const std::string kReportSettling = " %, время регулирования tп ≤ ";
// The ±5 % is written out here and again in kSeriesTube, while the computation takes it from
// kSettlingBand; a change of the band has to reach all three.
inline const std::string kReportSettlingUnit = " с (вход в трубку ±5 % установившегося значения)";
inline const std::string kReportGainBy = "Коэффициент усиления задаётся параметром ";
inline const std::string kReportFree = "Изменяемые постоянные времени: ";
inline const std::string kReportFreeNone = "нет";
inline const std::string kReportTimeRange = " в пределах от ";
inline const std::string kReportTimeTo = " до ";
inline const std::string kReportSeconds = " с";
// With no more lead factors than lag factors the link's numerator never exceeds its denominator in
// degree, so the link can be realised as a state space.
inline const std::string kReportRules =
    "Пределы правил элементов: 0,1 ≤ k3 ≤ 0,9 при ненулевых T1...T6, k2 > 0, T1...T6 ≥ 0, "
    "дифференцирующих множителей (T1, T3, T5) не больше, чем интегрирующих (T2, T4, T6).";
// DataWith returns the data unchanged in forms 2–5, so there the link exists only in LinkValues
// and in the product that Build forms.
inline const std::string kReportFormLink =
    "Звено Wк(p) = K(T1p+1)(T3p+1)(T5p+1)/((T2p+1)(T4p+1)(T6p+1)) включается последовательно с "
    "W(p); в этой форме описания его нельзя записать в данные.";

// The K that follows still contains k2 as the data give it: Init resets only the link's own gain
// and time constants.
inline const std::string kStepUncorrected =
    "1. Нескорректированная система (звено 3 без коррекции: k3 = 1, изменяемые T = 0): тип ν = ";
inline const std::string kStepUncorrectedForm = "1. Нескорректированная система W(p): тип ν = ";
inline const std::string kStepGain = ", K = ";
inline const std::string kStepCorners = "   изломы её асимптотической ЛАЧХ: ";
inline const std::string kStepNoCorners = "   её асимптотическая ЛАЧХ — одна прямая";
inline const std::string kRadS = " рад/с";
inline const std::string kDbPerDecade = " дБ/дек";
// Follows a corner frequency and its unit, and is itself followed by the slope and kDbPerDecade,
// as in "4 рад/с → наклон -40 дБ/дек".
inline const std::string kSlopeAfter = " → наклон ";

inline const std::string kStepAccuracy = "2. Низкочастотная часть — по требованию точности: ";
inline const std::string kAccuracyQuality = "задана добротность K = ";
// The slots take A, e and the bound on K, in this order. For A = 1 and e = 0.01 the bound is
// 1/0.01 − 1 = 99.
inline const std::string kAccuracyStep =
    "ступенчатый сигнал A = %s рад, ошибка e = %s рад: e = A/(1 + K), K ≥ A/e − 1 = %s";
// The case where A/e − 1 is not positive: A = 0.01 with e = 0.02 gives −0.5, which any positive K
// satisfies. It has two slots, having no bound to show.
inline const std::string kAccuracyStepAny =
    "ступенчатый сигнал A = %s рад, ошибка e = %s рад: ошибка не больше допустимой при любом K";
// For a type 1 loop K is the velocity gain: a rate of 0.5 rad/s with an error of 0.01 rad needs K
// ≥ 50.
inline const std::string kAccuracyRamp =
    "линейный сигнал со скоростью k = %s рад/с, ошибка e = %s рад: e = k/K, K ≥ k/e = %s";
// Below crossover the error is about A/|W(jω)|, and on the low-frequency line |W| = K/ω^ν. With A
// = 0.1, ω = 2, e = 0.001 and ν = 1 the point lies at 20 lg 100 = 40 dB and K ≥ 2·100 = 200.
inline const std::string kAccuracyHarmonic =
    "гармонический сигнал A = %s рад, ω = %s рад/с, ошибка e = %s рад: контрольная точка "
    "20 lg(A/e) = %s дБ при ω, K ≥ ω^ν·A/e = %s";
inline const std::string kAccuracyAstatic =
    "астатизм системы не оставляет статической ошибки при этом сигнале — требования к K нет";
inline const std::string kAccuracySignal =
    "управляющий сигнал не задан (или это белый шум) — требования к K нет";
// A/e and k/e have no finite value at e = 0, so this case needs its own text instead of a bound.
inline const std::string kAccuracyZero =
    "допустимая ошибка равна нулю — её не даёт никакой K; требования к K нет";
inline const std::string kAccuracyUnreachable =
    "при линейном сигнале ошибка статической системы растёт без предела — требование невыполнимо; "
    "требования к K нет";
// The slope of this part is −20ν dB/dec, ν being the type named in step 1; K = 200 reads as about
// 46 dB.
inline const std::string kStepLowPart = "   K = %s (20 lg K = %s дБ), наклон %s дБ/дек";
inline const std::string kStepLowLimited =
    "   K ограничен пределом параметра коэффициента усиления";
inline const std::string kStepLowNone =
    ": K выбран наименьшим, при котором НЧ часть сопрягается "
    "со среднечастотной";

// Doubled %% prints one percent sign, since the text is a format string, unlike the joined pieces
// of the report's head. For σ = 30 % and tп = 1 s: M = 1 + 14/40 = 1.35, k = 2 + 0.525 + 0.306 =
// 2.83, ωср = 2.83π ≈ 8.9 rad/s.
inline const std::string kStepCrossover =
    "3. Частота среза: M = 1 + (σ − 16 %%)/40 %% = %s (показатель колебательности), "
    "k = 2 + 1,5(M − 1) + 2,5(M − 1)² = %s, ωср = kπ/tп = %s рад/с";
// The line K/ω reaches 0 dB at ω = K. With K = 5 and a wanted ωср of 8.9 rad/s the line is already
// below 0 dB there, so the crossover becomes 5 rad/s.
inline const std::string kStepCrossoverMoved =
    "   НЧ прямая K/ω проходит ниже: частота среза перенесена на ωср = K = %s рад/с";
// On a −20 dB/dec line the level at ω is 20 lg(ωср/ω), which gives both expressions. Continuing
// with M = 1.35 and ωср = 8.9: ω2 ≈ 2.3 and ω3 ≈ 15.5 rad/s, at levels of about 11.7 and −4.8 dB.
inline const std::string kStepMiddle =
    "4. Среднечастотная часть −20 дБ/дек через ωср: ω2 = ωср(M − 1)/M, ω3 = ωср(M + 1)/M, "
    "уровни L(ω2) = 20 lg(M/(M − 1)) = %s дБ, L(ω3) = 20 lg(M/(M + 1)) = %s дБ";
// The first slot is the margin that M asks for, about 47.8° at M = 1.35; the second is what the
// desired characteristic really has, its neighbouring slopes included.
inline const std::string kStepPhase =
    "   проверка: γ = arcsin(1/M) = %s°, у желаемой ЛАЧХ (минимально-фазовой) γ = %s°";
// Moving the steeper neighbouring slopes away from the crossover reduces the phase lag they add
// there, which is why widening raises γ.
inline const std::string kStepWidened =
    "   мало: средняя часть расширена в %s раза в обе стороны, γ = %s°";
// Without widening h = (M + 1)/(M − 1), about 6.7 at M = 1.35, so a smaller M asks for a wider
// middle part.
inline const std::string kStepMiddleEnds =
    "   ω2 = %s рад/с, ω3 = %s рад/с (ширина h = ω3/ω2 = %s)";
inline const std::string kStepJoint =
    "5. Сопряжение с НЧ частью: от ω1 = %s рад/с прямая %s дБ/дек до ω2 = %s рад/с";
// The alternative to kStepJoint when the two lines meet by themselves: no connecting segment,
// hence no ω1 and a single frequency.
inline const std::string kStepJointDirect =
    "5. Сопряжение с НЧ частью: НЧ прямая пересекает среднечастотную при ω = %s рад/с";
inline const std::string kStepNarrowed =
    "   средняя часть начинается выше ω2: K мал для ширины, требуемой M";
// Parallel characteristics differ by a constant, so above ω3 the link adds no corner and its own
// gain is flat.
inline const std::string kStepHigh =
    "6. Высокочастотная часть: от ω3 параллельно ЛАЧХ нескорректированной системы";
inline const std::string kStepDesired =
    "   желаемая ЛАЧХ: 20 lg K = %s дБ, наклон %s дБ/дек, изломы: ";
// Subtracting in decibels divides the transfer functions, so a pole of the uncorrected loop turns
// up as a zero of the link unless the desired loop has it too.
inline const std::string kStepLink =
    "7. ЛАЧХ звена = желаемая − нескорректированная: коэффициент %s, изломы: ";
inline const std::string kStepLinkZero = "нуль ";
inline const std::string kStepLinkPole = "полюс ";
inline const std::string kStepLinkFlat = "нет (звено — один коэффициент)";
// T1…T6 hold at most three pairs. A zero and a pole close together nearly cancel, so dropping the
// closest ones changes the link least.
inline const std::string kStepCancelled =
    "   пар (нуль, полюс) больше, чем свободных пар T: сокращены ближайшие ";
// The case of LinkInsideInnerLoop: the loop is then not the uncorrected one times the link, so the
// construction is approximate, while Evaluate builds the whole model.
inline const std::string kStepInner =
    "   звено 3 охвачено обратной связью по скорости или ускорению (K9 или K10 ≠ 0): построение "
    "считает его включённым последовательно, уточнение ведётся по полной модели";
// A corner at 4 rad/s gives T = 0.25 s; zeros go to the odd time constants and poles to the even
// ones.
inline const std::string kStepValues = "8. Параметры по построению: T = 1/ω излома, ";
inline const std::string kStepK3ByRule =
    "   при ненулевых T1...T6 правила допускают k3 только от 0,1 до 0,9: k3 = %s, коэффициент "
    "набирается k2";
// Takes an integer for %d, where the other step texts take ready strings. Working in logarithms
// keeps the varied parameters positive.
inline const std::string kStepRefine =
    "9. Уточнение: NLopt, метод COBYLA (без производных), по логарифмам изменяемых параметров в их "
    "пределах — наибольший запас по фазе при σ и tп в пределах требований (с запасом 2 %%) и K не "
    "меньше требуемого; каждое вычисление — расчёт переходного процесса методом LinSim; "
    "вычислений: %d";

inline const std::string kTableBefore = "до коррекции";
inline const std::string kTableConstruction = "построение";
inline const std::string kTableRefined = "уточнение";
inline const std::string kTableRequired = "требование";
inline const std::string kRowOvershoot = "σ, %";
inline const std::string kRowSettling = "tп, с";
// The unit 1/с belongs to a type 1 loop; for type 0 K has no dimension.
inline const std::string kRowQuality = "K (Kv), 1/с";
inline const std::string kRowPhase = "Δφ, °";
inline const std::string kRowGainMargin = "ΔL, дБ";
inline const std::string kRowMet = "требования";
inline const std::string kMet = "выполнены";
inline const std::string kNotMet = "не выполнены";
inline const std::string kMetShort = "да";
inline const std::string kNotMetShort = "нет";
inline const std::string kUnstable = "неустойчива";
// For a stable loop whose Settling is NaN, as distinct from kUnstable, where no step figures are
// computed at all.
inline const std::string kNotSettled = "не входит";
// For a margin that has no crossover to be read at; DesignFigures holds it as infinite, not as
// NaN.
inline const std::string kInfinite = "∞";
inline const std::string kNone = "—";
inline const std::string kAtMost = "≤ ";
inline const std::string kAtLeast = "≥ ";

inline const std::string kLinkFunction = "Wк(p) = ";
inline const std::string kInSeries = "   в последовательном соединении с W(p)";

inline const std::string kWayConstruction = "Построение: ";
inline const std::string kWayRefined = "Уточнение: ";
inline const std::string kWayLimits = "мешают пределы ";
inline const std::string kWayNoLimit =
    "пределы изменяемых параметров не мешают: звено такого вида (не более трёх пар "
    "опережение–отставание) лучшего решения не дало";
// Ends in a semicolon because the reason follows, whereas kWayStable begins with one because it is
// appended.
inline const std::string kWayBest = "требования не выполнены, показано лучшее найденное; ";
// Despite the name, this is the note that the closed loop is unstable.
inline const std::string kWayStable = "; замкнутая система неустойчива";

// The synthesis window.
inline const std::string kSynthesisWindowTitle = "TORVIK - синтез корректирующего звена";
inline const std::string kTabSteps = "Переходные процессы";
inline const std::string kChartLach = "ЛАЧХ";
inline const std::string kChartLfch = "ЛФЧХ";
inline const std::string kChartSteps = "Переходные процессы h(t) при единичном скачке";
inline const std::string kSeriesUncorrected = "нескорректированная";
inline const std::string kSeriesDesired = "желаемая";
inline const std::string kSeriesCorrected = "скорректированная";
inline const std::string kSeriesLink = "корректирующее звено";
inline const std::string kSeriesBefore = "до коррекции";
inline const std::string kSeriesConstruction = "по построению";
inline const std::string kSeriesRefined = "после уточнения";
inline const std::string kSeriesOvershootLimit = "σ допустимое";
// The band is taken about the steady value, not about 1: a static loop with K = 9 settles at 0.9,
// and its tube is ±0.045.
inline const std::string kSeriesTube = "трубка ±5 %";
inline const std::string kSeriesSettlingLimit = "tп допустимое";
inline const std::string kAxisResponse = "h(t), рад";
inline const std::string kChosenSet = "Применить набор:";
inline const std::string kShownSet = "Показать набор:";
inline const std::string kButtonApply = "Применить";
// Another prefix; the cause of the failure is to follow the colon.
inline const std::string kHandBackFailed = "Не удаётся передать значения: ";
inline const std::string kSynthesisPngName = "SYNTHESIS.PNG";

}  // namespace engine::design_texts
