// The actual scheme for the lab report: the structural scheme compiled for
// the parameters of the working data file and drawn as the workbench's
// actual-scheme window draws it — the picture, the marks of the nonlinear
// elements, the list of the parameters it shows with their values and the
// types of the two signals — through the vector device context, read from
// the drawing settings and the picture of the program directory.
#pragma once

#include <functional>
#include <string>

#include "engine/report/painter.h"

namespace engine {

// The size of the drawing, in the picture's pixels (the window's
// 638 × 400 at most).
struct SchemeExtent {
  double Width = 0, Height = 0;
};

// What a fault of the installation is told through: a description file
// that cannot be read ends the process after it, as it ends the workbench.
using InstallationFault = std::function<void(const std::string& message)>;

// Draws at (0, 0) of the painter; answers the size drawn.
SchemeExtent DrawActualScheme(Painter& painter, const InstallationFault& fault);

}  // namespace engine
