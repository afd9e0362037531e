/*
 * Checks message boxes built as real QMessageBox objects. MakeScreenMessageBox turns the type
 * flags into icon and buttons and picks the parent widget, AnswerOf turns the clicked button into
 * an ID, and InstallScreenMessageBoxes puts such boxes behind TWindow::MessageBox. Most tests
 * inspect a box without showing it; the one for installed boxes runs the modal loop, with a timer
 * pressing the button. The message box handler and the dialog driver are global, so the tests that
 * replace them put the previous ones back.
 */
#include "platform/message_box_qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <memory>

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/resource.h"
#include "tests/platform/dialogs/modal_watch.h"

namespace platform {
namespace {

// A window of the window layer with a native widget.
class NativeWindow : public TWindow {
 public:
  NativeWindow() : widget_(std::make_unique<QWidget>()) {}
  QWidget* NativeWidget() const override { return widget_.get(); }

 private:
  std::unique_ptr<QWidget> widget_;
};

TEST(ScreenMessageBox, TakesTextCaptionIconAndButtons) {
  struct Case {
    unsigned type;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
  };
  const Case cases[] = {
      {MB_OK, QMessageBox::NoIcon, QMessageBox::Ok},
      {MB_OK | MB_ICONERROR, QMessageBox::Critical, QMessageBox::Ok},
      {MB_OK | MB_ICONWARNING, QMessageBox::Warning, QMessageBox::Ok},
      {MB_OK | MB_ICONINFORMATION, QMessageBox::Information, QMessageBox::Ok},
      {MB_YESNO | MB_ICONQUESTION, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
      {MB_YESNO | MB_ICONWARNING, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No},
  };
  NativeWindow main;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto box =
        MakeScreenMessageBox(&main, "Строка 1\nстрока <2>", "Ошибка при вводе данных", c.type);
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->standardButtons(), c.buttons);
    EXPECT_EQ(box->text(), QString::fromUtf8("Строка 1\nстрока <2>"));
    // Plain text keeps a message with angle brackets, such as "<2>", from being read as markup.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Ошибка при вводе данных"));
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->parentWidget(), main.NativeWidget());
    // button() returns null for a button the box does not have, so the labels are read according
    // to the set in the case.
    if (c.buttons & QMessageBox::Yes) {
      EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QString::fromUtf8("&Да"));
      EXPECT_EQ(box->button(QMessageBox::No)->text(), QString::fromUtf8("&Нет"));
    } else {
      EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "OK");
    }
  }
}

TEST(ScreenMessageBox, OwnedByTheNearestWindowWithAWidget) {
  NativeWindow main;
  TWindow core(&main);  // a core object owned by the main window
  // Neither inner nor core has a widget, so the search climbs two owners before it reaches main.
  TWindow inner(&core);
  EXPECT_EQ(MakeScreenMessageBox(&inner, "t", "c", MB_OK)->parentWidget(), main.NativeWidget());
  // With no widget anywhere up the chain the box gets no parent, the same as with a null owner.
  TWindow alone;
  EXPECT_EQ(MakeScreenMessageBox(&alone, "t", "c", MB_OK)->parentWidget(), nullptr);
  EXPECT_EQ(MakeScreenMessageBox(nullptr, "t", "c", MB_OK)->parentWidget(), nullptr);
}

TEST(ScreenMessageBox, AShownDialogOwnsItsBoxesAndLeavesThemToItsParentAfter) {
  // The id 9101 ties this template to the TDialog created below.
  RegisterDialog({9101, 100, 50, "Owner", "MS Sans Serif", 10, DS_CENTER, {}});
  NativeWindow main;
  TDialog dialog(&main, 9101);
  TWindow rules(&dialog);  // a core object working for the dialog
  QWidget* during = nullptr;
  // The driver runs inside Execute, while the dialog has its widget, and its return value ends the
  // dialog without a user.
  TDialog::Driver previous = TDialog::SetDriver([&](TDialog& d) {
    during = MakeScreenMessageBox(&rules, "t", "c", MB_OK)->parentWidget();
    EXPECT_EQ(during, d.Widget());
    return IDCANCEL;
  });
  dialog.Execute();
  TDialog::SetDriver(std::move(previous));
  // Compared with null and nothing more: the widget it points to may no longer exist once Execute
  // has returned.
  EXPECT_NE(during, nullptr);
  // The same `rules` object now yields another parent, so the owner is looked up for each box and
  // not remembered.
  EXPECT_EQ(MakeScreenMessageBox(&rules, "t", "c", MB_OK)->parentWidget(), main.NativeWidget());
}

// Presses `button` in the message box as soon as it shows.
void PressWhenShown(QMessageBox::StandardButton button, bool* pressed) {
  // The flag is captured as a pointer, so it must live until the modal loop has ended. If the box
  // lacks the button, nothing is clicked and the flag stays false; the watch then closes the box,
  // so the caller returns and fails instead of waiting.
  WhenModalShows([button, pressed](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) return;
    if (QAbstractButton* b = box->button(button)) {
      *pressed = true;
      b->click();
    }
  });
}

TEST(ScreenMessageBox, InstalledBoxesAnswerTheButtonPressed) {
  // Clears the handler before installing, so that the screen boxes start with none in place, and
  // keeps the old one for the end of the test.
  MessageBoxHandler previous = SetMessageBoxHandler(nullptr);
  InstallScreenMessageBoxes();
  NativeWindow main;
  struct Case {
    unsigned type;
    QMessageBox::StandardButton press;
    int answer;
  };
  const Case cases[] = {
      {MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes, IDYES},
      {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO},
      {MB_OK | MB_ICONERROR, QMessageBox::Ok, IDOK},
  };
  for (const Case& c : cases) {
    bool pressed = false;
    // Has to be armed before MessageBox, which does not return until the box is answered.
    PressWhenShown(c.press, &pressed);
    EXPECT_EQ(main.MessageBox("Сохранить?", "TORVIK", c.type), c.answer);
    EXPECT_TRUE(pressed);
  }
  SetMessageBoxHandler(std::move(previous));
}

TEST(ScreenMessageBox, YesNoClosedWithoutAButtonIsNo) {
  auto box = MakeScreenMessageBox(nullptr, "?", "TORVIK", MB_YESNO);
  // The box was never shown or clicked, which stands for closing it without a button. With no
  // clicked button, Yes/No gives IDNO and a plain OK box gives IDOK; a click on Yes then changes
  // the answer to IDYES.
  EXPECT_EQ(AnswerOf(*box), IDNO);
  box->button(QMessageBox::Yes)->click();
  EXPECT_EQ(AnswerOf(*box), IDYES);
  auto ok = MakeScreenMessageBox(nullptr, "!", "TORVIK", MB_OK);
  EXPECT_EQ(AnswerOf(*ok), IDOK);
}

}  // namespace
}  // namespace platform
