// The texts of the module's files: the program folder's lock, the bounds of
// what the module reads, the link rule, the history's entries.
#pragma once

#include <string>

namespace engine {

// A write refused because a link stands in the file's place or on its path.
inline const std::string kWriteThroughLink =
    ": на его месте или на пути к нему символическая ссылка, а через ссылки программа не пишет";

// A file larger than what the module reads of its kind.
inline const std::string kFileTooLarge = ": файл слишком велик (больше ";
inline const std::string kFileTooLargeUnit = " байт): это не файл программы";

// The program folder's lock, TORVIK.LCK.
inline const std::string kLockHeld =
    "В этом каталоге уже работает программа (занят TORVIK.LCK): расчёт не начат";
inline const std::string kLockNotPlain =
    "TORVIK.LCK в каталоге программы - не обычный файл (ссылка, папка или устройство): "
    "расчёт не начат";

}  // namespace engine
