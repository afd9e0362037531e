// The texts of the nonlinear elements: the names of the types and of their
// parameters, the refusals of a row, the faults of a companion file.
#pragma once

#include <string>

#include "data/nonlinear_table.h"

namespace nl {

// One type as the user reads it: its name in a list, its short name on the
// status line, the labels of the parameters it uses (p1, p2) without their
// unit (ParameterLabel adds the place's) and their symbols in the drawing of
// the characteristic.
struct TypeTexts {
  const char* Name;
  const char* ShortName;
  const char* Labels[2];
  const char* Symbols[2];
};
inline constexpr TypeTexts kTypeTexts[kTypes] = {
    {"Нет (линейное звено)", "нет", {"", ""}, {"", ""}},
    {"Насыщение", "насыщение", {"Верхний предел b₊", "Нижний предел b₋"}, {"b₊", "b₋"}},
    {"Зона нечувствительности", "зона нечувствительности", {"Полуширина зоны a", ""}, {"a", ""}},
    {"Насыщение с зоной нечувствительности",
     "насыщение с зоной",
     {"Полуширина зоны a", "Начало насыщения b"},
     {"a", "b"}},
    {"Идеальное реле", "реле", {"Уровень реле c", ""}, {"c", ""}},
    {"Реле с зоной нечувствительности",
     "реле с зоной",
     {"Полуширина зоны a", "Уровень реле c"},
     {"a", "c"}},
    {"Реле с гистерезисом",
     "реле с гистерезисом",
     {"Полуширина петли h", "Уровень реле c"},
     {"h", "c"}},
    {"Люфт", "люфт", {"Полуширина зазора b", ""}, {"b", ""}},
    {"Сухое трение",
     "сухое трение",
     {"Момент сухого трения Mc", "Момент трогания Ms"},
     {"Mc", "Ms"}},
};

// The unit of the parameters on each place: that of the signal the element
// acts on, as the linear element would produce it — the voltages of the
// sensing element (k1 in В/рад), the amplifiers and the correcting link, the
// motor's torque, the output shaft's angle, the friction torque, and the
// error of forms 2–5 (an angle). Angles are held in radians whatever unit
// the user works in.
inline constexpr const char* kPlaceUnits[kPlaces] = {"В",   "В",   "В",   "В",
                                                     "Н·м", "рад", "Н·м", "рад"};
inline constexpr const char* kRadians = "рад";
inline constexpr const char* kDegrees = "град";

// The axes of the drawing: input and output of a static characteristic, the
// angles of the backlash, the velocity and torque of the friction.
inline constexpr const char* kAxisNames[nl::kTypes][2] = {
    {"x", "y"}, {"x", "y"}, {"x", "y"}, {"x", "y"}, {"x", "y"},
    {"x", "y"}, {"x", "y"}, {"φ", "θ"}, {"ω", "M"},
};

inline const std::string kErrorChannelName = "Канал ошибки";

// What each place's characteristic acts on, under the drawing of the dialog.
inline constexpr const char* kPlaceNotes[nl::kPlaces] = {
    "На выходе чувствительного элемента; наклон — его коэффициент k1. Действует на структурной "
    "схеме.",
    "На выходе электронного усилителя; наклон — его коэффициент k2. Действует на структурной "
    "схеме.",
    "На выходе последовательного корректирующего звена. Действует на структурной схеме.",
    "На выходе усилителя мощности; наклон — его коэффициент k4. Действует на структурной схеме.",
    "На моменте двигателя: ограничение тока. Действует на структурной схеме.",
    "Зазор 2b между валом двигателя и выходным валом; в начале выходной вал стоит в середине "
    "зазора.",
    "Сухое трение рядом с вязким f6: момент Mc·sign ω; вал стоит, пока момент по модулю не больше "
    "Ms.",
    "В канале ошибки e → N(e) → W(s): действует в формах описания 2–5.",
};
// The error channel on the status line, in place of an element number.
inline const std::string kErrorChannelShort = "канал ошибки";
inline const std::string kStatusPrefix = "Нелинейности: ";

// Refusals of a row (CheckNonlinearElement).
inline const std::string kUnknownType = "Неизвестный тип нелинейности";
inline const std::string kUnknownPlace = "Нет такого места нелинейности";
inline const std::string kBacklashOnlyInGearbox = "Люфт допустим только в редукторе (7)";
inline const std::string kFrictionOnlyInFriction =
    "Сухое трение допустимо только в элементе трения (8)";
inline const std::string kGearboxTakesBacklash = "В редукторе (7) допустим только люфт";
inline const std::string kFrictionTakesDryFriction =
    "В элементе трения (8) допустимо только сухое трение";
// A parameter is named "Параметр «label»" (or "Параметр p3" for one the
// type does not use), then one of these.
inline const std::string kParameter = "Параметр ";
inline const std::string kNotFinite = " должен быть конечным числом";
inline const std::string kMustBePositive = " должен быть больше 0";
inline const std::string kMustBeNegative = " должен быть меньше 0";
inline const std::string kMustNotBeNegative = " не может быть меньше 0";
inline const std::string kSaturationInsideDeadZone =
    "Начало насыщения b должно лежать вне зоны нечувствительности (b > a)";
inline const std::string kStictionBelowCoulomb =
    "Момент трогания Ms не может быть меньше момента сухого трения Mc";
inline const std::string kUnusedParameter = " не используется этим типом и должен быть 0";

// Faults of a companion file; each text follows the file's name.
inline const std::string kNlFile = "Файл нелинейностей ";
inline const std::string kNlUnreadable = ": не удалось прочитать";
inline const std::string kNlBadSize = ": размер файла не равен 414 байтам";
inline const std::string kNlBadHeader = ": заголовок не является заголовком MAT-файла уровня 4";
inline const std::string kNlBadType =
    ": матрица должна быть вещественной, из чисел double (little-endian), полной";
inline const std::string kNlBadDimensions = ": матрица должна иметь размер 8 × 6";
inline const std::string kNlBadName = ": матрица должна называться Nonlinear";
inline const std::string kNlBadRow = ": строка ";  // then its number, its place, the refusal
inline const std::string kNlReservedColumn = "столбец 6 должен быть 0";
inline const std::string kNlWriteFailed = ": не удалось записать";
inline const std::string kNlRemoveFailed = ": не удалось удалить";
// After the report of a damaged companion, which is then taken for none.
inline const std::string kNlTreatedAsNone =
    "\nНелинейности из него не учтены: привод считается линейным.";
// A data file may not bear the companions' extension: its companion would be
// the file itself.
inline const std::string kNlDataFileRefused =
    "Файл данных не может иметь расширение .NL: так называется файл нелинейностей рядом с ним";

}  // namespace nl
