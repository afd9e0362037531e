// Templates 23 and 24: the About box (the program's title, credits and
// years beside its icon) and the output options (which of coordinate, speed
// and acceleration the simulation shows).
#include "platform/resource.h"
#include "resources/resources.h"

namespace {

using platform::ControlKind;

// The title, then the credits in three parts, then the years.
constexpr const char* kAboutText =
    "Учебно-исследовательская программа\n"
    "\"Кварнис\"\n"
    "\n"
    "Динамика электромеханического следящего привода\n"
    "\n"
    "Разработка: коллектив рабочего места TORVIK\n"
    "\n"
    "Окна и диалоги: Qt 6\n"
    "Интегрирование: SUNDIALS (CVODE, ARKODE)\n"
    "Матричные вычисления: Eigen\n"
    "\n"
    "2025-2026";

// clang-format off
const platform::DialogTemplate kAboutTemplate{
  23, 240, 138, "About", "System", 10, platform::DS_CENTER, {
    // Id     Kind                       Text        X   Y    W    H    Style  Icon
    {12101, ControlKind::CenteredText, kAboutText, 5,  4,   227, 108},
    {1,     ControlKind::PushButton,   "OK",       92, 118, 50,  14},
    {-1,    ControlKind::Icon,         "",         16, 4,   16,  16,  0,     1001},
  }};

const platform::DialogTemplate kOutputTemplate{
  24, 240, 120, "Параметры вывода", "MS Sans Serif", 10, platform::DS_CENTER, {
    // Id   Kind                       Text                       X    Y   W    H
    {181, ControlKind::GroupBox,     "Отображаемая координата", 16,  16, 140, 52},
    {101, ControlKind::AutoCheckBox, "Координата",              28,  28, 108, 8},
    {102, ControlKind::AutoCheckBox, "Скорость",                28,  40, 108, 8},
    {103, ControlKind::AutoCheckBox, "Ускорение",               28,  52, 108, 8},
    {1,   ControlKind::PushButton,   "OK",                      186, 6,  50,  14},
    {2,   ControlKind::PushButton,   "Cancel",                  186, 26, 50,  14},
  }};
// clang-format on

}  // namespace

void RegisterOutputAndAbout() {
  platform::RegisterDialog(kAboutTemplate);
  platform::RegisterDialog(kOutputTemplate);
}
