// The texts of the run history's numbered folders (UTF-8).
#pragma once

#include <string>

namespace run_entries_texts {

inline const std::string kNotSettings = "первая строка не называет номер запуска";
inline const std::string kCannotRead = "не удаётся прочитать файл";

}  // namespace run_entries_texts
