#include "engine/analysis/asymptotes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/analysis/frequency_response.h"

namespace engine {

double Asymptote::At(double omega) const {
  if (Zero) return -std::numeric_limits<double>::infinity();
  double x = std::log10(omega);
  double db = GainDb + 20 * LowSlope * x;
  for (const Corner& c : Corners)
    if (omega > c.Frequency) db += 20 * c.SlopeChange * (x - std::log10(c.Frequency));
  return db;
}

Asymptote AsymptoticLach(const Zpk& w) {
  Asymptote a;
  if (w.Gain == 0) {
    a.Zero = true;
    return a;
  }
  a.GainDb = 20 * BodeGainLog10(w);
  a.LowSlope = -Astatism(w);
  // A conjugate pair stands twice in the list and adds its 20 twice: ±40.
  std::vector<Corner> corners;
  for (auto z : w.Zeros)
    if (z != 0.0) corners.push_back({std::abs(z), +1, 0});
  for (auto p : w.Poles)
    if (p != 0.0) corners.push_back({std::abs(p), -1, 0});
  std::sort(corners.begin(), corners.end(),
            [](const Corner& x, const Corner& y) { return x.Frequency < y.Frequency; });
  // Corners within rounding of each other are one corner.
  for (const Corner& c : corners) {
    if (!a.Corners.empty() && c.Frequency <= a.Corners.back().Frequency * (1 + 1e-12))
      a.Corners.back().SlopeChange += c.SlopeChange;
    else
      a.Corners.push_back(c);
  }
  // A zero and a pole at one frequency break nothing.
  std::erase_if(a.Corners, [](const Corner& c) { return c.SlopeChange == 0; });
  int slope = a.LowSlope;
  for (Corner& c : a.Corners) {
    slope += c.SlopeChange;
    c.SlopeAfter = slope;
  }
  return a;
}

}  // namespace engine
