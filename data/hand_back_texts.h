// The texts of the hand-back file's reader and writer (UTF-8). A reader's
// fault is "строка N: …" after the file's name, which the caller puts first.
#pragma once

#include <string>

namespace hand_back_texts {

inline const std::string kLine = "строка ";
inline const std::string kAfterLine = ": ";
inline const std::string kNoEquals = "нет знака «=» между именем параметра и значением";
inline const std::string kUnknownBefore = "неизвестный параметр «";
inline const std::string kUnknownAfter = "»";
inline const std::string kNotOfFormBefore = "параметр «";
inline const std::string kNotOfFormAfter = "» не входит в текущую форму описания";
inline const std::string kBadValueBefore = "значение параметра «";
inline const std::string kBadValueAfter = "» не является конечным числом";
inline const std::string kTwiceBefore = "параметр «";
inline const std::string kTwiceAfter = "» назван второй раз";
inline const std::string kNotText = "файл содержит не текст";
inline const std::string kTooLarge = "файл больше 64 КБ";
inline const std::string kCannotRead = "файл не удаётся прочитать";
inline const std::string kCannotWrite = "Не удаётся записать файл ";

}  // namespace hand_back_texts
