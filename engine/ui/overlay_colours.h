// The colours of earlier results laid over the present ones (runs in the
// results window, analyses in the analysis window): each its own, none of
// them the present curves' blue, in the order they are checked.
#pragma once

#include <QColor>

namespace engine {

QColor OverlayColour(int index);

// An earlier run's series in the results' plot have this object name, and
// the name of the present curve they stand for in this property.
inline const char* const kOverlaySeries = "overlay";
inline const char* const kOverlayCurve = "curve";

}  // namespace engine
