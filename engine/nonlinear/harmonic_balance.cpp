#include "engine/nonlinear/harmonic_balance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "engine/model/dense_eigen.h"
#include "engine/nonlinear/describing_function.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

constexpr double kDecades = 8;         // of A − a on each side of a
constexpr int kPerDecade = 40;         // amplitudes of the curve
constexpr double kRelayDecades = 12;   // of A on each side of 4c/π
constexpr int kChunk = 16;             // segments per box of the seed search
constexpr double kNewtonStep = 1e-13;  // in ln(A − a) and ln ω: converged
constexpr double kResidual = 1e-9;     // |N·Wл + 1| of an accepted root
constexpr double kSameRoot = 1e-8;     // relative: two seeds found the same cycle
constexpr double kDifference = 1e-5;   // the step in ln(A − a) of dN/dσ
constexpr int kNewtonIterations = 60;

// A polyline and the boxes of its chunks of kChunk segments.
struct Polyline {
  const std::vector<Complex>* Points = nullptr;
  struct Box {
    double X0, X1, Y0, Y1;
    size_t First, Last;  // segments First … Last − 1
  };
  std::vector<Box> Boxes;

  explicit Polyline(const std::vector<Complex>& p) : Points(&p) {
    for (size_t first = 0; first + 1 < p.size(); first += kChunk) {
      const size_t last = std::min(first + kChunk, p.size() - 1);
      Box b{p[first].real(), p[first].real(), p[first].imag(), p[first].imag(), first, last};
      for (size_t i = first; i <= last; ++i) {
        b.X0 = std::min(b.X0, p[i].real()), b.X1 = std::max(b.X1, p[i].real());
        b.Y0 = std::min(b.Y0, p[i].imag()), b.Y1 = std::max(b.Y1, p[i].imag());
      }
      Boxes.push_back(b);
    }
  }
};

bool Overlap(const Polyline::Box& a, const Polyline::Box& b) {
  return a.X0 <= b.X1 && b.X0 <= a.X1 && a.Y0 <= b.Y1 && b.Y0 <= a.Y1;
}

double Cross(Complex a, Complex b) { return a.real() * b.imag() - a.imag() * b.real(); }

// Where segments p0p1 and q0q1 cross: the fractions s along p and t along q.
bool Crossing(Complex p0, Complex p1, Complex q0, Complex q1, double& s, double& t) {
  const Complex r = p1 - p0, d = q1 - q0;
  const double den = Cross(r, d);
  if (den == 0 || !std::isfinite(den)) return false;
  s = Cross(q0 - p0, d) / den;
  t = Cross(q0 - p0, r) / den;
  return s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

struct Seed {
  double Amplitude, Frequency;
};

// Every crossing of the АФЧХ on the frequency grid with the curve.
std::vector<Seed> Seeds(const LinearPart& part, const GoldfarbFigures& g) {
  const std::vector<double>& omega = part.Frequency.Omega;
  const std::vector<Complex>& w = part.Frequency.Response;
  std::vector<Seed> seeds;
  if (w.size() < 2 || g.Curve.size() < 2) return seeds;
  const Polyline pw(w), pc(g.Curve);
  for (const Polyline::Box& bw : pw.Boxes)
    for (const Polyline::Box& bc : pc.Boxes) {
      if (!Overlap(bw, bc)) continue;
      for (size_t i = bw.First; i < bw.Last; ++i)
        for (size_t k = bc.First; k < bc.Last; ++k) {
          double s = 0, t = 0;
          if (!Crossing(w[i], w[i + 1], g.Curve[k], g.Curve[k + 1], s, t)) continue;
          seeds.push_back({g.Amplitudes[k] * std::pow(g.Amplitudes[k + 1] / g.Amplitudes[k], t),
                           omega[i] * std::pow(omega[i + 1] / omega[i], s)});
        }
    }
  return seeds;
}

// Newton's method on F = N(A)·Wл(jω) + 1 in σ = ln(A − a), v = ln ω.
bool Newton(const Characteristic& c, double a, const LinearPart& part, Seed seed,
            SelfOscillation& out) {
  if (!(seed.Amplitude > a) || !(seed.Frequency > 0)) return false;
  double sigma = std::log(seed.Amplitude - a), v = std::log(seed.Frequency);
  auto n = [&](double s) { return DescribingAt(c, a + std::exp(s)); };
  Complex f = 0;
  bool converged = false;
  for (int it = 0; it < kNewtonIterations && !converged; ++it) {
    const double omega = std::exp(v);
    const Complex w = part.At(omega), nv = n(sigma);
    f = nv * w + 1.0;
    const Complex dSigma =
        (n(sigma + kDifference) - n(sigma - kDifference)) / (2 * kDifference) * w;
    const Complex dV = nv * part.Rate(omega) * omega;
    const double det = dSigma.real() * dV.imag() - dV.real() * dSigma.imag();
    if (det == 0 || !std::isfinite(det)) return false;
    double ds = -(f.real() * dV.imag() - dV.real() * f.imag()) / det;
    double dv = -(dSigma.real() * f.imag() - f.real() * dSigma.imag()) / det;
    const double largest = std::max(std::abs(ds), std::abs(dv));
    if (largest > 1) ds /= largest, dv /= largest;
    sigma += ds;
    v += dv;
    converged = largest < kNewtonStep;
  }
  const double amplitude = a + std::exp(sigma), omega = std::exp(v);
  const Complex nv = DescribingAt(c, amplitude), w = part.At(omega);
  if (!(std::abs(nv * w + 1.0) <= kResidual) || !std::isfinite(amplitude) ||
      !std::isfinite(omega) || nv == 0.0)
    return false;
  out.Amplitude = amplitude;
  out.Frequency = omega;
  out.N = nv;
  out.Point = w;
  return true;
}

// Loeb's rule: Im(Z'·conj(dWл/dω)) > 0, Z = −1/N, dZ/dA = (dN/dA)/N².
bool Leaves(const Characteristic& c, double a, const LinearPart& part, const SelfOscillation& s) {
  const double sigma = std::log(s.Amplitude - a), dAdSigma = s.Amplitude - a;
  const Complex dN = (DescribingAt(c, a + std::exp(sigma + kDifference)) -
                      DescribingAt(c, a + std::exp(sigma - kDifference))) /
                     (2 * kDifference * dAdSigma);
  const Complex dZ = dN / (s.N * s.N);
  return (dZ * std::conj(part.Rate(s.Frequency))).imag() > 0;
}

// The roots of the harmonically linearised loop, w = q z + (q'/ω) ż with
// z = −C x, ż = −C(A x + B w): w·(1 + (q'/ω) C B) = −(q C + (q'/ω) C A) x;
// all but the pair ±jω must lie left of the imaginary axis.
bool OthersLeft(const LinearPart& part, const SelfOscillation& s) {
  const StateSpace& r = part.Realisation;
  if (r.Order() < 2) return true;
  const double q = s.N.real(), qw = s.N.imag() / s.Frequency;
  const double d = 1 + qw * (r.C * r.B)(0, 0);
  if (d == 0) return false;
  const Eigen::MatrixXd row = (q * r.C + qw * r.C * r.A) / d;
  const Eigen::MatrixXd closed = r.A - r.B * row;
  ComplexValues roots;
  std::string reason;
  if (!Eigenvalues(closed, roots, reason)) return false;
  double scale = s.Frequency;
  for (Complex l : roots) scale = std::max(scale, std::abs(l));
  // The pair on the axis: the two roots nearest to ±jω.
  for (double sign : {1.0, -1.0}) {
    auto nearest = std::min_element(roots.begin(), roots.end(), [&](Complex x, Complex y) {
      return std::abs(x - Complex(0, sign * s.Frequency)) <
             std::abs(y - Complex(0, sign * s.Frequency));
    });
    roots.erase(nearest);
  }
  for (Complex l : roots)
    if (!(l.real() < -1e-9 * scale)) return false;
  return true;
}

}  // namespace

std::vector<double> CurveAmplitudes(const NonlinearElement& e) {
  std::vector<double> out;
  const double a = DescribingThreshold(e);
  if (a > 0) {
    for (int k = static_cast<int>(-kDecades * kPerDecade); k <= kDecades * kPerDecade; ++k)
      out.push_back(a * (1 + std::pow(10.0, static_cast<double>(k) / kPerDecade)));
  } else {
    const double c = e.P[0] > 0 ? 4 * e.P[0] / std::numbers::pi : 1;
    for (int k = static_cast<int>(-kRelayDecades * kPerDecade); k <= kRelayDecades * kPerDecade;
         ++k)
      out.push_back(c * std::pow(10.0, static_cast<double>(k) / kPerDecade));
  }
  return out;
}

GoldfarbFigures Goldfarb(const Characteristic& c, const NonlinearElement& e, const LinearPart& part,
                         double hurwitzSector) {
  GoldfarbFigures g;
  const double a = DescribingThreshold(e);
  for (double amplitude : CurveAmplitudes(e)) {
    const Complex n = DescribingAt(c, amplitude);
    if (n == 0.0) continue;
    g.Amplitudes.push_back(amplitude);
    g.Curve.push_back(-1.0 / n);
    g.LargestGain = std::max(g.LargestGain, n.real());
  }
  if (a > 0)
    g.LargestGain = std::max(g.LargestGain, DescribingAt(c, 0.5 * a).real());
  else
    g.LargestGain = std::numeric_limits<double>::infinity();
  if (part.Zero()) {
    g.Reason = NoCycle::NoFeedback;
    return g;
  }
  if (g.Curve.empty()) {
    g.Reason = NoCycle::NoOutput;
    return g;
  }
  for (const Seed& seed : Seeds(part, g)) {
    SelfOscillation s;
    if (!Newton(c, a, part, seed, s)) continue;
    const bool known = std::any_of(g.Cycles.begin(), g.Cycles.end(), [&](const SelfOscillation& o) {
      return std::abs(o.Amplitude - s.Amplitude) <= kSameRoot * s.Amplitude &&
             std::abs(o.Frequency - s.Frequency) <= kSameRoot * s.Frequency;
    });
    if (known) continue;
    s.Leaves = Leaves(c, a, part, s);
    s.OthersLeft = OthersLeft(part, s);
    g.Cycles.push_back(s);
  }
  std::sort(
      g.Cycles.begin(), g.Cycles.end(),
      [](const SelfOscillation& x, const SelfOscillation& y) { return x.Amplitude < y.Amplitude; });
  if (g.Cycles.empty())
    g.Reason = SingleValued(e) && g.LargestGain < hurwitzSector ? NoCycle::StableForEveryGain
                                                                : NoCycle::NoCrossing;
  return g;
}

}  // namespace engine
