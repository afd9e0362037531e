/*
 * Turns the results of a loop analysis, a locus study or a sweep into Figure values: axis ranges,
 * curves and marks in the units of the data, with no painting done here. Small helpers build a
 * curve, a mark, an axis or an empty plane, and each figure function fixes a view and appends its
 * curves and marks to it. ViewOfRoots and ExtentOfLocus work out their views apart from the
 * drawing, and RootsFigure and LocusFigure take their axis ranges from them. Lines meant to cross
 * the whole plane are given ends far outside the view instead of being fitted to it.
 */
#include "engine/lab_report/report_figures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "engine/analysis/frequency_response.h"
#include "engine/model/model_texts.h"
#include "engine/report/plot_points.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/study/study_texts.h"
#include "engine/ui/ui_texts.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

constexpr uint32_t kBlue = 0x1f77b4, kOrange = 0xff7f0e, kGreen = 0x2ca02c, kRed = 0xd62728,
                   kPurple = 0x9467bd, kGrey = 0x7f7f7f, kBlack = 0x000000, kLightGrey = 0xb0b0b0,
                   kYellow = 0xffd700;

// The branches' colours, one after another.
constexpr uint32_t kBranchColours[] = {0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd,
                                       0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf};

FigureCurve Curve(std::vector<PaintPoint> points, uint32_t colour, double width,
                  LineStyle style = LineStyle::Solid, std::string legend = "") {
  FigureCurve c;
  c.Points = std::move(points);
  c.Colour = colour;
  c.Width = width;
  c.Style = style;
  c.Legend = std::move(legend);
  return c;
}

FigureMark Mark(double x, double y, uint32_t colour, MarkShape shape, double radius,
                std::string legend = "") {
  FigureMark m;
  m.X = x;
  m.Y = y;
  m.Colour = colour;
  m.Shape = shape;
  m.Radius = radius;
  m.Legend = std::move(legend);
  return m;
}

// The vertical range holds the values and `level` (0 dB, −180°).
FigureAxis ValueAxis(const std::vector<double>& values, double level, const std::string& title,
                     bool degrees) {
  std::vector<double> all = values;
  all.push_back(level);
  auto [lo, hi] = PaddedRange(all);
  FigureAxis a;
  a.Lo = lo;
  a.Hi = hi;
  a.Title = title;
  a.Degrees = degrees;
  return a;
}

Figure FrequencyFigure(const LoopAnalysis& a, const std::string& title,
                       const std::vector<double>& values, double level,
                       const std::string& axisTitle, bool degrees) {
  Figure f;
  f.Title = title;
  const FrequencyTable& t = a.Frequency;
  f.X.Log = true;
  f.X.Title = kAxisOmega;
  if (!t.Omega.empty()) {
    f.X.Lo = t.Omega.front();
    // At least one decade stays in view: a table holding only the frequency 5 gives an axis from 5
    // to 50 and not one of zero length.
    f.X.Hi = std::max(t.Omega.back(), t.Omega.front() * 10);
  } else {
    f.X.Lo = 0.1;
    f.X.Hi = 10;
  }
  f.Left = ValueAxis(values, level, axisTitle, degrees);
  return f;
}

// Pairs the two columns by index and stops at the shorter one, so a missing tail in either is left
// out and never read.
std::vector<PaintPoint> Points(const std::vector<double>& x, const std::vector<double>& y) {
  std::vector<PaintPoint> out;
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) out.push_back({x[i], y[i]});
  return out;
}

// The axes of the complex plane, drawn far past the view.
void PlaneAxes(Figure& f, double reach, uint32_t colour) {
  f.Curves.push_back(Curve({{-reach, 0}, {reach, 0}}, colour, 1));
  f.Curves.push_back(Curve({{0, -reach}, {0, reach}}, colour, 1));
}

// A figure of the plane ±R on both axes, one unit as long on each, with
// its axes.
Figure PlaneFigure(const std::string& title, double R, const std::string& x, const std::string& y) {
  Figure f;
  f.Title = title;
  f.EqualScale = true;
  f.X = {-R, R, false, false, x, kFigureText};
  f.Left = {-R, R, false, false, y, kFigureText};
  PlaneAxes(f, 100 * R, kGrey);
  return f;
}

void Roots(Figure& f, const std::vector<Complex>& roots, uint32_t colour, MarkShape shape,
           const std::string& legend) {
  for (Complex r : roots) f.Marks.push_back(Mark(r.real(), r.imag(), colour, shape, 5, legend));
}

}  // namespace

// The share is scaled to 0..4, its whole part picks a pair of neighbouring stops and its fraction
// mixes them channel by channel. For t = 0.3 that is 1.2: stops 1 and 2 with f = 0.2, so red goes
// from 59 towards 33 and comes out as 54. A share that is not finite counts as 0, and others are
// clamped to the ends.
uint32_t FamilyColour(double t) {
  static const uint32_t kStops[] = {0x440154, 0x3b528b, 0x21918c, 0x5ec962, 0xfde725};
  t = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0) * 4;
  // At t = 1 the scaled share is 4. Holding the index at 3 keeps kStops[i + 1] inside the table,
  // and f = 1 then gives exactly the last stop.
  const int i = std::min(3, static_cast<int>(t));
  const double f = t - i;
  uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const double a = (kStops[i] >> shift) & 0xff, b = (kStops[i + 1] >> shift) & 0xff;
    out |= static_cast<uint32_t>(std::lround(a + f * (b - a))) << shift;
  }
  return out;
}

// The frame is built before the test for an empty table, so an analysis without frequencies still
// yields titled axes, only without curves.
Figure MagnitudeFigure(const LoopAnalysis& a) {
  const FrequencyTable& t = a.Frequency;
  Figure f = FrequencyFigure(a, kSeriesLach, t.MagnitudeDb, 0, kAxisMagnitude, false);
  if (t.Omega.empty()) return f;
  const double first = t.Omega.front(), last = t.Omega.back();
  f.Curves.push_back(Curve({{first, 0}, {last, 0}}, kGrey, 1, LineStyle::Dashed));
  f.Curves.push_back(
      Curve(Points(t.Omega, t.MagnitudeDb), kBlue, 2, LineStyle::Solid, kSeriesLach));
  // The asymptote is straight between its corners on the logarithmic axis.
  std::vector<PaintPoint> asymptote{{first, a.Lines.At(first)}};
  // Only corners strictly between the ends are taken, as the ends have points of their own. They
  // are joined in the order of Lines.Corners, so that list has to ascend in frequency for the line
  // not to double back.
  for (const Corner& k : a.Lines.Corners)
    if (k.Frequency > first && k.Frequency < last)
      asymptote.push_back({k.Frequency, a.Lines.At(k.Frequency)});
  asymptote.push_back({last, a.Lines.At(last)});
  f.Curves.push_back(Curve(asymptote, kOrange, 1.5, LineStyle::Dashed, kSeriesAsymptote));
  // Skips the first and last points, which are the ends of the frequency range; what lies between
  // them are the corners.
  for (size_t i = 1; i + 1 < asymptote.size(); ++i)
    f.Marks.push_back(
        Mark(asymptote[i].X, asymptote[i].Y, kOrange, MarkShape::Disc, 3, kSeriesCorners));
  const Margins& m = a.Margin;
  if (a.MainLoopClosed && std::isfinite(m.GainCrossoverFrequency))
    f.Marks.push_back(Mark(m.GainCrossoverFrequency, 0, kGreen, MarkShape::Disc, 4));
  // The margin is in decibels and is drawn from the curve's level up to 0 dB: 12 dB gives a
  // segment from −12 to 0. A crossover at zero frequency has no place on the logarithmic axis, and
  // a margin that is not finite has no length to draw.
  if (a.MainLoopClosed && std::isfinite(m.GainMargin) && m.PhaseCrossoverFrequency > 0) {
    const double w = m.PhaseCrossoverFrequency;
    f.Curves.push_back(
        Curve({{w, -m.GainMargin}, {w, 0}}, kRed, 3, LineStyle::Solid, kSeriesGainMargin));
  }
  return f;
}

// The reference levels are those equal to −180° modulo a full turn. With the axis starting at
// −600° the first is −180 + 360·ceil(−420/360) = −540°, and −180° follows. Only the level −180°
// carries the legend. The margins are added last and only for a closed main loop.
Figure PhaseFigure(const LoopAnalysis& a) {
  const FrequencyTable& t = a.Frequency;
  Figure f = FrequencyFigure(a, kSeriesLfch, t.PhaseDeg, -180, kAxisPhase, true);
  if (t.Omega.empty()) return f;
  const double first = t.Omega.front(), last = t.Omega.back();
  // −180° + 360°·k across the range of the phase.
  for (double level = -180 + 360 * std::ceil((f.Left.Lo + 180) / 360); level <= f.Left.Hi;
       level += 360)
    f.Curves.push_back(Curve({{first, level}, {last, level}}, kGrey, 1, LineStyle::Dashed,
                             level == -180 ? kSeriesMinus180 : ""));
  f.Curves.push_back(Curve(Points(t.Omega, t.PhaseDeg), kBlue, 2, LineStyle::Solid, kSeriesLfch));
  if (!a.MainLoopClosed) return f;
  const Margins& m = a.Margin;
  if (std::isfinite(m.GainCrossoverFrequency)) {
    // The segment runs from the phase at the crossover down by the margin: a phase of −140° with a
    // margin of 40° gives −180° to −140°. A negative margin makes it run upwards.
    const double w = m.GainCrossoverFrequency, phase = PhaseDeg(a.Loop, w);
    f.Curves.push_back(Curve({{w, phase - m.PhaseMargin}, {w, phase}}, kGreen, 3, LineStyle::Solid,
                             kSeriesPhaseMargin));
  }
  for (const PhaseCrossover& k : m.Phase)
    if (k.Frequency > 0)
      f.Marks.push_back(Mark(k.Frequency, PhaseDeg(a.Loop, k.Frequency), kRed, MarkShape::Disc, 4));
  return f;
}

// R is chosen in two steps: it is first raised to hold what has to be seen, then capped by the
// size of the curve itself. Everything drawn afterwards, the pulled-in points included, is
// measured by R, so it must be final before PlaneFigure is called.
Figure NyquistFigure(const LoopAnalysis& a) {
  const FrequencyTable& t = a.Frequency;
  // The view holds the unit circle, (−1, j0) and the curve's crossings of
  // the real axis, and the start of a curve that starts at a finite point.
  double R = 1.5;
  // A gain margin in decibels gives the modulus at the crossing as 10^(−margin/20). A margin of
  // −20 dB means a crossing at 10, and R becomes at least 12.
  for (const PhaseCrossover& c : a.Margin.Phase)
    R = std::max(R, 1.2 * std::pow(10.0, -c.GainMargin / 20));
  if (a.Type <= 0 && !t.Response.empty()) R = std::max(R, 1.2 * std::abs(t.Response.front()));
  double largest = 0;
  for (Complex w : t.Response) largest = std::max(largest, std::abs(w));
  // The view need not be wider than the curve with a tenth to spare. If a crossing asked for 12
  // but the largest response is 4, R comes down to 4.4; it never falls below 1.5, which keeps the
  // unit circle inside.
  R = std::min(R, std::max(1.5, 1.1 * largest));
  Figure f = PlaneFigure(kTabNyquist, R, kAxisReW, kAxisImW);
  std::vector<PaintPoint> circle;
  // Steps of 2°, with k = 180 repeating the starting point so that the circle closes.
  for (int k = 0; k <= 180; ++k) {
    const double phi = 2 * std::numbers::pi * k / 180;
    circle.push_back({std::cos(phi), std::sin(phi)});
  }
  f.Curves.push_back(Curve(circle, kGrey, 1, LineStyle::Dotted, kSeriesUnitCircle));
  // Points far outside the view are brought in to a radius of 50 R, so that
  // the line between two of them runs outside the view too.
  std::vector<PaintPoint> curve, mirror;
  for (Complex w : t.Response) {
    const double r = std::abs(w);
    // Scaling the complex value shortens its radius and keeps its direction, so the branch still
    // leaves the view at the right angle.
    if (r > 50 * R) w *= 50 * R / r;
    curve.push_back({w.real(), w.imag()});
    mirror.push_back({w.real(), -w.imag()});
  }
  // Reversed, the mirror starts at the conjugate of the curve's last point and runs back to that
  // of its first, so the two together follow the path in one direction.
  std::reverse(mirror.begin(), mirror.end());
  f.Curves.push_back(Curve(curve, kBlue, 2, LineStyle::Solid, kSeriesAfch));
  f.Curves.push_back(Curve(mirror, kBlue, 1.5, LineStyle::Dashed, kSeriesMirror));
  f.Marks.push_back(Mark(-1, 0, kRed, MarkShape::Disc, 4, kSeriesCritical));
  return f;
}

// The first pass finds the smallest nonzero magnitude, the second fits the view to the roots
// within 50 times of it. For −1, −3 and −200 the limit is 50, so Left is −3, Beyond is 1 and
// Extent is 200. The defaults of RootsView act as a least view, since the bounds only ever widen
// from them.
RootsView ViewOfRoots(const std::vector<Complex>& all) {
  double smallest = 0;
  // Roots at the origin are passed over: a smallest magnitude of 0 would put every other root
  // beyond the limit. Here 0 stands for "none found yet", and if none is found the limit is 50.
  for (Complex r : all)
    if (r != 0.0) smallest = smallest == 0 ? std::abs(r) : std::min(smallest, std::abs(r));
  const double reachable = 50 * (smallest > 0 ? smallest : 1);
  RootsView v;
  for (Complex r : all) {
    // Taken before the test below, so that Extent covers the roots left out of the view too.
    v.Extent = std::max(v.Extent, std::abs(r));
    if (std::abs(r) > reachable) {
      ++v.Beyond;
      continue;
    }
    v.Left = std::min(v.Left, r.real());
    v.Right = std::max(v.Right, r.real());
    v.Top = std::max(v.Top, std::abs(r.imag()));
  }
  return v;
}

// One view is fitted to the closed-loop poles and the poles and zeros of the loop together, so the
// sets can be compared at one scale. The closed-loop poles are added last, after the others. The
// title tells how many roots lie outside the view.
Figure RootsFigure(const LoopAnalysis& a) {
  std::vector<Complex> all = a.ClosedPoles;
  all.insert(all.end(), a.Loop.Poles.begin(), a.Loop.Poles.end());
  all.insert(all.end(), a.Loop.Zeros.begin(), a.Loop.Zeros.end());
  const RootsView view = ViewOfRoots(all);
  const double extent = view.Extent;
  Figure f;
  f.Title = view.Beyond == 0 ? kTabRoots : kTabRoots + kRootsBeyond + std::to_string(view.Beyond);
  // At least 1, as Left starts at −1 and Right at 0, so the horizontal range cannot collapse.
  const double width = view.Right - view.Left;
  f.X = {view.Left - 0.1 * width, view.Right + 0.1 * width, false, false, kAxisReRoot, kFigureText};
  f.Left = {-1.2 * view.Top, 1.2 * view.Top, false, false, kAxisImRoot, kFigureText};
  PlaneAxes(f, 100 * extent, kGrey);
  const double eta = a.StabilityDegree;
  if (std::isfinite(eta) && eta > 0)
    f.Curves.push_back(Curve({{-eta, -100 * extent}, {-eta, 100 * extent}}, kGreen, 1.5,
                             LineStyle::Dashed, kSeriesStabilityDegree));
  const double mu = a.OscillationIndex;
  if (std::isfinite(mu) && mu > 0) {
    // The rays Im λ = ±μ·Re λ bound every closed-loop pole.
    const double along = 100 * extent / std::hypot(1.0, mu);
    // Each ray is 100 extents long whatever its slope: for μ = 0.75 the hypotenuse is 1.25, so it
    // ends 80 extents to the left and 60 up or down. Only the upper one carries the legend.
    for (double sign : {1.0, -1.0})
      f.Curves.push_back(Curve({{0, 0}, {-along, sign * mu * along}}, kPurple, 1,
                               LineStyle::DashDot, sign > 0 ? kSeriesOscillation : ""));
  }
  const bool loop = a.MainLoopClosed;
  Roots(f, a.Loop.Poles, kBlue, MarkShape::Cross, loop ? kSeriesOpenPoles : kSeriesForwardPoles);
  Roots(f, a.Loop.Zeros, kBlue, MarkShape::Ring, loop ? kSeriesOpenZeros : kSeriesForwardZeros);
  Roots(f, a.ClosedPoles, kRed, MarkShape::Cross, kSeriesClosedPoles);
  return f;
}

Figure MikhailovFigure(const LoopAnalysis& a) {
  const MikhailovFigures& m = a.MikhailovCurve;
  // The radius as lg(1 + |D|/|D(0)|): the turn about the origin is the
  // curve's own, and every quadrant it passes keeps a share of the view.
  double start = 0;
  // Takes the first magnitude that is not zero, so a curve that begins at the origin is still
  // scaled by its next point.
  for (Complex d : m.Points)
    if (start == 0) start = std::abs(d);
  std::vector<PaintPoint> curve;
  double R = 0;
  // The angle is kept and only the radius is compressed: a point as far out as the start lands at
  // lg 2 ≈ 0.30, one 999 times as far at 3. The floor of 1e-300 prevents a division by zero when
  // all points are at the origin.
  for (Complex d : m.Points) {
    const Complex p =
        std::polar(std::log10(1 + std::abs(d) / std::max(start, 1e-300)), std::arg(d));
    curve.push_back({p.real(), p.imag()});
    R = std::max(R, std::abs(p));
  }
  R = R > 0 ? 1.1 * R : 1;
  Figure f = PlaneFigure(kTabMikhailov, R, kAxisReD, kAxisImD);
  f.Curves.push_back(Curve(curve, kPurple, 2, LineStyle::Solid, kSeriesMikhailov));
  f.Marks.push_back(Mark(0, 0, kGrey, MarkShape::Disc, 3, kSeriesOrigin));
  return f;
}

// The first finite point sets all four bounds, later ones widen them; Any tells an empty box from
// one that holds just the origin. Points that are not finite are dropped, as one of them would
// make the range useless.
void PlaneBox::Add(Complex p) {
  if (!std::isfinite(p.real()) || !std::isfinite(p.imag())) return;
  X0 = Any ? std::min(X0, p.real()) : p.real();
  X1 = Any ? std::max(X1, p.real()) : p.real();
  Y0 = Any ? std::min(Y0, p.imag()) : p.imag();
  Y1 = Any ? std::max(Y1, p.imag()) : p.imag();
  Any = true;
}

// Both boxes start with the origin, so the imaginary axis is always in view. A branch counts as
// moving when some point lies farther from its first than a millionth of that first pole's
// magnitude, or of 1 if that is larger: one starting at −1000 has to travel more than 0.001.
LocusExtent ExtentOfLocus(const LocusStudy& s) {
  PlaneBox moving, all;
  moving.Add(0);
  all.Add(0);
  for (const LocusBranch& b : s.Locus.Branches) {
    double reach = 0;
    for (const LocusPoint& p : b.Points) {
      all.Add(p.Pole);
      reach = std::max(reach, std::abs(p.Pole - b.Points.front().Pole));
    }
    if (reach > 1e-6 * std::max(1.0, std::abs(b.Points.front().Pole)))
      for (const LocusPoint& p : b.Points) moving.Add(p.Pole);
  }
  // When no branch moves, the first box is a bare point at the origin, and the box of all branches
  // serves instead.
  PlaneBox box = moving.X1 - moving.X0 > 0 || moving.Y1 - moving.Y0 > 0 ? moving : all;
  // Twice the longer side, fixed before roots are added. With a box from −4 to 0 and ±1 it is 8,
  // so a root at −12 is taken in. The horizontal limits are read from the box as it grows, so the
  // order of the additions below can matter.
  const double near = 2 * std::max(box.X1 - box.X0, box.Y1 - box.Y0);
  auto addNear = [&](Complex p) {
    if (p.real() >= box.X0 - near && p.real() <= box.X1 + near && std::abs(p.imag()) <= near)
      box.Add(p);
  };
  if (s.LoopGain) {
    for (auto p : s.OpenPoles) addNear(p);
    for (auto p : s.OpenZeros) addNear(p);
  }
  if (s.CurrentPoles.Ok)
    for (auto p : s.CurrentPoles.Poles) addNear(p);
  return {box, all};
}

Figure LocusFigure(const LocusStudy& s, const std::string& parameter) {
  Figure f;
  f.Title = kLocusTitle + parameter;
  size_t k = 0;
  for (const LocusBranch& b : s.Locus.Branches) {
    std::vector<PaintPoint> points;
    for (const LocusPoint& p : b.Points) points.push_back({p.Pole.real(), p.Pole.imag()});
    // The colours start over after the tenth branch, and only the first branch carries the legend
    // shared by them all.
    f.Curves.push_back(Curve(points, kBranchColours[k % std::size(kBranchColours)], 2,
                             LineStyle::Solid, k == 0 ? kLocusSeriesBranches : ""));
    ++k;
  }
  const LocusExtent view = ExtentOfLocus(s);
  const PlaneBox& box = view.View;
  const PlaneBox& all = view.All;
  const double dx = std::max(box.X1 - box.X0, 1e-9), pad = 0.06;
  // The half-height is at least a quarter of the width, so a locus lying on the real axis still
  // gets a plane: a width of 8 gives 2, and ±2.12 with the padding.
  const double ymax = std::max({std::abs(box.Y0), std::abs(box.Y1), 0.25 * dx, 1e-9});
  f.X = {box.X0 - pad * dx, box.X1 + pad * dx, false, false, kLocusAxisRe, kFigureText};
  f.Left = {-(1 + pad) * ymax, (1 + pad) * ymax, false, false, kLocusAxisIm, kFigureText};
  // Measured by the box of all branches as well as by the view, so that the axes reach past
  // branches the view leaves out.
  const double reach = 10 * std::max({dx, ymax, all.X1 - all.X0, all.Y1 - all.Y0});
  // The real axis thin under the branches, the imaginary axis bold.
  f.Curves.insert(f.Curves.begin(), Curve({{-reach, 0}, {reach, 0}}, kLightGrey, 1));
  f.Curves.push_back(
      Curve({{0, -reach}, {0, reach}}, kBlack, 2.5, LineStyle::Solid, kLocusSeriesAxis));
  if (s.CurrentPoles.Ok)
    Roots(f, s.CurrentPoles.Poles, kRed, MarkShape::Disc,
          kLocusSeriesCurrent + parameter + " = " + Num(s.Current));
  if (s.LoopGain) {
    Roots(f, s.OpenPoles, kBlack, MarkShape::Cross, kLocusSeriesOpenPoles);
    Roots(f, s.OpenZeros, kBlack, MarkShape::Ring, kLocusSeriesOpenZeros);
  }
  for (const CriticalValue& c : s.Locus.Critical) {
    if (c.ThroughInfinity) continue;  // no point of the axis is crossed
    f.Marks.push_back(Mark(0, c.Frequency, kYellow, MarkShape::Disc, 4, kLocusSeriesCrossings));
    // The conjugate crossing; at zero frequency it would be the same point marked twice.
    if (c.Frequency != 0)
      f.Marks.push_back(Mark(0, -c.Frequency, kYellow, MarkShape::Disc, 4, kLocusSeriesCrossings));
  }
  return f;
}

Figure SweepFigure(const SweepResult& sweep, const std::string& parameter, bool log,
                   const std::string& angleTitle) {
  Figure f;
  f.Title = kSweepFamilyTitle + parameter;
  const std::vector<double>& t = sweep.Time;
  f.X = {t.empty() ? 0 : t.front(),
         t.empty() ? 1 : std::max(t.back(), t.front() + 1e-9),
         false,
         false,
         kAxisTime,
         kFigureText};
  double lo = 0, hi = 0;
  for (const SweepRun& r : sweep.Runs)
    if (r.Done) {
      lo = lo == 0 && hi == 0 ? r.Value : std::min(lo, r.Value);
      hi = std::max(hi, r.Value);
    }
  // Share of the range, for FamilyColour. Between 1 and 100 the value 10 has a share of 0.5 on the
  // logarithmic scale and about 0.09 on the linear one. The logarithm is used only for a positive
  // lower end, and a range without length gives 0.
  auto share = [&](double v) {
    if (!(hi > lo)) return 0.0;
    return log && lo > 0 ? std::log(v / lo) / std::log(hi / lo) : (v - lo) / (hi - lo);
  };
  std::vector<double> values;
  std::vector<double> runValues;  // of the curves drawn, in order
  for (const SweepRun& r : sweep.Runs) {
    // The indices chosen from the coordinate are used on the common time column as well, so a run
    // of another length cannot be drawn.
    if (!r.Ok || r.Coordinate.size() != t.size()) continue;
    FigureCurve c;
    c.Colour = FamilyColour(share(r.Value));
    c.Width = sweep.Runs.size() <= 50 ? 1.6 : 1;
    for (size_t i : PlotIndices(r.Coordinate, 1500)) {
      c.Points.push_back({t[i], r.Coordinate[i]});
      // The vertical range is later taken from these drawn points alone.
      values.push_back(r.Coordinate[i]);
    }
    f.Curves.push_back(std::move(c));
    // Added together with the curve, since skipped runs make the indices of sweep.Runs differ from
    // those of f.Curves; the legends below rely on this pairing.
    runValues.push_back(r.Value);
  }
  // The legend names up to eight runs each by its value; of more, the first
  // and the last.
  for (size_t i = 0; i < f.Curves.size(); ++i)
    if (f.Curves.size() <= 8 || i == 0 || i + 1 == f.Curves.size())
      f.Curves[i].Legend = parameter + " = " + Num(runValues[i]);
  auto [ylo, yhi] = PaddedRange(values);
  f.Left = {ylo, yhi, false, false, angleTitle, kFigureText};
  return f;
}

}  // namespace engine
