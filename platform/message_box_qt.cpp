/*
 * Puts message boxes on the screen with QMessageBox. InstallScreenMessageBoxes registers
 * ShowOnScreen as the handler; each call then builds a box, runs it modally and translates the
 * pressed button into an answer code. Building and translating are separate steps, so both can be
 * used without showing anything.
 */
#include "platform/message_box_qt.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include "platform/message_box.h"

namespace platform {
namespace {

QWidget* OwnerWidget(TWindow* owner) {
  for (TWindow* w = owner; w != nullptr; w = w->Parent) {
    if (QWidget* widget = w->NativeWidget()) return widget;
  }
  return nullptr;
}

// The icon bits form one value, not independent flags: warning (0x30) contains the bits of both
// error (0x10) and question (0x20), so the whole masked field is compared. MB_YESNO |
// MB_ICONWARNING is 0x34, which masks to 0x30.
QMessageBox::Icon IconOf(unsigned type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

bool IsYesNo(unsigned type) { return (type & MB_BUTTONMASK) == MB_YESNO; }

int ShowOnScreen(TWindow* owner, const std::string& text, const std::string& caption,
                 unsigned type) {
  std::unique_ptr<QMessageBox> box = MakeScreenMessageBox(owner, text, caption, type);
  if (box->parentWidget() == nullptr) {
    // Without an owner the box stands in the middle of the screen.
    box->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect area = screen->availableGeometry();
      // For a 1920x1040 area at the origin the centre is (959, 519), so a 400x200 box goes to
      // (759, 419).
      box->move(area.center() - QPoint(box->width() / 2, box->height() / 2));
    }
  }
  box->exec();
  return AnswerOf(*box);
}

}  // namespace

std::unique_ptr<QMessageBox> MakeScreenMessageBox(TWindow* owner, const std::string& text,
                                                  const std::string& caption, unsigned type) {
  auto box = std::make_unique<QMessageBox>(OwnerWidget(owner));
  box->setWindowModality(Qt::ApplicationModal);
  box->setIcon(IconOf(type));
  box->setWindowTitle(QString::fromStdString(caption));
  // Keeps characters such as "<" in a message from being read as markup.
  box->setTextFormat(Qt::PlainText);
  box->setText(QString::fromStdString(text));
  if (IsYesNo(type)) {
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // The buttons speak the language of the program's texts.
    box->button(QMessageBox::Yes)->setText(QStringLiteral("&Да"));
    box->button(QMessageBox::No)->setText(QStringLiteral("&Нет"));
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
  } else {
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
  }
  return box;
}

// Judges the kind of box by whether it has a Yes button, so no type is needed; a box without one
// answers IDOK however it was closed.
int AnswerOf(const QMessageBox& box) {
  QAbstractButton* clicked = box.clickedButton();
  bool yesNo = box.button(QMessageBox::Yes) != nullptr;
  if (!yesNo) return IDOK;
  // A Yes/No box closed without a button (which the box does not offer)
  // counts as No, like its Esc key.
  return clicked != nullptr && clicked == box.button(QMessageBox::Yes) ? IDYES : IDNO;
}

void InstallScreenMessageBoxes() { SetMessageBoxHandler(ShowOnScreen); }

}  // namespace platform
