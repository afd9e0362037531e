// The colours of earlier results laid over the present ones (runs in the
// results window, analyses in the analysis window): each its own, none of
// them the present curves' blue, in the order they are checked.
#pragma once

#include <QColor>

namespace engine {

QColor OverlayColour(int index);

}  // namespace engine
