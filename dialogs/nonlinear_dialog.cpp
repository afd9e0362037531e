#include "dialogs/nonlinear_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/nonlinear_shape.h"
#include "data/nonlinear_texts.h"
#include "dialogs/field_focus.h"
#include "platform/code_page.h"
#include "rules/eval_expression.h"

namespace {

using namespace platform;

constexpr int kFirstEdit = 11201;   // 11201 + 2·place + parameter
constexpr int kFirstPlace = 14201;  // 14201 + place
constexpr int kFirstType = 14301;   // 14301 + 10·place + button
constexpr int kLabels[2] = {12211, 12212};
constexpr int kDrawing = 12300;
constexpr int kNote = 12301;

// What an empty parameter gets when its type is picked: a level of 1 and a
// zone of a tenth of it for the static characteristics, a gap of about half
// a degree, a friction whose stiction is half as large again.
constexpr const char* kUsual[nl::kTypes][2] = {
    {"", ""},     {"1", "-1"},  {"0.1", ""},  {"0.1", "1"},    {"1", ""},
    {"0.1", "1"}, {"0.1", "1"}, {"0.01", ""}, {"0.1", "0.15"},
};

// The drawing's colours: the axes grey, the characteristic navy.
constexpr TColor kAxisColor = PaletteIndex(12);
constexpr TColor kCurveColor = PaletteIndex(4);
constexpr int kMargin = 18;  // room for the axes' names and the marks' symbols
constexpr int kTick = 3;
constexpr int kSymbolHeight = 13;  // a level's symbol stands on its tick, clear of the graph

void Line(TDC& dc, PixelPoint a, PixelPoint b) { DrawLine(dc, a.X, a.Y, b.X, b.Y); }

// The characteristic of `row` in a box of width x height pixels: the axes
// with their names, the graph two pixels wide, each parameter a tick on its
// axis (and on the other side for an odd characteristic) with its symbol.
void PaintCharacteristic(TDC& dc, int width, int height, int place, const NonlinearElement& row) {
  dc.SelectPen(kAxisColor, 1);
  dc.SelectBrush(PaletteIndex(19));
  dc.Rectangle(0, 0, width, height);
  dc.RestoreBrush();
  const PixelBox box{kMargin, kMargin / 2, width - 2 * kMargin, height - kMargin - kMargin / 2};
  const Characteristic c = CharacteristicOf(place, row);
  const PixelPoint origin = box.Map(c, {0, 0});
  const int right = box.Left + box.Width - 1, bottom = box.Top + box.Height - 1;
  dc.SelectBrush(kAxisColor);
  DrawLine(dc, box.Left - kTick, origin.Y, right + kTick, origin.Y);
  DrawLine(dc, origin.X, bottom + kTick, origin.X, box.Top - kTick);
  dc.RestoreBrush();
  dc.RestorePen();

  TFontSpec font;
  font.Face = "MS Sans Serif";
  font.Height = 11;
  dc.SelectFont(font);
  const int type = std::clamp(row.Type, 0, nl::kTypes - 1);
  const std::string xName = nl::kAxisNames[type][0], yName = nl::kAxisNames[type][1];
  dc.TextOut(right + kTick - dc.TextWidth(xName), origin.Y + 3, xName);
  dc.TextOut(origin.X + 4, box.Top - kTick - 2, yName);

  dc.SelectPen(kCurveColor, 1);
  dc.SelectBrush(kCurveColor);
  for (const std::vector<PixelPoint>& piece : PiecesInBox(c, box)) {
    for (size_t k = 1; k < piece.size(); ++k) {
      Line(dc, piece[k - 1], piece[k]);
      Line(dc, {piece[k - 1].X + 1, piece[k - 1].Y + 1}, {piece[k].X + 1, piece[k].Y + 1});
    }
  }
  // A characteristic odd in x has its parameters on both sides; the
  // saturation's two limits are marks of their own.
  const bool odd = row.Type != nl::SATURATION;
  for (const Characteristic::Mark& m : c.Marks) {
    for (int side : {1, -1}) {
      if (side < 0 && !odd) continue;
      if (m.OnX) {
        const PixelPoint at = box.Map(c, {side * m.At, 0});
        Line(dc, {at.X, at.Y - kTick}, {at.X, at.Y + kTick});
        if (side > 0) dc.TextOut(at.X - dc.TextWidth(m.Symbol) / 2, at.Y + kTick + 1, m.Symbol);
      } else {
        const PixelPoint at = box.Map(c, {0, side * m.At});
        Line(dc, {at.X - kTick, at.Y}, {at.X + kTick, at.Y});
        if (side > 0 || !odd)
          dc.TextOut(at.X - kTick - 2 - dc.TextWidth(m.Symbol), at.Y - kSymbolHeight, m.Symbol);
      }
    }
  }
  dc.RestoreBrush();
  dc.RestorePen();
  dc.RestoreFont();
}

}  // namespace

TNonlinearDialog::TNonlinearDialog(TWindow* parent, int resId) : TDialog(parent, resId) {
  // The order of NonlinearTransfer: the edits, the type buttons place by
  // place, the place buttons.
  for (int p = 0; p < nl::kPlaces; ++p)
    for (int i = 0; i < 2; ++i) Edits[p][i] = new TEdit(this, kFirstEdit + 2 * p + i, kFieldSize);
  for (int p = 0; p < nl::kPlaces; ++p)
    for (int k = 0; k < PlaceTypeCount(p); ++k)
      TypeButtons[PlaceTypeSlot(p) + k] = new TRadioButton(this, kFirstType + 10 * p + k);
  for (int p = 0; p < nl::kPlaces; ++p) PlaceButtons[p] = new TRadioButton(this, kFirstPlace + p);
  for (int i = 0; i < 2; ++i) Labels[i] = new TStatic(this, kLabels[i]);
  Note = new TStatic(this, kNote);
  Drawing = new TDrawingBox(this, kDrawing);
  SetTransferBuffer(&NonlinearTransfer, sizeof NonlinearTransfer);
}

int TNonlinearDialog::Place() const {
  for (int p = 0; p < nl::kPlaces; ++p)
    if (PlaceButtons[p]->GetCheck() == BF_CHECKED) return p;
  return 0;
}

int TNonlinearDialog::TypeAt(int place) const {
  for (int k = 0; k < PlaceTypeCount(place); ++k)
    if (TypeButtons[PlaceTypeSlot(place) + k]->GetCheck() == BF_CHECKED) return PlaceType(place, k);
  return nl::NONE;
}

bool TNonlinearDialog::ShownRow(NonlinearElement& row) const {
  const int place = Place();
  row = NonlinearElement{};
  row.Type = TypeAt(place);
  for (int i = 0; i < nl::ParameterCount(row.Type); ++i) {
    const std::string text = Utf8ToCp1251(Edits[place][i]->GetText());
    if (EvalExpression(text.c_str(), row.P[i]) != EVAL_OK) return false;
  }
  return true;
}

void TNonlinearDialog::SetupWindow() {
  TDialog::SetupWindow();
  int place = Place();
  // A refusal of another place's field brings that place up.
  if (const TControl* start = StartFocus()) {
    const int id = start->GetId();
    if (id >= kFirstEdit && id < kFirstEdit + 2 * nl::kPlaces) place = (id - kFirstEdit) / 2;
  }
  for (int p = 0; p < nl::kPlaces; ++p) PlaceButtons[p]->SetCheck(p == place ? 1 : 0);
  for (auto& pair : Edits)
    for (TEdit* edit : pair) OnTextChanged(*edit, [this] { Redraw(); });
  ShowPlace(place);
}

void TNonlinearDialog::EvCommand(int id, int notifyCode) {
  (void)notifyCode;
  if (id >= kFirstPlace && id < kFirstPlace + nl::kPlaces) {
    ShowPlace(id - kFirstPlace);
  } else if (id >= kFirstType && id < kFirstType + 10 * nl::kPlaces) {
    ShowParameters(true);
    Redraw();
  }
}

void TNonlinearDialog::ShowPlace(int place) {
  for (int p = 0; p < nl::kPlaces; ++p) {
    const bool on = p == place;
    for (int k = 0; k < PlaceTypeCount(p); ++k) {
      TypeButtons[PlaceTypeSlot(p) + k]->Show(on);
      TypeButtons[PlaceTypeSlot(p) + k]->Enable(on);
    }
    if (!on) {
      for (TEdit* edit : Edits[p]) {
        edit->Show(false);
        edit->Enable(false);
      }
    }
  }
  Note->SetText(nl::kPlaceNotes[place]);
  ShowParameters(false);
  Redraw();
}

void TNonlinearDialog::ShowParameters(bool fill) {
  const int place = Place(), type = TypeAt(place), count = nl::ParameterCount(type);
  for (int i = 0; i < 2; ++i) {
    const bool used = i < count;
    TEdit* edit = Edits[place][i];
    if (used && fill && edit->GetText().empty()) edit->SetText(kUsual[type][i]);
    edit->Show(used);
    edit->Enable(used);
    Labels[i]->SetText(ParameterLabel(place, type, i));
  }
}

void TNonlinearDialog::Redraw() {
  NonlinearElement row;
  if (!ShownRow(row)) row = NonlinearElement{};
  const int place = Place();
  Drawing->Draw([place, row](TDC& dc, int width, int height) {
    PaintCharacteristic(dc, width, height, place, row);
  });
}

int RunNonlinearDialog(TWindow* parent, SS_DATA_DISK& working, int place) {
  TNonlinearDialog dialog(parent, 30);
  ExchangeNonlinear(working, XFER_LOAD, place);
  // A refused store shows the dialog again with the typed texts, at the
  // place and in the field of the refusal.
  for (;;) {
    const int result = dialog.Execute();
    if (result != IDOK) return result;
    if (ExchangeNonlinear(working, XFER_STORE, place) != 0) return result;
    FocusRefusedField(dialog);
  }
}

int MenuPlace(int form, int selectedElement) {
  if (form != SF_SCHEME) return nl::ERROR_CHANNEL;
  const int place = nl::PlaceOfElement(selectedElement);
  return place >= 0 ? place : nl::SENSING;
}
