#include "tests/support/frame_driver.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace platform {

bool SendCommand(TFrameWindow& frame, int command) {
  return FrameDriver::RunCommand(frame, command);
}

TCommandEnabler QueryCommand(TFrameWindow& frame, int command) {
  return FrameDriver::CommandState(frame, command);
}

void OpenPopup(TFrameWindow& frame, int popupIndex) {
  // Through the menu widget, as the user opens it; a frame not yet shown
  // asks its items all the same.
  if (auto* window = qobject_cast<QMainWindow*>(frame.Widget()); window && popupIndex >= 0) {
    const QList<QAction*> popups = window->menuBar()->actions();
    if (popupIndex < popups.size()) {
      if (QMenu* menu = popups[popupIndex]->menu()) {
        emit menu->aboutToShow();
        return;
      }
    }
  }
  FrameDriver::QueryPopup(frame, popupIndex);
}

}  // namespace platform
