/*
 * Stores resources in one map per entry type, keyed by number; the Register functions write to the
 * maps and the Find functions look them up.
 */
#include "platform/resource.h"

#include <QImage>
#include <map>

namespace platform {
namespace {

template <typename T>
std::map<int, T>& Table() {
  static std::map<int, T> table;
  return table;
}

// Bitmaps and icons hold the same factory type, so separate wrapper types give them separate
// tables; bitmap 1 and icon 1 can coexist.
struct BitmapEntry {
  ImageFactory Make;
};
struct IconEntry {
  ImageFactory Make;
};

// The pointer stays valid as other numbers are added, since map nodes do not move; registering the
// same number again overwrites the object it points to.
template <typename T>
const T* Find(int id) {
  auto& table = Table<T>();
  auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace

void RegisterDialog(const DialogTemplate& dialog) { Table<DialogTemplate>()[dialog.Id] = dialog; }
void RegisterMenu(const MenuResource& menu) { Table<MenuResource>()[menu.Id] = menu; }
void RegisterAccelerators(const AcceleratorTable& table) {
  Table<AcceleratorTable>()[table.Id] = table;
}
void RegisterBitmap(int id, ImageFactory image) {
  Table<BitmapEntry>()[id] = BitmapEntry{std::move(image)};
}
void RegisterIcon(int id, ImageFactory image) {
  Table<IconEntry>()[id] = IconEntry{std::move(image)};
}

const DialogTemplate* FindDialog(int id) { return Find<DialogTemplate>(id); }
const MenuResource* FindMenu(int id) { return Find<MenuResource>(id); }
const AcceleratorTable* FindAccelerators(int id) { return Find<AcceleratorTable>(id); }

QImage FindBitmap(int id) {
  const BitmapEntry* entry = Find<BitmapEntry>(id);
  // The factory runs on every call; an empty one gives a null image.
  return entry && entry->Make ? entry->Make() : QImage();
}

QImage FindIcon(int id) {
  const IconEntry* entry = Find<IconEntry>(id);
  return entry && entry->Make ? entry->Make() : QImage();
}

}  // namespace platform
