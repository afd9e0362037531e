// The marks of the nonlinear elements beside their blocks.
#include "data/nonlinear_shape.h"
#include "scheme/str_shema_form.h"

namespace {

// Red: it stands apart from the black picture and the navy highlight, and
// the actual-scheme window's tint leaves it a dark red.
constexpr platform::TColor kMarkColor = platform::PaletteIndex(13);
// The mark takes the two cells of a one-digit marker less a pixel all round.
constexpr int kMarkCells = 2;

}  // namespace

PixelBox StrShemaForm::MarkBox(int element) const {
  if (settings_ == nullptr || element < 0 || element >= static_cast<int>(Markers.size())) return {};
  const DATA_FILE& s = *settings_;
  const SchemePoint& m = Markers[static_cast<size_t>(element)];
  return {s.dxputss + m.x * s.mxrectangless + 1, m.y * s.istring + 1,
          kMarkCells * s.mxrectangless - 2, s.istring - 2};
}

void StrShemaForm::DrawNonlinearMarks(platform::TDC& dc, const NonlinearTable& table) const {
  if (settings_ == nullptr) return;
  dc.SelectPen(kMarkColor, 1);
  dc.SelectBrush(kMarkColor);
  const int previousMode = dc.SetROP2(platform::R2_COPYPEN);
  for (int place = 0; place < nl::kPlaces; ++place) {
    const int element = nl::ElementOfPlace(place);
    const int type = table.Rows[place].Type;
    if (element < 0 || element >= ElementCount || type == nl::NONE) continue;
    // The mark shows the kind of characteristic, drawn with typical values
    // so that every mark of one kind looks alike.
    const Characteristic c = CharacteristicOf(place, TypicalElement(type));
    for (const std::vector<PixelPoint>& piece : PiecesInBox(c, MarkBox(element))) {
      for (size_t k = 1; k < piece.size(); ++k)
        platform::DrawLine(dc, piece[k - 1].X, piece[k - 1].Y, piece[k].X, piece[k].Y);
    }
  }
  dc.SetROP2(previousMode);
  dc.RestoreBrush();
  dc.RestorePen();
}
