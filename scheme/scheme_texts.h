// The texts of the scheme subsystem: the reports of the description-file
// readers, the element names written under the picture, the signal lines of
// the parameter list and the caption of the actual-scheme window.
#pragma once

#include <string>

inline const std::string kCaptionTranslator = "TORVIK Translator error";

// Reader and drawing settings.
inline const std::string kUnableToOpen = "Unable to open file";
inline const std::string kMemoryError = "Memory allocation error. Unable to load file";
// A description file far larger than any of its kind (data/file_limits.h).
inline const std::string kFileTooLarge = "Файл слишком велик для файла описания (больше 64 КБ)";
inline const std::string kParameterMissing = "Не найден параметр";
inline const std::string kSymbolExpected = "Ожидался символ";
inline const std::string kBadNumber = "Неверное числовое значение";

// Scheme description.
inline const std::string kTooManyLines = "Слишком много строк имеет файл";
inline const std::string kLineTooLong = "Слишком длинная строка, символов";
inline const std::string kNoCarriageReturn = "Строка не заканчивается символами";
inline const std::string kCrLf = "CR LF";
inline const std::string kBadNumberMarker = "Недопустимый номер";
inline const std::string kRepeatedMarker = "Найден повторяющийся номер";
inline const std::string kAmbiguousElement = "Неоднозначность определения элемента";
inline const std::string kNoElementForMarker = "Невозможно найти элемент для номера";
inline const std::string kBadElement = "Возможно некорректно задан элемент";

// Compilation.
inline const std::string kNotCentred = "Не центрирован по вертикали элемент";
inline const std::string kTooHigh = "Возможно превышена высота элемента";
inline const std::string kStrayCharacter =
    "Обнаружена лажуха, по всей видимости\nпропущенная при компиляции схемы в позиции";
inline const std::string kBadJunction = "Сумматор подключен неправильно в позиции";

// The parameter list.
inline const std::string kControlType = "Тип управл.сигнала: ";
inline const std::string kNoControl = "Управляющий сигнал отсутствует";
inline const std::string kDisturbanceType = "Тип возмущ.сигнала: ";
inline const std::string kNoDisturbance = "Возмущающий сигнал отсутствует";
// Signal types 1..5.
inline const char* const kSignalTypeNames[5] = {
    "Гармонический", "Линейный", "Меандр", "Постоянный", "\"Белый шум\"",
};

inline const std::string kActualSchemeCaption = "Структурная схема в натуре";
