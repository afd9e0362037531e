/*
 * Runs the application and its frame window on a live Qt event loop: start and end of
 * TApplication, its message boxes, and the wait for a child process. Client sits inside the frame
 * and records the calls it gets, and App builds that frame when Run asks for the main window. Run
 * and MessageBox block, so a test first queues a zero timer that acts from inside their loop. The
 * last test drives the wait pump, which is global and is removed again before the input checks.
 */
#include "platform/application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

#include "platform/frame_window.h"
#include "platform/message_box_script.h"
#include "platform/spawn.h"

namespace platform {
namespace {

// Counts and records the calls of the window layer for the tests to read. Refuse and AllowClose
// work the other way: a test sets them to choose the answers.
class Client : public TFrameWindow {
 public:
  Client() : TFrameWindow(nullptr, "") {}
  int EvCreate() override {
    ShownAtCreate = Widget() != nullptr && Widget()->window()->isVisible();
    // A nonzero result refuses the creation, which makes Run end with 1.
    return Refuse ? 1 : 0;
  }
  void Paint(TDC&) override {
    ++Paints;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // Overwritten at each paint, so it tells about the latest one; overrideCursor() is null when
    // no override is set.
    BusyWhilePainting = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
  }
  void EvKeyDown(int key) override { Keys.push_back(key); }
  void EvLButtonDown(TPoint) override { ++Clicks; }
  bool CanClose() override {
    ++CloseQueries;
    return AllowClose;
  }
  bool Refuse = false;
  bool AllowClose = true;
  // Starts with the failing value, so the check also catches an EvCreate that was never called.
  bool ShownAtCreate = true;
  bool BusyWhilePainting = false;
  int Paints = 0, Clicks = 0, CloseQueries = 0;
  std::vector<int> Keys;
};

class App : public TApplication {
 public:
  explicit App(Client* client) : client_(client) {}
  void InitMainWindow() override {
    ++Inits;
    // client_ remains the test's own object; each test declares it before the App so that it
    // outlives the application.
    SetMainWindow(new TFrameWindow(nullptr, "Главное окно", client_));
  }
  int Inits = 0;

 private:
  Client* client_;
};

TEST(Application, RunsCreatesShowsAndEndsWhenTheMainWindowCloses) {
  Client client;
  App app(&client);
  EXPECT_TRUE(DisplayAvailable());
  bool shownInLoop = false;
  // Fires once the loop inside Run turns. Closing the window from there is what lets Run return.
  QTimer::singleShot(0, [&] {
    shownInLoop = app.GetMainWindow()->Widget()->isVisible();
    app.GetMainWindow()->CloseWindow();
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.Inits, 1);
  EXPECT_FALSE(client.ShownAtCreate) << "the client was created after the frame showed";
  EXPECT_TRUE(shownInLoop);
  EXPECT_EQ(client.CloseQueries, 1);
}

TEST(Application, RefusedCreationEndsRunWithoutALoop) {
  Client client;
  client.Refuse = true;
  App app(&client);
  // No timer is queued to close the window, so entering the loop here would hang the test.
  EXPECT_EQ(app.Run(), 1);
  EXPECT_FALSE(app.GetMainWindow()->IsCreated());
}

// The running program shows its boxes on the screen; a handler that answers
// them already (a test's script) stays.
TEST(Application, ShowsMessageBoxesOnTheScreenUnlessTheyAreAnsweredAlready) {
  Client client;
  {
    // Must exist before the App, which leaves a handler alone if one is already in place. IDNO
    // below is the script's answer, with no box on the screen.
    MessageBoxScript script;
    App app(&client);
    EXPECT_EQ(client.MessageBox("Вопрос", "TORVIK", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].Text, "Вопрос");
  }
  {
    App app(&client);
    bool shown = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          shown = box->text() == QString("Вопрос");
          // Yes is pressed because IDNO is also the answer when no box is shown, and would prove
          // nothing.
          box->button(QMessageBox::Yes)->click();
        }
    });
    EXPECT_EQ(client.MessageBox("Вопрос", "TORVIK", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_TRUE(shown);
  }
  // Gone with the application: no box is shown any more.
  EXPECT_EQ(client.MessageBox("Вопрос", "TORVIK", MB_YESNO), IDNO);
}

// Spawn's wait: the window keeps repainting while the child runs, and the
// input that arrives meanwhile is dropped, not replayed afterwards.
TEST(ModalWait, RepaintsButTakesNoInputWhileTheChildRuns) {
  Client client;
  TFrameWindow frame(nullptr, "w", &client);
  ASSERT_TRUE(frame.Create());
  frame.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.Widget()));
  // Drains the events left from showing the window, so the paint count taken below starts from a
  // settled state.
  QApplication::processEvents();
  InstallModalWaitPump();

  QWidget* canvas = client.Widget();
  const int paints = client.Paints;
  frame.Invalidate();
  // Both events wait in the queue until Spawn pumps it. The queue owns them, hence the plain
  // `new`.
  QApplication::postEvent(canvas, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
  QApplication::postEvent(frame.Widget(), new QCloseEvent);
  int errNo = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Spawn(P_WAIT, "/bin/sh", {"sh", "-c", "sleep 0.3; exit 3"}, &errNo), 3);
  // The child sleeps 300 ms; the lower bound of 250 leaves slack for the clock and still proves
  // that Spawn waited.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  EXPECT_GT(client.Paints, paints) << "no repaint during the wait";
  EXPECT_TRUE(client.BusyWhilePainting) << "no busy cursor during the wait";
  EXPECT_EQ(client.CloseQueries, 0) << "the window took a close during the wait";
  EXPECT_TRUE(frame.IsCreated());

  SetWaitPump(nullptr);
  // With the pump gone, anything merely held back would be delivered now, so an empty Keys shows
  // that it was dropped.
  QApplication::processEvents();
  EXPECT_TRUE(client.Keys.empty()) << "input of the wait was delivered later";
  // The cursor may be taken back a little after Spawn returns, so this polls instead of checking
  // once.
  EXPECT_TRUE(QTest::qWaitFor([] { return QGuiApplication::overrideCursor() == nullptr; }))
      << "the busy cursor stayed after the wait";
  QTest::keyClick(canvas, Qt::Key_Right);
  EXPECT_EQ(client.Keys.size(), 1u) << "input is still blocked after the wait";
}

}  // namespace
}  // namespace platform
