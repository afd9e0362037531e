// The controls of a dialog: their state before and between showings, and
// their widgets while the dialog is shown.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <algorithm>
#include <cstring>

#include "platform/code_page.h"
#include "platform/dialog_builder.h"

namespace platform {

// Binds to a control of the template. No widget is made here, so a derived constructor can still
// set its Kind in its own body.
TControl::TControl(TDialog* parent, int resId)
    : TWindow(parent), Id(resId), Dialog(parent), impl_(std::make_unique<Impl>()) {
  impl_->Bound = true;
  Dialog->controls_.push_back(this);
}

// Describes a run-time control; Bound stays false. The widget cannot be made here, because Kind
// still has its default until a derived constructor sets it. Those constructors therefore call
// MadeAtRunTime as their last step.
TControl::TControl(TDialog* parent, int id, const std::string& text, int x, int y, int w, int h)
    : TWindow(parent), Id(id), Dialog(parent), impl_(std::make_unique<Impl>()) {
  impl_->Text = text;
  impl_->X = x;
  impl_->Y = y;
  impl_->W = w;
  impl_->H = h;
  Dialog->controls_.push_back(this);
}

TControl::~TControl() {
  // The QPointer turns null when Qt deletes the widget first, as a parent window does with its
  // children, so the widget is not deleted twice.
  if (impl_->Widget) delete impl_->Widget.data();
  if (Dialog != nullptr) {
    // The dialog holds plain pointers to its controls, so both the start focus and the list entry
    // must go or they would dangle.
    if (Dialog->startFocus_ == this) Dialog->startFocus_ = nullptr;
    auto& list = Dialog->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void TControl::Show(bool visible) {
  if (impl_->Widget) {
    impl_->Widget->setVisible(visible);
  } else {
    impl_->Visible = visible;
  }
}

void TControl::Enable(bool enabled) {
  if (impl_->Widget) {
    impl_->Widget->setEnabled(enabled);
  } else {
    impl_->Enabled = enabled;
  }
}

bool TControl::IsVisible() const {
  // isVisibleTo the parent answers for the control's own setting. isVisible would say false for a
  // shown control whenever the dialog window itself is still hidden.
  if (impl_->Widget) return impl_->Widget->isVisibleTo(impl_->Widget->parentWidget());
  return impl_->Visible.value_or(true);
}

bool TControl::IsEnabled() const {
  if (impl_->Widget) return impl_->Widget->isEnabled();
  return impl_->Enabled.value_or(true);
}

QWidget* TControl::Widget() const { return impl_->Widget; }

// --- Edit ------------------------------------------------------------------

TEdit::TEdit(TDialog* parent, int resId, unsigned textLimit)
    : TControl(parent, resId), textLimit_(textLimit) {
  impl_->Kind = ControlKind::Edit;
  impl_->TextLimit = textLimit;
}

std::string TEdit::GetText() const {
  // qobject_cast answers null for a null pointer, so this one test also covers the dialog without
  // a window, and the stored text is used.
  if (auto* edit = qobject_cast<QLineEdit*>(impl_->Widget.data())) return FromQt(edit->text());
  return impl_->Text;
}

void TEdit::SetText(const std::string& utf8) {
  // At most textLimit - 1 characters, as the user could type.
  const std::string text = textLimit_ > 0 ? Utf8Prefix(utf8, textLimit_ - 1) : utf8;
  // The field gets the cut text too, so GetText gives the same answer with or without a widget.
  // With a limit of 5, "abcdef" becomes "abcd" in both places.
  impl_->Text = text;
  if (auto* edit = qobject_cast<QLineEdit*>(impl_->Widget.data())) edit->setText(ToQt(text));
}

// The slot is a fixed field of textLimit_ bytes in code page 1251; with a limit of 0 it is not
// read at all. With a limit of 4, the bytes "ABCD" without a zero give "ABC".
void TEdit::TransferIn(const unsigned char* slot) {
  if (textLimit_ == 0) return;
  const char* bytes = reinterpret_cast<const char*>(slot);
  // The text ends at its zero, and never past the slot's last character.
  size_t length = strnlen(bytes, textLimit_ - 1);
  SetText(Cp1251ToUtf8(std::string_view(bytes, length)));
}

void TEdit::TransferOut(unsigned char* slot) const {
  if (textLimit_ == 0) return;
  std::string bytes = Utf8ToCp1251(GetText());
  // Code page 1251 has one byte for each character, so this cut cannot split one. It leaves room
  // for the terminating zero.
  if (bytes.size() > textLimit_ - 1) bytes.resize(textLimit_ - 1);
  // Clearing the whole slot first supplies the terminating zero and wipes the tail of a longer
  // earlier text. With a limit of 6, "AB" is written as two letters and four zeros.
  std::memset(slot, 0, textLimit_);
  std::memcpy(slot, bytes.data(), bytes.size());
}

// --- Static ----------------------------------------------------------------

TStatic::TStatic(TDialog* parent, int resId, unsigned textLimit) : TControl(parent, resId) {
  impl_->Kind = ControlKind::Text;
  impl_->TextLimit = textLimit;
}

TStatic::TStatic(TDialog* parent, int id, const std::string& text, int x, int y, int w, int h,
                 unsigned textLimit)
    : TControl(parent, id, text, x, y, w, h) {
  impl_->Kind = ControlKind::Text;
  impl_->TextLimit = textLimit;
  // The base constructor stored the text whole, so it is cut here, before a widget can be made
  // from it.
  if (textLimit > 0) impl_->Text = Utf8Prefix(text, textLimit - 1);
  DialogBuilder::MadeAtRunTime(this);
}

std::string TStatic::GetText() const {
  if (auto* label = qobject_cast<QLabel*>(impl_->Widget.data())) return FromQt(label->text());
  return impl_->Text;
}

void TStatic::SetText(const std::string& utf8) {
  impl_->Text = utf8;
  if (auto* label = qobject_cast<QLabel*>(impl_->Widget.data())) label->setText(ToQt(utf8));
}

// --- Group box -------------------------------------------------------------

TGroupBox::TGroupBox(TDialog* parent, int resId) : TControl(parent, resId) {
  impl_->Kind = ControlKind::GroupBox;
}

TGroupBox::TGroupBox(TDialog* parent, int id, const std::string& text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {
  impl_->Kind = ControlKind::GroupBox;
  DialogBuilder::MadeAtRunTime(this);
}

// --- Check box and radio button ----------------------------------------------

TCheckBox::TCheckBox(TDialog* parent, int resId, TGroupBox* group)
    : TControl(parent, resId), Group(group) {
  impl_->Kind = ControlKind::AutoCheckBox;
  impl_->Group = group;
}

TCheckBox::TCheckBox(TDialog* parent, int id, const std::string& text, int x, int y, int w, int h,
                     TGroupBox* group)
    : TCheckBox(parent, id, text, x, y, w, h, group, false) {}

TCheckBox::TCheckBox(TDialog* parent, int id, const std::string& text, int x, int y, int w, int h,
                     TGroupBox* group, bool radio)
    : TControl(parent, id, text, x, y, w, h), Group(group) {
  // The kind must be settled before MadeAtRunTime below, which makes the widget at once if the
  // dialog is shown. That is why a run-time radio button passes a flag down to here: setting Kind
  // in its own constructor body would come too late.
  impl_->Kind = radio ? ControlKind::AutoRadioButton : ControlKind::AutoCheckBox;
  impl_->Group = group;
  DialogBuilder::MadeAtRunTime(this);
}

uint16_t TCheckBox::GetCheck() const {
  if (auto* button = qobject_cast<QAbstractButton*>(impl_->Widget.data())) {
    return button->isChecked() ? BF_CHECKED : BF_UNCHECKED;
  }
  return impl_->Check;
}

void TCheckBox::SetCheck(uint16_t state) {
  // Two states only: whatever is not BF_UNCHECKED is stored as BF_CHECKED.
  impl_->Check = state != BF_UNCHECKED ? BF_CHECKED : BF_UNCHECKED;
  if (auto* button = qobject_cast<QAbstractButton*>(impl_->Widget.data())) {
    // setChecked emits no clicked signal, so a state set by the program is not taken for a click,
    // unlike button->click() in Click.
    button->setChecked(impl_->Check == BF_CHECKED);
  }
}

void TCheckBox::Click() {
  if (auto* button = qobject_cast<QAbstractButton*>(impl_->Widget.data())) {
    button->click();  // does nothing while the button is disabled
    return;
  }
  // No window: the state changes as a click would change it, and the
  // dialog hears of it all the same.
  if (impl_->Kind == ControlKind::AutoRadioButton) {
    // A click on a radio button can only set it, while a check box changes over at each click.
    impl_->Check = BF_CHECKED;
  } else {
    impl_->Check = impl_->Check == BF_CHECKED ? BF_UNCHECKED : BF_CHECKED;
  }
  // A button in a group reports under the group's id with its own id as the second argument; one
  // without a group reports under its own id. Button 105 in group 200 gives EvCommand(200, 105),
  // and alone EvCommand(105, 0). The new state is already stored, so a handler that calls GetCheck
  // sees it.
  if (Group != nullptr) {
    Dialog->EvCommand(Group->Id, Id);
  } else {
    Dialog->EvCommand(Id, 0);
  }
}

void TCheckBox::TransferIn(const unsigned char* slot) {
  uint16_t state = 0;
  // The slot holds a 16-bit state in the machine's byte order. It is copied bytewise because a
  // slot inside a packed buffer need not be aligned for a uint16_t.
  std::memcpy(&state, slot, sizeof state);
  SetCheck(state);
}

void TCheckBox::TransferOut(unsigned char* slot) const {
  uint16_t state = GetCheck();
  std::memcpy(slot, &state, sizeof state);
}

TRadioButton::TRadioButton(TDialog* parent, int resId, TGroupBox* group)
    : TCheckBox(parent, resId, group) {
  // Replaces the check box kind set by the base constructor. This is early enough for a template
  // control, whose constructors make no widget.
  impl_->Kind = ControlKind::AutoRadioButton;
}

TRadioButton::TRadioButton(TDialog* parent, int id, const std::string& text, int x, int y, int w,
                           int h, TGroupBox* group)
    : TCheckBox(parent, id, text, x, y, w, h, group, true) {}

// --- Note tab ----------------------------------------------------------------

TNoteTab::TNoteTab(TDialog* parent, int resId, TWindow* buddy) : TControl(parent, resId) {
  (void)buddy;
  impl_->Kind = ControlKind::NoteTab;
}

void TNoteTab::Add(const std::string& label) {
  impl_->Tabs.push_back(label);
  if (auto* tabs = qobject_cast<QTabBar*>(impl_->Widget.data())) {
    // The first tab of an empty row becomes the selection without a word to
    // the dialog.
    impl_->QuietSelection = true;
    tabs->addTab(ToQt(label));
    impl_->QuietSelection = false;
    // The row selects its first tab by itself and keeps its selection when later ones are added,
    // so the field is read back from it.
    impl_->Sel = tabs->currentIndex();
  } else if (impl_->Sel < 0) {
    // Matches what the row does: the first tab added takes Sel from -1 to 0, and later ones leave
    // it alone.
    impl_->Sel = 0;
  }
}

int TNoteTab::GetCount() const { return static_cast<int>(impl_->Tabs.size()); }

int TNoteTab::GetSel() const {
  if (auto* tabs = qobject_cast<QTabBar*>(impl_->Widget.data())) return tabs->currentIndex();
  return impl_->Sel;
}

void TNoteTab::SetSel(int index) {
  // An index outside the row is ignored and the selection stays. With three tabs, 0 to 2 are
  // accepted, -1 and 3 are not.
  if (index < 0 || index >= GetCount()) return;
  // currentChanged is emitted from inside setCurrentIndex, so the flag has to be up before that
  // call and may drop only after it.
  impl_->QuietSelection = true;
  if (auto* tabs = qobject_cast<QTabBar*>(impl_->Widget.data())) tabs->setCurrentIndex(index);
  impl_->Sel = index;
  impl_->QuietSelection = false;
}

void TNoteTab::SetWindowFace(bool windowFace) {
  impl_->WindowFace = windowFace;
  if (auto* tabs = qobject_cast<QTabBar*>(impl_->Widget.data())) {
    // An empty style sheet takes the rule off again.
    tabs->setStyleSheet(windowFace
                            ? QStringLiteral("QTabBar::tab:selected { background: palette(base); }")
                            : QString());
  }
}

// Selects a tab as the user would, so the dialog is told, unlike with SetSel. Picking the tab
// already selected does nothing, as it is no change.
void TNoteTab::UserSelect(int index) {
  if (index < 0 || index >= GetCount() || index == GetSel()) return;
  if (auto* tabs = qobject_cast<QTabBar*>(impl_->Widget.data())) {
    tabs->setCurrentIndex(index);  // the row tells the dialog
    return;
  }
  // The selection is stored before the dialog is told, so that GetSel inside the handler answers
  // the new tab.
  impl_->Sel = index;
  Dialog->EvTabSelChange(Id);
}

}  // namespace platform
