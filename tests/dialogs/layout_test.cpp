// The layout of every dialog in the desktop's font: no label's text comes
// closer than a few pixels to an edit box beside it, or runs into it.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <string>

#include "dialogs/dialog_openers.h"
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
}

}  // namespace
}  // namespace dialog_test
