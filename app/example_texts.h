// The texts of the choice of an example («&Открыть пример…»).
#pragma once

#include <string>

inline const std::string kExampleCaption = "Открыть пример";
inline const std::string kExamplePrompt =
    "Пример заменит рабочие данные (TORVIK.MAT), как загрузка из файла (F3), и выберет свою "
    "форму описания; окно формы не откроется, и Alt+S сразу рассчитает пример. Что показывает "
    "каждый пример и что в нём попробовать, сказано в справке, в разделе «Примеры».";
inline const std::string kExampleAccept = "Открыть";
// Between an example's file name and its line, and before its form.
inline const std::string kExampleDash = " — ";
inline const std::string kExampleFormOpen = " (форма: ";
inline const std::string kExampleFormClose = ")";
// The example's file is not in the program directory's EXAMPLES folder.
inline const std::string kExampleMissing = "Нет файла примера ";
