// The help window: shows the program's help file (HTML), or the help
// window's own page on how to use it.
#pragma once

#include <string>

class QWidget;

namespace platform {

class TWindow;

enum : unsigned { HELP_CONTENTS = 0x0003u, HELP_HELPONHELP = 0x0004u };

// Opens (or raises) the help window owned by `owner`: a window that stays
// above the owner's frame (transient for it) and leaves the frame painted.
// HELP_CONTENTS shows the file, at the anchor `page` when one is given; a
// file that cannot be read is reported in the help window itself. In the
// help window Esc closes it and F1 shows its own page on how to use it.
void WinHelp(TWindow* owner, const std::string& path, unsigned command,
             const std::string& page = {});

// The help window while it is open (nullptr otherwise), and the text it shows.
QWidget* HelpWindow();
std::string HelpWindowText();
// Closes the help window, if open.
void CloseHelp();

}  // namespace platform
