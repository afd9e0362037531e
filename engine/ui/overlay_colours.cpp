#include "engine/ui/overlay_colours.h"

#include <iterator>

namespace engine {

QColor OverlayColour(int index) {
  // Apart in hue and lightness, and from the present curves' blue
  // (0x1f77b4), red (the control) and green.
  static const QColor kColours[] = {{0xe3, 0x6c, 0x0a}, {0x7b, 0x3f, 0xa0}, {0x8c, 0x56, 0x4b},
                                    {0xd6, 0x3a, 0x9a}, {0x6b, 0x8e, 0x23}, {0x17, 0xa2, 0xb8},
                                    {0x55, 0x55, 0x55}, {0xb8, 0x86, 0x0b}};
  const int n = static_cast<int>(std::size(kColours));
  return kColours[((index % n) + n) % n];
}

}  // namespace engine
