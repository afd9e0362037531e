// Test support: answers message boxes from a script and records every box.
//
//   platform::MessageBoxScript boxes;       // installed for this scope
//   boxes.Answer(platform::IDYES);          // the next Yes/No box says Yes
//   ... run the code ...
//   ASSERT_EQ(boxes.Shown().size(), 1u);
//   EXPECT_EQ(boxes.Shown()[0].Text, "...");
//
// A Yes/No box with no scripted answer left is answered No and counted in
// Unanswered(), so a test notices a question it did not expect. OK boxes
// need no answer.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace platform {

struct ShownMessageBox {
  std::string Text;
  std::string Caption;
  unsigned Type = 0;
  int Answer = 0;
  unsigned Icon() const { return Type & MB_ICONMASK; }
  unsigned Buttons() const { return Type & MB_BUTTONMASK; }
};

class MessageBoxScript {
 public:
  MessageBoxScript();
  ~MessageBoxScript();
  MessageBoxScript(const MessageBoxScript&) = delete;
  MessageBoxScript& operator=(const MessageBoxScript&) = delete;

  // Queues the answer (IDYES or IDNO) for the next Yes/No box.
  void Answer(int answer) { answers_.push_back(answer); }
  const std::vector<ShownMessageBox>& Shown() const { return shown_; }
  int Unanswered() const { return unanswered_; }
  void Clear() {
    shown_.clear();
    answers_.clear();
    unanswered_ = 0;
  }

 private:
  int Show(const std::string& text, const std::string& caption, unsigned type);

  std::deque<int> answers_;
  std::vector<ShownMessageBox> shown_;
  int unanswered_ = 0;
  MessageBoxHandler previous_;
};

}  // namespace platform
