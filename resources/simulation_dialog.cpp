// Template 18: the simulation parameter dialog. The four group boxes begin
// the button groups, so the two units of the static error and the six
// integration methods exclude one another only within their own group. The
// second unit button has no text: the dialog puts the angle unit's labels
// beside it at run time.
#include "platform/resource.h"
#include "resources/resources.h"
#include "resources/template_shorthand.h"

namespace {

using namespace template_shorthand;

// The "c" of "/c" and of the time labels is the Latin letter.
// clang-format off
const platform::DialogTemplate kSimulationTemplate{
  18, 291, 198, "Параметры моделирования", "MS Sans Serif", 10, platform::DS_CENTER, {
    // Id     Kind                     Text                                                          X    Y    W    H   Style
    {181,   kGroup,                  "Начальные условия",                                          15,  1,   201, 71, CS_GROUP},
    {182,   kGroup,                  "Параметры переходного процесса",                             15,  78,  149, 58, CS_GROUP},
    {121,   kText,                   "Начальная координата",                                       22,  12,  78,  8},
    {122,   kText,                   "Начальная скорость",                                         22,  22,  78,  8},
    {123,   kText,                   "Начальное ускорение",                                        22,  32,  78,  8},
    {12110, kText,                   "Статическая ошибка",                                         22,  90,  75,  8},
    {101,   kEditKind,               "",                                                           105, 10,  48,  10, kEdit},
    {102,   kEditKind,               "",                                                           105, 20,  48,  10, kEdit},
    {103,   kEditKind,               "",                                                           105, 30,  48,  10, kEdit},
    {104,   kEditKind,               "",                                                           105, 88,  48,  10, kEdit},
    {1,     ControlKind::PushButton, "OK",                                                         227, 6,   50,  14},
    {2,     ControlKind::PushButton, "Cancel",                                                     227, 26,  50,  14},
    {12112, kText,                   "Единицы измерения выбираются в окне \n\"Управляющий сигнал\"", 20,  50,  188, 18, CS_SUNKEN},
    {12114, kText,                   "Используемые единицы:",                                      20,  103, 84,  11},
    {14001, kRadio,                  "Проценты",                                                   21,  118, 51,  11, CS_GROUP},
    {14002, kRadio,                  "",                                                           84,  119, 7,   11},
    {12140, kText,                   "/c",                                                         183, 22,  12,  7},
    {12141, kText,                   "/c",                                                         183, 32,  10,  7},
    {12142, kText,                   "2",                                                          189, 30,  8,   7},
    {183,   kGroup,                  "Метод расчёта",                                              173, 78,  105, 114, CS_GROUP},
    {14003, kRadio,                  "метод Адамса",                                               179, 92,  63,  11, CS_GROUP},
    {14004, kRadio,                  "метод Эйлера",                                               179, 104, 63,  11},
    {14005, kRadio,                  "метод Гира",                                                 179, 116, 63,  11},
    {14006, kRadio,                  "метод \"LinSim\"",                                           179, 128, 91,  11},
    {14007, kRadio,                  "метод Рунге-Кутта 2-3",                                      179, 140, 95,  11},
    {14008, kRadio,                  "метод Рунге-Кутта 4-5",                                      179, 152, 95,  11},
    {184,   kGroup,                  "Время",                                                      15,  142, 149, 50, CS_GROUP},
    {12120, kText,                   "Начальное время, c",                                         26,  156, 73,  8},
    {12121, kText,                   "Конечное время, c",                                          26,  166, 69,  8},
    {12122, kText,                   "Шаг, c",                                                     26,  176, 60,  8},
    {105,   kEditKind,               "",                                                           105, 154, 48,  10, kEdit},
    {106,   kEditKind,               "",                                                           105, 164, 48,  10, kEdit},
    {107,   kEditKind,               "",                                                           105, 174, 48,  10, kEdit},
  }};
// clang-format on

}  // namespace

// Row order in the table matters: a button group runs from a row with CS_GROUP up to the next such
// row. 14001 opens the unit pair and box 183 ends it; 14003 opens the six methods and box 184 ends
// them. A new method button therefore belongs between those two rows, without CS_GROUP, or the
// exclusion splits. The labels 12140 to 12142 carry no style and leave the unit group whole. Label
// 12142, the "2" at y 30, sits just right of and two units above the "/c" at y 32, so the two read
// as "/c²" beside the initial acceleration.
void RegisterSimulationDialog() { platform::RegisterDialog(kSimulationTemplate); }
