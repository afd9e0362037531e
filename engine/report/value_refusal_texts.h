// The texts of the refusal of stored element parameters and forms of
// description that the workbench's dialogs do not accept.
#pragma once

#include <string>

namespace engine {

// The element parameters of the structural scheme.
inline const std::string kRefusalDifferentiating =
    "Последовательное корректирующее звено дифференцирующее: ненулевых T1, T3, T5 больше, чем "
    "ненулевых T2, T4, T6";
inline const std::string kRefusalGainZero = ": коэффициенты k1...k6 и k8 должны быть ненулевыми";
// The lower limit follows this piece and the upper one follows the next, so the two numbers must
// be given in that order.
inline const std::string kRefusalK3Least = ", допустимо не меньше ";
inline const std::string kRefusalK3Most = " при ненулевых T1...T6, допустимо не больше ";
// For k9 = 20 the band is 2 to 10. The bracket stays open for the value of k9, and the factors are
// part of the wording: a change of the rule has to be made here too.
inline const std::string kRefusalK10Band = ", допустимо от 0.1·k9 до 0.5·k9 (k9 = ";
inline const std::string kRefusalPairBefore = " при ";
// The name of the zero partner goes between this piece and the one before it.
inline const std::string kRefusalPairAfter = " = 0: она тоже должна быть нулевой";
inline const std::string kRefusalNegative = ": отрицательным быть не может";
// The quotation mark is left open for the element's name and must be closed after it.
inline const std::string kRefusalElementWindow = "звена «";

// The forms of description 2..5.
inline const std::string kRefusalDegreeOrder = "Степень числителя (";
// Equal degrees pass: (s+2)/(s+1) only adds a direct path, while (s²+1)/(s+1) would differentiate
// its input.
inline const std::string kRefusalDegreeOrderAbove = ") больше степени знаменателя (";
inline const std::string kRefusalNumeratorZeros = "Все коэффициенты числителя равны нулю";
inline const std::string kRefusalQualityFactor = "Добротность K = ";
// Ordered by the number of the form, as kRefusalFormWindow is, so one index serves both: 3 gives
// the transfer function's rule and its dialog. The two arrays must stay in step.
inline const std::string kRefusalSign[6] = {
    "",
    "",
    ": коэффициенты матрицы A не могут быть положительными",
    ": коэффициенты числителя и знаменателя не могут быть отрицательными",
    ": параметры звеньев не могут быть отрицательными",
    ": нули и полюсы не могут быть положительными",
};
// One of the two having this shape is enough; the text is for when neither has.
inline const std::string kRefusalBOrC = "Ни матрица B, ни матрица C не имеет вида [1, 0, 0, ...]";
inline const std::string kRefusalOrder = "Порядок системы n = ";
// Both limits are written into the text and do not follow a change of the check.
inline const std::string kRefusalOrderRange = ", допустимо от 2 до 15";
// The dialogs of the forms, by form.
inline const std::string kRefusalFormWindow[6] = {
    "", "", "«Матрицы A,B,C,D»", "«Передаточная функция»", "«Звенья»", "«Нули и полюсы»",
};

// A study's range.
inline const std::string kStudyNegativeFrom = "Начало диапазона ОТ = ";
inline const std::string kStudyNegativeFromAfter = ": параметр ";
inline const std::string kStudyNegativeFromEnd = " отрицательным быть не может";
inline const std::string kStudyZerosPolesGainFrom =
    "В форме «нули и полюсы» K не может быть меньше 1, а серия начинается с ОТ = ";

}  // namespace engine
