// Menu 1 of the main frame and the accelerator tables: 1 of the main frame,
// 2 of the actual-scheme window. The item texts are exact, runs of blanks and
// the tab before the key name included.
#include "platform/keys.h"
#include "platform/resource.h"
#include "resources/resources.h"

namespace {

using platform::ACC_ALT;

// Separators are items with command 0.
const platform::MenuResource kMainMenu = {
    1,
    {
        {"&Данные",
         {
             {"&Восстановить             \tF5", 101},
             {"За&грузить из файла\tF3", 102},
             {"&Сохранить в файле\tF2", 103},
             {"&Показать                 \tF4", 11850},
             {"", 0},
             {"Закончи&ть не сохраняя\tAlt+C", 11842},
             {"З&акончить и сохранить\tAlt+X", 11852},
         }},
        {"&Сигналы",
         {
             {"&Параметры моделирования", 11856},
             {"Параметры в&ывода", 11851},
             {"", 0},
             {"&Управляющий сигнал", 201},
             {"&Возмущающий сигнал", 202},
         }},
        {"&Работа",
         {
             {"&Старт                \tAlt-S", 11843},
             {"", 0},
             {"&Структурная схема", 11844, true},
             {"&Матрица", 11845},
             {"&Передаточная функция", 11846},
             {"&Звенья", 11847},
             {"&Нули и полюсы", 11848},
         }},
        {"&Помощь",
         {
             {"&Справка по ТОРВИК", 11853},
             {"Справка &Windows", 11854},
             {"", 0},
             {"&О программе", 11849},
         }},
    },
};

// F6 gives 11855, a command nothing handles.
const platform::AcceleratorTable kMainKeys = {
    1,
    {
        {'X', ACC_ALT, 11852},
        {'C', ACC_ALT, 11842},
        {platform::VK_F2, 0, 103},
        {platform::VK_F3, 0, 102},
        {platform::VK_F5, 0, 101},
        {'S', ACC_ALT, 11843},
        {platform::VK_F6, 0, 11855},
        {platform::VK_F4, 0, 11850},
    },
};

// The actual-scheme window: Esc closes it, Enter gives a command it ignores.
const platform::AcceleratorTable kSchemeWindowKeys = {
    2,
    {
        {platform::VK_ESCAPE, 0, 105},
        {platform::VK_RETURN, 0, 104},
    },
};

}  // namespace

void RegisterMenusAndKeys() {
  platform::RegisterMenu(kMainMenu);
  platform::RegisterAccelerators(kMainKeys);
  platform::RegisterAccelerators(kSchemeWindowKeys);
}
