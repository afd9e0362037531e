// The texts the application shell shows: the main frame's caption, the exit
// question and the messages of the data-file commands.
#pragma once

#include <string>

inline const std::string kMainCaption = "Учебно-исследовательская программа \"Кварнис\" - v.1.22";
inline const std::string kShellCaption = "TORVIK";

inline const std::string kExitQuestion =
    "Вы действительно хотите выйти из этой чудесной программы?";

inline const std::string kRestoreQuestion =
    "Вы уверены в необходимости восстановления исходных данных? При этом текущие данные будут "
    "потеряны";
inline const std::string kWorkingFileRefused = "TORVIK.MAT не доступен";
inline const std::string kDataFileOpened = "Файл данных открыт";
inline const std::string kDataSaved = "Данные сохранены";
inline const std::string kLeaveQuestion =
    "Сейчас произойдет восстановление данных, сохраненных перед началом текущего сеанса "
    "работы\n\nВы на самом деле жаждете этого?";

// The file dialogs of loading and saving.
inline const std::string kDataFileFilter = "TORVIK MAT Files (*.mat)|*.mat";
inline const std::string kDataFileExtension = "mat";
// A picked path whose upper-cased copy contains this is refused.
inline const std::string kWorkingFileName = "TORVIK.MAT";

// The status line under the scheme: the current form of description.
inline const std::string kFormLine = "Форма описания: ";
// The forms 1..5.
inline const char* const kFormNames[5] = {
    "структурная схема", "матрицы состояния", "передаточная функция",
    "типовые звенья",    "нули и полюсы",
};

// Ctrl++ when the scheme is as large as the screen takes: the status line
// says so, with the screen's size, until the next command.
inline const std::string kScaleLimitBefore = "Крупнее схема не поместится на экране ";
inline const std::string kScaleLimitAfter = " пикселей";

// A second workbench started in the same program directory says this and
// ends; the first holds the lock on the lock file there while it runs.
inline const std::string kAlreadyRunning = "Программа уже запущена в этом каталоге.";
// A TORVIK.LCK that is no plain file could not keep a second one out.
inline const std::string kLockNotPlain =
    "TORVIK.LCK в этом каталоге - не обычный файл (ссылка, папка или устройство), и по нему "
    "нельзя узнать, не запущена ли программа здесь уже. Удалите его и запустите программу снова.";

// The help file, beside the program, and the anchor of its page about the
// main window, which F1 there opens.
inline const std::string kHelpFileName = "TORVIK.HLP";
inline const std::string kMainWindowHelpPage = "window";

// Start-up without a display (on stderr).
inline const std::string kNoDisplay =
    "torvik: cannot open the main window: no display is available (DISPLAY and "
    "WAYLAND_DISPLAY are not set). The workbench needs a graphical session.";
