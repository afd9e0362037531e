// Templates 25 and 26: the studies over a parameter, the root locus and the
// series of runs. The same fields in both: the parameter's name, the range
// from the first value to the last, the number of values and the scale;
// the group box before the two scale buttons makes them one group.
#include "platform/resource.h"
#include "resources/resources.h"
#include "resources/template_shorthand.h"

namespace {

using namespace template_shorthand;

constexpr const char* kNames =
    "Имя параметра: k1...k11, T1...T11, f6 на структурной схеме; K - коэффициент передачи W(s) "
    "в других формах; T1...T26 - постоянные времени в форме звеньев";

platform::DialogTemplate StudyTemplate(int id, const char* caption, const char* count) {
  // clang-format off
  return {id, 252, 162, caption, "MS Sans Serif", 10, platform::DS_CENTER, {
    // Id     Kind                     Text                    X    Y    W    H   Style
    {181,   kGroup,                  "Параметр",             8,   4,   172, 62, CS_GROUP},
    {121,   kText,                   "Имя",                  16,  18,  70,  8},
    {101,   kEditKind,               "",                     92,  16,  80,  12, kEdit},
    {122,   kText,                   "Начальное значение",   16,  32,  74,  8},
    {102,   kEditKind,               "",                     92,  30,  80,  12, kEdit},
    {123,   kText,                   "Конечное значение",    16,  46,  74,  8},
    {103,   kEditKind,               "",                     92,  44,  80,  12, kEdit},
    {182,   kGroup,                  "Значения",             8,   70,  172, 52, CS_GROUP},
    {124,   kText,                   count,                  16,  80,  74,  18},
    {104,   kEditKind,               "",                     92,  82,  80,  12, kEdit},
    {14101, kRadio,                  "линейная шкала",       16,  102, 72,  11, CS_GROUP},
    {14102, kRadio,                  "логарифмическая",      92,  102, 80,  11},
    {1,     ControlKind::PushButton, "OK",                   192, 6,   50,  14},
    {2,     ControlKind::PushButton, "Cancel",               192, 26,  50,  14},
    {12121, kText,                   kNames,                 8,   128, 236, 28,  CS_SUNKEN},
  }};
  // clang-format on
}

}  // namespace

void RegisterStudyDialogs() {
  platform::RegisterDialog(StudyTemplate(25, "Корневой годограф", "Число значений N\n(2...10000)"));
  platform::RegisterDialog(StudyTemplate(26, "Серия расчётов", "Число расчётов N\n(2...1000)"));
}
