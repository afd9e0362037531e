// The first size of the module's windows: the size each was laid out for,
// made smaller where the screen is (a projector of 1024 x 768), so that no
// window opens with its buttons off the screen.
#pragma once

class QWidget;

namespace engine {

void ResizeWithinScreen(QWidget* window, int width, int height);

}  // namespace engine
