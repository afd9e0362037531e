// Shared helpers of the scheme tests: pictures written in UTF-8 and stored
// as code page 866 with CRLF line ends, and running a load that may end the
// program with its report.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/exit_catcher.h"
#include "platform/message_box_script.h"

namespace scheme_test {

// Lines in UTF-8, joined with CRLF after every line, as code page 866.
std::string Picture(const std::vector<std::string>& utf8Lines);

// What a run of `action` reported: empty when it returned normally,
// otherwise the text of the one message box shown before the program ended
// (with its caption and icon checked).
struct Ending {
  bool Ended = false;
  int Status = -1;
  std::string Text;
};
Ending RunUntilEnd(const std::function<void()>& action);

}  // namespace scheme_test
