// The workbench's window, which the module's windows stay above while the
// workbench waits for the module: its id comes in TORVIK_PARENT_WINID, and
// each window of the module is made a transient window of it (on X11). With
// no id, or on a platform that has no foreign windows, they stand alone.
#pragma once

#include <QWindow>
#include <functional>

class QWidget;

namespace engine {

// The window of an id; QWindow::fromWinId unless a test puts another in.
using ForeignWindowFinder = std::function<QWindow*(WId)>;

// The workbench's window, or nullptr; found once and kept. `find` replaces
// the platform's lookup (for tests) and is used wherever foreign windows are
// offered; without it they are looked up only on X11.
QWindow* WorkbenchWindow(const ForeignWindowFinder& find = {});

// Makes `widget`'s window a transient window of the workbench's, when there
// is one. A window of its own (not a message box) then ends the module's
// event loop when it closes, as the last window of the module does.
void KeepAboveWorkbench(QWidget* widget, const ForeignWindowFinder& find = {});

}  // namespace engine
