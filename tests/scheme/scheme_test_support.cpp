/*
 * Builds code page 866 pictures from UTF-8 lines, and runs an action that may end the program,
 * turning that end into a value a test can compare. Both watchers are set up before the action, so
 * the boxes can still be read after the exit was caught.
 */
#include "tests/scheme/scheme_test_support.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace scheme_test {

std::string Picture(const std::vector<std::string>& utf8Lines) {
  std::string text;
  for (const std::string& line : utf8Lines) text += platform::Utf8ToCp866(line) + "\r\n";
  return text;
}

Ending RunUntilEnd(const std::function<void()>& action) {
  platform::MessageBoxScript boxes;
  platform::ExitCatcher exitCatcher;
  Ending ending;
  try {
    action();
  } catch (const platform::ProgramEnded& end) {
    ending.Ended = true;
    ending.Status = end.Status;
  }
  if (ending.Ended) {
    // EXPECT and not ASSERT, because ASSERT needs a function returning void.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    if (!boxes.Shown().empty()) {
      const platform::ShownMessageBox& box = boxes.Shown().back();
      ending.Text = box.Text;
      EXPECT_EQ(box.Caption, "TORVIK Translator error");
      EXPECT_EQ(box.Icon(), platform::MB_ICONERROR);
      EXPECT_EQ(box.Buttons(), platform::MB_OK);
    }
  } else {
    EXPECT_TRUE(boxes.Shown().empty());
  }
  return ending;
}

}  // namespace scheme_test
