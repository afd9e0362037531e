// Virtual-key codes, as the window system numbers them.
#pragma once

namespace platform {

enum : int {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_NUMPAD0 = 0x60,
  VK_NUMPAD4 = 0x64,
  VK_NUMPAD6 = 0x66,
  VK_NUMPAD9 = 0x69,
  VK_ADD = 0x6B,        // "+" of the numeric keypad
  VK_SUBTRACT = 0x6D,   // "-" of the numeric keypad
  VK_OEM_PLUS = 0xBB,   // the "=+" key
  VK_OEM_MINUS = 0xBD,  // the "-_" key
  VK_F1 = 0x70,
  VK_F2 = 0x71,
  VK_F3 = 0x72,
  VK_F4 = 0x73,
  VK_F5 = 0x74,
  VK_F6 = 0x75,
  VK_F12 = 0x7B,
  VK_F24 = 0x87,
  // Letters and digits are their ASCII codes: 'C', 'S', 'X', '0'.
};

// The virtual key of a Qt key code (Qt::Key) and whether it came from the
// numeric keypad; 0 for a key without one. A Cyrillic letter gives the key
// of the Latin letter at its place on the keyboard, so accelerators work in
// either layout.
int VirtualKeyFromQt(int qtKey, bool keypad);

}  // namespace platform
