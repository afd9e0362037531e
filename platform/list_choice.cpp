/*
 * Offers one entry of a list for choosing, either in a dialog built for the call or through an
 * installed handler that answers in its place. Both routes fill in a copy of the request and
 * report the same result codes. The caller's request changes only once the answer has passed a
 * common range check.
 */
#include "platform/list_choice.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "platform/frame_window.h"
#include "platform/message_box.h"

namespace platform {
namespace {

// Being a function-local static, the handler is constructed on first use, whichever function asks
// for it first.
ListChoiceHandler& Handler() {
  static ListChoiceHandler handler;
  return handler;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

int ShowOnScreen(TWindow* owner, TListChoice& choice) {
  QDialog dialog(TopLevelWidgetOf(owner));
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setWindowTitle(Q(choice.Caption));
  auto* prompt = new QLabel(Q(choice.Prompt));
  prompt->setWordWrap(true);
  auto* list = new QListWidget();
  list->setWordWrap(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (const std::string& entry : choice.Entries) list->addItem(Q(entry));
  list->setCurrentRow(choice.Chosen);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  if (!choice.Accept.empty()) buttons->button(QDialogButtonBox::Ok)->setText(Q(choice.Accept));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  // The layout makes the dialog the parent of the widgets added to it, so they are freed when the
  // dialog leaves scope.
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(prompt);
  layout->addWidget(list, 1);
  layout->addWidget(buttons);
  // Laid out for a projector's 800 x 600 as well as for a large screen.
  dialog.resize(560, 360);
  // currentRow() is -1 when nothing is selected, and accepting the dialog then counts as a cancel.
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return IDCANCEL;
  choice.Chosen = list->currentRow();
  return IDOK;
}

}  // namespace

int RunListChoice(TWindow* owner, TListChoice& choice) {
  if (choice.Entries.empty()) return IDCANCEL;
  TListChoice answer = choice;
  const int result = Handler() ? Handler()(answer) : ShowOnScreen(owner, answer);
  // With three entries only 0 to 2 pass; IDOK with 3 becomes IDCANCEL and choice.Chosen keeps its
  // value.
  if (result != IDOK || answer.Chosen < 0 ||
      answer.Chosen >= static_cast<int>(answer.Entries.size()))
    return IDCANCEL;
  choice.Chosen = answer.Chosen;
  return IDOK;
}

ListChoiceHandler SetListChoiceHandler(ListChoiceHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

}  // namespace platform
