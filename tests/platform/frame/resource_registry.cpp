// A plain registry of menus, accelerator tables and icons for the tests.
#include <QImage>

#include <map>

#include "platform/resource.h"

namespace platform {
namespace {

// Each table is a static inside a function, built on first use, so registering works even while
// other files' globals are still being initialised.
std::map<int, DialogTemplate>& Dialogs() {
  static std::map<int, DialogTemplate> table;
  return table;
}
std::map<int, MenuResource>& Menus() {
  static std::map<int, MenuResource> table;
  return table;
}
std::map<int, AcceleratorTable>& Accels() {
  static std::map<int, AcceleratorTable> table;
  return table;
}
std::map<int, ImageFactory>& Bitmaps() {
  static std::map<int, ImageFactory> table;
  return table;
}
std::map<int, ImageFactory>& Icons() {
  static std::map<int, ImageFactory> table;
  return table;
}

template <typename T>
const T* Find(const std::map<int, T>& table, int id) {
  // The pointer leads into the map and stays valid as other ids are added; registering the same id
  // again changes what it points to.
  auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

// Runs the factory on each call, so callers get an image of their own. An unknown id or an empty
// factory gives a null QImage.
QImage Make(const std::map<int, ImageFactory>& table, int id) {
  auto it = table.find(id);
  return it == table.end() || !it->second ? QImage() : it->second();
}

}  // namespace

// A repeated id replaces the earlier entry, which lets every test register its tables afresh.
void RegisterDialog(const DialogTemplate& dialog) { Dialogs()[dialog.Id] = dialog; }
void RegisterMenu(const MenuResource& menu) { Menus()[menu.Id] = menu; }
void RegisterAccelerators(const AcceleratorTable& table) { Accels()[table.Id] = table; }
void RegisterBitmap(int id, ImageFactory image) { Bitmaps()[id] = std::move(image); }
void RegisterIcon(int id, ImageFactory image) { Icons()[id] = std::move(image); }
const DialogTemplate* FindDialog(int id) { return Find(Dialogs(), id); }
const MenuResource* FindMenu(int id) { return Find(Menus(), id); }
const AcceleratorTable* FindAccelerators(int id) { return Find(Accels(), id); }
QImage FindBitmap(int id) { return Make(Bitmaps(), id); }
QImage FindIcon(int id) { return Make(Icons(), id); }

}  // namespace platform
