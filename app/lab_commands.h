// The two commands that hand the drive on beyond the workbench, both run as
// Start runs the calculation module (the stored settings checked, the model
// translated, the module waited for):
//   «&Экспорт модели…» of «&Данные»: a folder is asked for, and the module
//   writes the model for Octave, MATLAB and Python into it
//   (matlab-s.exe --export FOLDER);
//   «&Отчёт…» of «&Работа»: the module asks for the student's name, group
//   and the report's file and writes the lab report as a PDF
//   (matlab-s.exe --report), naming the data file last loaded or saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/ss_data_disk.h"
#include "matlab/start_command.h"
#include "platform/message_box.h"

// The module's arguments for the export into `folder`.
std::vector<std::string> ExportArguments(const std::string& folder);

// The module's arguments for the report; `userFile` is the data file the
// user last loaded or saved ("?" or empty for none).
std::vector<std::string> ReportArguments(const std::string& userFile);

// Asks for the folder and runs the module; nothing happens when the user
// cancels.
void ExportModelCommand(platform::TWindow* owner, SS_DATA_DISK& working, int spawnMode,
                        int32_t& lastResult, const StartDialogs& dialogs);

void ReportCommand(platform::TWindow* owner, SS_DATA_DISK& working, const SS_DATA_DISK& user,
                   int spawnMode, int32_t& lastResult, const StartDialogs& dialogs);
