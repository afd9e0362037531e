/*
 * Runs modal dialogs without a user: an installed driver is called while the dialog is shown,
 * works its controls and answers a result, which counts unless an action has already ended the
 * dialog. A test registers a template under an id, builds a dialog with control objects, attaches
 * a byte record and calls Execute. The record fills the controls before the driver looks at them,
 * and ending with IDOK copies them back. Control objects take their record slots in the order they
 * are created, so constructors and record offsets must be changed together. Widgets exist only
 * during a showing, so widget checks belong inside the driver.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/resource.h"

namespace platform {
namespace {

constexpr unsigned kEditStyle = CS_BORDER | CS_AUTOHSCROLL;

// Installs a driver for the life of the object.
class DriverScope {
 public:
  // SetDriver hands back the driver it replaces, which is kept here for the destructor to put
  // back.
  explicit DriverScope(TDialog::Driver driver) : previous_(TDialog::SetDriver(std::move(driver))) {}
  // Scopes in one block are destroyed in reverse order, so a second scope gives way to the first
  // and the first to whatever was installed before the test.
  ~DriverScope() { TDialog::SetDriver(std::move(previous_)); }

 private:
  TDialog::Driver previous_;
};

// --- A dialog with edits, a check box and two template groups of radios ----

constexpr int kFormTemplate = 9001;

// Positions and sizes are in dialog units, not pixels. The template holds more controls than the
// form has objects for: the buttons 1 and 2, the texts and edit 153 have none, so they take no
// place in the record and are reached by id.
void RegisterFormTemplate() {
  RegisterDialog({kFormTemplate,
                  233,
                  120,
                  "Form",
                  "MS Sans Serif",
                  10,
                  DS_CENTER,
                  {
                      {1, ControlKind::DefPushButton, "OK", 170, 6, 50, 14},
                      {2, ControlKind::PushButton, "Cancel", 170, 26, 50, 14},
                      {101, ControlKind::Text, "K1", 16, 13, 16, 10, CS_SUNKEN},
                      {151, ControlKind::Edit, "", 32, 12, 84, 12, kEditStyle},
                      {152, ControlKind::Edit, "", 32, 25, 84, 12, kEditStyle},
                      {161, ControlKind::AutoCheckBox, "Флажок", 32, 40, 60, 10},
                      {181, ControlKind::GroupBox, "Метод", 10, 50, 100, 60},
                      {171, ControlKind::AutoRadioButton, "один", 15, 60, 60, 10},
                      {172, ControlKind::AutoRadioButton, "два", 15, 72, 60, 10},
                      {173, ControlKind::AutoRadioButton, "три", 15, 84, 60, 10},
                      {182, ControlKind::GroupBox, "Единицы", 120, 50, 100, 60},
                      {174, ControlKind::AutoRadioButton, "рад", 125, 60, 60, 10},
                      {175, ControlKind::AutoRadioButton, "град", 125, 72, 60, 10},
                      // Not in a group box, but starting a group of its own.
                      {176, ControlKind::AutoRadioButton, "да", 125, 96, 30, 10, CS_GROUP},
                      {177, ControlKind::AutoRadioButton, "нет", 160, 96, 30, 10},
                      {102, ControlKind::Text, "hidden", 16, 100, 40, 8, CS_HIDDEN},
                      {153, ControlKind::Edit, "", 60, 100, 40, 10, kEditStyle | CS_DISABLED},
                  }});
}

// Record: edits 151, 152 (35 bytes each), check box 161, radios 171..177.
constexpr size_t kSlot151 = 0, kSlot152 = 35, kSlot161 = 70, kSlot171 = 72;
// The sum is 35 + 35 + 2 + 7 * 2 = 86 bytes. Radio button 171 + i has its state at kSlot171 + 2 *
// i, so 174 is at offset 78.
constexpr size_t kFormRecordSize = 72 + 7 * 2;
using FormRecord = std::array<unsigned char, kFormRecordSize>;

// A form with one control object for each slot of FormRecord. The order of the new expressions is
// the order of the slots: moving the check box above the edits, for instance, would shift every
// offset declared above. The objects are given the dialog as parent and are not deleted by this
// class.
class FormDialog : public TDialog {
 public:
  explicit FormDialog(TWindow* parent = nullptr) : TDialog(parent, kFormTemplate) {
    Edit1 = new TEdit(this, 151, kEditTransferSize);
    Edit2 = new TEdit(this, 152, kEditTransferSize);
    Check = new TCheckBox(this, 161);
    for (int id = 171; id <= 177; ++id) Radios.push_back(new TRadioButton(this, id));
  }
  // Only records what arrives, so a test can check which id and code a click sent.
  void EvCommand(int id, int notifyCode) override { Commands.push_back({id, notifyCode}); }
  // Gives null outside a showing, when the edit has no widget, because qobject_cast passes a null
  // pointer through.
  QLineEdit* LineEdit(TEdit* edit) const { return qobject_cast<QLineEdit*>(edit->Widget()); }

  TEdit* Edit1;
  TEdit* Edit2;
  TCheckBox* Check;
  std::vector<TRadioButton*> Radios;
  std::vector<std::pair<int, int>> Commands;
};

// Clears the whole slot first, so that no tail of an earlier, longer text stays behind the new
// one. The text must already be in code page 1251 and be at most 34 bytes long: that leaves the
// terminating zero in the slot and the neighbouring slot untouched.
void PutText(FormRecord& record, size_t offset, const std::string& cp1251) {
  std::memset(record.data() + offset, 0, kEditTransferSize);
  std::memcpy(record.data() + offset, cp1251.data(), cp1251.size());
}
// Reads up to the first zero byte, so the slot must hold a terminator.
std::string TextAt(const FormRecord& record, size_t offset) {
  return std::string(reinterpret_cast<const char*>(record.data() + offset));
}
// Copied byte by byte rather than read through a cast pointer, because an array of unsigned char
// promises no alignment for a uint16_t.
uint16_t StateAt(const FormRecord& record, size_t offset) {
  uint16_t state;
  std::memcpy(&state, record.data() + offset, 2);
  return state;
}
void PutState(FormRecord& record, size_t offset, uint16_t state) {
  std::memcpy(record.data() + offset, &state, 2);
}

// Clicks a radio button or check box on its indicator, as a user would.
void ClickIndicator(QWidget* button) {
  // Six pixels from the left edge falls on the indicator however wide the button has grown for its
  // text.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Every test starts with the form template registered and a record of zeros, that is, empty edits
// and nothing checked. A test fills in only the slots it cares about.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFormTemplate();
    record_.fill(0);
  }
  FormRecord record_;
};

// Follows one record through a showing: bytes in code page 1251 become UTF-8 text in the controls,
// the driver changes some of them, and OK turns them back into bytes. Edit2 is left alone to show
// that an untouched text survives both conversions.
TEST_F(DialogTest, TransferRoundTripKeepsCodePage1251) {
  PutText(record_, kSlot151, Utf8ToCp1251("Ёлка"));
  PutText(record_, kSlot152, Utf8ToCp1251("2*Е+1"));
  PutState(record_, kSlot171 + 2, 1);  // 172
  PutState(record_, kSlot171 + 6, 1);  // 174
  FormDialog dialog;
  dialog.SetTransferBuffer(record_.data(), record_.size());
  // Set by the driver, so that a dialog which never reached it cannot pass with its inner checks
  // unrun.
  bool driven = false;
  DriverScope driver([&](TDialog&) -> int {
    driven = true;
    EXPECT_EQ(dialog.Edit1->GetText(), "Ёлка");
    EXPECT_EQ(dialog.LineEdit(dialog.Edit1)->text(), QString::fromUtf8("Ёлка"));
    EXPECT_EQ(dialog.Edit2->GetText(), "2*Е+1");
    EXPECT_EQ(dialog.Check->GetCheck(), BF_UNCHECKED);
    std::vector<uint16_t> states;
    for (auto* radio : dialog.Radios) states.push_back(radio->GetCheck());
    // Offsets 74 and 78 were set, which are the second and the fourth button. They lie in
    // different groups, so both may be checked at once.
    EXPECT_EQ(states, (std::vector<uint16_t>{0, 1, 0, 1, 0, 0, 0}));

    QLineEdit* edit = dialog.LineEdit(dialog.Edit1);
    edit->clear();
    edit->insert(QString::fromUtf8("ж=φ"));  // φ has no byte in code page 1251
    dialog.Check->Click();
    // 173 shares a group with 172 and takes the check from it, while 174 keeps its own. The states
    // go from 0,1,0,1 to 0,0,1,1, as the record must show after OK.
    dialog.Radios[2]->Click();
    return IDOK;
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_TRUE(driven);
  // Three characters make three bytes: 0xE6 for ж, the equals sign, and a question mark in place
  // of the character that has no code.
  EXPECT_EQ(TextAt(record_, kSlot151), "\xE6=?");
  EXPECT_EQ(TextAt(record_, kSlot152), Utf8ToCp1251("2*Е+1"));
  EXPECT_EQ(StateAt(record_, kSlot161), 1);
  std::vector<uint16_t> states;
  for (int i = 0; i < 7; ++i) states.push_back(StateAt(record_, kSlot171 + 2 * i));
  EXPECT_EQ(states, (std::vector<uint16_t>{0, 0, 1, 1, 0, 0, 0}));
  // The rest of a text slot is cleared behind the terminator.
  for (size_t i = 3; i < kEditTransferSize; ++i) EXPECT_EQ(record_[kSlot151 + i], 0) << i;
}

// A record too short for the controls is a fault of the program: the dialog
// is not shown and nothing is copied, into the controls or past the record's
// end. A record longer than the controls need is one shared by several
// dialogs and serves as usual.
TEST_F(DialogTest, ARecordShorterThanTheControlsIsRefusedWhole) {
  PutText(record_, kSlot151, "kept");
  // A full copy, so that the comparisons below notice a change to any byte and not only to the
  // first text.
  const FormRecord before = record_;
  FormDialog dialog;
  // One byte short, 85 instead of 86: the smallest shortfall there is, and one that touches only
  // the last radio button's state.
  dialog.SetTransferBuffer(record_.data(), record_.size() - 1);
  bool driven = false;
  DriverScope driver([&](TDialog&) -> int {
    driven = true;
    return IDOK;
  });
  testing::internal::CaptureStderr();
  // The driver would answer IDOK, so IDCANCEL here can come only from the refusal.
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(driven);
  EXPECT_EQ(record_, before);
  EXPECT_NE(said.find("dialog 9001"), std::string::npos) << said;
  EXPECT_NE(said.find("85 bytes, its controls need 86"), std::string::npos) << said;
  // The argument true asks for the direction from the controls into the record. The size rule has
  // to hold for a direct call as well as for Execute.
  dialog.TransferData(true);  // nor is it copied into by hand
  EXPECT_EQ(record_, before);

  std::array<unsigned char, kFormRecordSize + 10> longer{};
  std::memcpy(longer.data(), before.data(), kFormRecordSize);
  // The same dialog object takes a new record after the refusal; nothing of the failed showing
  // stands in the way. Its ten extra bytes lie past the last control's slot.
  dialog.SetTransferBuffer(longer.data(), longer.size());
  // Takes over from the driver above for the rest of the test.
  DriverScope typing([&](TDialog&) -> int {
    EXPECT_EQ(dialog.Edit1->GetText(), "kept");
    dialog.Edit1->SetText("new");
    return IDOK;
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_STREQ(reinterpret_cast<const char*>(longer.data() + kSlot151), "new");
}

// A slot has 35 bytes and one is kept for the terminator, which leaves 34 characters. The limit is
// tried on each road into an edit: from the record, by typing, by insertion and through SetText.
TEST_F(DialogTest, EditTakesThirtyFourCharacters) {
  // A slot without a terminator: only its first 34 bytes are text.
  std::memset(record_.data() + kSlot151, 'x', kEditTransferSize);
  std::memset(record_.data() + kSlot152, 0, kEditTransferSize);
  FormDialog dialog;
  dialog.SetTransferBuffer(record_.data(), record_.size());
  DriverScope driver([&](TDialog&) -> int {
    QLineEdit* edit = dialog.LineEdit(dialog.Edit1);
    EXPECT_EQ(edit->text(), QString(34, 'x'));
    // Puts the cursor behind the text, so the keys would append if there were room.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "yz");  // a 35th character cannot be typed
    EXPECT_EQ(edit->text(), QString(34, 'x'));

    QLineEdit* edit2 = dialog.LineEdit(dialog.Edit2);
    // The limit counts characters, not UTF-8 bytes: Ж takes two bytes in UTF-8 but one, 0xC6, in
    // code page 1251, so 34 of them fill the slot exactly.
    for (int i = 0; i < 35; ++i) edit2->insert(QString::fromUtf8("Ж"));
    EXPECT_EQ(edit2->text().size(), 34);
    return IDOK;
  });
  ASSERT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(TextAt(record_, kSlot151), std::string(34, 'x'));
  // The byte that came in as 'x' is now the terminator.
  EXPECT_EQ(record_[kSlot151 + 34], 0);
  EXPECT_EQ(TextAt(record_, kSlot152), std::string(34, '\xC6'));

  // Text set by the program is held to the same limit.
  dialog.Edit1->SetText(std::string(40, 'a'));
  // The showing is over and the edit has no widget, so here the object itself must cut the text.
  EXPECT_EQ(dialog.Edit1->GetText(), std::string(34, 'a'));
}

// Every way of ending a dialog: only OK, by any road, copies the controls.
TEST_F(DialogTest, OnlyOkCopiesTheControlsBack) {
  // One way of ending the dialog. An empty act means that the driver's own answer ends it;
  // otherwise act runs on the shown dialog and expected is what Execute must return.
  struct Case {
    const char* name;
    std::function<void(FormDialog&)> act;
    int expected;
  };
  // The dialog's widget is a QDialog, which is needed for Esc and the close box because they act
  // on the window and not on a control.
  auto window = [](FormDialog& d) { return qobject_cast<QDialog*>(d.Widget()); };
  const Case cases[] = {
      {"driver answers OK", nullptr, IDOK},
      {"driver answers Cancel", nullptr, IDCANCEL},
      {"OK button", [](FormDialog& d) { QTest::mouseClick(d.GetItem(1), Qt::LeftButton); }, IDOK},
      {"Cancel button", [](FormDialog& d) { QTest::mouseClick(d.GetItem(2), Qt::LeftButton); },
       IDCANCEL},
      {"Enter in an edit",
       [](FormDialog& d) { QTest::keyClick(d.LineEdit(d.Edit2), Qt::Key_Return); }, IDOK},
      {"Esc", [&](FormDialog& d) { QTest::keyClick(window(d), Qt::Key_Escape); }, IDCANCEL},
      {"close box", [&](FormDialog& d) { window(d)->close(); }, IDCANCEL},
      {"CloseWindow(IDOK)", [](FormDialog& d) { d.CloseWindow(IDOK); }, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins with the same record, since an OK in the case before has overwritten it.
    record_.fill(0);
    PutText(record_, kSlot151, "old");
    FormDialog dialog;
    dialog.SetTransferBuffer(record_.data(), record_.size());
    DriverScope driver([&](TDialog&) -> int {
      dialog.LineEdit(dialog.Edit1)->setText("new");
      dialog.Check->Click();
      // A std::function made from nullptr tests as false, which picks out the first two cases.
      if (!c.act) return c.expected;
      c.act(dialog);
      // Answer the opposite, so that only the action can give the result.
      return c.expected == IDOK ? IDCANCEL : IDOK;
    });
    EXPECT_EQ(dialog.Execute(), c.expected);
    bool ok = c.expected == IDOK;
    // Text and check box are both changed in every case, so a cancelled dialog must leave both
    // slots as they were, not just one.
    EXPECT_EQ(TextAt(record_, kSlot151), ok ? "new" : "old");
    EXPECT_EQ(StateAt(record_, kSlot161), ok ? 1 : 0);
  }
}

// Runs one dialog object twice. The second showing builds new widgets and fills them from the
// record, so what was typed in the first appears again only because OK copied it out.
TEST_F(DialogTest, ShownAgainTheDialogShowsWhatOkCopied) {
  FormDialog dialog;
  dialog.SetTransferBuffer(record_.data(), record_.size());
  int showings = 0;
  DriverScope driver([&](TDialog&) -> int {
    ++showings;
    // The same driver serves both calls of Execute and tells them apart by the count.
    if (showings == 1) {
      dialog.LineEdit(dialog.Edit1)->setText("typed");
      dialog.Radios[1]->Click();
    } else {
      EXPECT_EQ(dialog.LineEdit(dialog.Edit1)->text(), "typed");
      EXPECT_EQ(dialog.Radios[1]->GetCheck(), BF_CHECKED);
    }
    return IDOK;
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(showings, 2);
  // Between showings the objects keep what the user left.
  EXPECT_EQ(dialog.Edit1->GetText(), "typed");
  // The widget went with the window, so the text just read comes from the control object.
  EXPECT_EQ(dialog.Edit1->Widget(), nullptr);
}

// Takes a snapshot of all seven states after the clicks and compares them when the dialog has
// closed. The groups are 171 to 173, 174 and 175, and 176 and 177; a click may change states only
// inside its own group.
TEST_F(DialogTest, TemplateRadioGroupsAreIndependent) {
  FormDialog dialog;
  dialog.SetTransferBuffer(record_.data(), record_.size());
  std::vector<std::vector<uint16_t>> seen;
  // Lists the buttons in id order, so position i in a snapshot stands for 171 + i.
  auto states = [&] {
    std::vector<uint16_t> s;
    for (auto* radio : dialog.Radios) s.push_back(radio->GetCheck());
    return s;
  };
  DriverScope driver([&](TDialog&) -> int {
    // A real mouse click here, Click() below: both roads must give the same exclusion.
    ClickIndicator(dialog.Radios[0]->Widget());  // 171
    seen.push_back(states());
    dialog.Radios[3]->Click();  // 174, the other group
    seen.push_back(states());
    dialog.Radios[2]->Click();  // 173 replaces 171
    seen.push_back(states());
    dialog.Radios[2]->Click();  // clicking a checked button keeps it checked
    dialog.Radios[6]->Click();  // 177, the group begun by the group style
    seen.push_back(states());
    dialog.Radios[4]->Click();  // 175 replaces 174
    seen.push_back(states());
    // The arrow keys move the choice within the group, round its ends.
    QTest::keyClick(dialog.Radios[2]->Widget(), Qt::Key_Down);  // 173 -> 171
    QTest::keyClick(dialog.Radios[0]->Widget(), Qt::Key_Up);    // 171 -> 173
    QTest::keyClick(dialog.Radios[2]->Widget(), Qt::Key_Up);    // 173 -> 172
    seen.push_back(states());
    return IDCANCEL;
  });
  dialog.Execute();
  using S = std::vector<uint16_t>;
  // Must hold before the indexing below; ASSERT ends the test if a snapshot is absent.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0], (S{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(seen[1], (S{1, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(seen[2], (S{0, 0, 1, 1, 0, 0, 0}));
  EXPECT_EQ(seen[3], (S{0, 0, 1, 1, 0, 0, 1}));
  EXPECT_EQ(seen[4], (S{0, 0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(seen[5], (S{0, 1, 0, 0, 1, 0, 1}));
  // Buttons without a group object tell the dialog their own id.
  ASSERT_FALSE(dialog.Commands.empty());
  // Only the first command is looked at: the click on 171, sent with the button's id and code 0. A
  // button in a group object reports differently, as the signal dialog's test shows.
  EXPECT_EQ(dialog.Commands.front(), std::make_pair(171, 0));
}

// Tab enters a group of radio buttons at the checked one (the first while
// none is) and the next Tab leaves the group; the arrows choose within it.
TEST_F(DialogTest, TabEntersARadioGroupAtItsChoice) {
  PutState(record_, kSlot171 + 2, BF_CHECKED);  // 172
  FormDialog dialog;
  dialog.SetTransferBuffer(record_.data(), record_.size());
  std::vector<int> stops;
  DriverScope driver([&](TDialog& d) -> int {
    // Keyboard focus goes to the active window only, so without this wait
    // QApplication::focusWidget() could be null or belong elsewhere.
    d.Widget()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d.Widget()));
    // Translates the focused widget into its control's id. It gives 0 for a widget without a
    // control object, such as the OK button, so a wrong stop shows up as 0 in the list.
    auto focusId = [&] {
      for (TControl* c : d.Controls())
        if (c->Widget() != nullptr && c->Widget() == QApplication::focusWidget()) return c->Id;
      return 0;
    };
    // Sends the key to whatever has the focus at that moment and notes where it went, so each call
    // continues from the last stop.
    auto tab = [&](bool back = false) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
      stops.push_back(focusId());
    };
    stops.push_back(focusId());  // the first edit
    for (int i = 0; i < 5; ++i) tab();
    tab(true);
    tab(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // 172 -> 173
    stops.push_back(focusId());
    tab();
    tab(true);
    return IDCANCEL;
  });
  dialog.Execute();
  // Start at 151, then five tabs: 152, 161, 172 as the checked button, 174 and 176 as the first of
  // groups with no choice. Two steps back give 174 and 172. Down moves the choice to 173, Tab
  // leaves for 174, and Shift+Tab returns to 173, not 172, because the choice has moved.
  EXPECT_EQ(stops, (std::vector<int>{151, 152, 161, 172, 174, 176, 174, 172, 173, 174, 173}));
}

// Shows that the state of a control can be read and changed by id, even for 102 and 153 which have
// no control object, and that a change made by id is seen through the object as well.
TEST_F(DialogTest, ShowEnableAndFindControlsById) {
  FormDialog dialog;
  // Id 12102 is not in the template, so this label is made at run time. Its position and size are
  // pixels and are not converted from dialog units.
  auto* runTimeLabel = new TStatic(&dialog, 12102, "Градусы", 185, 250, 96, 20, 20);
  runTimeLabel->Enable(false);  // before the showing: a creation attribute
  EXPECT_FALSE(runTimeLabel->IsEnabled());
  EXPECT_TRUE(runTimeLabel->IsVisible());
  DriverScope driver([&](TDialog&) -> int {
    EXPECT_FALSE(dialog.IsItemVisible(102));
    EXPECT_FALSE(dialog.IsItemEnabled(153));
    EXPECT_TRUE(dialog.IsItemVisible(151));
    EXPECT_TRUE(dialog.IsItemEnabled(151));
    // The disabling done before there was a window has been carried over to the widget.
    EXPECT_FALSE(runTimeLabel->IsEnabled());
    EXPECT_EQ(runTimeLabel->GetText(), "Градусы");
    EXPECT_EQ(runTimeLabel->Widget()->geometry(), QRect(185, 250, 96, 20));
    EXPECT_EQ(dialog.GetItem(12102), runTimeLabel->Widget());
    // An id that no control has gives null.
    EXPECT_EQ(dialog.GetItem(999), nullptr);

    dialog.ShowItem(102, true);
    dialog.EnableItem(153, true);
    dialog.ShowItem(151, false);
    dialog.EnableItem(152, false);
    EXPECT_TRUE(dialog.IsItemVisible(102));
    EXPECT_TRUE(dialog.IsItemEnabled(153));
    EXPECT_FALSE(dialog.IsItemVisible(151));
    // Edit1 is the object for id 151, which was hidden through the dialog.
    EXPECT_FALSE(dialog.Edit1->IsVisible());
    EXPECT_FALSE(dialog.Edit2->IsEnabled());

    // A disabled button cannot be clicked.
    dialog.Check->Enable(false);
    dialog.Check->Click();
    EXPECT_EQ(dialog.Check->GetCheck(), BF_UNCHECKED);
    return IDCANCEL;
  });
  dialog.Execute();
  EXPECT_EQ(dialog.GetItem(151), nullptr);  // no window any more
}

// --- Run-time buttons in group objects, as the signal dialogs make them ------

constexpr int kSignalTemplate = 9002;

// Builds its radio buttons at run time and ties each to a group object. The group box then decides
// which buttons exclude one another and under which id the dialog hears of a click, whatever the
// template says.
class SignalLikeDialog : public TDialog {
 public:
  SignalLikeDialog() : TDialog(nullptr, kSignalTemplate) {
    // Slots follow this order: the edit, three types, two units. The group boxes are created in
    // between but take no slot, so the record needs 35 + 5 * 2 = 45 bytes.
    Edit = new TEdit(this, 151, kEditTransferSize);
    // Has no size, so it draws no visible frame; it is here to group the buttons.
    TypeGroup = new TGroupBox(this, 181, "", 1, 1, 0, 0);
    for (int k = 0; k < 3; ++k) {
      Types.push_back(
          new TRadioButton(this, 10110 + k, "type", 40, 2 + 24 * k, 120, 24, TypeGroup));
    }
    UnitsGroup = new TGroupBox(this, 182, "", 1, 1, 0, 0);
    for (int k = 0; k < 2; ++k) {
      Units.push_back(
          new TRadioButton(this, 10116 + k, "unit", 360, 192 + 26 * k, 96, 24, UnitsGroup));
    }
  }
  // The base must run first: it readies the controls that are then set. The states set here win
  // over those from the record, so the stored 1,0,1 and 0,1 become 0,1,0 and 0,0.
  void SetupWindow() override {
    TDialog::SetupWindow();
    for (auto* r : Types) r->Uncheck();
    for (auto* r : Units) r->Uncheck();
    Types[1]->Check();
  }
  // Copies all five states at the moment of the call. That shows whether the new check was set,
  // and the old one cleared, before the dialog was told; reading the states after the showing
  // could not.
  void EvCommand(int id, int notifyCode) override {
    std::vector<uint16_t> checks;
    for (auto* r : Types) checks.push_back(r->GetCheck());
    for (auto* r : Units) checks.push_back(r->GetCheck());
    Heard.push_back({id, notifyCode, checks});
  }
  // One notification: the id and code as received, and the states of the types followed by the
  // units.
  struct Command {
    int Id, Code;
    std::vector<uint16_t> Checks;
  };
  TEdit* Edit;
  TGroupBox* TypeGroup;
  TGroupBox* UnitsGroup;
  std::vector<TRadioButton*> Types, Units;
  std::vector<Command> Heard;
};

TEST(DialogGroups, RunTimeGroupsExcludeWithinAndNotifyAfterTheCheck) {
  RegisterDialog({kSignalTemplate,
                  240,
                  182,
                  "Signal",
                  "MS Sans Serif",
                  10,
                  DS_CENTER,
                  {
                      {1, ControlKind::PushButton, "OK", 186, 6, 50, 14},
                      {2, ControlKind::PushButton, "Cancel", 186, 26, 50, 14},
                      {151, ControlKind::Edit, "", 88, 10, 48, 10, kEditStyle},
                      // The template's own buttons of the same ids stay hidden.
                      {10110, ControlKind::AutoRadioButton, "hidden", 20, 1, 60, 12, CS_HIDDEN},
                      {10116, ControlKind::AutoRadioButton, "hidden", 180, 96, 48, 7, CS_HIDDEN},
                  }});
  // Record: the edit, then three type states, then two unit states.
  std::array<unsigned char, 35 + 5 * 2> record{};
  // Two types are checked at once, which no user could do, so the result seen in the driver must
  // come from SetupWindow.
  uint16_t stored[5] = {1, 0, 1, 0, 1};  // overwritten by SetupWindow for the types
  std::memcpy(record.data() + 35, stored, sizeof stored);
  SignalLikeDialog dialog;
  dialog.SetTransferBuffer(record.data(), record.size());
  DriverScope driver([&](TDialog&) -> int {
    EXPECT_EQ(dialog.Types[1]->GetCheck(), BF_CHECKED);
    EXPECT_EQ(dialog.Types[0]->GetCheck(), BF_UNCHECKED);
    // This unit was stored as checked and has been cleared too.
    EXPECT_EQ(dialog.Units[1]->GetCheck(), BF_UNCHECKED);
    // Run-time buttons stand where they were put, in pixels; the id finds the
    // template's hidden button, made first.
    EXPECT_EQ(dialog.Types[0]->Widget()->geometry(), QRect(40, 2, 120, 24));
    EXPECT_TRUE(dialog.Types[0]->IsVisible());
    // Qt::ClickFocus lets a button take the focus from the mouse but not from Tab.
    EXPECT_EQ(dialog.Types[0]->Widget()->focusPolicy(), Qt::ClickFocus);
    // Two controls share the id 10110, so calls by id act on the hidden one; the visible button
    // has to be reached through its object.
    EXPECT_NE(dialog.GetItem(10110), dialog.Types[0]->Widget());
    EXPECT_FALSE(dialog.IsItemVisible(10110));
    ClickIndicator(dialog.Units[0]->Widget());
    ClickIndicator(dialog.Types[2]->Widget());
    dialog.Units[1]->Click();
    return IDOK;
  });
  ASSERT_EQ(dialog.Execute(), IDOK);
  // Three clicks, three commands: the Uncheck and Check calls in SetupWindow sent none.
  ASSERT_EQ(dialog.Heard.size(), 3u);
  using S = std::vector<uint16_t>;
  // With a group object the id is the group's and the code is the button's. Here the first unit
  // was clicked, and the type set by SetupWindow is still checked.
  EXPECT_EQ(dialog.Heard[0].Id, 182);
  EXPECT_EQ(dialog.Heard[0].Code, 10116);
  EXPECT_EQ(dialog.Heard[0].Checks, (S{0, 1, 0, 1, 0}));
  EXPECT_EQ(dialog.Heard[1].Id, 181);
  EXPECT_EQ(dialog.Heard[1].Code, 10112);
  // The third type is already checked and the second already cleared when the dialog hears of it,
  // while the unit stays as it was.
  EXPECT_EQ(dialog.Heard[1].Checks, (S{0, 0, 1, 1, 0}));
  EXPECT_EQ(dialog.Heard[2].Id, 182);
  EXPECT_EQ(dialog.Heard[2].Code, 10117);
  EXPECT_EQ(dialog.Heard[2].Checks, (S{0, 0, 1, 0, 1}));
  uint16_t out[5];
  std::memcpy(out, record.data() + 35, sizeof out);
  // The record ends with the states of the last notification; the hidden template buttons have no
  // objects and so no slots in it.
  EXPECT_EQ(S(out, out + 5), (S{0, 0, 1, 0, 1}));
}

// --- Note tab ----------------------------------------------------------------

constexpr int kTabTemplate = 9003;

// Two pages on one window: the selected tab decides which controls are visible and enabled. The
// dialog switches them itself when it hears of a change of tab.
class TabDialog : public TDialog {
 public:
  TabDialog() : TDialog(nullptr, kTabTemplate) {
    Tab = new TNoteTab(this, 108);
    Tab->SetWindowFace(true);
  }
  // Runs at every showing and has to add the tabs each time, because they go with the window.
  // SetSel(0) sends no notification, so the first page relies on the template, where 152 starts
  // hidden.
  void SetupWindow() override {
    TDialog::SetupWindow();
    Tab->Add("Матрица А");
    Tab->Add("Матрицы B,C,D");
    Tab->SetSel(0);
  }
  // The new selection is already in place when this is called, so GetSel gives the page to show.
  // Controls are disabled as well as hidden.
  void EvTabSelChange(int id) override {
    Changes.push_back(id);
    int s = Tab->GetSel();
    for (int item : {151, 12101}) {
      ShowItem(item, s == 0);
      EnableItem(item, s == 0);
    }
    ShowItem(152, s == 1);
    EnableItem(152, s == 1);
  }
  TNoteTab* Tab;
  std::vector<int> Changes;
};

// Separates the two roads to a tab: UserSelect and a mouse click call EvTabSelChange, while SetSel
// changes the selection in silence and leaves the visible controls as they are.
TEST(DialogNoteTab, UserSelectionNotifiesTheDialogProgramSelectionDoesNot) {
  RegisterDialog({kTabTemplate,
                  419,
                  211,
                  "Tabs",
                  "MS Sans Serif",
                  3,
                  DS_CENTER | DS_SETFOREGROUND,
                  {
                      {108, ControlKind::NoteTab, "", 7, 190, 353, 13},
                      {1, ControlKind::DefPushButton, "OK", 366, 18, 50, 15},
                      {2, ControlKind::PushButton, "Cancel", 366, 38, 50, 14},
                      {12101, ControlKind::Text, "0      0", 47, 12, 215, 8},
                      {151, ControlKind::Edit, "", 271, 10, 44, 12, kEditStyle},
                      {152, ControlKind::Edit, "", 17, 10, 44, 12, kEditStyle | CS_HIDDEN},
                  }});
  TabDialog dialog;
  int showings = 0;
  DriverScope driver([&](TDialog&) -> int {
    ++showings;
    EXPECT_EQ(dialog.Tab->GetCount(), 2);  // tabs belong to the window, made anew
    EXPECT_EQ(dialog.Tab->GetSel(), 0);
    // Checks that SetupWindow's own SetSel was silent, and in the second showing that the list was
    // emptied.
    EXPECT_TRUE(dialog.Changes.empty());
    EXPECT_TRUE(dialog.IsItemVisible(151));
    EXPECT_FALSE(dialog.IsItemVisible(152));

    dialog.Tab->UserSelect(1);
    EXPECT_EQ(dialog.Changes, std::vector<int>{108});
    EXPECT_FALSE(dialog.IsItemVisible(151));
    EXPECT_FALSE(dialog.IsItemEnabled(12101));
    EXPECT_TRUE(dialog.IsItemVisible(152));

    dialog.Tab->SetSel(0);  // silent
    EXPECT_EQ(dialog.Changes.size(), 1u);
    // Back to the second tab, again silently, so that the click below on the first one is a real
    // change.
    dialog.Tab->SetSel(1);

    auto* bar = qobject_cast<QTabBar*>(dialog.Tab->Widget());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(dialog.Tab->GetSel(), 0);
    EXPECT_EQ(dialog.Changes.size(), 2u);
    EXPECT_TRUE(dialog.IsItemVisible(151));
    EXPECT_FALSE(dialog.IsItemVisible(152));
    // The object outlives the window, so the list must be empty before the second showing makes
    // the same checks.
    dialog.Changes.clear();
    return IDCANCEL;
  });
  dialog.Execute();
  dialog.Execute();
  EXPECT_EQ(showings, 2);
}

// --- Geometry ------------------------------------------------------------------

TEST(DialogUnits, ComeFromTheFontNeverBelowEightPoints) {
  DialogTemplate tiny{9004,
                      100,
                      50,
                      "Units",
                      "MS Sans Serif",
                      3,
                      0,
                      {{151, ControlKind::Edit, "", 10, 20, 40, 12, kEditStyle},
                       {-1, ControlKind::Picture, "", 60, 5, 30, 30, 0, 9004},
                       {-1, ControlKind::Picture, "", 60, 40, 30, 8, 0, 9999}}};
  DialogTemplate eight = tiny;
  eight.PointSize = 8;
  DialogTemplate twelve = tiny;
  twelve.PointSize = 12;
  TDialogUnits u = DialogUnitsOf(tiny);
  EXPECT_EQ(u.CharWidth, DialogUnitsOf(eight).CharWidth);
  EXPECT_EQ(u.CharHeight, DialogUnitsOf(eight).CharHeight);
  EXPECT_EQ(DialogFont(tiny).pointSize(), 8);
  EXPECT_GT(DialogUnitsOf(twelve).CharHeight, u.CharHeight);
  EXPECT_EQ(u.X(4), u.CharWidth);
  EXPECT_EQ(u.Y(8), u.CharHeight);
  EXPECT_EQ(u.X(0), 0);
  // Rounds to the nearest pixel, halves away from zero, on the negative side too. With a character
  // height of 14, two units are 28 / 8 = 3.5 and (28 + 4) / 8 gives 4, hence -4.
  EXPECT_EQ(u.Y(-2), -((2 * u.CharHeight + 4) / 8));
  // No template has this id, so there are no units to convert with and the rectangle is null.
  EXPECT_TRUE(MapDialogRect(424242, 1, 2, 3, 4).isNull());

  // Dialog and bitmap are registered before the dialog is made; 9999, the second picture's bitmap,
  // is deliberately left out.
  RegisterDialog(tiny);
  RegisterBitmap(9004, [] {
    QImage image(20, 10, QImage::Format_Mono);
    image.fill(1);
    return image;
  });
  TDialog dialog(nullptr, 9004);
  auto* edit = new TEdit(&dialog, 151);
  DriverScope driver([&](TDialog& d) -> int {
    EXPECT_EQ(d.Widget()->size(), QSize(u.X(100), u.Y(50)));
    EXPECT_EQ(d.Widget()->font().pointSize(), 8);
    EXPECT_EQ(edit->Widget()->geometry(), QRect(u.X(10), u.Y(20), u.X(40), u.Y(12)));
    EXPECT_EQ(edit->Widget()->geometry(), MapDialogRect(9004, 10, 20, 40, 12));
    // A picture takes its bitmap's size; a missing bitmap leaves the place.
    std::vector<QLabel*> pictures;
    for (QLabel* label : d.Widget()->findChildren<QLabel*>()) pictures.push_back(label);
    EXPECT_EQ(pictures.size(), 2u);
    // The indexing below needs two entries. EXPECT does not stop the driver, and ASSERT cannot be
    // used in a function that returns a value.
    if (pictures.size() != 2) return IDCANCEL;
    // The bitmap's 20 by 10 pixels win over the 30 by 30 units in the template.
    EXPECT_EQ(pictures[0]->size(), QSize(20, 10));
    EXPECT_EQ(pictures[1]->size(), QSize(u.X(30), u.Y(8)));
    return IDCANCEL;
  });
  dialog.Execute();
}

// Texts are given less room than they need and must grow without moving their top left corner.
// Growing makes them overlap their neighbours, so the second half checks that labels, frames and
// group boxes do not take the mouse from an edit.
TEST(DialogUnits, TextsGrowRatherThanBeCutAndLetClicksThrough) {
  RegisterDialog({9006,
                  200,
                  100,
                  "Fit",
                  "MS Sans Serif",
                  10,
                  0,
                  {
                      {101, ControlKind::Text, "Начальная координата системы", 10, 10, 20, 8},
                      {102, ControlKind::Text, "Коэффициент усиления по мощности", 10, 30, 30, 21},
                      {103, ControlKind::Text, "Матрица A (транспони-\nрованная)", 10, 60, 80, 8},
                      {104, ControlKind::AutoRadioButton, "Постоянный  (скачок)", 100, 10, 20, 5},
                      // A long text lying over an edit.
                      {151, ControlKind::Edit, "", 120, 40, 40, 12, kEditStyle},
                      {105, ControlKind::Text, "Длинная строка над полем", 100, 40, 60, 8},
                      // Edits boxed by a frame and a group box made after them.
                      {152, ControlKind::Edit, "", 20, 80, 40, 12, kEditStyle},
                      {153, ControlKind::Edit, "", 120, 80, 40, 12, kEditStyle},
                      {13101, ControlKind::EtchedFrame, "", 10, 75, 60, 20},
                      {181, ControlKind::GroupBox, "Группа", 110, 70, 60, 25},
                  }});
  TDialog dialog(nullptr, 9006);
  auto* edit = new TEdit(&dialog, 151);
  auto* framed = new TEdit(&dialog, 152);
  auto* grouped = new TEdit(&dialog, 153);
  DriverScope driver([&](TDialog& d) -> int {
    TDialogUnits u = DialogUnitsOf(*FindDialog(9006));
    auto label = [&](int id) { return qobject_cast<QLabel*>(d.GetItem(id)); };
    // One line: longer, from where it was put.
    QLabel* one = label(101);
    // The place is 8 units high, one line, so the label becomes wider instead of wrapping.
    EXPECT_FALSE(one->wordWrap());
    EXPECT_EQ(one->pos(), QPoint(u.X(10), u.Y(10)));
    EXPECT_GE(one->width(), one->sizeHint().width());
    // Room for two lines: wraps; too little room: grows downwards.
    for (int id : {102, 103}) {
      QLabel* many = label(id);
      EXPECT_TRUE(many->wordWrap()) << id;
      EXPECT_EQ(many->x(), u.X(10)) << id;
      // heightForWidth gives the height the wrapped text needs at the label's actual width, so
      // nothing is cut at the bottom whichever font is in use.
      EXPECT_GE(many->height(), many->heightForWidth(many->width())) << id;
    }
    // Text 103 has a line break but a place only one line high, so it must have grown.
    EXPECT_GT(label(103)->height(), u.Y(8));
    QWidget* radio = d.GetItem(104);
    EXPECT_EQ(radio->pos(), QPoint(u.X(100), u.Y(10)));
    EXPECT_GE(radio->width(), radio->sizeHint().width());
    EXPECT_GE(radio->height(), radio->sizeHint().height());
    // A click on the text over the edit reaches the edit.
    QWidget* field = edit->Widget();
    QPoint inside = field->geometry().center();
    // Makes sure the label really covers the middle of the edit; otherwise the click would prove
    // nothing.
    EXPECT_TRUE(label(105)->geometry().contains(inside));
    QTest::mouseClick(d.Widget()->childAt(inside), Qt::LeftButton);
    EXPECT_EQ(d.Widget()->childAt(inside), field);
    // So does a click on an edit inside a frame or a group box.
    for (TEdit* boxed : {framed, grouped}) {
      QPoint at = boxed->Widget()->geometry().center();
      // Qt stacks later siblings above earlier ones, so the frame and the group box lie over these
      // edits and must let the point through.
      EXPECT_EQ(d.Widget()->childAt(at), boxed->Widget()) << boxed->Id;
    }
    return IDCANCEL;
  });
  dialog.Execute();
}

// The keyboard of a dialog whose OK comes first and is no default button, as
// in the signal dialogs: typing goes into the first edit the user can reach
// and replaces its text; Enter there is OK.
TEST(DialogKeyboard, StartsInTheFirstUsableEditAndEnterMeansOk) {
  // The first two edits cannot take the focus, one hidden and one disabled, so 151 is the first
  // that can. OK is a plain PushButton here, so Enter has no default button in the template to
  // press.
  RegisterDialog({9007,
                  200,
                  100,
                  "Keys",
                  "MS Sans Serif",
                  10,
                  DS_CENTER,
                  {
                      {1, ControlKind::PushButton, "OK", 140, 6, 50, 14},
                      {2, ControlKind::PushButton, "Cancel", 140, 26, 50, 14},
                      {11132, ControlKind::Edit, "", 10, 5, 40, 12, kEditStyle | CS_HIDDEN},
                      {11133, ControlKind::Edit, "", 10, 20, 40, 12, kEditStyle | CS_DISABLED},
                      {151, ControlKind::Edit, "", 10, 35, 40, 12, kEditStyle},
                      {152, ControlKind::Edit, "", 10, 50, 40, 12, kEditStyle},
                  }});
  // Two slots for the two edits that get objects below; 11132 and 11133 have none and take no
  // space.
  std::array<unsigned char, 2 * kEditTransferSize> record{};
  // Four bytes without a terminator are enough, because the rest of the record is zero.
  std::memcpy(record.data(), "6.28", 4);
  TDialog dialog(nullptr, 9007);
  auto* first = new TEdit(&dialog, 151);
  new TEdit(&dialog, 152);
  dialog.SetTransferBuffer(record.data(), record.size());
  DriverScope driver([&](TDialog& d) -> int {
    auto* edit = qobject_cast<QLineEdit*>(first->Widget());
    EXPECT_EQ(d.Widget()->focusWidget(), edit);
    // The text is wholly selected, so the typed 5 replaces it. Without the selection the record
    // would not end up holding just "5".
    EXPECT_EQ(edit->selectedText(), "6.28");
    QTest::keyClicks(edit, "5");
    QTest::keyClick(edit, Qt::Key_Return);
    return IDCANCEL;  // only Enter can make it OK
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_STREQ(reinterpret_cast<const char*>(record.data()), "5");
}

TEST(DialogCaption, ReplacesTheTemplateCaption) {
  RegisterDialog({9005, 100, 50, "3", "MS Sans Serif", 10, DS_CENTER | DS_SYSMODAL, {}});
  TDialog dialog(nullptr, 9005);
  // Until SetCaption is called the caption is the template's.
  EXPECT_EQ(dialog.GetCaption(), "3");
  dialog.SetCaption("Последовательное корректирующее звено");
  DriverScope driver([&](TDialog& d) -> int {
    EXPECT_EQ(d.Widget()->windowTitle(),
              QString::fromUtf8("Последовательное корректирующее звено"));
    EXPECT_TRUE(d.Widget()->isModal());
    // DS_SYSMODAL from the template shows up as a window that stays on top.
    EXPECT_TRUE(d.Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    return IDOK;
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
}

// The record is exactly as long as the one edit needs, so a refusal for its size is ruled out and
// only the unregistered id can stop the dialog.
TEST(DialogExecute, WithoutTemplateShowsNothingAndCancels) {
  std::array<unsigned char, 35> record{};
  record[0] = 'a';
  TDialog dialog(nullptr, 424242);
  new TEdit(&dialog, 151);
  dialog.SetTransferBuffer(record.data(), record.size());
  bool driven = false;
  DriverScope driver([&](TDialog&) -> int {
    driven = true;
    return IDOK;
  });
  // The driver would answer IDOK; it is not called, and the record keeps its byte.
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_FALSE(driven);
  EXPECT_EQ(record[0], 'a');
}

// Slots are worked out from the controls that exist when the record is used, not fixed when they
// are created. Deleting Edit1 moves every later control up by 35 bytes, so 51 of the 86 bytes are
// needed and the record is still long enough.
TEST(DialogOwnership, ADeletedControlLeavesTheTransferOrder) {
  RegisterFormTemplate();
  FormRecord record{};
  PutText(record, 0, "first");
  PutText(record, 35, "second");
  FormDialog dialog;
  delete dialog.Edit1;  // 152 now owns the first slot
  dialog.SetTransferBuffer(record.data(), record.size());
  DriverScope driver([&](TDialog&) -> int {
    // Only Edit2 is checked: the check box now starts at offset 35 and takes its state from bytes
    // of "second".
    EXPECT_EQ(dialog.Edit2->GetText(), "first");
    return IDCANCEL;
  });
  dialog.Execute();
}

}  // namespace
}  // namespace platform
