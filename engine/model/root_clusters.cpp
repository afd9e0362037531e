#include "engine/model/root_clusters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using Complex = std::complex<double>;
using Real = long double;
using ComplexReal = std::complex<Real>;

// A Taylor coefficient within this many roundings of its terms is zero.
constexpr Real kRoundings = 256;
constexpr Real kEps = std::numeric_limits<double>::epsilon();

// Whether c is a root of multiplicity m of the polynomial a (highest first,
// no leading or trailing zeros): p⁽ᵏ⁾(c)/k! for k < m by repeated synthetic
// division in extended precision, each against the same sums taken over
// |aᵢ| at |c|.
bool MultipleRoot(const std::vector<double>& a, Complex c, int m) {
  std::vector<ComplexReal> q(a.begin(), a.end());
  std::vector<Real> e;
  for (double x : a) e.push_back(std::abs(static_cast<Real>(x)));
  const ComplexReal z(c.real(), c.imag());
  const Real r = std::abs(z);
  for (int k = 0; k < m; ++k) {
    if (q.size() < 2) return false;
    for (size_t i = 1; i < q.size(); ++i) {
      q[i] += z * q[i - 1];
      e[i] += r * e[i - 1];
    }
    const ComplexReal taylor = q.back();
    const Real bound = e.back();
    q.pop_back();
    e.pop_back();
    if (std::abs(taylor) > kRoundings * kEps * bound) return false;
  }
  return true;
}

struct Group {
  Complex Centre;
  std::vector<size_t> Members;
  double Radius = 0;
};

}  // namespace

std::vector<Complex> SettleRoots(const std::vector<double>& descending, std::vector<Complex> roots,
                                 RootNotes* notes) {
  std::vector<double> a(
      std::find_if(descending.begin(), descending.end(), [](double x) { return x != 0; }),
      descending.end());
  while (!a.empty() && a.back() == 0) a.pop_back();

  // Exact roots at the origin (trailing zero coefficients) stay as they are.
  std::vector<size_t> free;
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i] != 0.0) free.push_back(i);

  // Clusters, largest first from each root: its m − 1 nearest free
  // neighbours and itself, for m from as many as are free down to 2.
  std::vector<Group> groups;
  std::vector<bool> taken(roots.size(), false);
  for (size_t i : free) {
    if (taken[i]) continue;
    std::vector<size_t> others;
    for (size_t j : free)
      if (j != i && !taken[j]) others.push_back(j);
    std::sort(others.begin(), others.end(), [&](size_t x, size_t y) {
      return std::abs(roots[x] - roots[i]) < std::abs(roots[y] - roots[i]);
    });
    for (size_t m = others.size() + 1; m >= 2; --m) {
      Group g;
      g.Members.push_back(i);
      g.Members.insert(g.Members.end(), others.begin(),
                       others.begin() + static_cast<std::ptrdiff_t>(m - 1));
      Complex sum = 0;
      for (size_t k : g.Members) sum += roots[k];
      g.Centre = sum / static_cast<double>(m);
      if (!MultipleRoot(a, g.Centre, static_cast<int>(m))) continue;
      for (size_t k : g.Members) {
        g.Radius = std::max(g.Radius, std::abs(roots[k] - g.Centre));
        taken[k] = true;
      }
      groups.push_back(g);
      break;
    }
  }

  // A real polynomial's clusters are real or come in conjugate pairs: a
  // centre within rounding of the real axis is on it, and a complex one is
  // kept only with its mirror image of the same multiplicity.
  for (Group& g : groups)
    if (std::abs(g.Centre.imag()) <= 1e3 * kEps * std::abs(g.Centre)) g.Centre = g.Centre.real();
  std::vector<bool> keep(groups.size(), true);
  for (size_t x = 0; x < groups.size(); ++x) {
    if (groups[x].Centre.imag() <= 0) continue;
    size_t mirror = groups.size();
    for (size_t y = 0; y < groups.size(); ++y)
      if (groups[y].Centre.imag() < 0 && groups[y].Members.size() == groups[x].Members.size() &&
          std::abs(groups[y].Centre - std::conj(groups[x].Centre)) <=
              groups[x].Radius + groups[y].Radius + 1e3 * kEps * std::abs(groups[x].Centre))
        mirror = y;
    if (mirror == groups.size()) {
      keep[x] = false;
      continue;
    }
    groups[mirror].Centre = std::conj(groups[x].Centre);
  }
  for (size_t y = 0; y < groups.size(); ++y) {
    if (groups[y].Centre.imag() >= 0) continue;
    bool mirrored = false;
    for (size_t x = 0; x < groups.size(); ++x)
      mirrored |= keep[x] && groups[x].Centre == std::conj(groups[y].Centre) &&
                  groups[x].Members.size() == groups[y].Members.size();
    keep[y] = mirrored;
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    if (!keep[g]) continue;
    for (size_t k : groups[g].Members) roots[k] = groups[g].Centre;
    if (notes != nullptr)
      notes->Clusters.push_back(
          {groups[g].Centre, static_cast<int>(groups[g].Members.size()), groups[g].Radius});
  }

  // Onto the axis: the real part of a complex root at rounding level.
  for (Complex& r : roots)
    if (r.imag() != 0 && r.real() != 0 && std::abs(r.real()) <= kAxisShare * std::abs(r)) {
      if (notes != nullptr && r.imag() > 0 &&
          std::find(notes->OnAxis.begin(), notes->OnAxis.end(), r) == notes->OnAxis.end())
        notes->OnAxis.push_back(r);
      r = Complex(0, r.imag());
    }
  return roots;
}

void GatherEigenvalueClusters(std::vector<Complex>& roots) {
  constexpr double kClusterReach = 100;
  std::vector<bool> taken(roots.size(), false);
  for (size_t i = 0; i < roots.size(); ++i) {
    if (taken[i] || roots[i].imag() < 0) continue;
    std::vector<size_t> order;
    for (size_t j = 0; j < roots.size(); ++j)
      if (!taken[j]) order.push_back(j);
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
      return std::abs(roots[x] - roots[i]) < std::abs(roots[y] - roots[i]);
    });
    for (size_t m = order.size(); m >= 2; --m) {
      Complex sum = 0;
      for (size_t k = 0; k < m; ++k) sum += roots[order[k]];
      const Complex c = sum / static_cast<double>(m);
      const double reach =
          kClusterReach * std::abs(c) *
          std::pow(std::numeric_limits<double>::epsilon(), 1.0 / static_cast<double>(m));
      double radius = 0;
      for (size_t k = 0; k < m; ++k) radius = std::max(radius, std::abs(roots[order[k]] - c));
      const double gap = m < order.size() ? std::abs(roots[order[m]] - c) : INFINITY;
      if (radius == 0 || radius > reach || gap < 10 * radius) continue;
      // A real polynomial's cluster off the axis has its mirror: both or none.
      const bool real = std::abs(c.imag()) <= radius;
      const Complex centre = real ? Complex(c.real(), 0) : c;
      for (size_t k = 0; k < m; ++k) {
        roots[order[k]] = centre;
        taken[order[k]] = true;
      }
      if (!real) {
        std::vector<size_t> mirror;
        for (size_t j = 0; j < roots.size(); ++j)
          if (!taken[j] && std::abs(roots[j] - std::conj(c)) <= 2 * radius) mirror.push_back(j);
        if (mirror.size() == m)
          for (size_t j : mirror) {
            roots[j] = std::conj(centre);
            taken[j] = true;
          }
      }
      break;
    }
  }
}

}  // namespace engine
