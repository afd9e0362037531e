#include "platform/dialog_builder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <algorithm>

namespace platform {
namespace {

// a * b / c rounded half away from zero, as the window system maps dialog units.
int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  long long p = static_cast<long long>(a) * b;
  long long half = c / 2;
  return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

// The owner widget of a dialog: the nearest window up the chain that has one.
QWidget* OwnerWidget(TWindow* window) {
  for (TWindow* w = window; w != nullptr; w = w->Parent) {
    if (QWidget* widget = w->NativeWidget()) return widget;
  }
  return nullptr;
}

// The place of a control that shows text, grown where the desktop's font
// needs more room than the place gives, so that no text is cut: a line that
// is too long gets longer, a control that is too low gets taller, a text of
// several lines grows downwards. The top-left corner stays where it was put
// and nothing shrinks.
QRect FitText(QWidget* widget, QRect place) {
  auto* label = qobject_cast<QLabel*>(widget);
  auto* button = qobject_cast<QAbstractButton*>(widget);
  if (label != nullptr && !label->pixmap().isNull()) return place;
  if (label == nullptr && (button == nullptr || qobject_cast<QPushButton*>(widget))) return place;
  if (label != nullptr) {
    // A text wraps at word boundaries when its place holds more than one line.
    int line = QFontMetrics(label->font()).height();
    label->setWordWrap(label->text().contains('\n') || place.height() * 10 >= line * 17);
    if (label->wordWrap()) {
      place.setHeight(std::max(place.height(), label->heightForWidth(place.width())));
      return place;
    }
  }
  QSize hint = widget->sizeHint();
  place.setWidth(std::max(place.width(), hint.width()));
  place.setHeight(std::max(place.height(), hint.height()));
  return place;
}

// The least room between a label's text and an edit box beside it, in
// pixels: closer, the label reads as part of the number.
constexpr int kLabelGap = 3;
// A label is never set smaller than this to keep that room.
constexpr double kSmallestLabelPoints = 7.0;

// The right end of a one-line label's text, in its parent's pixels.
int TextRight(const QLabel* label) {
  const QRect inside = label->contentsRect();
  const QRect ink = label->fontMetrics().boundingRect(inside, static_cast<int>(label->alignment()),
                                                      label->text());
  return label->x() + ink.right();
}

// A one-line text whose end runs into an edit box to its right on the same
// row (a unit in its label: "Амплитуда, Н•м" beside its field) is set in a
// smaller size until it keeps its distance, so that neither moves and no
// text is cut.
void KeepTextsOffEdits(const std::vector<std::pair<int, QPointer<QWidget>>>& items) {
  std::vector<QLineEdit*> edits;
  for (const auto& [id, widget] : items) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget.data()); edit && !edit->isHidden())
      edits.push_back(edit);
  }
  for (const auto& [id, widget] : items) {
    auto* label = qobject_cast<QLabel*>(widget.data());
    if (label == nullptr || label->isHidden() || label->wordWrap() || label->text().isEmpty() ||
        !label->pixmap().isNull())
      continue;
    for (QLineEdit* edit : edits) {
      const QRect box = edit->geometry();
      const QRect place = label->geometry();
      if (box.left() <= place.left() || place.bottom() < box.top() || place.top() > box.bottom())
        continue;
      QFont font = label->font();
      while (box.left() - TextRight(label) - 1 < kLabelGap &&
             font.pointSizeF() - 0.5 >= kSmallestLabelPoints) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        label->setFont(font);
      }
    }
  }
}

bool IsButtonKind(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton ||
         kind == ControlKind::AutoRadioButton || kind == ControlKind::AutoCheckBox;
}

}  // namespace

int TDialogUnits::X(int units) const { return MulDiv(units, CharWidth, 4); }
int TDialogUnits::Y(int units) const { return MulDiv(units, CharHeight, 8); }

QFont DialogFont(const DialogTemplate& dialog) {
  QFont font = QApplication::font();
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(std::max(8, dialog.PointSize));
  return font;
}

TDialogUnits DialogUnitsOf(const DialogTemplate& dialog) {
  QFontMetrics metrics(DialogFont(dialog));
  // The average width of the 52 Latin letters, rounded: the base unit the
  // window system takes from a dialog's font.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  int width = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
  return {std::max(1, width), std::max(1, metrics.height())};
}

QRect MapDialogRect(int resId, int x, int y, int w, int h) {
  const DialogTemplate* t = FindDialog(resId);
  if (t == nullptr) return QRect();
  TDialogUnits u = DialogUnitsOf(*t);
  return QRect(u.X(x), u.Y(y), u.X(w), u.Y(h));
}

// A radio button of a dialog's group: the arrow keys are the group's.
// Of the buttons of a group that are tab stops, only one is one at a time:
// the checked one, or the first usable one while none is checked. So Tab
// enters a group at its choice and leaves it with the next Tab.
class GroupRadioButton : public QRadioButton {
 public:
  GroupRadioButton(const QString& text, QWidget* parent, TDialog* dialog, bool tabStop)
      : QRadioButton(text, parent), TabStop(tabStop), dialog_(dialog) {
    setAutoExclusive(false);  // the groups are the dialog's own
    if (!tabStop) setFocusPolicy(Qt::ClickFocus);
    QObject::connect(this, &QAbstractButton::toggled, this,
                     [this] { DialogBuilder::UpdateTabStops(*dialog_); });
  }
  const bool TabStop;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (DialogBuilder::ArrowKey(*dialog_, this, event->key())) return;
    QRadioButton::keyPressEvent(event);
  }

 private:
  TDialog* dialog_;
};

QWidget* DialogBuilder::MakeWidget(TDialog& dialog, ControlKind kind, const std::string& text,
                                   unsigned style, int resource, TControl* control, int id) {
  QWidget* widget = NewWidget(dialog, kind, text, style, resource);
  if (style & CS_NOTABSTOP) widget->setFocusPolicy(Qt::ClickFocus);
  if (auto* button = qobject_cast<QAbstractButton*>(widget); button && IsButtonKind(kind)) {
    TDialog* owner = &dialog;
    QObject::connect(button, &QAbstractButton::clicked, button, [owner, button, id, control] {
      if (owner->impl_->Window) OnButtonClicked(*owner, button, id, control);
    });
  }
  return widget;
}

QWidget* DialogBuilder::NewWidget(TDialog& dialog, ControlKind kind, const std::string& text,
                                  unsigned style, int resource) {
  QWidget* parent = dialog.impl_->Window;
  QWidget* widget = nullptr;
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
      // Enter presses the focused push button, else the default one.
      auto* button = new QPushButton(ToQt(text), parent);
      button->setAutoDefault(true);
      if (kind == ControlKind::DefPushButton) button->setDefault(true);
      widget = button;
      break;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(parent);
      edit->setFrame((style & CS_BORDER) != 0);
      widget = edit;
      break;
    }
    case ControlKind::Text:
    case ControlKind::CenteredText: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setText(ToQt(text));
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      label->setAlignment((kind == ControlKind::CenteredText ? Qt::AlignHCenter : Qt::AlignLeft) |
                          Qt::AlignTop);
      if (style & CS_SUNKEN) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      widget = label;
      break;
    }
    case ControlKind::AutoRadioButton: {
      widget = new GroupRadioButton(ToQt(text), parent, &dialog, (style & CS_NOTABSTOP) == 0);
      break;
    }
    case ControlKind::AutoCheckBox:
      widget = new QCheckBox(ToQt(text), parent);
      break;
    case ControlKind::GroupBox: {
      // The frame line runs through the middle of the title, which stands
      // on it near the left corner.
      auto* group = new QGroupBox(ToQt(text), parent);
      group->setStyleSheet(QStringLiteral(
          "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.6em; }"
          "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
          " left: 6px; padding: 0 2px; }"));
      group->setAttribute(Qt::WA_TransparentForMouseEvents);
      widget = group;
      break;
    }
    case ControlKind::EtchedFrame: {
      auto* frame = new QFrame(parent);
      frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
      frame->setLineWidth(1);
      // A frame often lies over the edits it boxes: clicks go through it.
      frame->setAttribute(Qt::WA_TransparentForMouseEvents);
      widget = frame;
      break;
    }
    case ControlKind::Picture:
    case ControlKind::Icon: {
      auto* label = new QLabel(parent);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      QImage image = kind == ControlKind::Picture ? FindBitmap(resource) : FindIcon(resource);
      if (!image.isNull()) label->setPixmap(QPixmap::fromImage(image));
      widget = label;
      break;
    }
    case ControlKind::NoteTab: {
      auto* tabs = new QTabBar(parent);
      tabs->setExpanding(false);
      tabs->setDrawBase(true);
      widget = tabs;
      break;
    }
  }
  return widget;
}

// Links a control object to its widget and gives the widget the object's state.
void DialogBuilder::Attach(TDialog& dialog, TControl* control, QWidget* widget) {
  TControl::Impl& c = *control->impl_;
  c.Widget = widget;
  if (c.Visible) widget->setVisible(*c.Visible);
  if (c.Enabled) widget->setEnabled(*c.Enabled);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    if (c.TextLimit > 0) edit->setMaxLength(static_cast<int>(c.TextLimit) - 1);
    if (!c.Text.empty()) edit->setText(ToQt(c.Text));
  } else if (auto* check = qobject_cast<QAbstractButton*>(widget); check && check->isCheckable()) {
    check->setChecked(c.Check != BF_UNCHECKED);
  } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
    c.Tabs.clear();
    c.Sel = -1;
    if (c.WindowFace) {
      tabs->setStyleSheet(QStringLiteral("QTabBar::tab:selected { background: palette(base); }"));
    }
    TDialog* owner = &dialog;
    QObject::connect(tabs, &QTabBar::currentChanged, tabs, [owner, control](int index) {
      TControl::Impl& state = *control->impl_;
      state.Sel = index;
      if (!state.QuietSelection && owner->impl_->Window) owner->EvTabSelChange(control->Id);
    });
  }
}

void DialogBuilder::OnButtonClicked(TDialog& dialog, QAbstractButton* button, int id,
                                    TControl* control) {
  TDialog::Impl& d = *dialog.impl_;
  if (auto* radio = qobject_cast<QRadioButton*>(button)) {
    // An auto radio button checks itself and clears the others of its group;
    // a click on a checked one leaves it checked.
    radio->setChecked(true);
    for (auto& group : d.Groups) {
      if (std::find(group.begin(), group.end(), radio) == group.end()) continue;
      for (auto& other : group) {
        if (other && other != radio) other->setChecked(false);
      }
    }
  }
  if (control != nullptr && control->impl_->Group != nullptr) {
    dialog.EvCommand(control->impl_->Group->Id, id);
    return;
  }
  if (qobject_cast<QPushButton*>(button) != nullptr) {
    if (id == IDOK || id == IDCANCEL) {
      dialog.CloseWindow(id);
      return;
    }
  }
  dialog.EvCommand(id, 0);
}

bool DialogBuilder::ArrowKey(TDialog& dialog, QRadioButton* radio, int key) {
  int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
             : key == Qt::Key_Up || key == Qt::Key_Left  ? -1
                                                         : 0;
  if (step == 0 || !dialog.impl_->Window) return false;
  for (auto& group : dialog.impl_->Groups) {
    auto at = std::find(group.begin(), group.end(), radio);
    if (at == group.end()) continue;
    int n = static_cast<int>(group.size());
    int index = static_cast<int>(at - group.begin());
    for (int k = 1; k < n; ++k) {
      QRadioButton* next = group[static_cast<size_t>(((index + step * k) % n + n) % n)];
      if (next && next->isVisibleTo(next->parentWidget()) && next->isEnabled()) {
        next->setFocus(Qt::TabFocusReason);
        next->click();
        return true;
      }
    }
    return true;
  }
  return false;
}

void DialogBuilder::FocusFirstEdit(TDialog& dialog) {
  QWidget* window = dialog.impl_->Window;
  for (auto& [id, widget] : dialog.impl_->Items) {
    auto* edit = qobject_cast<QLineEdit*>(widget.data());
    if (edit == nullptr || !edit->isVisibleTo(window) || !edit->isEnabled()) continue;
    if (edit->isReadOnly() || edit->focusPolicy() == Qt::NoFocus) continue;
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    return;
  }
}

void DialogBuilder::FocusStartControl(TDialog& dialog) {
  TControl* wanted = std::exchange(dialog.startFocus_, nullptr);
  QWidget* widget = wanted != nullptr ? wanted->Widget() : nullptr;
  if (widget == nullptr || !widget->isVisibleTo(dialog.impl_->Window) || !widget->isEnabled()) {
    FocusFirstEdit(dialog);
    return;
  }
  widget->setFocus(Qt::TabFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
}

void DialogBuilder::UpdateTabStops(TDialog& dialog) {
  QWidget* window = dialog.impl_->Window;
  if (window == nullptr) return;
  for (auto& group : dialog.impl_->Groups) {
    std::vector<GroupRadioButton*> stops;
    GroupRadioButton* chosen = nullptr;
    for (auto& radio : group) {
      auto* button = dynamic_cast<GroupRadioButton*>(radio.data());
      if (button == nullptr || !button->TabStop) continue;
      stops.push_back(button);
      if (!button->isVisibleTo(window) || !button->isEnabled()) continue;
      if (chosen == nullptr || (button->isChecked() && !chosen->isChecked())) chosen = button;
    }
    for (GroupRadioButton* button : stops) {
      button->setFocusPolicy(button == chosen ? Qt::StrongFocus : Qt::ClickFocus);
    }
  }
}

void DialogBuilder::AddToGroup(TDialog& dialog, QRadioButton* button, size_t group) {
  auto& groups = dialog.impl_->Groups;
  if (groups.size() <= group) groups.resize(group + 1);
  groups[group].push_back(button);
}

size_t DialogBuilder::RunTimeGroupOf(TDialog& dialog, const TGroupBox* group) {
  TDialog::Impl& d = *dialog.impl_;
  if (group == nullptr) {
    if (!d.UngroupedRunTimeGroup) {
      d.UngroupedRunTimeGroup = d.Groups.size();
      d.Groups.emplace_back();
    }
    return *d.UngroupedRunTimeGroup;
  }
  auto it = d.RunTimeGroups.find(group);
  if (it != d.RunTimeGroups.end()) return it->second;
  size_t index = d.Groups.size();
  d.Groups.emplace_back();
  d.RunTimeGroups[group] = index;
  return index;
}

void DialogBuilder::MakeRunTimeWidget(TDialog& dialog, TControl* control) {
  TControl::Impl& c = *control->impl_;
  // Radio buttons made at run time are no tab stops: the arrow keys reach
  // them within their group.
  unsigned style = c.Kind == ControlKind::AutoRadioButton ? CS_NOTABSTOP : 0u;
  QWidget* widget = MakeWidget(dialog, c.Kind, c.Text, style, 0, control, control->Id);
  widget->setGeometry(FitText(widget, QRect(c.X, c.Y, c.W, c.H)));
  dialog.impl_->Items.emplace_back(control->Id, widget);
  if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    AddToGroup(dialog, radio, RunTimeGroupOf(dialog, c.Group));
  }
  Attach(dialog, control, widget);
  if (dialog.impl_->Window->isVisible() && c.Visible.value_or(true)) widget->show();
}

void DialogBuilder::Build(TDialog& dialog) {
  TDialog::Impl& d = *dialog.impl_;
  const DialogTemplate* t = FindDialog(dialog.ResId);
  auto* window = new DialogWindow(OwnerWidget(dialog.Parent), &dialog);
  d.Window = window;
  d.Items.clear();
  d.Groups.clear();
  d.RunTimeGroups.clear();
  d.UngroupedRunTimeGroup.reset();
  window->setWindowModality(Qt::ApplicationModal);
  window->setFont(DialogFont(*t));
  d.Units = DialogUnitsOf(*t);
  if (!d.CaptionSet) d.Caption = t->Caption ? t->Caption : "";
  window->setWindowTitle(ToQt(d.Caption));
  if (t->Style & DS_SYSMODAL) window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  window->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  window->setFixedSize(d.Units.X(t->Width), d.Units.Y(t->Height));

  // Template controls bind to the first object made for their id.
  std::map<int, TControl*> boundById;
  for (TControl* control : dialog.controls_) {
    if (control->impl_->Bound && !boundById.count(control->Id)) boundById[control->Id] = control;
  }
  size_t group = 0;
  bool anyGroup = false;
  for (const ControlTemplate& ct : t->Controls) {
    // A control with the group style, or a group box, begins a new group of
    // radio buttons.
    if ((ct.Style & CS_GROUP) || ct.Kind == ControlKind::GroupBox) {
      if (anyGroup) ++group;
      anyGroup = true;
    }
    TControl* control = nullptr;
    if (auto it = boundById.find(ct.Id); ct.Id != -1 && it != boundById.end()) {
      control = it->second;
      boundById.erase(it);
    }
    QWidget* widget =
        MakeWidget(dialog, ct.Kind, ct.Text ? ct.Text : "", ct.Style, ct.Resource, control, ct.Id);
    QRect place(d.Units.X(ct.X), d.Units.Y(ct.Y), d.Units.X(ct.Width), d.Units.Y(ct.Height));
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->pixmap().isNull()) {
      place.setSize(label->pixmap().size());  // a picture takes its bitmap's size
    }
    widget->setGeometry(FitText(widget, place));
    if (ct.Style & CS_HIDDEN) widget->setVisible(false);
    if (ct.Style & CS_DISABLED) widget->setEnabled(false);
    d.Items.emplace_back(ct.Id, widget);
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) AddToGroup(dialog, radio, group);
    if (control != nullptr) Attach(dialog, control, widget);
  }
  // Run-time groups come after every template group.
  if (d.Groups.size() < group + 1) d.Groups.resize(group + 1);
  for (TControl* control : dialog.controls_) {
    if (!control->impl_->Bound) MakeRunTimeWidget(dialog, control);
  }
  KeepTextsOffEdits(d.Items);

  // Enter presses the default button; without one it presses OK.
  QPushButton* defaultButton = nullptr;
  for (auto& [id, widget] : d.Items) {
    auto* button = qobject_cast<QPushButton*>(widget.data());
    if (button == nullptr) continue;
    if (button->isDefault()) {
      defaultButton = button;
      break;
    }
    if (id == IDOK && defaultButton == nullptr) defaultButton = button;
  }
  if (defaultButton != nullptr) defaultButton->setDefault(true);

  // Centred on the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
  }
}

// Keeps what the user left in the controls, then destroys the window.
void DialogBuilder::TearDown(TDialog& dialog) {
  TDialog::Impl& d = *dialog.impl_;
  for (TControl* control : dialog.controls_) {
    TControl::Impl& c = *control->impl_;
    if (!c.Widget) continue;
    if (auto* edit = qobject_cast<QLineEdit*>(c.Widget.data())) {
      c.Text = FromQt(edit->text());
    } else if (auto* button = qobject_cast<QAbstractButton*>(c.Widget.data());
               button && button->isCheckable()) {
      c.Check = button->isChecked() ? BF_CHECKED : BF_UNCHECKED;
    }
    c.Widget = nullptr;
  }
  d.Items.clear();
  d.Groups.clear();
  // No notification reaches the dialog while its window goes.
  DialogWindow* window = d.Window;
  d.Window = nullptr;
  delete window;
}

}  // namespace platform
