// Templates 15 and 16: the control-signal and the disturbance-signal dialogs.
// Both share one layout; the disturbance variant gives its amplitudes in
// newton-metres and has no choice of unit. The template's radio buttons are
// hidden: the dialog class makes the visible ones at run time, grouped by
// two invisible group controls.
#include <vector>

#include "platform/resource.h"
#include "resources/resources.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::CS_AUTOHSCROLL;
using platform::CS_BORDER;
using platform::CS_HIDDEN;

// Stands in both style columns of the eight edit rows, since template 16 does not inherit a style
// from template 15.
constexpr unsigned kEdit = CS_BORDER | CS_AUTOHSCROLL;

// One control of both templates. The columns of the disturbance variant
// repeat those of the control variant where they are 0 or null.
struct SignalControl {
  // Not a unique key: the table is copied row by row and no row is looked up by its id.
  int Id;
  ControlKind Kind;
  const char* Text15;
  // Only null falls back to Text15; a non-null string replaces it, even an empty one.
  const char* Text16;  // nullptr: as in template 15
  // Y and Height have no counterpart for template 16, so a row stands at the same height in both
  // dialogs and only X and Width can differ. The rows have to fit the 240 by 182 set in
  // SignalTemplate: the lowest frame ends at 152 + 24 = 176, the OK and Cancel buttons at 186 + 50
  // = 236.
  int X, Y, Width, Height;
  unsigned Style15;
  // Taken as it stands: 0 here means no style bits, not the bits of Style15. Group box 182 has 0
  // for template 15 and CS_HIDDEN for 16, so it is hidden only in the disturbance dialog. A row
  // hidden in both needs CS_HIDDEN twice.
  unsigned Style16;
  // The defaults let a row stop after Style16 when nothing moves. A row that changes only its
  // width still writes 0 for X16 to reach the last column, as 10113 does with 0, 84: X stays 20
  // and the width goes from 92 to 84. As 0 stands for unchanged, it cannot be used to place a
  // control at X 0.
  int X16 = 0, Width16 = 0;
};

constexpr ControlKind kRadio = ControlKind::AutoRadioButton;
constexpr ControlKind kText = ControlKind::Text;
// The six frames form one column at X 16, each beginning one unit below the end of the last: 0 +
// 32 = 32, so the next is at 33; 33 + 23 = 56, so the next is at 57. Making a block taller
// therefore means moving the frames, labels, buttons and fields of the blocks below it.
constexpr ControlKind kFrame = ControlKind::EtchedFrame;
// Shared by the four amplitude labels of template 16. It is longer than the plain word, so those
// rows widen from 44 to 52 or 56. The edit fields begin at 88 = 32 + 56, so a wider label would
// run under its field.
constexpr const char* kNm = "Амплитуда, Н•м";

// clang-format off
const SignalControl kSignalControls[] = {
  // Id     Kind                       Text (15)                          Text (16)                         X    Y    W    H   Style (15)  Style (16)  X (16) W (16)
  {182,   ControlKind::GroupBox,     "",                                nullptr,                          174, 56,  60,  70, 0,          CS_HIDDEN},
  {10110, kRadio,                    "Гармонический",                   nullptr,                          20,  1,   60,  12, CS_HIDDEN,  CS_HIDDEN},
  {10111, kRadio,                    "Линейный",                        nullptr,                          20,  34,  60,  12, CS_HIDDEN,  CS_HIDDEN},
  {10112, kRadio,                    "Меандр",                          nullptr,                          20,  59,  60,  12, CS_HIDDEN,  CS_HIDDEN},
  {10113, kRadio,                    "Постоянный  (скачок)",            nullptr,                          20,  105, 92,  7,  CS_HIDDEN,  CS_HIDDEN, 0,  84},
  {10114, kRadio,                    "\"Белый шум\"",                   nullptr,                          20,  130, 72,  8,  CS_HIDDEN,  CS_HIDDEN},
  {10115, kRadio,                    "Управляющий сигнал отсутствует",  "Возмущающий сигнал отсутствует", 20,  155, 144, 8,  CS_HIDDEN,  CS_HIDDEN},
  {1,     ControlKind::PushButton,   "OK",                              nullptr,                          186, 6,   50,  14, 0,          0},
  {2,     ControlKind::PushButton,   "Cancel",                          nullptr,                          186, 26,  50,  14, 0,          0},
  {10118, kText,                     "Амплитуда",                       kNm,                              32,  12,  44,  8,  0,          0,         0,  52},
  {10119, kText,                     "Частота, Гц",                     nullptr,                          32,  22,  44,  8,  0,          0},
  {10120, kText,                     "Амплитуда",                       kNm,                              32,  116, 44,  8,  0,          0,         0,  56},
  {10121, kText,                     "Коэффициент",                     nullptr,                          32,  45,  48,  8,  0,          0},
  {10122, kText,                     "Амплитуда",                       kNm,                              32,  70,  44,  8,  0,          0,         0,  56},
  {10123, kText,                     "Длина скачка",                    nullptr,                          32,  80,  48,  8,  0,          0},
  {10124, kText,                     "Длина паузы",                     nullptr,                          32,  90,  44,  8,  0,          0},
  {12108, kText,                     "Амплитуда",                       kNm,                              32,  141, 44,  8,  0,          0,         0,  56},
  {10126, kFrame,                    "",                                nullptr,                          16,  0,   156, 32, 0,          0},
  {10127, kFrame,                    "",                                nullptr,                          16,  33,  156, 23, 0,          0},
  {10128, kFrame,                    "",                                nullptr,                          16,  57,  156, 44, 0,          0},
  {10129, kFrame,                    "",                                nullptr,                          16,  102, 156, 24, 0,          0},
  // The white-noise frame shares its id with the amplitude label of the
  // constant block.
  {10120, kFrame,                    "",                                nullptr,                          16,  127, 156, 24, 0,          0},
  {10131, kFrame,                    "",                                nullptr,                          16,  152, 156, 24, 0,          0},
  {10101, ControlKind::Edit,         "",                                nullptr,                          88,  10,  48,  10, kEdit,      kEdit},
  {10102, ControlKind::Edit,         "",                                nullptr,                          88,  20,  48,  10, kEdit,      kEdit},
  {10103, ControlKind::Edit,         "",                                nullptr,                          88,  44,  48,  10, kEdit,      kEdit},
  {10104, ControlKind::Edit,         "",                                nullptr,                          88,  69,  48,  10, kEdit,      kEdit},
  {10105, ControlKind::Edit,         "",                                nullptr,                          88,  79,  48,  10, kEdit,      kEdit},
  {10106, ControlKind::Edit,         "",                                nullptr,                          88,  89,  48,  10, kEdit,      kEdit},
  {10107, ControlKind::Edit,         "",                                nullptr,                          88,  114, 48,  10, kEdit,      kEdit},
  {10108, ControlKind::Edit,         "",                                nullptr,                          88,  139, 48,  10, kEdit,      kEdit},
  {12109, kText,                     "(Свободное движение)",            "",                               29,  164, 95,  8,  0,          0},
  {10116, kRadio,                    "Радианы",                         nullptr,                          180, 96,  48,  7,  CS_HIDDEN,  CS_HIDDEN},
  {10117, kRadio,                    "Градусы",                         nullptr,                          180, 109, 48,  12, CS_HIDDEN,  CS_HIDDEN},
  {10125, kText,                     "Единицы измерения амплитуды",     "Единицы измерения аиплитуды",    178, 64,  51,  28, 0,          CS_HIDDEN, 177, 55},
};
// clang-format on

platform::DialogTemplate SignalTemplate(int id, const char* caption) {
  // The id alone picks the columns, and the caption plays no part: an id other than 15 gets the
  // template 16 values.
  const bool control = id == 15;
  platform::DialogTemplate dialog{id, 240, 182, caption, "MS Sans Serif", 10, platform::DS_CENTER,
                                  {}};
  for (const SignalControl& c : kSignalControls) {
    // Starts from the template 15 values, so the branch below only has to replace what differs.
    ControlTemplate t{c.Id, c.Kind, c.Text15, c.X, c.Y, c.Width, c.Height, c.Style15};
    if (!control) {
      if (c.Text16 != nullptr) t.Text = c.Text16;
      if (c.X16 != 0) t.X = c.X16;
      if (c.Width16 != 0) t.Width = c.Width16;
      // Unconditional, unlike the three lines above, because 0 is a valid style and could not also
      // mark a missing one.
      t.Style = c.Style16;
    }
    // Rows are appended in table order, which thus becomes the order of the controls in both
    // templates.
    dialog.Controls.push_back(t);
  }
  return dialog;
}

}  // namespace

void RegisterSignalDialogs() {
  platform::RegisterDialog(SignalTemplate(15, "Параметры управляющего сигнала"));
  platform::RegisterDialog(SignalTemplate(16, "Параметры возмущающего сигнала"));
}
