// Resources as data: dialog templates, menus, accelerator tables, bitmaps and
// icons, registered by number. The tables themselves live in resources/,
// which registers them with RegisterResources() (resources/resources.h); tests
// may register templates of their own.
#pragma once

#include <functional>
#include <vector>

class QImage;

namespace platform {

// Kinds of dialog controls.
enum class ControlKind {
  PushButton,
  DefPushButton,
  Edit,
  Text,          // static text, left-aligned
  CenteredText,  // static text, centred
  AutoRadioButton,
  AutoCheckBox,
  GroupBox,
  EtchedFrame,  // a frame (or a thin bar) without text
  Picture,      // a bitmap resource; the control takes the bitmap's size
  Icon,         // an icon resource
  NoteTab,
};

// Style flags of a control.
enum : unsigned {
  CS_HIDDEN = 1u << 0,       // not visible when the dialog opens
  CS_DISABLED = 1u << 1,     // greyed
  CS_BORDER = 1u << 2,       // edits: a border
  CS_AUTOHSCROLL = 1u << 3,  // edits: the text scrolls horizontally
  CS_SUNKEN = 1u << 4,       // texts: sunken
  CS_NOTABSTOP = 1u << 5,
  CS_GROUP = 1u << 6,  // starts a new group of radio buttons
};

// One control of a template. Position and size are in dialog units.
struct ControlTemplate {
  int Id;  // -1 for a control without id
  ControlKind Kind;
  const char* Text;  // UTF-8; nullptr or "" for none
  int X, Y, Width, Height;
  unsigned Style = 0;
  int Resource = 0;  // bitmap or icon number of a Picture or Icon
};

// Style flags of a dialog.
enum : unsigned {
  DS_CENTER = 1u << 0,    // centred on the screen
  DS_SYSMODAL = 1u << 1,  // application-modal and kept on top
  DS_SETFOREGROUND = 1u << 2,
};

struct DialogTemplate {
  int Id;
  int Width, Height;  // dialog units
  const char* Caption;
  const char* Font;  // "MS Sans Serif", "System": the desktop's sans-serif font
  int PointSize;     // never below 8 points on screen
  unsigned Style;
  std::vector<ControlTemplate> Controls;
};

// A menu: popups of items; an item with command 0 is a separator.
struct MenuItem {
  const char* Text;  // UTF-8; "&" marks the mnemonic, "\t" precedes the key name
  int Command;
  bool Checked = false;
};
struct MenuPopup {
  const char* Text;
  std::vector<MenuItem> Items;
};
struct MenuResource {
  int Id;
  std::vector<MenuPopup> Popups;
};

// Virtual-key accelerators. Keys are the window system's virtual-key codes
// (see keys.h).
enum : unsigned { ACC_ALT = 1u << 0, ACC_CONTROL = 1u << 1, ACC_SHIFT = 1u << 2 };
struct Accelerator {
  int Key;
  unsigned Modifiers;
  int Command;
};
struct AcceleratorTable {
  int Id;
  std::vector<Accelerator> Entries;
};

using ImageFactory = std::function<QImage()>;

// Registering a number twice replaces the earlier entry.
void RegisterDialog(const DialogTemplate& dialog);
void RegisterMenu(const MenuResource& menu);
void RegisterAccelerators(const AcceleratorTable& table);
void RegisterBitmap(int id, ImageFactory image);
void RegisterIcon(int id, ImageFactory image);

// nullptr (or a null image) for a number that is not registered.
const DialogTemplate* FindDialog(int id);
const MenuResource* FindMenu(int id);
const AcceleratorTable* FindAccelerators(int id);
QImage FindBitmap(int id);
QImage FindIcon(int id);

}  // namespace platform
