#include "platform/help.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/message_box.h"
#include "tests/support/scratch_dir.h"

namespace platform {
namespace {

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
  WinHelp(&owner, (dir_.Path() / "TORVIK.HLP").string(), HELP_HELPONHELP);
  EXPECT_EQ(HelpWindow(), first);
  EXPECT_NE(HelpWindowText().find("Как пользоваться справкой"), std::string::npos);
}

TEST_F(HelpTest, AMissingFileIsReportedInTheWindow) {
  WinHelp(nullptr, (dir_.Path() / "NOFILE.HLP").string(), HELP_CONTENTS);
  ASSERT_NE(HelpWindow(), nullptr);
  EXPECT_NE(HelpWindowText().find("NOFILE.HLP"), std::string::npos);
  EXPECT_NE(HelpWindowText().find("Не удаётся открыть"), std::string::npos);
  CloseHelp();
  EXPECT_EQ(HelpWindow(), nullptr);
}

}  // namespace
}  // namespace platform
