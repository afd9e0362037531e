// The help window: shows the program's help file (HTML), or the help
// window's own page on how to use it.
#pragma once

#include <string>

namespace platform {

class TWindow;

enum : unsigned { HELP_CONTENTS = 0x0003u, HELP_HELPONHELP = 0x0004u };

// Opens (or raises) the help window owned by `owner`. A file that cannot be
// read is reported in the help window itself.
void WinHelp(TWindow* owner, const std::string& path, unsigned command);

}  // namespace platform
