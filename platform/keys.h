// Virtual-key codes, as the window system numbers them.
#pragma once

namespace platform {

enum : int {
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_NUMPAD4 = 0x64,
  VK_NUMPAD6 = 0x66,
  VK_F1 = 0x70,
  VK_F2 = 0x71,
  VK_F3 = 0x72,
  VK_F4 = 0x73,
  VK_F5 = 0x74,
  VK_F6 = 0x75,
  // Letters are their capital ASCII codes: 'C', 'S', 'X'.
};

}  // namespace platform
