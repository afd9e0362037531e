/*
 * Stands in as the message box handler for the lifetime of one object. The destructor restores the
 * handler found at construction, so nested scripts must end in reverse order.
 */
#include "platform/message_box_script.h"

#include <utility>

namespace platform {

MessageBoxScript::MessageBoxScript() {
  previous_ =
      SetMessageBoxHandler([this](TWindow*, const std::string& text, const std::string& caption,
                                  unsigned type) { return Show(text, caption, type); });
}

MessageBoxScript::~MessageBoxScript() { SetMessageBoxHandler(std::move(previous_)); }

int MessageBoxScript::Show(const std::string& text, const std::string& caption, unsigned type) {
  int answer = IDOK;
  if ((type & MB_BUTTONMASK) == MB_YESNO) {
    if (answers_.empty()) {
      ++unanswered_;
      answer = IDNO;
    } else {
      answer = answers_.front();
      answers_.pop_front();
    }
  }
  // OK boxes are recorded too, but take nothing from the queue.
  shown_.push_back({text, caption, type, answer});
  return answer;
}

}  // namespace platform
