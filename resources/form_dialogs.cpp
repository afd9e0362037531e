// Templates 19..22: the dialogs of the four non-scheme forms of description.
// 19 the state matrices (a note tab of two pages; A in companion form, shown
// transposed: fourteen fixed columns of zeros and ones and one column of
// edits), 20 the transfer function, 21 the typical links, 22 the zeros and
// poles. The coefficient columns are runs of controls one row apart, written
// here as one table row each with the count and the step.
#include <array>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "resources/resources.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::CS_AUTOHSCROLL;
using platform::CS_BORDER;
using platform::CS_DISABLED;
using platform::CS_HIDDEN;

// With CS_AUTOHSCROLL typing can go on past the right border. The coefficient fields are 44 units
// wide, and a long decimal would not fit otherwise.
constexpr unsigned kEdit = CS_BORDER | CS_AUTOHSCROLL;  // an edit that scrolls
// Without the scroll style the text is held to what fits in the box. Used for the order of the
// system (17 units wide), for D, for K and L in the links and for K in the zeros and poles.
constexpr unsigned kFixedEdit = CS_BORDER;              // one that does not
// Joined with kEdit for the edits 11132..11146, 11163 and 11164 of the matrices. The working
// controls of page 1 carry CS_HIDDEN without CS_DISABLED, so showing them is enough to make them
// usable.
constexpr unsigned kNever = CS_HIDDEN | CS_DISABLED;    // never shown, never enabled

// Short names for the table rows below. The buttons keep the full name, and their kind varies: OK
// is a DefPushButton in 19 and 20 but a plain PushButton in 21 and 22.
constexpr ControlKind kEditKind = ControlKind::Edit;
constexpr ControlKind kText = ControlKind::Text;
constexpr ControlKind kFrame = ControlKind::EtchedFrame;
// A picture has an empty text and takes its bitmap number from the last column, Resource, so its
// row must also fill in Style, Count and Step.
constexpr ControlKind kPicture = ControlKind::Picture;
constexpr ControlKind kGroup = ControlKind::GroupBox;

// `Count` controls, the k-th (k = 0..Count-1) with the id Id + k (or none
// when Id is -1) at X, Y + Step·k. Texts holds one text for all, or one for
// each k.
struct Run {
  // The first id of the run; the ids after it must be free. The run 11102 with Count 15 takes
  // 11102..11116, so the next one begins at 11117.
  int Id;
  ControlKind Kind;
  // Borrowed pointers: the characters must outlive the Run and whatever keeps the pointers after
  // it. Here they are string literals or the static rows of FixedRowsOfA. A list of more than one
  // text needs at least Count entries.
  std::vector<const char*> Texts;
  // X, Width and Height hold for the whole run and Y is that of control 0, so a second column has
  // to be a run of its own.
  int X, Y, Width, Height;
  // From here on the members have defaults, so the row of a single visible control can end after
  // Height. They are filled by position, which is why a plain text run writes 0 for Style ahead of
  // its Count and Step.
  unsigned Style = 0;
  int Count = 1;
  // Measured from top to top, not as a gap. With Step 12 edits 12 units high just touch; the
  // matrices use 11, so neighbouring boxes overlap by one unit.
  int Step = 0;
  int Resource = 0;
};

// Turns table rows into single controls, keeping the order of the rows and of k within a run. The
// links row with Id 11107, Y 73, Count 11 and Step 12 gives 11107 at Y 73, 11108 at Y 85 and so on
// to 11117 at Y 193.
std::vector<ControlTemplate> Expand(const std::vector<Run>& runs) {
  std::vector<ControlTemplate> controls;
  for (const Run& r : runs) {
    for (int k = 0; k < r.Count; ++k) {
      const char* text = "";
      if (r.Texts.size() == 1) text = r.Texts[0];
      // at() throws std::out_of_range when a run has fewer texts than controls, so a miscounted
      // row stops the registration instead of reading past the list. Surplus texts are ignored.
      if (r.Texts.size() > 1) text = r.Texts.at(static_cast<size_t>(k));
      // A negative id becomes -1 for each k. Adding k to it would give the second picture of a run
      // the id 0 and the third the id 1, which belongs to OK.
      controls.push_back(ControlTemplate{r.Id < 0 ? -1 : r.Id + k, r.Kind, text, r.X,
                                         r.Y + r.Step * k, r.Width, r.Height, r.Style, r.Resource});
    }
  }
  return controls;
}

// Row k of the fixed part of A transposed: fourteen numbers six blanks
// apart, "1" as the k-th number (none in row 0), "0" elsewhere.
const std::vector<const char*>& FixedRowsOfA() {
  // Built once, on the first call, and kept to the end of the program. The dialogs receive plain
  // char pointers into these strings, which would dangle if the array were an ordinary local.
  static const std::array<std::string, 15> rows = [] {
    std::array<std::string, 15> r;
    // Fifteen rows, to match Count 15 of the run that shows them and the fifteen edits
    // 11102..11116 at their right, which form the last column of the matrix.
    for (int k = 0; k < 15; ++k) {
      // Columns count from 1 so that row 0 matches none of them and stays all zeros. Row 1 has its
      // "1" in the first place, row 2 in the second and row 14 in the last.
      for (int column = 1; column <= 14; ++column) {
        // The gap goes before each number but the first, so a row has no blanks at its ends.
        // Fourteen digits and thirteen gaps of six make 92 characters in each row, which keeps the
        // columns in line.
        if (column > 1) r[static_cast<size_t>(k)] += "      ";
        r[static_cast<size_t>(k)] += column == k ? "1" : "0";
      }
    }
    return r;
  }();
  // Reads rows, so it must stay below it. The lambda needs no capture because rows has static
  // storage.
  static const std::vector<const char*> texts = [] {
    std::vector<const char*> t;
    // The reference matters: c_str() of a copy would point into a string that dies at the end of
    // the loop step.
    for (const std::string& row : rows) t.push_back(row.c_str());
    return t;
  }();
  return texts;
}

// The matrices. The etched frames are 2-unit bars that draw the square
// brackets: 13101..13106 around A, 13113..13118 around B, 13119..13124
// around C, 13107..13112 around D. Page 0 ("Матрица А") shows A and the
// order; page 1 ("Матрицы B,C,D") is hidden in the template. The second
// column of B (11132..11146), 11163, 11164 and 13125..13130 are never shown.
// In "Матрица В" and "Матрица С" the letters are Cyrillic; in
// "Матрица A" and "Матрица D" Latin.
platform::DialogTemplate MatricesTemplate() {
  // clang-format off
  const std::vector<Run> runs = {
    // Id     Kind                        Texts                                       X    Y    W    H    Style                    Count Step
    {108,   ControlKind::NoteTab,       {""},                                       7,   190, 353, 13},
    {181,   kGroup,                     {""},                                       8,   -2,  352, 194},
    {1,     ControlKind::DefPushButton, {"OK"},                                     366, 18,  50,  15},
    {2,     ControlKind::PushButton,    {"Cancel"},                                 366, 38,  50,  14},
    {12101, kText,                      FixedRowsOfA(),                             47,  12,  215, 8,   0,                       15,   11},
    {11102, kEditKind,                  {""},                                       271, 10,  44,  12,  kEdit,                   15,   11},
    {13101, kFrame,                     {""},                                       41,  4,   2,   178},
    {13102, kFrame,                     {""},                                       41,  4,   14,  2},
    {13103, kFrame,                     {""},                                       42,  180, 14,  2},
    {13104, kFrame,                     {""},                                       320, 4,   2,   178},
    {13105, kFrame,                     {""},                                       308, 4,   14,  2},
    {13106, kFrame,                     {""},                                       307, 181, 14,  2},
    {12116, kText,                      {"Матрица A (транспони-\nрованная)"},       368, 104, 40,  28},
    {12120, kText,                      {"Порядок системы"},                        364, 154, 32,  18},
    {11101, kEditKind,                  {""},                                       396, 157, 17,  12,  kFixedEdit},
    {11117, kEditKind,                  {""},                                       17,  10,  44,  12,  kEdit | CS_HIDDEN,       15,   11},
    {11132, kEditKind,                  {""},                                       62,  10,  44,  12,  kEdit | kNever,          15,   11},
    {11147, kEditKind,                  {""},                                       178, 10,  44,  12,  kEdit | CS_HIDDEN,       15,   11},
    {11162, kEditKind,                  {""},                                       251, 48,  44,  12,  kFixedEdit | CS_HIDDEN},
    {11163, kEditKind,                  {""},                                       297, 48,  44,  12,  kEdit | kNever},
    {12117, kText,                      {"Матрица В"},                              76,  28,  40,  12,  CS_HIDDEN},
    {12118, kText,                      {"Матрица С (транспони-\nрованная)"},       128, 28,  40,  28,  CS_HIDDEN},
    {12119, kText,                      {"Матрица D"},                              254, 28,  40,  12,  CS_HIDDEN},
    {11164, kEditKind,                  {""},                                       369, 72,  44,  12,  kEdit | kNever},
    {13107, kFrame,                     {""},                                       245, 41,  14,  2,   CS_HIDDEN},
    {13108, kFrame,                     {""},                                       245, 41,  2,   25,  CS_HIDDEN},
    {13109, kFrame,                     {""},                                       246, 65,  14,  2,   CS_HIDDEN},
    {13110, kFrame,                     {""},                                       302, 41,  2,   25,  CS_HIDDEN},
    {13111, kFrame,                     {""},                                       290, 41,  14,  2,   CS_HIDDEN},
    {13112, kFrame,                     {""},                                       290, 65,  14,  2,   CS_HIDDEN},
    {13113, kFrame,                     {""},                                       11,  4,   2,   178, CS_HIDDEN},
    {13114, kFrame,                     {""},                                       12,  181, 14,  2,   CS_HIDDEN},
    {13115, kFrame,                     {""},                                       68,  4,   2,   178, CS_HIDDEN},
    {13116, kFrame,                     {""},                                       56,  181, 14,  2,   CS_HIDDEN},
    {13117, kFrame,                     {""},                                       12,  4,   14,  2,   CS_HIDDEN},
    {13118, kFrame,                     {""},                                       56,  4,   14,  2,   CS_HIDDEN},
    {13119, kFrame,                     {""},                                       172, 4,   14,  2,   CS_HIDDEN},
    {13120, kFrame,                     {""},                                       172, 4,   2,   178, CS_HIDDEN},
    {13121, kFrame,                     {""},                                       227, 4,   2,   178, CS_HIDDEN},
    {13122, kFrame,                     {""},                                       215, 4,   14,  2,   CS_HIDDEN},
    {13123, kFrame,                     {""},                                       173, 181, 14,  2,   CS_HIDDEN},
    {13124, kFrame,                     {""},                                       215, 181, 14,  2,   CS_HIDDEN},
    {13125, kFrame,                     {""},                                       363, 65,  14,  2,   CS_HIDDEN},
    {13126, kFrame,                     {""},                                       363, 65,  2,   25,  CS_HIDDEN},
    {13127, kFrame,                     {""},                                       364, 89,  14,  2,   CS_HIDDEN},
    {13128, kFrame,                     {""},                                       418, 65,  2,   25,  CS_HIDDEN},
    {13129, kFrame,                     {""},                                       406, 65,  14,  2,   CS_HIDDEN},
    {13130, kFrame,                     {""},                                       406, 89,  14,  2,   CS_HIDDEN},
  };
  // clang-format on
  return {19,
          419,
          211,
          "Матрицы A,B,C,D",
          "MS Sans Serif",
          3,
          platform::DS_CENTER | platform::DS_SETFOREGROUND,
          Expand(runs)};
}

// The transfer function: numerator a15..a0 and denominator b15..b0, each in
// two columns (six and ten). The "а" of "Числитель (а15-а0)" is Cyrillic;
// the other a and b are Latin.
platform::DialogTemplate TransferFunctionTemplate() {
  // clang-format off
  const std::vector<Run> runs = {
    // Id     Kind                        Texts                                                        X    Y   W    H    Style  Count Step Bitmap
    {181,   kGroup,                     {"Числитель (а15-а0)"},                                      8,   52, 156, 146},
    {182,   kGroup,                     {"Знаменатель (b15-b0)"},                                    177, 52, 156, 146},
    {1,     ControlKind::DefPushButton, {"OK"},                                                      282, 6,  50,  14},
    {2,     ControlKind::PushButton,    {"Cancel"},                                                  282, 26, 50,  14},
    {-1,    kPicture,                   {""},                                                        92,  6,  147, 36,  0,     1,    0,   1},
    {11101, kEditKind,                  {""},                                                        34,  70, 44,  12,  kEdit, 6,    12},
    {11107, kEditKind,                  {""},                                                        112, 70, 44,  12,  kEdit, 10,   12},
    {11117, kEditKind,                  {""},                                                        203, 70, 44,  12,  kEdit, 6,    12},
    {11123, kEditKind,                  {""},                                                        281, 70, 44,  12,  kEdit, 10,   12},
    {12101, kText,                      {"a15", "a14", "a13", "a12", "a11", "a10"},                  16,  72, 13,  8,   0,     6,    12},
    {12107, kText,                      {"a9", "a8", "a7", "a6", "a5", "a4", "a3", "a2", "a1", "a0"}, 98,  72, 13,  8,   0,     10,   12},
    {12117, kText,                      {"b15", "b14", "b13", "b12", "b11", "b10"},                  185, 72, 13,  8,   0,     6,    12},
    {12123, kText,                      {"b9", "b8", "b7", "b6", "b5", "b4", "b3", "b2", "b1", "b0"}, 267, 72, 13,  8,   0,     10,   12},
  };
  // clang-format on
  return {20,          343, 202, "Передаточная функция", "MS Sans Serif", 8, platform::DS_CENTER,
          Expand(runs)};
}

// The typical links. Four etched frames box the four kinds of link under
// their captions: 13104 the forcing links of second order, 13101 those of
// first order, 13103 the oscillatory links, 13102 the aperiodic links. Each
// damping ratio ξ is labelled by bitmap 3 followed by its index.
platform::DialogTemplate LinksTemplate() {
  // clang-format off
  const std::vector<Run> runs = {
    // Id     Kind                     Texts                                                        X    Y    W   H    Style       Count Step Bitmap
    {11101, kEditKind,               {""},                                                        32,  73,  44, 12,  kEdit},
    {11102, kEditKind,               {""},                                                        32,  85,  44, 12,  kEdit},
    {11103, kEditKind,               {""},                                                        32,  108, 44, 12,  kEdit},
    {11104, kEditKind,               {""},                                                        32,  120, 44, 12,  kEdit},
    {11105, kEditKind,               {""},                                                        32,  155, 44, 12,  kFixedEdit},
    {11106, kEditKind,               {""},                                                        32,  189, 44, 12,  kFixedEdit},
    {11107, kEditKind,               {""},                                                        124, 73,  44, 12,  kEdit,      11,   12},
    {11118, kEditKind,               {""},                                                        225, 72,  44, 12,  kEdit},
    {11119, kEditKind,               {""},                                                        225, 84,  44, 12,  kEdit},
    {11120, kEditKind,               {""},                                                        225, 108, 44, 12,  kEdit},
    {11121, kEditKind,               {""},                                                        225, 120, 44, 12,  kEdit},
    {11122, kEditKind,               {""},                                                        317, 72,  44, 12,  kEdit,      11,   12},
    {1,     ControlKind::PushButton, {"OK"},                                                      325, 5,   50, 14},
    {2,     ControlKind::PushButton, {"Cancel"},                                                  325, 25,  50, 14},
    {-1,    kPicture,                {""},                                                        43,  4,   231, 36, 0,          1,    0,   2},
    {-1,    kPicture,                {""},                                                        18,  87,  5,  8,   0,          1,    0,   3},
    {-1,    kPicture,                {""},                                                        18,  122, 5,  8,   0,          1,    0,   3},
    {-1,    kPicture,                {""},                                                        211, 86,  5,  8,   0,          1,    0,   3},
    {-1,    kPicture,                {""},                                                        211, 122, 5,  8,   0,          1,    0,   3},
    {12101, kText,                   {"T1"},                                                      18,  75,  13, 8},
    {12102, kText,                   {"1"},                                                       23,  87,  5,  8},
    {12103, kText,                   {"T2"},                                                      18,  110, 13, 8},
    {12104, kText,                   {"2"},                                                       23,  122, 5,  8},
    {12105, kText,                   {"T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "T11", "T12"}, 108, 75, 13, 8, 0,          10,   12},
    {12115, kText,                   {"T13"},                                                     108, 194, 13, 8},
    {12121, kText,                   {"T14"},                                                     211, 73,  13, 8},
    {12122, kText,                   {"14"},                                                      216, 86,  8,  8},
    {12123, kText,                   {"T15"},                                                     211, 110, 13, 8},
    {12124, kText,                   {"15"},                                                      216, 121, 8,  8},
    {12125, kText,                   {"T16", "T17", "T18", "T19", "T20", "T21", "T22", "T23", "T24", "T25", "T26"}, 301, 74, 13, 8, 0, 11, 12},
    {13101, kFrame,                  {""},                                                        100, 68,  80, 141},
    {13102, kFrame,                  {""},                                                        294, 68,  80, 141},
    {13103, kFrame,                  {""},                                                        202, 68,  80, 69},
    {13104, kFrame,                  {""},                                                        8,   68,  80, 68},
    {12141, kText,                   {"Форсирующие звенья\n2 порядка (не более 2)"},              8,   48,  80, 17},
    {12142, kText,                   {"Форсирующие звенья\n1 порядка (не более 11)"},             100, 48,  80, 17},
    {12143, kText,                   {"Колебательные звенья\n(не более 2)"},                      202, 48,  80, 17},
    {12144, kText,                   {"Апериодические звенья (не более 11)"},                     294, 48,  80, 17},
    {12145, kText,                   {"K"},                                                       22,  157, 10, 8},
    {12146, kText,                   {"L"},                                                       22,  191, 10, 8},
    {181,   kGroup,                  {"Добротность"},                                             8,   139, 80, 34},
    {182,   kGroup,                  {"Степень астатизма"},                                       8,   175, 80, 34},
  };
  // clang-format on
  return {21, 391, 215, "Звенья", "MS Sans Serif", 8, platform::DS_CENTER, Expand(runs)};
}

// The zeros and poles. Each pole λ is labelled by bitmap 5 followed by its
// index. The hidden edit 11132 and the hidden "L" are never shown.
platform::DialogTemplate ZerosPolesTemplate() {
  // clang-format off
  const std::vector<Run> runs = {
    // Id     Kind                     Texts                                                     X    Y    W    H    Style                   Count Step Bitmap
    {182,   kGroup,                  {"Полюсы передаточной функции"},                          185, 55,  164, 142},
    {181,   kGroup,                  {"Нули передаточной функции"},                            8,   55,  164, 142},
    {11132, kEditKind,               {""},                                                     19,  24,  44,  12,  kFixedEdit | CS_HIDDEN},
    {11101, kEditKind,               {""},                                                     30,  40,  44,  12,  kFixedEdit},
    {11102, kEditKind,               {""},                                                     30,  69,  44,  12,  kEdit,                  10,   12},
    {11112, kEditKind,               {""},                                                     115, 69,  44,  12,  kEdit,                  5,    12},
    {11117, kEditKind,               {""},                                                     208, 69,  44,  12,  kEdit,                  10,   12},
    {11127, kEditKind,               {""},                                                     292, 69,  44,  12,  kEdit,                  5,    12},
    {1,     ControlKind::PushButton, {"OK"},                                                   297, 5,   50,  14},
    {2,     ControlKind::PushButton, {"Cancel"},                                               297, 25,  50,  14},
    {-1,    kPicture,                {""},                                                     88,  5,   164, 36,  0,                      1,    0,   4},
    {-1,    kPicture,                {""},                                                     194, 71,  6,   7,   0,                      9,    12,  5},
    {-1,    kPicture,                {""},                                                     192, 179, 6,   7,   0,                      1,    0,   5},
    {-1,    kPicture,                {""},                                                     275, 71,  6,   7,   0,                      5,    12,  5},
    {12101, kText,                   {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10"}, 14, 71, 15,  8,   0,                      10,   12},
    {12111, kText,                   {"M11", "M12", "M13", "M14", "M15"},                      99,  71,  15,  8,   0,                      5,    12},
    {12121, kText,                   {"1"},                                                    199, 71,  6,   8},
    {12122, kText,                   {"2", "3", "4", "5", "6", "7", "8", "9"},                 199, 83,  8,   8,   0,                      8,    12},
    {12130, kText,                   {"10"},                                                   198, 179, 8,   8},
    {12131, kText,                   {"11", "12", "13", "14", "15"},                           280, 71,  8,   8,   0,                      5,    12},
    {12145, kText,                   {"K"},                                                    20,  41,  10,  8},
    {12146, kText,                   {"L"},                                                    9,   25,  10,  8,   CS_HIDDEN},
    {12140, kText,                   {"Примечание:\t1) 0 в поле ввода означает равенство нулю соответствующего корня;\n\t\t2) пустое поле означает отсутствие того или иного корня"}, 12, 202, 320, 18},
  };
  // clang-format on
  return {22, 362, 221, "Нули и полюсы", "MS Sans Serif", 8, platform::DS_CENTER, Expand(runs)};
}

}  // namespace

// Registers 19..22, each built by its own function through Expand. Edit ids start at 11101 in all
// four, so an id names a field only together with its dialog: 11132 is the first edit of B's
// unused second column in the matrices, b0 in the transfer function, T26 in the links and a hidden
// edit in the zeros and poles.
void RegisterFormDialogs() {
  // On page 0 the order is 11101 and A's edits are 11102..11116. On page 1 the first column of B
  // is 11117..11131, C is 11147..11161 and D is 11162. Row k of A has its edit at Y 10 + 11k and
  // its fixed digits two units lower; the last edit, k = 14, spans 164..176, inside the side bars
  // that end at 182. The pages share one area: B's edits at X 17..61 cross A's left bracket at 41,
  // so one page has to be hidden while the other is shown.
  platform::RegisterDialog(MatricesTemplate());
  // Ids rise as the index falls: the edit of a(n) is 11116 - n and that of b(n) is 11132 - n. So
  // a15 is 11101, a9 is 11107, a0 is 11116, b15 is 11117 and b0 is 11132; the split into two
  // columns does not break the numbering. Each label has its edit's id plus 1000 and sits two
  // units lower, so edit runs and label runs must change together. The longer columns end at 70 +
  // 9·12 + 12 = 190, within group boxes that end at 198.
  platform::RegisterDialog(TransferFunctionTemplate());
  // The left column holds T1, ξ1, T2, ξ2, K and L as 11101..11106. T3..T13 follow as 11104 + n, so
  // T3 is 11107 and T13 is 11117; then come T14, ξ14, T15 and ξ15 as 11118..11121, and T16..T26 as
  // 11106 + n, up to 11132. The two runs of eleven edits match the limit of 11 in their captions.
  // The label T13 has a row of its own because it stands at Y 194, where the run of T3..T12 would
  // have put it at 195.
  platform::RegisterDialog(LinksTemplate());
  // For n = 1..15 zero n has the edit 11101 + n and the label 12100 + n, and pole n the edit 11116
  // + n and the index text 12120 + n; M11 is 11112 and pole 11 is 11127. K is 11101. The λ of pole
  // 10 has its own row at X 192, two units left of the nine above it, to make room for a two-digit
  // index. By the note at the bottom an empty field means no such root and 0 means a root at zero,
  // so the two must be kept apart.
  platform::RegisterDialog(ZerosPolesTemplate());
}
