// The texts the data stores show.
#pragma once

#include <string>

// Holds the captions and messages as inline constants, so the sources that include the header
// share one string object of each; some are whole sentences, others fragments that need a file
// name joined on.
inline const std::string kCaptionTorvik = "TORVIK";
inline const std::string kCaptionValidate = "::Validate Data";
inline const std::string kCaptionCopy = "::Copy Data";
inline const std::string kCaptionWarning = "Предупреждение";

inline const std::string kDefaultsRestored = "Восстановлены данные по умолчанию";
inline const std::string kBadHeader = "Файл данных имеет кривой заголовок";
inline const std::string kBadSize = "Размер файла данных не соответствует заявленному.";
inline const std::string kCannotReadData =
    "Не удалось прочитать данные с диска.\nСистема будет приведена в исходное состояние.";
// Begins with a space and has no subject: the file's name goes directly in front.
inline const std::string kNotTorvikFile =
    " не является TORVIK-MAT-файлом или содержит ошибочные данные";
inline const std::string kBackupLost =
    "Резервный файл данных погиб, поэтому предлагается сохранить данные последнего сеанса "
    "редактирования.";

// Failures of the disk itself, which the stores report before they answer 0.
inline const std::string kDataWriteFailed = "Не удалось записать файл данных ";
inline const std::string kDataReadFailed = "Не удалось прочитать файл данных ";
inline const std::string kDataOpenFailed = "Не удалось открыть файл данных ";
// After the file's name, for a file far larger than a data file.
inline const std::string kDataFileTooLarge = ": файл слишком велик для файла данных";
// After the file's name, where the file or a folder on its path is a link.
inline const std::string kDataWriteThroughLink =
    ":\nна его месте или на пути к нему символическая ссылка, а через ссылки программа не "
    "пишет. Замените ссылку самим файлом.";
