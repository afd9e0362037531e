// The layout of every dialog in the desktop's font: no label's text comes
// closer than a few pixels to an edit box beside it, or runs into it.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <string>

#include "dialogs/dialog_openers.h"
#include "dialogs/nonlinear_dialog.h"
#include "dialogs/synthesis_dialog.h"
#include "tests/dialogs/dialog_test_support.h"

namespace dialog_test {
namespace {

constexpr int kGap = 3;

// Where a label's text or picture lies in its dialog.
QRect InkOf(const QLabel* label) {
  const QRect inside = label->contentsRect();
  QRect ink;
  if (!label->pixmap().isNull()) {
    ink = QRect(inside.topLeft(), label->pixmap().size());
  } else {
    const int flags =
        static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    ink = label->fontMetrics().boundingRect(inside, flags, label->text());
  }
  return ink.translated(label->pos());
}

// Texts (not pictures) on a row with an edit, and closer to it than kGap.
std::string TouchingLabels(platform::TDialog& d) {
  std::string found;
  for (QLabel* label : d.Widget()->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    const QRect ink = InkOf(label);
    for (QLineEdit* edit : d.Widget()->findChildren<QLineEdit*>()) {
      if (!edit->isVisible()) continue;
      const QRect box = edit->geometry();
      if (ink.bottom() < box.top() || ink.top() > box.bottom()) continue;
      const int gap = ink.right() < box.left()   ? box.left() - ink.right() - 1
                      : ink.left() > box.right() ? ink.left() - box.right() - 1
                                                 : -1;
      if (gap < kGap) found += " \"" + label->text().toStdString() + "\"";
    }
  }
  return found;
}

class LayoutTest : public DialogTest {};

TEST_F(LayoutTest, NoLabelTouchesAnEditBox) {
  platform::TDialog::SetDriver([](platform::TDialog& d) {
    d.Widget()->show();
    EXPECT_EQ(TouchingLabels(d), "") << "dialog " << d.GetResId();
    return kCancel;
  });
  for (int element = 0; element < 14; ++element) RunElementDialog(&owner, working, element);
  RunSignalDialog(&owner, working, 15);
  RunSignalDialog(&owner, working, 16);
  RunSimulationDialog(&owner, working);
  for (int form = SF_MATRICES; form <= SF_ZEROS_POLES; ++form)
    OpenFormDialog(&owner, working, form);
  std::vector<std::string> moduleArgs;
  RunSynthesisDialog(&owner, working, moduleArgs);
  // The nonlinear elements at each place, with the longest labels of each.
  NonlinearTable t;
  for (int place = 0; place < nl::kPlaces; ++place) t.Rows[place] = {nl::SATURATION, {1, -1}};
  t.Rows[nl::AMPLIFIER] = {nl::SATURATION_DEAD_ZONE, {0.1, 1}};
  t.Rows[nl::GEARBOX] = {nl::BACKLASH, {0.01}};
  t.Rows[nl::FRICTION] = {nl::DRY_FRICTION, {0.1, 0.2}};
  std::string error;
  ASSERT_EQ(WriteNonlinearTable("TORVIK.NL", t, error), 1);
  for (int place = 0; place < nl::kPlaces; ++place) RunNonlinearDialog(&owner, working, place);
}

}  // namespace
}  // namespace dialog_test
