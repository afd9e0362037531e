#include "dialogs/dialog_units.h"

#include "platform/dialog.h"
#include "platform/resource.h"

namespace {

// a * b / c rounded half away from zero, as the template's own controls are.
int MulDiv(int a, int b, int c) {
  const long long p = static_cast<long long>(a) * b;
  return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

}  // namespace

PixelRect RunTimePlace(int resId, int x, int y, int w, int h) {
  const platform::DialogTemplate* t = platform::FindDialog(resId);
  if (t == nullptr) return {x, y, w, h};
  // One unit is a quarter of the character width and an eighth of its
  // height; two pixels of the given place make one unit.
  const platform::TDialogUnits u = platform::DialogUnitsOf(*t);
  auto px = [&u](int v) { return MulDiv(v, u.CharWidth, 8); };
  auto py = [&u](int v) { return MulDiv(v, u.CharHeight, 16); };
  return {px(x), py(y), px(w), py(h)};
}
