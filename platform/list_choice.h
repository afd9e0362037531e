// A modal choice of one entry from a list (the examples to open): a caption,
// a line that says what to choose, the entries one a line, and the buttons
// to take the chosen one or to leave. A double click takes an entry too.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class TWindow;

struct TListChoice {
  std::string Caption;
  std::string Prompt;
  std::vector<std::string> Entries;
  std::string Accept;  // the text of the button that takes the entry
  int Chosen = 0;      // in: the entry selected at the start; out: the one taken
};

// Runs the choice modally, owned by `owner`; answers IDOK with choice.Chosen
// set to an index of Entries, or IDCANCEL (nothing taken, or no entries).
int RunListChoice(TWindow* owner, TListChoice& choice);

// Test seam: answers the choices instead of showing them.
using ListChoiceHandler = std::function<int(TListChoice& choice)>;
ListChoiceHandler SetListChoiceHandler(ListChoiceHandler handler);

}  // namespace platform
