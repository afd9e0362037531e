// Places of controls made at run time. They are given on the template's grid
// of dialog units, like the template's own controls, and turned into the
// pixels of the dialog's client area the same way, so that they line up with
// the template's frames, labels and edits whatever the desktop font.
#pragma once

struct PixelRect {
  int X, Y, Width, Height;
};

// The rectangle x, y, w x h in dialog units of template `resId`, in pixels.
PixelRect DialogUnitsToPixels(int resId, int x, int y, int w, int h);
