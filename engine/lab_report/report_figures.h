// The plots of the lab report as figures (engine/report/figure.h), each the
// plan of what its window's plot shows: the ЛАЧХ with its asymptote and the
// gain margin, the ЛФЧХ with the phase margin, the АФЧХ with the point
// (−1, j0) at one scale on both axes, the map of the roots, Mikhailov's
// hodograph, the root locus over a parameter and the family of a series of
// runs. The painter draws them into the PDF and into SVG files alike.
#pragma once

#include <string>

#include "engine/analysis/loop_analysis.h"
#include "engine/report/figure.h"
#include "engine/study/locus_study.h"
#include "engine/study/sweep.h"

namespace engine {

// The first view of the map of the roots, as the analysis window opens it:
// the roots up to 50 times the smallest nonzero magnitude (a root a
// thousand times faster than the rest would press them into a point),
// the imaginary axis symmetric; how many lie beyond, and the largest
// magnitude of all.
struct RootsView {
  double Left = -1, Right = 0, Top = 1, Extent = 1;
  int Beyond = 0;
};
RootsView ViewOfRoots(const std::vector<std::complex<double>>& roots);

// The first view of a root locus, as its window opens it: the branches that
// move and what lies near them (the open loop's poles and zeros, the present
// poles); a pole that no value moves, far out on the real axis, would
// squeeze the rest into a corner. `All` holds every branch.
struct PlaneBox {
  double X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
  bool Any = false;
  void Add(std::complex<double> p);
};
struct LocusExtent {
  PlaneBox View, All;
};
LocusExtent ExtentOfLocus(const LocusStudy& s);

Figure MagnitudeFigure(const LoopAnalysis& a);
Figure PhaseFigure(const LoopAnalysis& a);
Figure NyquistFigure(const LoopAnalysis& a);
Figure RootsFigure(const LoopAnalysis& a);
Figure MikhailovFigure(const LoopAnalysis& a);

Figure LocusFigure(const LocusStudy& s, const std::string& parameter);

// The coordinate of every run against time, coloured from the first value
// to the last (in the logarithm of the value for a series on that scale).
// `angleTitle` names the coordinate's axis with its unit.
Figure SweepFigure(const SweepResult& sweep, const std::string& parameter, bool log,
                   const std::string& angleTitle);

// The colour of a share t ∈ [0, 1] of a series' range: dark violet through
// teal to yellow, evenly bright for the eye (the series window's too).
uint32_t FamilyColour(double t);

}  // namespace engine
