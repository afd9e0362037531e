#include "scheme/show_ss_window.h"

#include <algorithm>

#include "data/nonlinear_store.h"
#include "dialogs/nonlinear_dialog.h"
#include "scheme/scheme_texts.h"

namespace {

constexpr int kWidth = 638;
constexpr int kHeight = 400;
constexpr int kAcceleratorTable = 2;
constexpr int kIcon = 1001;
constexpr int kCloseCommand = 105;  // Escape
constexpr int kEnterCommand = 104;
constexpr unsigned kTintIndex = 9;  // the light sky blue of the default palette

}  // namespace

TShowSS_Window::TShowSS_Window(platform::TFrameWindow* parent, StrShemaForm& scheme,
                               SS_DATA_DISK& working)
    : TFrameWindow(parent, kActualSchemeCaption), scheme_(scheme), working_(working) {
  using namespace platform;
  Attr.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_SYSMENU;
  Attr.AccelTable = kAcceleratorTable;
  Attr.W = kWidth;
  Attr.H = kHeight;
  // Centred on the screen's working area at the scale it opens at (its
  // owner's); kept on it when the screen is smaller than the window.
  const int scale = parent != nullptr ? parent->Scale() : 1;
  Attr.X = std::max(0, (FullScreenClientWidth() - kWidth * scale) / 2);
  Attr.Y = std::max(0, (FullScreenClientHeight() + 20 - kHeight * scale) / 2);
  SetIcon(kIcon);
  SetIconSm(kIcon);
}

void TShowSS_Window::Paint(platform::TDC& dc) {
  scheme_.Compile(working_);
  scheme_.DrawPicture(dc, StrShemaForm::DISPLAY);
  scheme_.DrawNonlinearMarks(dc, PeekNonlinear(CompanionName(working_.GetFileName())));
  // The two signal lines below the lowest row still fit the window.
  scheme_.DrawValues(dc, working_, Attr.H - 50, kWidth, kHeight - 30);
  // The tint: destination AND the tint colour turns white into the tint and
  // leaves black black.
  const platform::TColor tint = platform::PaletteIndex(kTintIndex);
  dc.SelectPen(tint, 1);
  dc.SelectBrush(tint);
  const int previousMode = dc.SetROP2(platform::R2_MASKPEN);
  dc.Rectangle(0, 0, kWidth, kHeight);
  dc.SetROP2(previousMode);
  dc.RestoreBrush();
  dc.RestorePen();
}

bool TShowSS_Window::EvCommand(int id) {
  if (id == kCloseCommand) {
    CloseWindow();
    return true;
  }
  return id == kEnterCommand;
}

void TShowSS_Window::EvRButtonDown(platform::TPoint point) {
  const int place = nl::PlaceOfElement(scheme_.ElementAt({point.x, point.y}));
  if (place < 0) return;
  RunNonlinearDialog(this, working_, place);
  // The marks and the main window's status line follow what was stored.
  Invalidate();
  if (auto* owner = dynamic_cast<platform::TFrameWindow*>(Parent)) owner->Invalidate();
}
