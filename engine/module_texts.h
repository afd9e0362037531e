// The texts of the module's course: the flag file, the caption of its
// messages, the start of its windows.
#pragma once

#include <string>

namespace engine {

// The flag by which the workbench tells a normal end from a crash.
inline const std::string kFlagFileName = "START.FLG";

// The caption of the module's messages.
inline const std::string kCaptionModule = "TORVIK - расчётный модуль";

// A fault of the start of the module's windows.
inline const std::string kCannotStart = "Не удаётся запустить ";

}  // namespace engine
