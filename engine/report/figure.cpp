/*
 * Lays out and paints a plot on a Painter: title, grid, axes, curves, marks and a wrapped legend.
 * DrawFigure measures text first, since the plot's sides depend on the tick labels, and settles
 * the axis ranges; it then paints from back to front, with curves and marks clipped to the plot.
 * Ticks picks the values and labels for a range and Scale turns values into painter units, so both
 * must get the same final ranges for grid, labels and curves to agree. The helpers for padding a
 * range and lightening a colour stand apart from that path.
 */
#include "engine/report/figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/report/axis_ticks.h"

namespace engine {

namespace {

constexpr uint32_t kMinorGrid = 0xf2f2f2;

struct Tick {
  double Value;
  std::string Label;  // empty for a minor tick
};

// "0.01", "100"; past that 10ⁿ, as the decades are read.
std::string DecadeLabel(int exponent) {
  // Exponents from -3 to 4 print in full, 0.001 to 10000. Beyond them the power serves as value,
  // step and largest at once, so exponent 5 gets a mantissa without decimals: "1·10⁵".
  if (exponent >= -3 && exponent <= 4) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::pow(10.0, exponent));
    return text;
  }
  return TickLabel(std::pow(10.0, exponent), std::pow(10.0, exponent), std::pow(10.0, exponent));
}

// The ticks of an axis: round steps of a linear axis (no label twice), the
// decades of a logarithmic one with 2…9 times each between them (those of
// 2 and 5 labelled where the range spans less than two decades).
std::vector<Tick> Ticks(const FigureAxis& a) {
  std::vector<Tick> ticks;
  if (a.Log) {
    // The tests are negated so that a NaN end fails them too; such a range gets no ticks.
    if (!(a.Lo > 0) || !(a.Hi > a.Lo)) return ticks;
    const int first = static_cast<int>(std::floor(std::log10(a.Lo)));
    const int last = static_cast<int>(std::ceil(std::log10(a.Hi)));
    // Counts between the whole decades that enclose the range: 1 to 100 gives 0 and 2, so 2, 5, 20
    // and 50 are labelled, while 0.5 to 20 gives -1 and 2 and leaves them bare.
    const bool fine = last - first <= 2;
    for (int e = first; e <= last && e - first < 400; ++e)
      for (int m = 1; m <= 9; ++m) {
        const double v = m * std::pow(10.0, e);
        // The enclosing decades reach past the range, so ticks outside it are dropped; the small
        // allowance keeps a tick at the very end that is off only by rounding.
        if (v < a.Lo * (1 - 1e-12) || v > a.Hi * (1 + 1e-12)) continue;
        std::string label;
        if (m == 1) {
          label = DecadeLabel(e);
        } else if (fine && (m == 2 || m == 5)) {
          char text[32];
          std::snprintf(text, sizeof text, "%g", v);
          label = text;
        }
        ticks.push_back({v, label});
      }
    return ticks;
  }
  for (LabelledTick& t : RoundTickMarks(a.Lo, a.Hi, a.Degrees))
    ticks.push_back({t.Value, std::move(t.Label)});
  return ticks;
}

// From an axis's values to the painter's units.
struct Scale {
  double From, To, Lo, Hi;  // [From, To] for values [Lo, Hi]
  bool Log = false;
  double operator()(double v) const {
    if (Log) {
      // Zero lies infinitely far left on a logarithmic axis and gets a huge negative position;
      // negative values and NaN have no position and give NaN.
      if (!(v > 0)) return v == 0 ? -1e300 : NAN;
      const double lo = std::log10(Lo), hi = std::log10(Hi);
      return hi > lo ? From + (std::log10(v) - lo) / (hi - lo) * (To - From) : (From + To) / 2;
    }
    // Values 0 to 10 laid on 100 to 500 put 2.5 at 200. An empty range has no slope, so everything
    // goes to the middle instead of being divided by zero.
    return Hi > Lo ? From + (v - Lo) / (Hi - Lo) * (To - From) : (From + To) / 2;
  }
};

PaintDash DashOf(LineStyle style, double width) {
  // The pattern grows with the line but treats thinner lines as 1 wide: dashed gives 8 and 4 at
  // width 2, and 4 and 2 at width 0.5.
  const double w = std::max(1.0, width);
  switch (style) {
    case LineStyle::Dashed:
      return {4 * w, 2 * w};
    case LineStyle::Dotted:
      return {1 * w, 2 * w};
    case LineStyle::DashDot:
      return {5 * w, 2 * w};
    case LineStyle::Solid:
      break;
  }
  return {};
}

double WidestLabel(Painter& p, const std::vector<Tick>& ticks, const PaintFont& font) {
  double widest = 0;
  for (const Tick& t : ticks) widest = std::max(widest, p.TextWidth(t.Label, font));
  return widest;
}

// A line along the plot as sharp as the surface allows: on the image one
// row or column of pixels, elsewhere a hairline of the same width.
void HorizontalLine(Painter& p, double y, double x0, double x1, uint32_t rgb) {
  // Flooring keeps the strip from straddling two pixel rows; other surfaces centre it on y. For y
  // = 20.7 the image fills 20 to 21, the others 20.2 to 21.2.
  const double row = p.Surface() == Painter::Kind::Image ? std::floor(y) : y - 0.5;
  p.FillRect(x0, row, x1, row + 1, rgb);
}
void VerticalLine(Painter& p, double x, double y0, double y1, uint32_t rgb) {
  const double column = p.Surface() == Painter::Kind::Image ? std::floor(x) : x - 0.5;
  p.FillRect(column, y0, column + 1, y1, rgb);
}

// The legend's entries: a square of a curve's colour, or a mark's shape,
// with its name.
struct LegendItem {
  std::string Text;
  uint32_t Colour;
  bool Mark;
  MarkShape Shape;
};

// Each named curve keeps its own entry, ahead of the marks. Marks sharing a name collapse into the
// first of them, whose colour and shape stand for the group; a curve of the same name does not
// absorb them.
std::vector<LegendItem> LegendOf(const Figure& f) {
  std::vector<LegendItem> items;
  for (const FigureCurve& c : f.Curves)
    if (!c.Legend.empty()) items.push_back({c.Legend, c.Colour, false, MarkShape::Disc});
  for (const FigureMark& m : f.Marks) {
    if (m.Legend.empty()) continue;
    bool seen = false;
    for (const LegendItem& i : items) seen = seen || (i.Mark && i.Text == m.Legend);
    if (!seen) items.push_back({m.Legend, m.Colour, true, m.Shape});
  }
  return items;
}

void DrawMark(Painter& p, MarkShape shape, double x, double y, double r, uint32_t rgb) {
  switch (shape) {
    case MarkShape::Disc:
      p.Disc(x, y, r, rgb);
      break;
    case MarkShape::Cross:
      // The stroke follows the radius but stays at least 1 wide: radius 5 gives 2.
      p.Cross(x, y, r, std::max(1.0, r / 2.5), rgb);
      break;
    case MarkShape::Ring:
      p.Ring(x, y, r, std::max(1.0, r / 2.5), rgb);
      break;
  }
}

// The axis's range widened about its middle to `span`.
void Widen(FigureAxis& a, double span) {
  const double middle = (a.Lo + a.Hi) / 2;
  a.Lo = middle - span / 2;
  a.Hi = middle + span / 2;
}

}  // namespace

// Values that are not finite are skipped. Without a spread the range reaches 1 to either side, so
// 5 alone gives 4 to 6 and an empty list -1 to 1; otherwise 5% is added at each end, 0 to 10
// becoming -0.5 to 10.5.
std::pair<double, double> PaddedRange(const std::vector<double>& values) {
  double lo = 0, hi = 0;
  bool first = true;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    lo = first ? v : std::min(lo, v);
    hi = first ? v : std::max(hi, v);
    first = false;
  }
  if (!(hi > lo)) return {lo - 1, hi + 1};
  const double pad = 0.05 * (hi - lo);
  return {lo - pad, hi + pad};
}

// Each channel moves 11/20 of the way to 255 in integer arithmetic: 0 becomes 140 and 255 stays.
// No result exceeds 255, so the shifted channels cannot spill into each other.
uint32_t LighterColour(uint32_t rgb) {
  auto towards = [](uint32_t v) { return v + (255 - v) * 11 / 20; };
  return towards((rgb >> 16) & 0xff) << 16 | towards((rgb >> 8) & 0xff) << 8 | towards(rgb & 0xff);
}

PlotArea DrawFigure(Painter& p, const Figure& figure, double x0, double y0, double width,
                    double height, const FigureStyle& s) {
  const PaintFont font{s.FontSize, false, false}, bold{s.FontSize, true, false};
  const double line = p.LineHeight(font), ascent = p.Ascent(font), descent = p.Descent(font);
  // Working copies, because an equal scale widens them while the caller's figure must stay as it
  // is.
  FigureAxis xAxis = figure.X, left = figure.Left;
  const std::vector<LegendItem> legend = LegendOf(figure);

  // The legend's rows, from the bottom, each as wide as the figure allows.
  const double marker = 10 * s.FontSize / 12, markerGap = 5 * s.FontSize / 12,
               itemGap = 14 * s.FontSize / 12;
  std::vector<std::vector<size_t>> rows;
  std::vector<double> rowWidths;
  for (size_t i = 0; i < legend.size(); ++i) {
    const double w = marker + markerGap + p.TextWidth(legend[i].Text, font);
    // An item too wide for any row still gets one to itself, so no row is ever empty.
    if (rows.empty() || rowWidths.back() + itemGap + w > width - 2 * s.Margin) {
      rows.push_back({});
      // Starting at minus one gap cancels the gap added with the first item: widths 50 and 60 with
      // a gap of 14 end at 124.
      rowWidths.push_back(-itemGap);
    }
    rows.back().push_back(i);
    rowWidths.back() += itemGap + w;
  }
  // Height for one row is kept even when there is no legend.
  const double legendRows = static_cast<double>(std::max<size_t>(rows.size(), 1));

  // The rows from the top: the title, the plot; from the bottom: the
  // legend, the horizontal axis's title and its labels. The plot's sides
  // follow from its axes' labels, which follow from its ranges: an equal
  // scale, which widens a range, is laid out twice.
  const double titleTop = y0 + s.Margin;
  const double top = titleTop + (figure.Title.empty() ? 0 : line + 12);
  const double legendTop = y0 + height - s.Margin - legendRows * line;
  const double xTitleTop = legendTop - (legend.empty() ? 0 : 16) - line;
  const double bottom = xTitleTop - 4 - line - s.LabelGap;
  std::vector<Tick> xTicks, leftTicks;
  std::vector<std::vector<Tick>> rightTicks(figure.Right.size());
  std::vector<double> rightLabelWidths(figure.Right.size());
  double plotLeft = 0, plotRight = 0;
  for (int pass = 0; pass < (figure.EqualScale ? 2 : 1); ++pass) {
    if (pass == 1) {
      // Values per painter unit on each axis, taken from the sides the first pass found. The axis
      // with fewer is widened to match: 10 over 500 is 0.02 and 2 over 400 is 0.005, so the left
      // range grows to 8.
      const double ux = (xAxis.Hi - xAxis.Lo) / std::max(1.0, plotRight - plotLeft);
      const double uy = (left.Hi - left.Lo) / std::max(1.0, bottom - top);
      if (ux > uy) Widen(left, ux * (bottom - top));
      if (uy > ux) Widen(xAxis, uy * (plotRight - plotLeft));
    }
    xTicks = Ticks(xAxis);
    leftTicks = Ticks(left);
    double rightWidth = 0;
    for (size_t k = 0; k < figure.Right.size(); ++k) {
      rightTicks[k] = Ticks(figure.Right[k]);
      rightLabelWidths[k] = WidestLabel(p, rightTicks[k], font);
      // These pieces must match the steps by which the right axes are drawn below, or the last
      // axis would miss the space reserved for it.
      rightWidth += s.LabelGap + rightLabelWidths[k] + s.TitleGap + line + s.AxisSpacing;
    }
    plotLeft = x0 + s.Margin + (left.Title.empty() ? 0 : line + s.TitleGap) +
               WidestLabel(p, leftTicks, font) + s.LabelGap;
    double lastLabel = 0;
    // The last label is centred on its tick, so half of it may hang over the plot's right side.
    // Walking backwards passes over unlabelled minor ticks.
    for (auto it = xTicks.rbegin(); it != xTicks.rend() && lastLabel == 0; ++it)
      lastLabel = p.TextWidth(it->Label, font);
    plotRight =
        x0 + width - s.Margin - std::max(rightWidth, lastLabel / 2 + (rightWidth > 0 ? 0 : 10));
  }
  const PlotArea area{plotLeft, top, plotRight, bottom};
  const Scale sx{plotLeft, plotRight, xAxis.Lo, xAxis.Hi, xAxis.Log};
  // Bottom is given before top because painter y grows downwards; larger values then land higher.
  const Scale sLeft{bottom, top, left.Lo, left.Hi, false};
  auto yScale = [&](int axis) {
    // Axis 1 is the first on the right; 0 or a number out of range falls back to the left axis,
    // with its widened range.
    if (axis <= 0 || axis > static_cast<int>(figure.Right.size())) return sLeft;
    const FigureAxis& a = figure.Right[static_cast<size_t>(axis - 1)];
    return Scale{bottom, top, a.Lo, a.Hi, false};
  };

  if (!figure.Title.empty())
    p.Text(x0 + (width - p.TextWidth(figure.Title, font)) / 2, titleTop + ascent, figure.Title,
           font, kFigureText);

  // The grid at the ticks of the horizontal and the left axes, then the axes.
  for (const Tick& t : xTicks) {
    const double px = sx(t.Value);
    VerticalLine(p, px, top, bottom, t.Label.empty() ? kMinorGrid : kFigureGrid);
    if (!t.Label.empty())
      p.Text(std::round(px - p.TextWidth(t.Label, font) / 2), bottom + s.LabelGap + ascent, t.Label,
             font, kFigureText);
  }
  for (const Tick& t : leftTicks) {
    const double py = sLeft(t.Value);
    HorizontalLine(p, py, plotLeft, plotRight, kFigureGrid);
    p.Text(plotLeft - s.LabelGap - p.TextWidth(t.Label, font), std::round(py) + ascent / 2 - 1,
           t.Label, font, left.Colour);
  }
  // The extra unit here and on the vertical line closes the corners where the axis lines meet.
  HorizontalLine(p, bottom, plotLeft, plotRight + 1, kFigureAxisLine);
  VerticalLine(p, plotLeft, top, bottom + 1, kFigureAxisLine);
  if (!xAxis.Title.empty())
    p.Text((plotLeft + plotRight) / 2 - p.TextWidth(xAxis.Title, bold) / 2, xTitleTop + ascent,
           xAxis.Title, bold, kFigureText);
  if (!left.Title.empty())
    p.TextUpwards(x0 + s.Margin, (top + bottom) / 2 + p.TextWidth(left.Title, bold) / 2, left.Title,
                  bold, left.Colour);
  double axisAt = plotRight;
  for (size_t k = 0; k < figure.Right.size(); ++k) {
    const FigureAxis& a = figure.Right[k];
    const Scale y = yScale(static_cast<int>(k + 1));
    VerticalLine(p, axisAt, top, bottom + 1, a.Colour);
    for (const Tick& t : rightTicks[k])
      p.Text(axisAt + s.LabelGap, std::round(y(t.Value)) + ascent / 2 - 1, t.Label, font, a.Colour);
    const double titleLeft = axisAt + s.LabelGap + rightLabelWidths[k] + s.TitleGap;
    p.TextUpwards(titleLeft, (top + bottom) / 2 + p.TextWidth(a.Title, bold) / 2, a.Title, bold,
                  a.Colour);
    axisAt = titleLeft + line + s.AxisSpacing;
  }

  // The curves and the marks within the plot area; the marks' labels over
  // its edge where they must.
  p.Clip(plotLeft, top, plotRight + 1, bottom + 1);
  for (const FigureCurve& c : figure.Curves) {
    const Scale y = yScale(c.Axis);
    std::vector<PaintPoint> points;
    points.reserve(c.Points.size());
    // Points are mapped in their given order and none is dropped, so off-range positions,
    // including NaN, reach the painter.
    for (const PaintPoint& q : c.Points) points.push_back({sx(q.X), y(q.Y)});
    p.Polyline(points, c.Width, c.Colour, DashOf(c.Style, c.Width));
  }
  for (const FigureMark& m : figure.Marks) {
    const Scale y = yScale(m.Axis);
    DrawMark(p, m.Shape, sx(m.X), y(m.Y), m.Radius, m.Colour);
  }
  // Clipping must end before the labels, since one above a mark near the top may cross the plot's
  // edge.
  p.Unclip();
  for (const FigureMark& m : figure.Marks) {
    if (m.Label.empty()) continue;
    const Scale y = yScale(m.Axis);
    const double px = sx(m.X), py = y(m.Y);
    // A mark outside the plot gets no label. The negated form also rejects NaN positions, which
    // fail every comparison.
    if (!(px >= plotLeft && px <= plotRight && py >= top && py <= bottom)) continue;
    p.Text(std::round(px - p.TextWidth(m.Label, font) / 2), std::round(py) - 8 - descent, m.Label,
           font, kFigureText);
  }

  // The legend, each row centred.
  for (size_t r = 0; r < rows.size(); ++r) {
    const double rowTop = legendTop + static_cast<double>(r) * line;
    double at = x0 + (width - rowWidths[r]) / 2.0;
    const double markerTop = rowTop + (line - marker) / 2.0;
    for (size_t i : rows[r]) {
      const LegendItem& item = legend[i];
      if (item.Mark) {
        DrawMark(p, item.Shape, at + marker / 2, markerTop + marker / 2, marker / 2 - 1,
                 item.Colour);
      } else {
        // A full square in the text colour, then a smaller one on top, leaves a frame one unit
        // wide.
        p.FillRect(at, markerTop, at + marker, markerTop + marker, kFigureText);
        p.FillRect(at + 1, markerTop + 1, at + marker - 1, markerTop + marker - 1, item.Colour);
      }
      at += marker + markerGap;
      p.Text(at, rowTop + ascent, item.Text, font, kFigureText);
      // Advances by the same widths and gap that built the row's width, which keeps the row
      // centred.
      at += p.TextWidth(item.Text, font) + itemGap;
    }
  }
  return area;
}

}  // namespace engine
