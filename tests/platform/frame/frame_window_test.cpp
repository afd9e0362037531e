/*
 * Builds frame windows with a recording client and a recording frame, drives them with synthetic
 * Qt input, and checks what arrives and what is drawn. A command from a menu item, an accelerator
 * or SendCommand is offered to the client first and to the frame if the client declines; a menu
 * command's state is settled by asking the client beforehand. RegisterTables has to run before a
 * frame uses the menu, key and icon numbers. The last tests cover painting, a modeless child frame
 * with its own keys, and who deletes whom when windows go.
 */
#include "platform/frame_window.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/resource.h"
#include "tests/support/frame_driver.h"

namespace platform {
namespace {

// Numbers under which RegisterTables files the resources. The fixture hands the menu, icon and
// main key table to its frame, and ChildFrame takes kChildAccels.
constexpr int kMenu = 901;
constexpr int kAccels = 902;
constexpr int kChildAccels = 903;
constexpr int kIcon = 904;

// A menu and keys shaped like the program's: popups with mnemonics, key
// names after a tab, runs of blanks, separators, one item checked.
void RegisterTables() {
  // The number beside each text is the command the item sends, and a null text makes a separator.
  // The third value on 11844 is its initial check mark. The blanks and the part after the tab
  // belong to the text, which the menu test compares character for character.
  RegisterMenu({kMenu,
                {{"&Данные",
                  {{"&Восстановить             \tF5", 101},
                   {"За&грузить из файла\tF3", 102},
                   {nullptr, 0},
                   {"З&акончить и сохранить\tAlt+X", 11852}}},
                 {"&Работа",
                  {{"&Старт                \tAlt-S", 11843},
                   {nullptr, 0},
                   {"&Структурная схема", 11844, true},
                   {"&Матрица", 11845}}},
                 {"&Помощь", {{"&О программе", 11849}}}}});
  // Two entries serve particular tests: F6 sends 11855, which stands in no popup, and S occurs
  // with Alt and with Alt+Ctrl, so that a loose comparison of modifiers would send the wrong
  // command.
  RegisterAccelerators({kAccels,
                        {{'X', ACC_ALT, 11852},
                         {VK_F5, 0, 101},
                         {'S', ACC_ALT, 11843},
                         {VK_F6, 0, 11855},
                         {'S', ACC_ALT | ACC_CONTROL, 11849}}});
  // F5 is left out of the child's table on purpose of the fallback: pressed in the child, it has
  // to reach the main window's table.
  RegisterAccelerators({kChildAccels, {{VK_ESCAPE, 0, 105}, {VK_RETURN, 0, 104}}});
  RegisterIcon(kIcon, [] {
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(Qt::red);
    return icon;
  });
}

// A client that records what reaches it and answers as told.
class RecordingClient : public TFrameWindow {
 public:
  // Made without a parent or caption, since a client is attached afterwards by passing it to the
  // frame's constructor.
  RecordingClient() : TFrameWindow(nullptr, "") {}

  std::vector<int> Commands;
  std::vector<int> Queries;
  std::vector<int> Keys;
  std::vector<TPoint> Clicks, DoubleClicks;
  std::map<int, bool> Enabled;  // commands whose state the client decides
  std::map<int, bool> Checked;
  // Commands the client accepts. 11855 and 777 are missing, so these two pass on to the frame.
  std::vector<int> Handled = {101, 102, 11843, 11844, 11845, 11849, 11852};
  bool AllowClose = true;
  int CloseQueries = 0;
  int Paints = 0;
  // Starts as true so that the test expecting false also fails when EvCreate is not called at all.
  bool VisibleAtCreate = true;
  int Creates = 0;

  // Zero lets the creation go on; a nonzero answer, as in the Refusing client below, makes the
  // frame's Create fail.
  int EvCreate() override {
    ++Creates;
    VisibleAtCreate = Widget() != nullptr && Widget()->isVisible();
    return 0;
  }
  // Covers just the top left 10 by 10 pixels in blue. Pixel (5,5) therefore shows that Paint ran,
  // while (15,15) and (20,20) show the background.
  void Paint(TDC& dc) override {
    ++Paints;
    dc.SelectBrush(Rgb(0, 0, 255));
    dc.Rectangle(0, 0, 10, 10);
    dc.RestoreBrush();
  }
  // A command is recorded only when it is accepted, so an empty Commands can mean that it was
  // offered and declined.
  bool EvCommand(int id) override {
    for (int handled : Handled)
      if (handled == id) {
        Commands.push_back(id);
        return true;
      }
    return false;
  }
  // Records the question before looking for an answer, so Queries holds undecided commands too, in
  // the order asked. Enabled state and check mark are looked up separately; the result is true if
  // either map has an entry.
  bool CommandEnable(TCommandEnabler& enabler) override {
    Queries.push_back(enabler.Id);
    bool decided = false;
    if (auto it = Enabled.find(enabler.Id); it != Enabled.end()) {
      enabler.Enable(it->second);
      decided = true;
    }
    if (auto it = Checked.find(enabler.Id); it != Checked.end()) {
      enabler.SetCheck(it->second);
      decided = true;
    }
    return decided;
  }
  void EvLButtonDown(TPoint point) override { Clicks.push_back(point); }
  void EvLButtonDblClk(TPoint point) override { DoubleClicks.push_back(point); }
  void EvKeyDown(int virtualKey) override { Keys.push_back(virtualKey); }
  bool CanClose() override {
    ++CloseQueries;
    return AllowClose;
  }
};

// The frame's own handler, reached when the client declines.
class RecordingFrame : public TFrameWindow {
 public:
  explicit RecordingFrame(TFrameWindow* client) : TFrameWindow(nullptr, "Кадр", client) {}
  std::vector<int> Commands;
  // Unlike the client, records what it is offered even when it declines. F6 thus leaves 11855 in
  // Commands although the answer is false.
  bool EvCommand(int id) override {
    Commands.push_back(id);
    return id == 777;
  }
};

// Prepares a frame with its client but does not create the window. Tests that need a window on the
// screen call CreateAndShow; the others show what works before Create.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTables();
    frame.AssignMenu(kMenu);
    frame.SetIcon(kIcon);
    frame.SetIconSm(kIcon);
    frame.Attr.AccelTable = kAccels;
    frame.Attr.X = 0;
    frame.Attr.Y = 0;
    frame.Attr.W = FullScreenClientWidth();
    // Deliberately 20 pixels more than the screen holds, for the placement test, which expects the
    // window to be cut down and this attribute to stay.
    frame.Attr.H = FullScreenClientHeight() + 20;
  }
  void CreateAndShow() {
    ASSERT_TRUE(frame.Create());
    frame.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.Widget()));
  }
  // Needs a created frame, whose widget is a QMainWindow; before Create there is no widget to ask.
  QMenuBar* MenuBar() { return static_cast<QMainWindow*>(frame.Widget())->menuBar(); }
  // Finds an item by the command stored in its action's data. Separators are skipped because empty
  // data also reads as 0. The answer is null for a command in no popup, such as 11855, so callers
  // that use the result directly must pass one from the menu.
  QAction* Item(int command) {
    for (QAction* popup : MenuBar()->actions())
      for (QAction* item : popup->menu()->actions())
        if (item->data().toInt() == command && !item->isSeparator()) return item;
    return nullptr;
  }

  // Declared before the frame, whose initializer takes its address. Members are destroyed in
  // reverse, so here the frame goes first; the opposite order is tested in FrameOwnership.
  RecordingClient client;
  RecordingFrame frame{&client};
};

TEST_F(FrameTest, MenuIsBuiltWithItsTextsSeparatorsAndCheckMark) {
  CreateAndShow();
  const QList<QAction*> popups = MenuBar()->actions();
  ASSERT_EQ(popups.size(), 3);
  EXPECT_EQ(popups[0]->text(), QString("&Данные"));
  EXPECT_EQ(popups[1]->text(), QString("&Работа"));
  EXPECT_EQ(popups[2]->text(), QString("&Помощь"));

  const QList<QAction*> data = popups[0]->menu()->actions();
  // Separators count as actions: three commands and one separator make four.
  ASSERT_EQ(data.size(), 4);
  EXPECT_EQ(data[0]->text(), QString("&Восстановить             \tF5"));
  EXPECT_EQ(data[1]->text(), QString("За&грузить из файла\tF3"));
  EXPECT_TRUE(data[2]->isSeparator());
  EXPECT_EQ(data[3]->text(), QString("З&акончить и сохранить\tAlt+X"));

  const QList<QAction*> work = popups[1]->menu()->actions();
  ASSERT_EQ(work.size(), 4);
  EXPECT_EQ(work[0]->text(), QString("&Старт                \tAlt-S"));
  EXPECT_TRUE(work[1]->isSeparator());
  EXPECT_TRUE(work[2]->isChecked());
  EXPECT_FALSE(work[3]->isChecked());
  for (QAction* item : work) EXPECT_TRUE(item->isEnabled());
}

TEST_F(FrameTest, CaptionIconAndPlacementAreTheFramesAttributes) {
  CreateAndShow();
  QWidget* window = frame.Widget();
  EXPECT_EQ(window->windowTitle(), QString("Кадр"));
  EXPECT_FALSE(window->windowIcon().isNull());
  EXPECT_EQ(window->pos(), QPoint(0, 0));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(FullScreenClientWidth(), screen.width());
  EXPECT_EQ(FullScreenClientHeight(), screen.height());
  // Asked for 20 pixels more than the screen's height, the frame is made as
  // large as the screen holds, its attributes as they were given.
  EXPECT_EQ(frame.Attr.H, screen.height() + 20);
  EXPECT_EQ(window->frameGeometry(), screen);
  frame.SetCaption("Другой");
  EXPECT_EQ(window->windowTitle(), QString("Другой"));
  EXPECT_EQ(frame.GetCaption(), "Другой");
  // A note stands before the caption until it is taken away; a client's
  // note goes to its frame.
  client.SetCaptionNote("Идёт расчёт");
  EXPECT_EQ(window->windowTitle(), QString("Идёт расчёт — Другой"));
  EXPECT_EQ(frame.GetCaption(), "Другой");
  frame.SetCaptionNote("");
  EXPECT_EQ(window->windowTitle(), QString("Другой"));
}

TEST_F(FrameTest, ClientIsCreatedBeforeTheFrameIsFirstShown) {
  ASSERT_TRUE(frame.Create());
  EXPECT_EQ(client.Creates, 1);
  // Holds only if the client had no visible widget while EvCreate ran.
  EXPECT_FALSE(client.VisibleAtCreate);
  EXPECT_FALSE(frame.Widget()->isVisible());
  EXPECT_TRUE(client.IsCreated());
  // Message boxes of the client and the frame have an owner on the screen.
  ASSERT_NE(client.NativeWidget(), nullptr);
  // window() gives the top-level ancestor, so equality proves that the client's widget lies inside
  // the frame's window.
  EXPECT_EQ(client.NativeWidget()->window(), frame.NativeWidget());
}

TEST_F(FrameTest, RefusedCreationLeavesNoWindow) {
  // The refusal comes from the client, yet it is the frame that must report failure and be left
  // without a widget.
  struct Refusing : RecordingClient {
    int EvCreate() override { return 1; }
  } refusing;
  TFrameWindow refused(nullptr, "x", &refusing);
  EXPECT_FALSE(refused.Create());
  EXPECT_FALSE(refused.IsCreated());
  EXPECT_EQ(refused.Widget(), nullptr);
}

// The popup's items are asked for their state as it opens: the client's
// answers become the items' states; items it does not decide keep theirs.
TEST_F(FrameTest, OpeningAPopupAsksTheClientForEveryItemOfThatPopup) {
  CreateAndShow();
  client.Enabled[11845] = false;
  client.Checked[11844] = false;
  client.Checked[11845] = true;
  // Popups are counted from 0, so 1 is the second one. Its separator raises no question, which
  // leaves three queries for four entries.
  OpenPopup(frame, 1);
  EXPECT_EQ(client.Queries, (std::vector<int>{11843, 11844, 11845}));
  EXPECT_FALSE(Item(11844)->isChecked());
  EXPECT_TRUE(Item(11845)->isChecked());
  EXPECT_FALSE(Item(11845)->isEnabled());
  EXPECT_TRUE(Item(11843)->isEnabled());

  // With its entry gone the client no longer decides 11845. Opening popup 0 must leave that item
  // disabled, as the earlier opening of popup 1 set it.
  client.Queries.clear();
  client.Enabled.erase(11845);
  OpenPopup(frame, 0);
  EXPECT_EQ(client.Queries, (std::vector<int>{101, 102, 11852}));
  EXPECT_FALSE(Item(11845)->isEnabled()) << "an unopened popup was asked";

  // The menu widget itself asks when it is about to show.
  client.Queries.clear();
  emit MenuBar()->actions()[1]->menu()->aboutToShow();
  EXPECT_EQ(client.Queries, (std::vector<int>{11843, 11844, 11845}));
}

// The frame is not created here, so the state has to be worked out without a menu on the screen.
// Command 102 is in neither map and answers with its defaults, enabled and unchecked.
TEST_F(FrameTest, QueryCommandAnswersTheStateAsAnOpeningPopupWould) {
  client.Checked[11844] = true;
  client.Enabled[101] = false;
  EXPECT_TRUE(QueryCommand(frame, 11844).Checked);
  EXPECT_FALSE(QueryCommand(frame, 101).Enabled);
  EXPECT_TRUE(QueryCommand(frame, 102).Enabled);
  EXPECT_FALSE(QueryCommand(frame, 102).Checked);
  EXPECT_TRUE(QueryCommand(frame, 11844).Checked) << "the resource's check mark was lost";
}

TEST_F(FrameTest, AcceleratorAsksItsPopupFirstAndDoesNothingWhenDisabled) {
  CreateAndShow();
  QTest::keyClick(frame.Widget(), Qt::Key_S, Qt::AltModifier);
  // One keystroke asks about all three items of the popup that holds the command, though only
  // 11843 is then run.
  EXPECT_EQ(client.Queries, (std::vector<int>{11843, 11844, 11845}));
  EXPECT_EQ(client.Commands, (std::vector<int>{11843}));
  EXPECT_TRUE(client.Keys.empty()) << "an accelerator also arrived as a key";

  client.Queries.clear();
  client.Commands.clear();
  client.Enabled[11843] = false;
  QTest::keyClick(frame.Widget(), Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(client.Queries, (std::vector<int>{11843, 11844, 11845}));
  EXPECT_TRUE(client.Commands.empty()) << "a disabled item's accelerator ran";
  EXPECT_TRUE(client.Keys.empty());

  // Set to true instead of erased: an item the client does not decide keeps its state, and that
  // state is now disabled.
  client.Enabled[11843] = true;
  QTest::keyClick(frame.Widget(), Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(client.Commands, (std::vector<int>{11843}));
}

TEST_F(FrameTest, AcceleratorsMatchKeysAndModifiersExactly) {
  CreateAndShow();
  QWidget* canvas = client.Widget();
  QTest::keyClick(canvas, Qt::Key_F5);
  QTest::keyClick(canvas, Qt::Key_X, Qt::AltModifier);
  // Must give 11849 and not 11843: the entry with Alt alone does not match when Ctrl is held as
  // well.
  QTest::keyClick(canvas, Qt::Key_S, Qt::AltModifier | Qt::ControlModifier);
  QTest::keyClick(canvas, Qt::Key_S);  // no modifier: a plain key
  EXPECT_EQ(client.Commands, (std::vector<int>{101, 11852, 11849}));
  EXPECT_EQ(client.Keys, (std::vector<int>{'S'}));
  // Under the Russian layout the same keys give Cyrillic letters.
  client.Commands.clear();
  // Qt reports the letter the layout produces, here 0x042B, the capital Ы, so the table's 'S'
  // matches only after the letter is mapped back to its key.
  QKeyEvent cyrillic(QEvent::KeyPress, 0x042B, Qt::AltModifier, QString("ы"));  // the S key
  QApplication::sendEvent(canvas, &cyrillic);
  EXPECT_EQ(client.Commands, (std::vector<int>{11843}));
  // An accelerator is claimed before the menu bar's mnemonics see the key;
  // a key that is no accelerator (Alt+Д, the mnemonic of a popup) is not.
  for (auto [key, claimed] : {std::pair{0x042B, true}, std::pair{0x0414, false}}) {
    // Qt sends ShortcutOverride before it tries shortcuts and mnemonics; accepting it makes the
    // key arrive as an ordinary key press instead.
    QKeyEvent shortcut(QEvent::ShortcutOverride, key, Qt::AltModifier);
    // A new event counts as accepted, so the flag is cleared first; otherwise the unclaimed key
    // would look claimed.
    shortcut.ignore();
    QApplication::sendEvent(canvas, &shortcut);
    EXPECT_EQ(shortcut.isAccepted(), claimed) << std::hex << key;
  }
}

// A command that is in no popup is not asked about; one nobody handles does
// nothing.
TEST_F(FrameTest, CommandOutsideTheMenuRunsWithoutQueryAndUnhandledDoesNothing) {
  CreateAndShow();
  QTest::keyClick(frame.Widget(), Qt::Key_F6);
  EXPECT_TRUE(client.Queries.empty());
  EXPECT_TRUE(client.Commands.empty());
  // The frame was offered the command and declined it, so SendCommand below answers false.
  EXPECT_EQ(frame.Commands, (std::vector<int>{11855}));
  EXPECT_FALSE(SendCommand(frame, 11855));
}

TEST_F(FrameTest, CommandsGoToTheClientFirstThenToTheFrame) {
  EXPECT_TRUE(SendCommand(frame, 102));
  EXPECT_EQ(client.Commands, (std::vector<int>{102}));
  EXPECT_TRUE(frame.Commands.empty()) << "the frame saw a command the client handled";
  // 777 is in no popup and not among the client's commands; the frame's own handler accepts it.
  EXPECT_TRUE(SendCommand(frame, 777));
  EXPECT_EQ(frame.Commands, (std::vector<int>{777}));
  // A disabled command is not sent even when requested directly: the answer is false and the
  // client's list keeps its single entry.
  client.Enabled[102] = false;
  EXPECT_FALSE(SendCommand(frame, 102));
  EXPECT_EQ(client.Commands, (std::vector<int>{102}));
}

TEST_F(FrameTest, MenuPickRunsTheCommand) {
  CreateAndShow();
  Item(11849)->trigger();
  EXPECT_EQ(client.Commands, (std::vector<int>{11849}));
  // Picking the checked item runs it and leaves the check mark to the window.
  Item(11844)->trigger();
  EXPECT_EQ(client.Commands, (std::vector<int>{11849, 11844}));
  // Qt flips a checkable action when it is triggered. The mark has to be put back, because the
  // client decides nothing about 11844 here.
  EXPECT_TRUE(Item(11844)->isChecked());
  EXPECT_TRUE(QueryCommand(frame, 11844).Checked);
}

TEST_F(FrameTest, KeysReachTheClientAsVirtualKeys) {
  CreateAndShow();
  QWidget* canvas = client.Widget();
  QTest::keyClick(canvas, Qt::Key_Right);
  // The keypad modifier is what separates VK_NUMPAD6 from '6'. For Enter it makes no difference:
  // both keys arrive as VK_RETURN.
  QTest::keyClick(canvas, Qt::Key_6, Qt::KeypadModifier);
  QTest::keyClick(canvas, Qt::Key_Left);
  QTest::keyClick(canvas, Qt::Key_4, Qt::KeypadModifier);
  QTest::keyClick(canvas, Qt::Key_Return);
  QTest::keyClick(canvas, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(client.Keys,
            (std::vector<int>{VK_RIGHT, VK_NUMPAD6, VK_LEFT, VK_NUMPAD4, VK_RETURN, VK_RETURN}));
}

// 0x0421 and 0x0427 are the Cyrillic letters on the C and X keys, and map to those keys. A key
// without a code, such as Shift alone, gives 0.
TEST(VirtualKeys, QtKeysMapToTheWindowSystemsCodes) {
  struct {
    int qtKey;
    bool keypad;
    int virtualKey;
  } const cases[] = {
      {Qt::Key_Right, false, VK_RIGHT},
      {Qt::Key_6, true, VK_NUMPAD6},
      {Qt::Key_6, false, '6'},
      {Qt::Key_F1, false, VK_F1},
      {Qt::Key_F6, false, VK_F6},
      {Qt::Key_Escape, false, VK_ESCAPE},
      {Qt::Key_A, false, 'A'},
      {0x0421, false, 'C'},
      {0x0427, false, 'X'},
      {Qt::Key_Shift, false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VirtualKeyFromQt(c.qtKey, c.keypad), c.virtualKey) << std::hex << c.qtKey;
}

TEST_F(FrameTest, MouseClicksReachTheClientInClientCoordinates) {
  CreateAndShow();
  QWidget* canvas = client.Widget();
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(30, 40));
  QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(5, 5));
  QTest::mouseDClick(canvas, Qt::LeftButton, {}, QPoint(50, 60));
  // Only the first entry is checked, since a double click begins with an ordinary press that may
  // be recorded too. The right click must not appear as a click.
  ASSERT_FALSE(client.Clicks.empty());
  EXPECT_EQ(client.Clicks[0].x, 30);
  EXPECT_EQ(client.Clicks[0].y, 40);
  ASSERT_EQ(client.DoubleClicks.size(), 1u);
  EXPECT_EQ(client.DoubleClicks[0].x, 50);
  EXPECT_EQ(client.DoubleClicks[0].y, 60);
}

TEST_F(FrameTest, CloseBoxAsksTheClientAndStaysOpenOnRefusal) {
  CreateAndShow();
  client.AllowClose = false;
  frame.Widget()->close();
  EXPECT_EQ(client.CloseQueries, 1);
  EXPECT_TRUE(frame.IsCreated());
  EXPECT_TRUE(frame.Widget()->isVisible());
  client.AllowClose = true;
  // Closing from the program asks CanClose just as the close box does, hence the second query.
  frame.CloseWindow();
  EXPECT_EQ(client.CloseQueries, 2);
  EXPECT_FALSE(frame.IsCreated());
}

TEST_F(FrameTest, PaintDrawsOnTheCanvasAndAClientDcDrawsOnTopOfIt) {
  CreateAndShow();
  frame.UpdateWindow();
  EXPECT_GE(client.Paints, 1);
  const QImage& canvas = client.Canvas();
  EXPECT_EQ(canvas.size(), client.Widget()->size());
  // The mask drops the alpha byte, leaving red, green and blue.
  EXPECT_EQ(canvas.pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(canvas.pixel(20, 20) & 0xFFFFFF, 0xFFFFFFu);

  const int paints = client.Paints;
  {
    TClientDC dc(client);
    dc.dc().SelectPen(Rgb(0, 0, 0), 1);
    // R2_NOT inverts what is on the canvas whatever the pen's colour: blue 0000FF becomes FFFF00
    // and the white background becomes 000000.
    dc.dc().SetROP2(R2_NOT);
    dc.dc().Rectangle(0, 0, 20, 20);
  }
  QApplication::processEvents();
  EXPECT_EQ(client.Paints, paints) << "drawing on the client repainted it";
  EXPECT_EQ(client.Canvas().pixel(5, 5) & 0xFFFFFF, 0xFFFF00u);  // blue inverted
  EXPECT_EQ(client.Canvas().pixel(15, 15) & 0xFFFFFF, 0x000000u);

  frame.Invalidate();
  frame.UpdateWindow();
  EXPECT_EQ(client.Paints, paints + 1);
  // The inverted pixel lies outside the 10 by 10 square that Paint covers, so it can turn white
  // again only if the canvas is erased first.
  EXPECT_EQ(client.Canvas().pixel(15, 15) & 0xFFFFFF, 0xFFFFFFu) << "not erased before Paint";
}

// A Paint may show a message box (a fault found while compiling the picture):
// its modal loop then runs from the event loop, not inside a repaint.
TEST(FramePaint, ShownWindowPaintsFromTheEventLoopAndAPaintMayRunAModalLoop) {
  struct BoxInPaint : RecordingClient {
    void Paint(TDC& dc) override {
      RecordingClient::Paint(dc);
      // Kept once true, so a single paint made during a widget repaint is enough to fail the test.
      InsidePaintEvent = InsidePaintEvent || Widget()->paintingActive();
      QEventLoop box;
      // Ends the nested loop after 5 ms, standing in for a user who closes the box.
      QTimer::singleShot(5, &box, &QEventLoop::quit);
      box.exec();
    }
    bool InsidePaintEvent = false;
  } client;
  TFrameWindow frame(nullptr, "x", &client);
  ASSERT_TRUE(frame.Create());
  frame.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.Widget()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.Paints >= 1; }));
  // Gives a repaint wrongly requested by the first one its chance to run before the count is
  // compared with 1.
  QApplication::processEvents();
  EXPECT_EQ(client.Paints, 1) << "painting went round in circles";
  EXPECT_FALSE(client.InsidePaintEvent);
  EXPECT_EQ(client.Canvas().pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
}

// The actual-scheme window: a modeless child frame with its own keys, size
// and place, closed by its accelerator.
class ChildFrame : public TFrameWindow {
 public:
  explicit ChildFrame(TFrameWindow* parent) : TFrameWindow(parent, "Структурная схема в натуре") {
    // WS_VISIBLE makes Create show the window without a call of Show, and WS_DLGFRAME gives it a
    // fixed size. Both are checked below.
    Attr.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_SYSMENU;
    Attr.AccelTable = kChildAccels;
    Attr.W = 638;
    Attr.H = 400;
    // Centres the window. On a screen area of 1280 by 1024 this gives X = (1280 - 638) / 2 = 321
    // and Y = (1024 + 20 - 400) / 2 = 322.
    Attr.X = (FullScreenClientWidth() - 638) / 2;
    Attr.Y = (FullScreenClientHeight() + 20 - 400) / 2;
    ++Alive;
  }
  ~ChildFrame() override { --Alive; }
  void Paint(TDC& dc) override {
    ++Paints;
    dc.SelectPen(PaletteIndex(9), 1);
    dc.SelectBrush(PaletteIndex(9));
    // R2_MASKPEN ands the colour with the canvas. Over erased white the colour stays as it is,
    // which is the A6CAF0 the test reads.
    dc.SetROP2(R2_MASKPEN);
    dc.Rectangle(0, 0, 638, 400);
  }
  // Return's 104 is recorded but declined; Escape's 105 closes the window. The object outlives
  // CloseWindow, so the test can still read Commands afterwards.
  bool EvCommand(int id) override {
    Commands.push_back(id);
    if (id != 105) return false;
    CloseWindow();
    return true;
  }
  std::vector<int> Commands;
  int Paints = 0;
  static int Alive;
};
// Counts objects, not open windows, and is shared by the tests; the ownership test resets it
// before counting.
int ChildFrame::Alive = 0;

TEST_F(FrameTest, ChildFrameIsModelessSizedPlacedAndClosedByEscape) {
  CreateAndShow();
  EXPECT_EQ(client.NumChildren(), 0);
  auto* child = new ChildFrame(&client);
  ASSERT_TRUE(child->Create());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(child->Widget()));
  EXPECT_EQ(client.NumChildren(), 1);
  EXPECT_TRUE(child->Widget()->isVisible()) << "a visible style did not show it";
  EXPECT_EQ(child->Widget()->size(), QSize(638, 400));
  EXPECT_EQ(child->Widget()->maximumSize(), QSize(638, 400)) << "a dialog frame resizes";
  EXPECT_NE(frame.Widget()->maximumSize(), frame.Widget()->size()) << "the main window is fixed";
  EXPECT_EQ(child->Widget()->pos(), QPoint(child->Attr.X, child->Attr.Y));
  EXPECT_EQ(child->Widget()->windowTitle(), QString("Структурная схема в натуре"));
  EXPECT_FALSE(child->Widget()->isModal());
  // The child was given the client as its parent, but its widget hangs on the frame's top-level
  // window.
  EXPECT_EQ(child->Widget()->parentWidget(), frame.Widget());

  child->UpdateWindow();
  EXPECT_GE(child->Paints, 1);
  EXPECT_EQ(child->Canvas().pixel(3, 3) & 0xFFFFFF, 0xA6CAF0u);

  // Brought back to the front it paints afresh, so it shows what changed
  // meanwhile.
  const int paints = child->Paints;
  QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
  QApplication::sendEvent(child->Widget(), &deactivate);
  QApplication::sendEvent(child->Widget(), &activate);
  child->UpdateWindow();
  EXPECT_EQ(child->Paints, paints + 1);
  // So it does when the main window comes back to the front after one of its
  // dialogs or boxes, which may have changed what the child shows.
  QApplication::sendEvent(frame.Widget(), &deactivate);
  QApplication::sendEvent(frame.Widget(), &activate);
  child->UpdateWindow();
  EXPECT_EQ(child->Paints, paints + 2);

  // The main window keeps working beside it, and its keys work in the child
  // too when the child's own table has no such key.
  QTest::keyClick(client.Widget(), Qt::Key_F5);
  QTest::keyClick(child->Widget(), Qt::Key_F5);
  EXPECT_EQ(client.Commands, (std::vector<int>{101, 101}));
  // A command, double click or key of the main window may change what the
  // child shows (an element dialog opens from the last two): it paints again,
  // without being uncovered.
  child->UpdateWindow();
  // Two F5 presses add only one paint: requests made before UpdateWindow are merged.
  EXPECT_EQ(child->Paints, paints + 3);
  QTest::mouseDClick(client.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  child->UpdateWindow();
  EXPECT_EQ(child->Paints, paints + 4);
  QTest::keyClick(client.Widget(), Qt::Key_Right);
  child->UpdateWindow();
  EXPECT_EQ(child->Paints, paints + 5);
  // F5 pressed in the child went to the main window's client without passing through the child's
  // EvCommand.
  EXPECT_TRUE(child->Commands.empty());

  QTest::keyClick(child->Widget(), Qt::Key_Return);
  QTest::keyClick(child->Widget(), Qt::Key_Escape);
  EXPECT_EQ(child->Commands, (std::vector<int>{104, 105}));
  // NumChildren leaves out a closed child, although its object still exists.
  EXPECT_EQ(client.NumChildren(), 0);
  EXPECT_FALSE(child->IsCreated());
  // Carries out pending deleteLater calls now, so the count below would reveal an object that
  // closing had scheduled for deletion.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ChildFrame::Alive, 1) << "the parent owns the object until it goes";
}

TEST(FrameOwnership, ParentDeletesItsChildrenAndAClientMayGoFirst) {
  RegisterTables();
  ChildFrame::Alive = 0;
  {
    auto* client = new RecordingClient;
    TFrameWindow frame(nullptr, "x", client);
    ASSERT_TRUE(frame.Create());
    // Never created, so NumChildren does not count it, yet the parent owns it and must delete it:
    // two objects alive, one window open.
    new ChildFrame(client);
    auto* open = new ChildFrame(client);
    ASSERT_TRUE(open->Create());
    EXPECT_EQ(client->NumChildren(), 1);
    EXPECT_EQ(ChildFrame::Alive, 2);
    delete client;  // before its frame, as an application's members may go
    EXPECT_EQ(ChildFrame::Alive, 0);
    // The frame must forget the deleted client; the two calls that follow then have to work with
    // no client at all.
    EXPECT_EQ(frame.GetClientWindow(), nullptr);
    frame.Invalidate();
    frame.UpdateWindow();
  }
  // Clears out widgets whose deletion was postponed, so none is left over for a later test.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace platform
