#include "engine/model/state_space.h"

#include <algorithm>
#include <cmath>

#include "engine/model/model_texts.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

// A polynomial factor of a section: a real root, or a complex pair
// (Root.imag() > 0 stands for Root and its conjugate).
struct Factor {
  Complex Root;
  bool Pair() const { return Root.imag() != 0; }
  int Degree() const { return Pair() ? 2 : 1; }
};

// Splits the roots into real roots and one representative of each conjugate
// pair. Answers false when a complex root has no conjugate.
bool Factorise(std::vector<Complex> roots, std::vector<Factor>& out) {
  std::vector<bool> used(roots.size(), false);
  for (size_t i = 0; i < roots.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    Complex r = roots[i];
    double scale = std::max(1.0, std::abs(r));
    if (std::abs(r.imag()) <= 1e-12 * scale) {
      out.push_back({Complex(r.real(), 0)});
      continue;
    }
    size_t best = roots.size();
    double bestDistance = 0;
    for (size_t j = i + 1; j < roots.size(); ++j) {
      if (used[j]) continue;
      double d = std::abs(roots[j] - std::conj(r));
      if (best == roots.size() || d < bestDistance) {
        best = j;
        bestDistance = d;
      }
    }
    if (best == roots.size() || bestDistance > 1e-6 * scale) return false;
    used[best] = true;
    Complex mean = 0.5 * (r + std::conj(roots[best]));
    out.push_back({Complex(mean.real(), std::abs(mean.imag()))});
  }
  return true;
}

// One section: the poles (one real, two real, or a pair) and the zeros it
// carries (no more than poles).
struct Section {
  std::vector<Factor> Poles, Zeros;
  int PoleDegree() const {
    int d = 0;
    for (const Factor& f : Poles) d += f.Degree();
    return d;
  }
  int ZeroDegree() const {
    int d = 0;
    for (const Factor& f : Zeros) d += f.Degree();
    return d;
  }
};

// Monic polynomial coefficients, lowest first, of the factors.
std::vector<double> Expand(const std::vector<Factor>& factors) {
  std::vector<double> p{1.0};
  for (const Factor& f : factors) {
    std::vector<double> q;
    if (f.Pair()) {
      q = {std::norm(f.Root), -2 * f.Root.real(), 1.0};
    } else {
      q = {-f.Root.real(), 1.0};
    }
    std::vector<double> r(p.size() + q.size() - 1, 0.0);
    for (size_t i = 0; i < p.size(); ++i)
      for (size_t j = 0; j < q.size(); ++j) r[i + j] += p[i] * q[j];
    p = r;
  }
  return p;
}

// A section's realisation, with unit input matrix scaling.
StateSpace RealiseSection(const Section& s) {
  StateSpace ss;
  std::vector<double> num = Expand(s.Zeros);  // lowest first, monic
  int n = s.PoleDegree();
  num.resize(static_cast<size_t>(n) + 1, 0.0);
  double d = num[static_cast<size_t>(n)];  // direct term: 1 when as many zeros as poles
  if (n == 1) {
    // (s − z)/(s − p) = d + r/(s − p), r = num(p) evaluated: z-part
    double p = s.Poles[0].Root.real();
    double r = num[0] + num[1] * p;  // numerator at s = p
    ss.A = Eigen::MatrixXd::Constant(1, 1, p);
    ss.B = Eigen::MatrixXd::Constant(1, 1, 1.0);
    ss.C = Eigen::MatrixXd::Constant(1, 1, r);
    ss.D = Eigen::MatrixXd::Constant(1, 1, d);
    return ss;
  }
  // Second order: strictly proper remainder r1 s + r0 of num/den.
  std::vector<double> den = Expand(s.Poles);  // a0, a1, 1
  double r1 = num[1] - d * den[1];
  double r0 = num[0] - d * den[0];
  ss.A = Eigen::MatrixXd::Zero(2, 2);
  ss.B = Eigen::MatrixXd::Zero(2, 1);
  ss.C = Eigen::MatrixXd::Zero(1, 2);
  ss.D = Eigen::MatrixXd::Constant(1, 1, d);
  if (s.Poles.size() == 1) {
    // Real modal form of σ ± jω: A = [σ ω; −ω σ], B = [0; 1];
    // (sI − A)⁻¹B = [ω; s − σ] / ((s − σ)² + ω²).
    double sigma = s.Poles[0].Root.real(), omega = s.Poles[0].Root.imag();
    ss.A << sigma, omega, -omega, sigma;
    ss.B << 0, 1;
    double c1 = r1;
    double c0 = (r0 + c1 * sigma) / omega;
    ss.C << c0, c1;
  } else {
    // Two real poles in series: x1 = u/(s − p1), x2 = x1/(s − p2);
    // y = (c1 (s − p2) + c2) / ((s − p1)(s − p2)) + d u.
    double p1 = s.Poles[0].Root.real(), p2 = s.Poles[1].Root.real();
    ss.A << p1, 0, 1, p2;
    ss.B << 1, 0;
    ss.C << r1, r0 + r1 * p2;
  }
  return ss;
}

}  // namespace

StateSpace Series(const StateSpace& g1, const StateSpace& g2) {
  int n1 = g1.Order(), n2 = g2.Order();
  StateSpace s;
  s.A = Eigen::MatrixXd::Zero(n1 + n2, n1 + n2);
  s.A.topLeftCorner(n1, n1) = g1.A;
  s.A.bottomRightCorner(n2, n2) = g2.A;
  s.A.bottomLeftCorner(n2, n1) = g2.B * g1.C;
  s.B = Eigen::MatrixXd(n1 + n2, g1.B.cols());
  s.B.topRows(n1) = g1.B;
  s.B.bottomRows(n2) = g2.B * g1.D;
  s.C = Eigen::MatrixXd(g2.C.rows(), n1 + n2);
  s.C.leftCols(n1) = g2.D * g1.C;
  s.C.rightCols(n2) = g2.C;
  s.D = g2.D * g1.D;
  return s;
}

bool ZpkToStateSpace(const Zpk& zpk, StateSpace& out, std::string& error) {
  if (zpk.Zeros.size() > zpk.Poles.size()) {
    error = kImproper;
    return false;
  }
  std::vector<Factor> poles, zeros;
  if (!Factorise(zpk.Poles, poles) || !Factorise(zpk.Zeros, zeros)) {
    error = kImproper;
    return false;
  }
  // Sections by pole: pairs first, then real poles, slowest first.
  std::stable_sort(poles.begin(), poles.end(), [](const Factor& a, const Factor& b) {
    return std::abs(a.Root) < std::abs(b.Root);
  });
  std::vector<Section> sections;
  for (const Factor& p : poles) sections.push_back({{p}, {}});
  // A zero equal to a pole takes its section first: the section is then
  // (s − p)/(s − p), its mode exactly unobservable.
  std::stable_partition(zeros.begin(), zeros.end(), [&](const Factor& z) {
    return std::any_of(poles.begin(), poles.end(),
                       [&](const Factor& p) { return p.Root == z.Root; });
  });
  // Zero pairs need a section of two free poles: a pair (the nearest, so
  // that a pair on a pair cancels within its section), or two real poles
  // merged into one section.
  for (const Factor& z : zeros) {
    if (!z.Pair()) continue;
    auto free2 = sections.end();
    for (auto s = sections.begin(); s != sections.end(); ++s)
      if (s->PoleDegree() == 2 && s->Zeros.empty() &&
          (free2 == sections.end() ||
           std::abs(s->Poles[0].Root - z.Root) < std::abs(free2->Poles[0].Root - z.Root)))
        free2 = s;
    if (free2 == sections.end()) {
      auto first = std::find_if(sections.begin(), sections.end(), [](const Section& s) {
        return s.PoleDegree() == 1 && s.Zeros.empty();
      });
      auto second = first == sections.end()
                        ? sections.end()
                        : std::find_if(first + 1, sections.end(), [](const Section& s) {
                            return s.PoleDegree() == 1 && s.Zeros.empty();
                          });
      if (second == sections.end()) {
        error = kImproper;
        return false;
      }
      first->Poles.push_back(second->Poles[0]);
      sections.erase(second);
      free2 = first;
    }
    free2->Zeros.push_back(z);
  }
  // Real zeros go to the sections with room, nearest pole first.
  for (const Factor& z : zeros) {
    if (z.Pair()) continue;
    Section* best = nullptr;
    double bestDistance = 0;
    for (Section& s : sections) {
      if (s.ZeroDegree() >= s.PoleDegree()) continue;
      double d = std::abs(s.Poles[0].Root - z.Root);
      if (best == nullptr || d < bestDistance) {
        best = &s;
        bestDistance = d;
      }
    }
    if (best == nullptr) {
      error = kImproper;
      return false;
    }
    best->Zeros.push_back(z);
  }
  StateSpace total;
  total.A = Eigen::MatrixXd::Zero(0, 0);
  total.B = Eigen::MatrixXd::Zero(0, 1);
  total.C = Eigen::MatrixXd::Zero(1, 0);
  total.D = Eigen::MatrixXd::Constant(1, 1, 1.0);
  for (const Section& s : sections) total = Series(total, RealiseSection(s));
  total.C *= zpk.Gain;
  total.D *= zpk.Gain;
  out = total;
  return true;
}

std::complex<double> FrequencyResponse(const StateSpace& ss, std::complex<double> s, int input) {
  int n = ss.Order();
  Complex d = ss.D(0, input);
  if (n == 0) return d;
  Eigen::MatrixXcd m = s * Eigen::MatrixXcd::Identity(n, n) - ss.A.cast<Complex>();
  Eigen::VectorXcd x = m.partialPivLu().solve(ss.B.col(input).cast<Complex>());
  return (ss.C.row(0).cast<Complex>() * x)(0) + d;
}

}  // namespace engine
