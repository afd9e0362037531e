// Places of controls made at run time. They are given in the pixels of a
// dialog of two pixels per dialog unit (the grid the templates were laid out
// on) and turned into pixels of the dialog's own grid, computed from the
// desktop font, so that they line up with the template's frames, labels and
// edits whatever the font.
#pragma once

struct PixelRect {
  int X, Y, Width, Height;
};

// The place x, y, w x h, at two pixels per unit of template `resId`, in
// pixels of that template's grid.
PixelRect RunTimePlace(int resId, int x, int y, int w, int h);
