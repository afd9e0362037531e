// The workbench's help file, TORVIK.HLP beside the module, shown by a window
// of the module at its own page (F1): one help window per owner, made at the
// first request and kept; a missing file shows a page that says so.
#pragma once

#include <string>

class QTextBrowser;
class QWidget;

namespace engine {

// Shows the help at the page `anchor` in `help`, which is made as a window
// of `owner` when it is nullptr.
void ShowHelpPage(QWidget* owner, QTextBrowser*& help, const std::string& anchor);

}  // namespace engine
