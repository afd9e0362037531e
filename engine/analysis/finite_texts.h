// The texts of the analysis's refusal of a quantity beyond the range of
// double-precision numbers.
#pragma once

#include <string>

namespace engine {

// Pieces of a single refusal sentence: opening, quantity, optional place, reason. Refuse sets the
// quantity between the opening and the reason, so each name must read as the sentence's subject.
// CheckCurve adds the place, as in "ЛАЧХ при ω = 10 рад/с", and omits it when the failing index
// has no entry in the frequency or time table.
inline const std::string kNotRepresentable = "Анализ не выполнен: ";
inline const std::string kNotRepresentableWhy =
    " выходит за пределы чисел двойной точности (по модулю до 1.8e+308) или не определено";
inline const std::string kAtOmega = " при ω = ";
inline const std::string kAtTime = " при t = ";
inline const std::string kRadPerSecond = " рад/с";
inline const std::string kSeconds = " с";

// The zero-based index goes between this piece and the next: a non-finite descending[2] gives
// "коэффициент a2 характеристического полинома".
inline const std::string kQuantityCharacteristic = "коэффициент a";
inline const std::string kQuantityCharacteristicOf = " характеристического полинома";
inline const std::string kQuantityLoopGain = "коэффициент K разомкнутой системы";
inline const std::string kQuantityLoopZero = "нуль разомкнутой системы";
inline const std::string kQuantityLoopPole = "полюс разомкнутой системы";
inline const std::string kQuantityClosedPole = "полюс замкнутой системы";
// Named when LoopMismatch itself is not finite; a large finite mismatch passes.
inline const std::string kQuantityMismatch =
    "расхождение нулей и полюсов разомкнутой системы с её реализацией";
inline const std::string kQuantityOmega = "частота сетки частотных характеристик";
inline const std::string kQuantityLach = "ЛАЧХ";
inline const std::string kQuantityLfch = "ЛФЧХ";
inline const std::string kQuantityAsymptote = "асимптотическая ЛАЧХ";
inline const std::string kQuantityAfch = "АФЧХ W(jω)";
// The trailing space precedes the row number, counted from 1: Rows[0] is reported as "строка 1".
inline const std::string kQuantityRouth = "элемент таблицы Рауса, строка ";
inline const std::string kQuantityMikhailov = "точка годографа Михайлова";
inline const std::string kQuantityAmplitude = "АЧХ замкнутой системы A(ω)";
inline const std::string kQuantityClosedPhase = "ФЧХ замкнутой системы";
inline const std::string kQuantityTransient = "переходная функция h(t)";
inline const std::string kQuantityWeight = "весовая функция w(t)";

}  // namespace engine
