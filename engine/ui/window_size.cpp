#include "engine/ui/window_size.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace engine {

void ResizeWithinScreen(QWidget* window, int width, int height) {
  QScreen* screen =
      window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    // Room for the window's frame and a panel of the desktop.
    const QSize room = screen->availableGeometry().size() - QSize(16, 48);
    width = std::min(width, std::max(room.width(), window->minimumWidth()));
    height = std::min(height, std::max(room.height(), window->minimumHeight()));
  }
  window->resize(width, height);
}

}  // namespace engine
