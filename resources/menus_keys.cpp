// Menu 1 of the main frame and the accelerator tables: 1 of the main frame,
// 2 of the actual-scheme window. The item texts are exact, runs of blanks and
// the tab before the key name included.
#include "platform/keys.h"
#include "platform/resource.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace {

using platform::ACC_ALT;
using platform::ACC_CONTROL;
using platform::ACC_SHIFT;

// Separators are items with command 0.
const platform::MenuResource kMainMenu = {
    1,
    {
        {"&Данные",
         {
             {"&Восстановить             \tF5", cmd::RESTORE_DATA},
             {"За&грузить из файла\tF3", cmd::LOAD_DATA},
             {"&Открыть пример…", cmd::OPEN_EXAMPLE},
             {"&Сохранить в файле\tF2", cmd::SAVE_DATA},
             {"&Показать                 \tF4", cmd::SHOW_SCHEME},
             {"&Нелинейности…", cmd::NONLINEARITIES},
             {"&Экспорт модели…", cmd::EXPORT_MODEL},
             {"", 0},
             {"Закончи&ть не сохраняя\tAlt+C", cmd::LEAVE_WITHOUT_SAVING},
             {"З&акончить и сохранить\tAlt+X", cmd::EXIT_AND_SAVE},
         }},
        {"&Сигналы",
         {
             {"&Параметры моделирования", cmd::SIMULATION_PARAMETERS},
             {"Параметры в&ывода", cmd::OUTPUT_OPTIONS},
             {"", 0},
             {"&Управляющий сигнал", cmd::CONTROL_SIGNAL},
             {"&Возмущающий сигнал", cmd::DISTURBANCE_SIGNAL},
         }},
        {"&Работа",
         {
             {"&Старт                \tAlt-S", cmd::START},
             {"&Анализ системы\tAlt+A", cmd::ANALYSIS},
             {"&Корневой годограф…", cmd::ROOT_LOCUS},
             {"Се&рия расчётов…", cmd::SWEEP},
             {"Син&тез корректирующего звена…", cmd::SYNTHESIS},
             {"Под&бор параметров…\tAlt+T", cmd::TUNING},
             {"&Отчёт…", cmd::REPORT},
             {"", 0},
             {"&Структурная схема", cmd::FORM_SCHEME, true},
             {"&Матрица", cmd::FORM_MATRICES},
             {"&Передаточная функция", cmd::FORM_TRANSFER},
             {"&Звенья", cmd::FORM_LINKS},
             {"&Нули и полюсы", cmd::FORM_ZEROS_POLES},
         }},
        {"&Помощь",
         {
             {"&Справка по ТОРВИК", cmd::HELP_CONTENTS},
             {"Справка &Windows", cmd::HELP_ON_HELP},
             {"", 0},
             {"&О программе", cmd::ABOUT},
         }},
    },
};

// F6 gives 11855, a command nothing handles. The scale keys follow the
// table's own eight.
const platform::AcceleratorTable kMainKeys = {
    1,
    {
        {'X', ACC_ALT, cmd::EXIT_AND_SAVE},
        {'C', ACC_ALT, cmd::LEAVE_WITHOUT_SAVING},
        {platform::VK_F2, 0, cmd::SAVE_DATA},
        {platform::VK_F3, 0, cmd::LOAD_DATA},
        {platform::VK_F5, 0, cmd::RESTORE_DATA},
        {'S', ACC_ALT, cmd::START},
        {'A', ACC_ALT, cmd::ANALYSIS},
        {'T', ACC_ALT, cmd::TUNING},
        {platform::VK_F6, 0, cmd::UNHANDLED_F6},
        {platform::VK_F4, 0, cmd::SHOW_SCHEME},
        // The scale of the drawn scheme: Ctrl++ (with or without Shift, or
        // on the keypad), Ctrl+- and Ctrl+0.
        {platform::VK_OEM_PLUS, ACC_CONTROL, cmd::ZOOM_IN},
        {platform::VK_OEM_PLUS, ACC_CONTROL | ACC_SHIFT, cmd::ZOOM_IN},
        {platform::VK_ADD, ACC_CONTROL, cmd::ZOOM_IN},
        {platform::VK_OEM_MINUS, ACC_CONTROL, cmd::ZOOM_OUT},
        {platform::VK_SUBTRACT, ACC_CONTROL, cmd::ZOOM_OUT},
        {'0', ACC_CONTROL, cmd::ZOOM_RESET},
        {platform::VK_NUMPAD0, ACC_CONTROL, cmd::ZOOM_RESET},
        // The help at the main window's page.
        {platform::VK_F1, 0, cmd::HELP_MAIN_WINDOW},
    },
};

// The actual-scheme window: Esc closes it, Enter gives a command it ignores.
const platform::AcceleratorTable kSchemeWindowKeys = {
    2,
    {
        {platform::VK_ESCAPE, 0, cmd::SCHEME_WINDOW_CLOSE},
        {platform::VK_RETURN, 0, cmd::SCHEME_WINDOW_ENTER},
    },
};

}  // namespace

void RegisterMenusAndKeys() {
  platform::RegisterMenu(kMainMenu);
  platform::RegisterAccelerators(kMainKeys);
  platform::RegisterAccelerators(kSchemeWindowKeys);
}
