/*
 * Opens the help window through WinHelp and reads its content back as plain text with
 * HelpWindowText. The pages are small HTML files written by each test, so a phrase found in the
 * window shows which page is loaded. One help window is shared by successive calls, and the
 * fixture closes it after every test.
 */
#include "platform/help.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include "platform/message_box.h"
#include "tests/support/scratch_dir.h"

namespace platform {
namespace {

// TearDown runs before dir_ is destroyed, so the window is gone before its directory. The tests
// write pages under bare names but open them by full path below dir_, and count on both meaning
// the same file.
class HelpTest : public ::testing::Test {
 protected:
  void TearDown() override { CloseHelp(); }
  testing_support::ScratchDir dir_;
};

TEST_F(HelpTest, ContentsShowTheHelpFile) {
  testing_support::WriteText("TORVIK.HLP",
                             "<html><body><h1>Справка</h1><p>Выбор элемента</p></body></html>");
  TWindow owner;
  WinHelp(&owner, (dir_.Path() / "TORVIK.HLP").string(), HELP_CONTENTS);
  ASSERT_NE(HelpWindow(), nullptr);
  EXPECT_TRUE(HelpWindow()->isVisible());
  EXPECT_NE(HelpWindowText().find("Выбор элемента"), std::string::npos);
  EXPECT_EQ(HelpWindowText().find("<h1>"), std::string::npos);  // shown as HTML

  // Asking again reuses the one window.
  QWidget* first = HelpWindow();
  // The file holds no such text, so this page cannot come from TORVIK.HLP although its path is
  // passed again.
  WinHelp(&owner, (dir_.Path() / "TORVIK.HLP").string(), HELP_HELPONHELP);
  EXPECT_EQ(HelpWindow(), first);
  EXPECT_NE(HelpWindowText().find("Как пользоваться справкой"), std::string::npos);

  // Back to the contents: the file again, read afresh.
  testing_support::WriteText("TORVIK.HLP", "<p>Новая версия</p>");
  WinHelp(&owner, (dir_.Path() / "TORVIK.HLP").string(), HELP_CONTENTS);
  EXPECT_NE(HelpWindowText().find("Новая версия"), std::string::npos);
}

TEST_F(HelpTest, LinksLeadToOtherPagesAndBack) {
  testing_support::WriteText("TORVIK.HLP", "<p><a href=\"more.html\">Дальше</a> Начало</p>");
  testing_support::WriteText("more.html", "<p>Вторая страница</p>");
  WinHelp(nullptr, (dir_.Path() / "TORVIK.HLP").string(), HELP_CONTENTS);
  auto* browser = HelpWindow()->findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  // Does what a click on the link would, with the relative name as written in the href; it has to
  // resolve to the page beside the help file.
  browser->setSource(QUrl("more.html"));
  EXPECT_NE(HelpWindowText().find("Вторая страница"), std::string::npos);
  // Alt+Left is QTextBrowser's key for going back, and it works because setSource put the first
  // page into the history.
  QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
  EXPECT_NE(HelpWindowText().find("Начало"), std::string::npos);
}

TEST_F(HelpTest, AMissingFileIsReportedInTheWindow) {
  WinHelp(nullptr, (dir_.Path() / "NOFILE.HLP").string(), HELP_CONTENTS);
  ASSERT_NE(HelpWindow(), nullptr);
  EXPECT_NE(HelpWindowText().find("NOFILE.HLP"), std::string::npos);
  EXPECT_NE(HelpWindowText().find("Не удаётся открыть"), std::string::npos);
  // TearDown calls this once more, so closing with no window open has to be harmless.
  CloseHelp();
  EXPECT_EQ(HelpWindow(), nullptr);
}

}  // namespace
}  // namespace platform
