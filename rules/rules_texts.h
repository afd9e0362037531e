// The texts the interpreter and the exchange rules show (UTF-8).
#pragma once

#include <string>

// Captions.
inline const std::string kCaptionInputError = "Ошибка при вводе данных";
// ShowEvalError puts this over an entry of kEvalErrorTexts; refusals through ShowError carry
// kCaptionInputError instead.
inline const std::string kCaptionInterpreter = "Арифметический интерпретатор";
inline const std::string kCaptionQuestion = "Предупреждение";

// The interpreter's errors, by code 1..10. Code 6 begins with the Latin
// capital H.
constexpr int kEvalErrorCount = 10;
// EvalErrorText reads entry code - 1, so code 6 shows the sixth text, at index 5. The order must
// follow the EVAL_ codes; the static_assert there compares only the count and would not notice two
// texts swapped.
inline const std::string kEvalErrorTexts[kEvalErrorCount] = {
    "Ошибка записи экспоненциальной формы ('e')",
    "Десятичная точка (или запятая) не на месте",
    "Цифра не ожидалась",
    "Математическое выражение записано неверно",
    "Знак операции '+' или '-' ошибочен",
    "Hедопустимый символ в математическом выражении",
    "'(' не ожидалась",
    "')' не ожидалась",
    "Нарушен паритет скобок - не хватает ')'",
    "Деление на ноль или переполнение",
};

// Element parameters.
inline const std::string kAskZeroT1toT6 =
    "Коэффициент К3 может быть равным 1 только при нулевых Т1,Т2,Т3,Т4,Т5,Т6.\n\tОбнулить их?";
inline const std::string kDifferentiatingLink =
    "ПКЗ системы не должно быть дифференцирующим\nИзмените постоянные времени "
    "Т1,Т2,Т3,Т4,Т5 или Т6";
// K7, K9, K10 and K11 are not in the list, so the text does not fit a zero in one of those.
inline const std::string kGainsNonZero =
    "ВСЕ коэффициенты K1,K2,K3,K4,K5,K6,K8 должны быть ненулевыми";
// The range stops short of 1, the value that kAskZeroT1toT6 ties to zero time constants.
inline const std::string kK3Range = "Коэффициент К3 должен быть в диапазоне [0,1...0,9]";
// The same condition as kK9Range seen from the other side: with K9 = 10 it allows K10 from 1 to 5,
// and with K10 = 1 the other allows K9 from 2 to 10. A change to one range has to be made in both.
inline const std::string kK10Range = "Коэффициент К10 должен быть в диапазоне [0,1...0,5]*K9";
inline const std::string kK9Range = "Коэффициент К9 должен быть в диапазоне [2...10]*K10";
// Worded as a question, so it needs a Yes/No box such as the one Ask shows, not the plain OK of
// ShowError.
inline const std::string kAskZeroT8 = "Если Т9=0, то Т8 тоже должен быть равным 0.\n\tОбнулить T8?";
inline const std::string kAskZeroT10 =
    "Если Т11=0, то Т10 тоже должен быть равным 0.\n\tОбнулить T10?";
// Framed by the parameter's name; a time constant's name is shown without its
// trailing "p" (a blank in its place): "T7 ".
inline const std::string kNegativeBefore = "Параметр \"";
// Starts with the quotation mark that closes the one kNegativeBefore opens; the name goes between
// them without marks of its own.
inline const std::string kNegativeAfter = "\" отрицательным быть не может";

// The names of the element parameters 0..21 in messages.
inline constexpr const char* kParameterNames[22] = {
    "k1",  "k2",  "k3",  "k4",  "k5",  "k6",  "k7",  "k8",  "k9",  "k10",  "k11",
    "T1p", "T2p", "T3p", "T4p", "T5p", "T6p", "T7p", "T8p", "T9p", "T10p", "T11p",
};

// Signals.
inline const std::string kAmplitudeBefore = "Амплитуда ";
// Follows kAmplitudeBefore and one of the signal names. The blanks stand in the two frame pieces,
// so the names carry none. Both ranges are the same limit, since 2π radians are 360°.
inline const std::string kAmplitudeAfter =
    " должна быть в границах [-2\"пи\";+2\"пи\"] или [-360°;+360°]";
// This name and the next three are in the genitive case, as the word before them in the sentence
// requires; a nominative form would read wrongly.
inline const std::string kHarmonicName = "гармонического сигнала";
inline const std::string kMeanderName = "меандра";
inline const std::string kStepName = "постоянного сигнала";
inline const std::string kNoiseName = "\"белого шума\"";
inline const std::string kNegativeFrequency = "Частота не может быть отрицательной";
// The last letter of "шагa" is the Latin a.
inline const std::string kMeanderLengths =
    "Длина скачка и длина паузы меандра обязаны быть больше шагa времени";

// Simulation.
inline const std::string kInitialCoordinateRange =
    "Начальная координата должна быть в границах [-2\"пи\";+2\"пи\"] или [-360°;+360°]";
// Zero is allowed by this wording; only a value below it is refused.
inline const std::string kStaticErrorNegative = "Статическая ошибка - неотрицательное число";
// The upper limit depends on the unit: this text is for an error given as an angle,
// kStaticErrorPercent for one given in percent.
inline const std::string kStaticErrorAngle =
    "Максимальное значение статической ошибки ограничено пределом 2\"пи\" или 360°";
inline const std::string kStaticErrorPercent =
    "Максимальное значение статической ошибки ограничено величиной 100%";
inline const std::string kTimeGrid = "Неправильно заданы временные границы или интервал времени";
inline const std::string kNegativeTimes = "Отрицательные параметры времени не допустимы!";

// Forms of description.
inline const std::string kBadExpression = "Неправильно составлено математическое выражение";
// Equal degrees are allowed; only a numerator of higher degree than the denominator breaks the
// rule.
inline const std::string kDegreeOrder =
    "Порядок степени полинома числителя не должен превышать порядка степени полинома "
    "знаменателя.";
inline const std::string kNumeratorZeros = "В числителе полинома одни нули!";
inline const std::string kQualityFactor = "Добротность не может быть меньше 1";
// The four sign texts do not point the same way: this one and kSignZerosPoles rule out positive
// values, kSignTransfer and kSignLinks negative ones. Zero passes under all four.
inline const std::string kSignMatrices =
    "Коэффициенты матрицы А не допускают положительных значений";
inline const std::string kSignTransfer = "Коэффициенты a и b не могут быть отрицательными";
inline const std::string kSignLinks = "Параметры звеньев не могут быть отрицательными";
inline const std::string kSignZerosPoles =
    "Параметры ПФ, заданной нулями и полюсами, не допускают положительных значений";
inline const std::string kBOrC = "Одна из матриц В или С должна иметь вид [1,0,0,...]";
inline const std::string kOrderRange =
    "Минимально возможный порядок = 2,\nМаксимально возможный порядок = 15";
inline const std::string kAskOverOrder =
    "Порядок одной или нескольких матриц превышает заявленный порядок\n\nПродолжить работу?";

// The studies' dialogs (root locus, series of runs).
inline const std::string kStudyUnknownBefore = "Неизвестный параметр \"";
// Opens with the closing quotation mark of the name that kStudyUnknownBefore introduces.
inline const std::string kStudyUnknownAfter =
    "\": допустимы k1...k11, T1...T11, f6 (структурная схема) или K (коэффициент передачи W(s))";
inline const std::string kStudyNotOfFormBefore = "Параметр \"";
// Ends in a colon and a blank, so that an entry of kStudyFormAllows can complete the sentence.
inline const std::string kStudyNotOfFormAfter = "\" не входит в текущую форму описания: ";
// Entry 1 lists the parameters that kStudyUnknownAfter gives for the structural scheme, so the
// position of an entry matters. Entries 2, 3 and 5 offer K alone, entry 4 the time constants of
// the links as well.
inline const std::string kStudyFormAllows[6] = {"",
                                                "допустимы k1...k11, T1...T11, f6",
                                                "допустим K - множитель при W(s)",
                                                "допустим K - множитель при W(s)",
                                                "допустимы K и постоянные времени звеньев T1...T26",
                                                "допустим K - коэффициент передачи W(s)"};
// The upper limit is to be appended as a number, while the lower one, 2, is fixed in the wording.
inline const std::string kStudyCountBefore = "Число значений N должно быть целым от 2 до ";
inline const std::string kStudyFromBelowTo = "Начальное значение должно быть меньше конечного";
// Naming the start value is enough: as it must lie below the end value (kStudyFromBelowTo), no
// value between them can be less than 1.
inline const std::string kStudyZerosPolesGain =
    "В форме «Нули и полюсы» коэффициент K не может быть меньше 1: начальное значение серии "
    "должно быть не меньше 1";
// A logarithm exists only for positive numbers, so zero is ruled out at either end too.
inline const std::string kStudyLogPositive =
    "Для логарифмической шкалы начальное и конечное значения должны быть больше нуля";
// The limit is on the product: 1000 values of N with 20000 time points give exactly 20000000 and
// still fit, 1001 do not. The number is part of the text and must change together with the limit
// it describes.
inline const std::string kStudyTooLarge =
    "Серия слишком велика: N, умноженное на число точек времени, не должно превышать 20000000;\n"
    "уменьшите N или увеличьте шаг времени";
