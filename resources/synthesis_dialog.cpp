// Template 27: the synthesis of the series correcting link. The required
// quality (the overshoot, the settling time, the accuracy as Kv or as the
// allowed error at the current control signal), the parameters that may
// change with their range, and the limits the element rules put on them.
#include "platform/resource.h"
#include "resources/resources.h"
#include "resources/template_shorthand.h"

namespace {

using namespace template_shorthand;

// Shown in the sunken text at the foot of the dialog. It only informs the user: the limits are not
// enforced here, so a change to the element rules has to be repeated in this wording. The adjacent
// literals join into one string, which is why each piece but the last ends with a blank; without
// it two words would run together.
constexpr const char* kLimits =
    "Пределы по правилам элементов: 0,1 ≤ k3 ≤ 0,9 при ненулевых T1...T6, k2 ≠ 0, T1...T6 ≥ 0, "
    "дифференцирующих звеньев (T1, T3, T5) не больше, чем интегрирующих (T2, T4, T6). "
    "Неотмеченные постоянные времени остаются прежними.";

// Builds the template from its rows, whose order forms the button groups. 14101 opens the choice
// between Kv and the allowed error; edit 103 stands between the two buttons but has no CS_GROUP,
// so both stay in one group. 14103 opens the separate choice between k3 and k2, ended by the
// CS_GROUP on 14111. The six check boxes are independent of one another, with id 14110 + n for Tn
// and 32 units from one to the next, so T3 is 14113 at x = 16 + 2·32 = 80. Text 124, beside the
// error's edit, starts out empty.
platform::DialogTemplate SynthesisTemplate() {
  // clang-format off
  platform::DialogTemplate t{27, 292, 222, "Синтез корректирующего звена", "MS Sans Serif", 10,
                             platform::DS_CENTER, {
    // Id     Kind                     Text                            X    Y    W    H   Style
    {191,   kGroup,                  "Требования к качеству",          8,   4,   216, 94, CS_GROUP},
    {121,   kText,                   "Перерегулирование σ, %",         16,  18,  110, 8},
    {101,   kEditKind,               "",                               132, 16,  84,  12, kEdit},
    {122,   kText,                   "Время регулирования tп, с",      16,  32,  110, 8},
    {102,   kEditKind,               "",                               132, 30,  84,  12, kEdit},
    {123,   kText,                   "(до входа в трубку ±5 %)",       16,  41,  110, 8},
    {14101, kRadio,                  "Добротность Kv, 1/с",            16,  56,  112, 11, CS_GROUP},
    {103,   kEditKind,               "",                               132, 55,  84,  12, kEdit},
    {14102, kRadio,                  "Допустимая ошибка",              16,  71,  112, 11},
    {104,   kEditKind,               "",                               132, 70,  50,  12, kEdit},
    {124,   kText,                   "",                               186, 72,  32,  8},
    {130,   kText,                   "при текущем управляющем сигнале", 28,  84,  188, 8},
    {192,   kGroup,                  "Изменяемые параметры",           8,   102, 216, 72, CS_GROUP},
    {125,   kText,                   "Коэффициент усиления:",          16,  116, 92,  8},
    {14103, kRadio,                  "k3",                             112, 115, 40,  11, CS_GROUP},
    {14104, kRadio,                  "k2",                             156, 115, 40,  11},
    {126,   kText,                   "Постоянные времени:",            16,  130, 92,  8},
    {14111, kCheck,                  "T1",                             16,  141, 30,  11, CS_GROUP},
    {14112, kCheck,                  "T2",                             48,  141, 30,  11},
    {14113, kCheck,                  "T3",                             80,  141, 30,  11},
    {14114, kCheck,                  "T4",                             112, 141, 30,  11},
    {14115, kCheck,                  "T5",                             144, 141, 30,  11},
    {14116, kCheck,                  "T6",                             176, 141, 30,  11},
    {127,   kText,                   "от",                             16,  158, 14,  8},
    {105,   kEditKind,               "",                               32,  156, 70,  12, kEdit},
    {128,   kText,                   "до",                             108, 158, 14,  8},
    {106,   kEditKind,               "",                               124, 156, 70,  12, kEdit},
    {129,   kText,                   "с",                              198, 158, 16,  8},
    {1,     ControlKind::PushButton, "OK",                             232, 6,   50,  14},
    {2,     ControlKind::PushButton, "Cancel",                         232, 26,  50,  14},
    {12121, kText,                   kLimits,                          8,   178, 276, 38, CS_SUNKEN},
  }};
  // clang-format on
  return t;
}

}  // namespace

// The template is a temporary that ends with this statement, unlike the constant of template 18,
// which lives as long as the program. Nothing may go on referring to this object after the call.
void RegisterSynthesisDialog() { platform::RegisterDialog(SynthesisTemplate()); }
