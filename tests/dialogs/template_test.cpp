// The templates of the signal, simulation, form, output and About dialogs
// and the formula pictures: the controls stand where the layout puts them,
// labels line up with their fields, and the pictures are clean black on
// white.
#include <QImage>
#include <QWidget>
#include <string>

#include "dialogs/dialog_openers.h"
#include "dialogs/tus_dialog.h"
#include "platform/resource.h"
#include "tests/dialogs/dialog_test_support.h"

namespace dialog_test {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// An id alone is not enough: in template 15 the id 10120 belongs to both an etched frame and a
// text. The first control matching id and kind is returned, or nullptr if there is none. The
// pointer refers into the template's own list and is valid only as long as that is.
const ControlTemplate* Find(const DialogTemplate& t, int id, ControlKind kind) {
  for (const ControlTemplate& c : t.Controls) {
    if (c.Id == id && c.Kind == kind) return &c;
  }
  return nullptr;
}

// A sample of every template: kind, text, place, size and visibility.
struct Sample {
  // Template is the number FindDialog takes; Id need not be unique within it.
  int Template, Id;
  ControlKind Kind;
  const char* Text;
  // In dialog units, not pixels; TDialogUnits converts them when a dialog is built on screen.
  int X, Y, Width, Height;
  // The hidden style in the template, which is the state before any dialog code runs. The signal
  // dialogs' own radio buttons are hidden here because run-time ones take their place.
  bool Hidden;
};

// clang-format off
const Sample kSamples[] = {
  {15, 10113, ControlKind::AutoRadioButton, "Постоянный  (скачок)", 20, 105, 92, 7, true},
  {16, 10113, ControlKind::AutoRadioButton, "Постоянный  (скачок)", 20, 105, 84, 7, true},
  {15, 10115, ControlKind::AutoRadioButton, "Управляющий сигнал отсутствует", 20, 155, 144, 8, true},
  {16, 10115, ControlKind::AutoRadioButton, "Возмущающий сигнал отсутствует", 20, 155, 144, 8, true},
  {15, 10125, ControlKind::Text, "Единицы измерения амплитуды", 178, 64, 51, 28, false},
  {16, 10125, ControlKind::Text, "Единицы измерения аиплитуды", 177, 64, 55, 28, true},
  {16, 182, ControlKind::GroupBox, "", 174, 56, 60, 70, true},
  {15, 10120, ControlKind::EtchedFrame, "", 16, 127, 156, 24, false},
  {15, 10120, ControlKind::Text, "Амплитуда", 32, 116, 44, 8, false},
  {16, 10118, ControlKind::Text, "Амплитуда, Н•м", 32, 12, 52, 8, false},
  {15, 10108, ControlKind::Edit, "", 88, 139, 48, 10, false},
  {15, 12109, ControlKind::Text, "(Свободное движение)", 29, 164, 95, 8, false},
  {16, 12109, ControlKind::Text, "", 29, 164, 95, 8, false},
  {18, 12112, ControlKind::Text, "Единицы измерения выбираются в окне \n\"Управляющий сигнал\"", 20, 50, 188, 18, false},
  {18, 14002, ControlKind::AutoRadioButton, "", 84, 119, 7, 11, false},
  {18, 14006, ControlKind::AutoRadioButton, "метод \"LinSim\"", 179, 128, 91, 11, false},
  {18, 183, ControlKind::GroupBox, "Метод расчёта", 173, 78, 105, 114, false},
  {18, 107, ControlKind::Edit, "", 105, 174, 48, 10, false},
  {19, 108, ControlKind::NoteTab, "", 7, 190, 353, 13, false},
  {19, 12102, ControlKind::Text, "1      0      0      0      0      0      0      0      0      0      0      0      0      0", 47, 23, 215, 8, false},
  {19, 12115, ControlKind::Text, "0      0      0      0      0      0      0      0      0      0      0      0      0      1", 47, 166, 215, 8, false},
  {19, 11116, ControlKind::Edit, "", 271, 164, 44, 12, false},
  {19, 11146, ControlKind::Edit, "", 62, 164, 44, 12, true},
  {19, 11161, ControlKind::Edit, "", 178, 164, 44, 12, true},
  {19, 12118, ControlKind::Text, "Матрица С (транспони-\nрованная)", 128, 28, 40, 28, true},
  {19, 13124, ControlKind::EtchedFrame, "", 215, 181, 14, 2, true},
  {20, 11132, ControlKind::Edit, "", 281, 178, 44, 12, false},
  {20, 181, ControlKind::GroupBox, "Числитель (а15-а0)", 8, 52, 156, 146, false},
  {21, 11117, ControlKind::Edit, "", 124, 193, 44, 12, false},
  {21, 12115, ControlKind::Text, "T13", 108, 194, 13, 8, false},
  {21, 12144, ControlKind::Text, "Апериодические звенья (не более 11)", 294, 48, 80, 17, false},
  {22, 11131, ControlKind::Edit, "", 292, 117, 44, 12, false},
  {22, 11132, ControlKind::Edit, "", 19, 24, 44, 12, true},
  {22, 12130, ControlKind::Text, "10", 198, 179, 8, 8, false},
  {22, 12146, ControlKind::Text, "L", 9, 25, 10, 8, true},
  {24, 103, ControlKind::AutoCheckBox, "Ускорение", 28, 52, 108, 8, false},
  {23, 1, ControlKind::PushButton, "OK", 92, 118, 50, 14, false},
};
// clang-format on

TEST(TemplateTest, ControlsStandWhereTheLayoutPutsThem) {
  for (const Sample& s : kSamples) {
    // Names the control in every failure message of this pass, for example "15/10113".
    SCOPED_TRACE(std::to_string(s.Template) + "/" + std::to_string(s.Id));
    const DialogTemplate* t = platform::FindDialog(s.Template);
    ASSERT_NE(t, nullptr);
    const ControlTemplate* c = Find(*t, s.Id, s.Kind);
    // An ASSERT leaves the whole test at the first missing control, since the lines below
    // dereference the pointer. The EXPECTs after it let one control report several differences at
    // once.
    ASSERT_NE(c, nullptr);
    // A control may have no text at all. Building a std::string from a null pointer is undefined,
    // so null is turned into the empty string that the table uses.
    EXPECT_EQ(std::string(c->Text != nullptr ? c->Text : ""), s.Text);
    EXPECT_EQ(c->X, s.X);
    EXPECT_EQ(c->Y, s.Y);
    EXPECT_EQ(c->Width, s.Width);
    EXPECT_EQ(c->Height, s.Height);
    EXPECT_EQ((c->Style & platform::CS_HIDDEN) != 0, s.Hidden);
  }
}

TEST(TemplateTest, DialogSizesCaptionsAndFonts) {
  struct Size {
    // Points is the font size. Dialog units are scaled by the font, so a change here would also
    // change the pixel size of the dialog and its controls.
    int Template, Width, Height, Points;
    const char* Caption;
  };
  for (const Size s :
       {Size{15, 240, 182, 10, "Параметры управляющего сигнала"},
        Size{16, 240, 182, 10, "Параметры возмущающего сигнала"},
        Size{18, 291, 198, 10, "Параметры моделирования"}, Size{19, 419, 211, 3, "Матрицы A,B,C,D"},
        Size{20, 343, 202, 8, "Передаточная функция"}, Size{21, 391, 215, 8, "Звенья"},
        Size{22, 362, 221, 8, "Нули и полюсы"}, Size{23, 240, 138, 10, "About"},
        Size{24, 240, 120, 10, "Параметры вывода"}}) {
    const DialogTemplate* t = platform::FindDialog(s.Template);
    ASSERT_NE(t, nullptr) << s.Template;
    EXPECT_EQ(t->Width, s.Width) << s.Template;
    EXPECT_EQ(t->Height, s.Height) << s.Template;
    EXPECT_EQ(t->PointSize, s.Points) << s.Template;
    EXPECT_EQ(std::string(t->Caption), s.Caption) << s.Template;
    // The style is a set of bits, so only the centring bit is tested and other styles may be
    // present.
    EXPECT_NE(t->Style & platform::DS_CENTER, 0u) << s.Template;
  }
}

// Each label stands on the row of its field: 2 units below the edit's top
// (the zeros and poles' labels of the pole indices likewise).
TEST(TemplateTest, LabelsLineUpWithTheirFields) {
  // A run of Count edits with consecutive ids, paired one to one with a run of labels. The "a"
  // coefficients need two runs: the first ends at k = 5 with edit 11106, label 12106 and the text
  // "a10", and the next starts at 11107 with "a9".
  struct Column {
    int Template, FirstEdit, FirstLabel, Count;
    const char* Prefix;  // label k reads Prefix + (First - k); nullptr: not checked
    int First;
  };
  for (const Column col :
       {Column{20, 11101, 12101, 6, "a", 15}, Column{20, 11107, 12107, 10, "a", 9},
        Column{20, 11117, 12117, 6, "b", 15}, Column{20, 11123, 12123, 10, "b", 9},
        Column{22, 11102, 12101, 10, nullptr, 0}, Column{22, 11117, 12121, 10, nullptr, 0}}) {
    const DialogTemplate* t = platform::FindDialog(col.Template);
    ASSERT_NE(t, nullptr);
    for (int k = 0; k < col.Count; ++k) {
      // Both ids advance together from their own starts, which need not match: in template 22 edit
      // 11102 goes with label 12101.
      const ControlTemplate* edit = Find(*t, col.FirstEdit + k, ControlKind::Edit);
      const ControlTemplate* label = Find(*t, col.FirstLabel + k, ControlKind::Text);
      ASSERT_NE(edit, nullptr);
      ASSERT_NE(label, nullptr);
      // For example, edit 11132 of template 20 has its top at 178, so its label 12132 must be at
      // 180.
      EXPECT_EQ(label->Y, edit->Y + 2) << label->Id;
      // For whole numbers this means that the label's right edge is at most the edit's left edge:
      // they may touch but not overlap.
      EXPECT_LT(label->X + label->Width, edit->X + 1) << label->Id;
      // Columns without a prefix are checked for position only; adding a number to a null prefix
      // would be undefined.
      if (col.Prefix != nullptr) {
        EXPECT_EQ(std::string(label->Text), col.Prefix + std::to_string(col.First - k));
      }
    }
  }
}

// The run-time buttons of the signal dialogs stand on the template's grid,
// where the template's own (hidden) buttons are.
class RunTimeButtonTest : public DialogTest {};

TEST_F(RunTimeButtonTest, SignalButtonsLineUpWithTheTemplate) {
  Then([](platform::TDialog& d) {
    auto& dialog = dynamic_cast<TUSDialog&>(d);
    // Template 15 is used because its dialog has all eight run-time buttons; in 16 the two unit
    // buttons do not exist and Button answers null.
    const DialogTemplate* t = platform::FindDialog(15);
    // The factors come from the template itself, so the expected pixels follow its font instead of
    // being fixed numbers.
    const platform::TDialogUnits units = platform::DialogUnitsOf(*t);
    for (int i = 0; i < 8; ++i) {
      // Run-time button i takes the place of template button 10110 + i: types for 0 to 5, units
      // for 6 and 7.
      const ControlTemplate* c = Find(*t, 10110 + i, ControlKind::AutoRadioButton);
      const QRect g = dialog.Button(i)->Widget()->geometry();
      // Only the corner is compared, in pixels relative to the parent widget; the size of the
      // run-time button is left open.
      EXPECT_EQ(g.topLeft(), QPoint(units.X(c->X), units.Y(c->Y))) << i;
    }
    return kCancel;
  });
  RunSignalDialog(&owner, working, 15);
}

TEST(PictureTest, FormulasAndLettersAreBlackOnWhiteAtTheirSizes) {
  struct Picture {
    int Bitmap, Width, Height;
    // True for the formulas, which contain a fraction bar; false for the single letters.
    bool Fraction;
  };
  for (const Picture p :
       {Picture{1, 215, 52, true}, Picture{2, 340, 52, true}, Picture{3, 7, 13, false},
        Picture{4, 240, 52, true}, Picture{5, 9, 12, false}}) {
    SCOPED_TRACE(p.Bitmap);
    // In this format every pixel reads as fully opaque, so it can be compared directly with qRgb
    // values whatever format the bitmap is stored in.
    const QImage image = platform::FindBitmap(p.Bitmap).convertToFormat(QImage::Format_RGB32);
    // A null image has no pixels, and the loops below would pass over it without checking
    // anything.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), p.Width);
    EXPECT_EQ(image.height(), p.Height);
    int black = 0, longestRun = 0;
    bool borderClear = true;
    for (int y = 0; y < image.height(); ++y) {
      // Starts again on each row, so that ink at the end of one row does not join ink at the start
      // of the next.
      int run = 0;
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        // Any grey, such as a smoothed edge would leave, fails here. ASSERT stops at the first
        // such pixel, where EXPECT could report thousands.
        ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
        const bool ink = c == qRgb(0, 0, 0);
        black += ink;
        // A white pixel ends the run, so longestRun is the longest unbroken horizontal line in the
        // picture.
        run = ink ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
        const bool border = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
        if (ink && border) borderClear = false;
      }
    }
    // Guards against a blank picture, which would pass the colour check and have a clear border.
    EXPECT_GT(black, 8);
    // The letters fill bitmaps of only 7 by 13 and 9 by 12 pixels and have no bar, so neither the
    // margin nor the long line is asked of them.
    if (p.Fraction) {
      // Nothing is cut at the edge, and the fraction bar spans most of it.
      EXPECT_TRUE(borderClear);
      // Integer division: picture 1 is 215 wide, so the limit is 107 and the bar needs at least
      // 108 pixels in one row.
      EXPECT_GT(longestRun, p.Width / 2);
    }
  }
}

}  // namespace
}  // namespace dialog_test
