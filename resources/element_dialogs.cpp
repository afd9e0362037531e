// Templates 1..14: the parameter dialogs of the fourteen elements of the
// structural scheme. Each holds the element's edits (ids 151..157), the
// parameter names beside them, the unit of the first field where it has one
// (fractions built from a numerator, a bar of hyphens and a denominator, the
// raised dot and exponent as texts of their own) and a short description.
// The caption is the template number; the dialog class replaces it.
#include <string>
#include <vector>

#include "platform/resource.h"
#include "resources/resources.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::CS_AUTOHSCROLL;
using platform::CS_BORDER;
using platform::CS_SUNKEN;

// A bordered edit that scrolls sideways, so a number longer than the 84-unit field can still be
// typed.
constexpr unsigned kEdit = CS_BORDER | CS_AUTOHSCROLL;

// The part of a dialog that differs from element to element. A control row gives id, kind, text,
// X, Y, width, height and style. The label spans X 16..32 and the edit 32..116, which leaves the
// space from about 118 on for a unit. Where there are several fields they are 13 units apart:
// template 3 has its edits at Y 2, 15, 28 and so on to 80, with each label one unit lower.
struct ElementTemplate {
  // Serves both as the dialog's id and as the index of its caption in kNumbers, so it must stay
  // within 0..14. The value 3 also selects the wide layout.
  int Id;
  // Ids 1 and 2 are taken by the buttons. A label's id is its edit's id less 50, except in
  // templates 11 and 13, where the edits 151 and 152 stand beside the labels 102 and 103. The
  // 121xx ids have no fixed role: 12121 is a unit in template 1 and the description in template 2.
  std::vector<ControlTemplate> Controls;  // besides OK and Cancel
};

// clang-format off
const ElementTemplate kTemplates[] = {
  {1, {
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {101, ControlKind::Text, "K1", 16, 13, 16, 10, CS_SUNKEN},
    {12121, ControlKind::Text, "В/рад", 120, 14, 24, 11, 0},
    {12122, ControlKind::Text, "Элемент сравнения и\nкоэффициент передачи", 35, 35, 102, 28, 0},
  }},
  {2, {
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {101, ControlKind::Text, "K2", 16, 13, 16, 10, CS_SUNKEN},
    {12121, ControlKind::Text, "Суммирующий каскад  и\nкоэффициент усиления", 35, 35, 84, 28, 0},
  }},
  {3, {
    {151, ControlKind::Edit, "", 32, 2, 84, 12, kEdit},
    {152, ControlKind::Edit, "", 32, 15, 84, 12, kEdit},
    {153, ControlKind::Edit, "", 32, 28, 84, 12, kEdit},
    {154, ControlKind::Edit, "", 32, 41, 84, 12, kEdit},
    {155, ControlKind::Edit, "", 32, 54, 84, 12, kEdit},
    {156, ControlKind::Edit, "", 32, 67, 84, 12, kEdit},
    {157, ControlKind::Edit, "", 32, 80, 84, 12, kEdit},
    {101, ControlKind::Text, "K3", 16, 3, 16, 10, CS_SUNKEN},
    {102, ControlKind::Text, "T1", 16, 16, 16, 10, CS_SUNKEN},
    {103, ControlKind::Text, "T2", 16, 29, 16, 10, CS_SUNKEN},
    {104, ControlKind::Text, "T3", 16, 42, 16, 10, CS_SUNKEN},
    {105, ControlKind::Text, "T4", 16, 55, 16, 10, CS_SUNKEN},
    {106, ControlKind::Text, "T5", 16, 68, 16, 10, CS_SUNKEN},
    {107, ControlKind::Text, "T6", 16, 81, 16, 10, CS_SUNKEN},
    {12123, ControlKind::Text, "К3 - коэффициент передачи [0,1...0,9]", 119, 4, 125, 11, 0},
    {12124, ControlKind::Text, "T1,T3,T5 - постоянные времени дифференцирующих звеньев", 129, 21, 119, 22, 0},
    {12125, ControlKind::Text, "Т2,Т4,Т6 - постоянные времени интегрирующих звеньев", 129, 48, 119, 19, 0},
  }},
  {4, {
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {101, ControlKind::Text, "K4", 16, 13, 16, 10, CS_SUNKEN},
    {12121, ControlKind::Text, "Коэффициент усиления по мощности", 35, 35, 81, 21, 0},
  }},
  {5, {
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {152, ControlKind::Edit, "", 32, 25, 84, 12, kEdit},
    {101, ControlKind::Text, "K5", 16, 13, 16, 10, CS_SUNKEN},
    {102, ControlKind::Text, "T7", 16, 26, 16, 10, CS_SUNKEN},
    {12122, ControlKind::Text, "Н м/В", 120, 14, 24, 8, 0},
    {12126, ControlKind::Text, ".", 125, 12, 1, 7, 0},
  }},
  {6, {
    {12128, ControlKind::Text, "2", 137, 17, 8, 8, 0},
    {12126, ControlKind::Text, "-----------", 118, 13, 27, 5, 0},
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {101, ControlKind::Text, "K6", 16, 13, 16, 10, CS_SUNKEN},
    {12121, ControlKind::Text, "Н м", 123, 9, 17, 7, 0},
    {12122, ControlKind::Text, ".", 128, 7, 1, 8, 0},
    {12127, ControlKind::Text, "рад/с", 119, 19, 18, 11, 0},
    {12129, ControlKind::Text, "Коэффициент передачи по приведённому моменту инерции якоря", 35, 35, 99, 28, 0},
  }},
  {7, {
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {101, ControlKind::Text, "K8", 16, 13, 16, 10, CS_SUNKEN},
    {12121, ControlKind::Text, "Коэффициент передачи редуктора", 35, 35, 93, 25, 0},
  }},
  {8, {
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {101, ControlKind::Text, " f6", 16, 13, 16, 10, CS_SUNKEN},
    {12122, ControlKind::Text, "-----------", 118, 13, 27, 5, 0},
    {12126, ControlKind::Text, "Н м", 123, 9, 17, 7, 0},
    {12127, ControlKind::Text, ".", 128, 7, 1, 8, 0},
    {12128, ControlKind::Text, "рад/с", 119, 19, 18, 11, 0},
    {12121, ControlKind::Text, "Коэффициент трения", 35, 35, 87, 25, 0},
  }},
  {9, {
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {101, ControlKind::Text, "K7", 16, 13, 16, 10, CS_SUNKEN},
    {12122, ControlKind::Text, "-----------", 118, 13, 27, 5, 0},
    {12126, ControlKind::Text, "В", 126, 9, 5, 7, 0},
    {12128, ControlKind::Text, "рад/с", 119, 19, 18, 11, 0},
  }},
  {10, {
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {101, ControlKind::Text, "K10", 16, 13, 16, 10, CS_SUNKEN},
    {12121, ControlKind::Text, "Дифференциатор ООС по скорости - коэффициент передачи  по ускорению \nK10=[0,1...0,5]•К9", 35, 35, 123, 33, 0},
  }},
  {11, {
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {152, ControlKind::Edit, "", 32, 25, 84, 12, kEdit},
    {102, ControlKind::Text, "T10", 16, 13, 16, 10, CS_SUNKEN},
    {103, ControlKind::Text, "T11", 16, 26, 16, 10, CS_SUNKEN},
  }},
  {12, {
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {101, ControlKind::Text, "K9", 16, 13, 16, 10, CS_SUNKEN},
    {12121, ControlKind::Text, "Коэффициент передачи тахогенератора\n K9=[2...10]•К10", 35, 35, 81, 25, 0},
  }},
  {13, {
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {152, ControlKind::Edit, "", 32, 25, 84, 12, kEdit},
    {102, ControlKind::Text, "T8", 16, 13, 16, 10, CS_SUNKEN},
    {103, ControlKind::Text, "T9", 16, 26, 16, 10, CS_SUNKEN},
  }},
  {14, {
    {151, ControlKind::Edit, "", 32, 12, 84, 12, kEdit},
    {101, ControlKind::Text, "K11", 16, 13, 16, 10, CS_SUNKEN},
    {12121, ControlKind::Text, "Коэффициент передачи главной ООС", 35, 35, 85, 25, 0},
  }},
};
// clang-format on

}  // namespace

// Completes each table entry with what the dialogs share (size, caption, font, style and the two
// buttons) and registers it.
void RegisterElementDialogs() {
  for (const ElementTemplate& t : kTemplates) {
    // Template 3 has seven fields and long descriptions. Its texts reach X 129 + 119 = 248, past
    // the usual width of 233, and its last edit ends at Y 80 + 12 = 92, the whole of the usual
    // height.
    const bool wide = t.Id == 3;
    platform::DialogTemplate dialog;
    dialog.Id = t.Id;
    dialog.Width = wide ? 254 : 233;
    dialog.Height = wide ? 96 : 92;
    // Entry 0 is a filler that lets the id index the array directly. The array is static so that
    // the characters behind c_str() outlive this function. A template with the id 15 would need a
    // sixteenth entry here.
    static const std::string kNumbers[] = {"",  "1", "2",  "3",  "4",  "5",  "6", "7",
                                           "8", "9", "10", "11", "12", "13", "14"};
    dialog.Caption = kNumbers[t.Id].c_str();
    dialog.Font = "MS Sans Serif";
    dialog.PointSize = 10;
    dialog.Style = platform::DS_CENTER | platform::DS_SYSMODAL;
    // The usual layout stacks the buttons at the right, X 170..220, with OK at Y 6 and Cancel at Y
    // 26. In template 3 the descriptions cover that place, so the buttons stand side by side at Y
    // 76, below the last description, which ends at 48 + 19 = 67.
    dialog.Controls = {
        {1, ControlKind::DefPushButton, "OK", wide ? 130 : 170, wide ? 76 : 6, 50, 14},
        {2, ControlKind::PushButton, "Cancel", wide ? 189 : 170, wide ? 76 : 26, 50, 14},
    };
    // The buttons stay at the head of the list and the element's controls follow in table order,
    // so template 1 ends up with 2 + 4 = 6 controls.
    dialog.Controls.insert(dialog.Controls.end(), t.Controls.begin(), t.Controls.end());
    platform::RegisterDialog(dialog);
  }
}
