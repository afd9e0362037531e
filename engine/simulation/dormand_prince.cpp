#include "engine/simulation/dormand_prince.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/simulation/fixed_order.h"
#include "engine/simulation/method.h"
#include "engine/simulation/simulation_texts.h"

namespace engine {

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();

// The data of one of the run's vectors, all serial: read from the vector's
// content in place, without the call through its table of operations that
// every grid point and every step would pay.
inline double* DataOf(N_Vector v) { return NV_DATA_S(v); }

// The Dormand-Prince 5(4) tableau: nodes, stage weights, the fifth-order
// weights (the seventh row), the error weights b − b̂.
constexpr double c2 = 1.0 / 5, c3 = 3.0 / 10, c4 = 4.0 / 5, c5 = 8.0 / 9;
constexpr double a21 = 1.0 / 5;
constexpr double a31 = 3.0 / 40, a32 = 9.0 / 40;
constexpr double a41 = 44.0 / 45, a42 = -56.0 / 15, a43 = 32.0 / 9;
constexpr double a51 = 19372.0 / 6561, a52 = -25360.0 / 2187, a53 = 64448.0 / 6561,
                 a54 = -212.0 / 729;
constexpr double a61 = 9017.0 / 3168, a62 = -355.0 / 33, a63 = 46732.0 / 5247, a64 = 49.0 / 176,
                 a65 = -5103.0 / 18656;
constexpr double a71 = 35.0 / 384, a73 = 500.0 / 1113, a74 = 125.0 / 192, a75 = -2187.0 / 6784,
                 a76 = 11.0 / 84;
constexpr double e1 = 71.0 / 57600, e3 = -71.0 / 16695, e4 = 71.0 / 1920, e5 = -17253.0 / 339200,
                 e6 = 22.0 / 525, e7 = -1.0 / 40;
// The continuous extension's fourth-order term, h Σ d_i k_i.
constexpr double d1 = -12715105075.0 / 11282082432.0, d3 = 87487479700.0 / 32700410799.0,
                 d4 = -10690763975.0 / 1880347072.0, d5 = 701980252875.0 / 199316789632.0,
                 d6 = -1453857185.0 / 822651844.0, d7 = 69997945.0 / 29380423.0;

// The PI controller: h_new = h · safety · err^(−α) · err_prev^β, the growth
// h_new / h within [kMinShrink, kMaxGrowth], none right after a rejection.
constexpr double kBeta = 0.04, kAlpha = 0.2 - 0.75 * kBeta, kSafety = 0.9;
constexpr double kMinShrink = 0.2, kMaxGrowth = 10;
// The previous error counts as no less than 1e-4 (its logarithm).
const double kLogErrorFloor = std::log(1e-4);
// A step this close to the stop time (relative) ends on it.
constexpr double kStopShare = 1e-12;
// Rejections of one step before the run fails.
constexpr int kMaxTries = 60;

// The controller's powers of the error need a few digits only: log and exp
// to about 1e-9 (relative) from the binary exponent and a short series,
// without the library's care for the last bit and for arguments that never
// come here. They lie on the chain from one step's error to the next step's
// size, which nothing else of a step can overlap, so their polynomials are
// evaluated by Estrin's scheme (powers of the argument formed beside the
// coefficients' pairs) rather than by Horner's rule, whose every term waits
// for the one before; neither branches on its argument, whose next value a
// processor cannot guess. Log takes a positive normal number.
double Log(double v) {
  constexpr double kLn2 = 0.693147180559945309417;
  // The bits of 1/√2: subtracted from v's bits, they leave in the exponent
  // field the power of two that brings the mantissa into [1/√2, √2).
  constexpr uint64_t kHalfRoot2 = 0x3fe6a09e667f3bcdULL;
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  const int64_t e = static_cast<int64_t>(bits - kHalfRoot2) >> 52;
  const double m = std::bit_cast<double>(bits - (static_cast<uint64_t>(e) << 52));
  // log m = 2 atanh s, s = (m − 1)/(m + 1), |s| ≤ 0.172: the series' next
  // term is below 1e-9.
  const double s = (m - 1) / (m + 1), s2 = s * s, s4 = s2 * s2;
  const double series = (2 + s2 * (2.0 / 3)) + s4 * ((2.0 / 5 + s2 * (2.0 / 7)) + s4 * (2.0 / 9));
  return static_cast<double>(e) * kLn2 + s * series;
}

// e^v for |v| ≤ 700 (the controller's exponents stay within ±100: the
// error's logarithm lies between those of 1e-150 and of the largest
// double): 2^k e^r, r = v − k ln 2 within ±ln2/2, e^r to the eighth power
// of r (the rest below 1e-9). k is rounded by the shifter 1.5·2^52, whose
// addition leaves the nearest integer in the low bits.
double Exp(double v) {
  constexpr double kLn2 = 0.693147180559945309417, kLog2e = 1.44269504088896340736;
  constexpr double kShifter = 6755399441055744.0;  // 1.5 · 2^52
  const double shifted = v * kLog2e + kShifter;
  const int64_t k = static_cast<int32_t>(std::bit_cast<uint64_t>(shifted));
  const double r = v - (shifted - kShifter) * kLn2;
  const double r2 = r * r, r4 = r2 * r2;
  const double p = ((1 + r) + r2 * (1.0 / 2 + r * (1.0 / 6))) +
                   r4 * (((1.0 / 24 + r * (1.0 / 120)) + r2 * (1.0 / 720 + r * (1.0 / 5040))) +
                         r4 * (1.0 / 40320));
  return p * std::bit_cast<double>(static_cast<uint64_t>(k + 1023) << 52);
}

// f(t, x) of the model: through its virtual call, or, where the model is
// the linear drive, inline for a state of N (0: any).
template <int N, typename Model>
inline void Rate(Model& model, double t, const double* x, double* dx) {
  if constexpr (std::is_same_v<Model, LinearDynamics> && N > 0)
    model.template DerivativeOf<N>(t, x, dx);
  else
    model.Derivative(t, x, dx);
}

// One try of a step of h from (t, x), k[0] = f(t, x) given: the stages in
// k, the fifth-order state in y; answers the sum of the squares of the
// weighted error's components (n times the square of its RMS norm: the
// root and the mean are left to the controller, which takes the logarithm
// anyway). N is the order where it is fixed at
// compile time (the loops of a small system then unroll), 0 for any; Model
// the model's type where it is known, so that the derivative joins the
// stages' loops.
//
// Each stage's argument waits for the stage before; the part of it from
// the older stages is summed first, so that the newest stage adds only one
// product to it (h a_ij formed once for the try).
template <int N, typename Model>
double Attempt(Dynamics& base, const Tolerances& tol, double t, double h, double tEnd,
               const double* x, double* const* k, double* y, Eigen::Index order) {
  Model& model = static_cast<Model&>(base);
  const Eigen::Index n = N > 0 ? N : order;
  const double* k1 = k[0];
  double *k2 = k[1], *k3 = k[2], *k4 = k[3], *k5 = k[4], *k6 = k[5], *k7 = k[6];
  const double h32 = h * a32, h43 = h * a43, h54 = h * a54, h65 = h * a65, h76 = h * a76;
#pragma GCC unroll 8
  for (Eigen::Index i = 0; i < n; ++i) y[i] = x[i] + h * (a21 * k1[i]);
  Rate<N>(model, t + c2 * h, y, k2);
#pragma GCC unroll 8
  for (Eigen::Index i = 0; i < n; ++i) y[i] = (x[i] + h * (a31 * k1[i])) + h32 * k2[i];
  Rate<N>(model, t + c3 * h, y, k3);
#pragma GCC unroll 8
  for (Eigen::Index i = 0; i < n; ++i)
    y[i] = (x[i] + h * (a41 * k1[i] + a42 * k2[i])) + h43 * k3[i];
  Rate<N>(model, t + c4 * h, y, k4);
#pragma GCC unroll 8
  for (Eigen::Index i = 0; i < n; ++i)
    y[i] = (x[i] + h * (a51 * k1[i] + a52 * k2[i] + a53 * k3[i])) + h54 * k4[i];
  Rate<N>(model, t + c5 * h, y, k5);
#pragma GCC unroll 8
  for (Eigen::Index i = 0; i < n; ++i)
    y[i] = (x[i] + h * (a61 * k1[i] + a62 * k2[i] + a63 * k3[i] + a64 * k4[i])) + h65 * k5[i];
  Rate<N>(model, tEnd, y, k6);
#pragma GCC unroll 8
  for (Eigen::Index i = 0; i < n; ++i)
    y[i] = (x[i] + h * (a71 * k1[i] + a73 * k3[i] + a74 * k4[i] + a75 * k5[i])) + h76 * k6[i];
  Rate<N>(model, tEnd, y, k7);
  const double he7 = h * e7;
  // Two partial sums, as two shorter chains of additions.
  double sum[2] = {0, 0};
#pragma GCC unroll 8
  for (Eigen::Index i = 0; i < n; ++i) {
    const double e =
        h * (e1 * k1[i] + e3 * k3[i] + e4 * k4[i] + e5 * k5[i] + e6 * k6[i]) + he7 * k7[i];
    // 1/w needs no stage: it is formed while the last one is.
    const double w = tol.Absolute + tol.Relative * std::max(std::abs(x[i]), std::abs(y[i]));
    const double q = e * (1 / w);
    sum[i & 1] += q * q;
  }
  return sum[0] + sum[1];
}

// The continuous extension of an accepted step from (x, k1) to (y, k7), in
// powers of θ:
//   x(θ) = r1 + θ(r2 + (1−θ)(r3 + θ(r4 + (1−θ) r5))),
// Z column-major, n × kTerms.
template <int N>
void Extension(const double* x, const double* y, double h, const double* const* k, double* Z,
               Eigen::Index order) {
  const Eigen::Index n = N > 0 ? N : order;
  const double *k1 = k[0], *k3 = k[2], *k4 = k[3], *k5 = k[4], *k6 = k[5], *k7 = k[6];
#pragma GCC unroll 8
  for (Eigen::Index i = 0; i < n; ++i) {
    const double r1 = x[i], r2 = y[i] - x[i], r3 = h * k1[i] - r2, r4 = r2 - h * k7[i] - r3;
    const double r5 =
        h * (d1 * k1[i] + d3 * k3[i] + d4 * k4[i] + d5 * k5[i] + d6 * k6[i] + d7 * k7[i]);
    Z[i] = r1;
    Z[n + i] = r2 + r3;
    Z[2 * n + i] = r4 + r5 - r3;
    Z[3 * n + i] = -(r4 + 2 * r5);
    Z[4 * n + i] = r5;
  }
}

// x(θ) = Σ_j Z.col(j) θ^j by Horner's rule.
template <int N>
void DenseOf(const double* Z, double theta, double* out, Eigen::Index order) {
  const Eigen::Index n = N > 0 ? N : order;
#pragma GCC unroll 8
  for (Eigen::Index i = 0; i < n; ++i) {
    double v = Z[4 * n + i];
    for (int j = 3; j >= 0; --j) v = v * theta + Z[j * n + i];
    out[i] = v;
  }
}

}  // namespace

// The pieces of a step for one order and one type of model.
struct DormandPrinceStepper::Kernel {
  double (*Attempt)(Dynamics&, const Tolerances&, double, double, double, const double*,
                    double* const*, double*, Eigen::Index);
  void (*Extension)(const double*, const double*, double, const double* const*, double*,
                    Eigen::Index);
  void (*Dense)(const double*, double, double*, Eigen::Index);
};

namespace {

template <int N, typename Model>
constexpr DormandPrinceStepper::Kernel kKernel{Attempt<N, Model>, Extension<N>, DenseOf<N>};

template <typename Model>
const DormandPrinceStepper::Kernel& KernelOf(Eigen::Index n) {
  return WithFixedOrder(
      n, []<int N>() -> const DormandPrinceStepper::Kernel& { return kKernel<N, Model>; });
}

const DormandPrinceStepper::Kernel& KernelFor(Dynamics& model, Eigen::Index n) {
  if (dynamic_cast<LinearDynamics*>(&model) != nullptr) return KernelOf<LinearDynamics>(n);
  return KernelOf<Dynamics>(n);
}

}  // namespace

DormandPrinceStepper::DormandPrinceStepper(Dynamics& model, double t0, N_Vector y)
    : model_(model),
      n_(model.Order()),
      switchings_(model.Switchings()),
      tolerances_(model.Accuracy(Method::RK45)),
      kernel_(KernelFor(model, n_)) {
  // x, f, k2 … k7, trial, spare, at; then Z.
  store_.resize((11 + kTerms) * n_);
  double* next = store_.data();
  auto take = [&](Eigen::Index count) {
    double* p = next;
    next += count;
    return p;
  };
  x_ = take(n_);
  f_ = take(n_);
  for (int j = 1; j < 7; ++j) k_[j] = take(n_);
  trial_ = take(n_);
  spare_ = take(n_);
  at_ = take(n_);
  Z_ = take(kTerms * n_);
  std::copy_n(DataOf(y), n_, x_);
  gFrom_.assign(static_cast<size_t>(switchings_), 0);
  gTo_ = gMid_ = gFrom_;
  crossed_.assign(static_cast<size_t>(switchings_), 0);
  t_ = t0;
  logOrder_ = n_ > 0 ? std::log(static_cast<double>(n_)) : 0;
  growthBase_ = std::log(kSafety) + 0.5 * kAlpha * logOrder_;
  logErrorBefore_ = kLogErrorFloor;
  model_.Derivative(t_, x_, f_);
  watchFrom_ = t_;
  Functions(t_, x_, gFrom_.data());
}

void DormandPrinceStepper::Functions(double t, const double* x, double* g) const {
  if (switchings_ > 0) model_.SwitchingFunctions(t, x, g);
}

bool DormandPrinceStepper::Restart(double t, N_Vector y) {
  t_ = t;
  std::copy_n(DataOf(y), n_, x_);
  model_.Derivative(t_, x_, f_);
  fresh_ = true;
  stepped_ = false;
  logErrorBefore_ = kLogErrorFloor;
  watchFrom_ = t_;
  Functions(t_, x_, gFrom_.data());
  return true;
}

bool DormandPrinceStepper::SetStop(double t) {
  stop_ = true;
  tStop_ = t;
  return true;
}

double DormandPrinceStepper::InitialStep(double tout) {
  // The step from the sizes of x and x' and of the change of x' over a
  // trial Euler step, for a local error of about the tolerance.
  double limit = std::abs(tout - t_);
  if (stop_) limit = std::min(limit, tStop_ - t_);
  if (!(limit > 0)) limit = std::max(std::abs(t_), 1.0) * 1e-6;
  double dx = 0, df = 0;
  for (Eigen::Index i = 0; i < n_; ++i) {
    const double w = tolerances_.Absolute + tolerances_.Relative * std::abs(x_[i]);
    dx += (x_[i] / w) * (x_[i] / w);
    df += (f_[i] / w) * (f_[i] / w);
  }
  double h = dx <= 1e-10 || df <= 1e-10 ? 1e-6 : 0.01 * std::sqrt(dx / df);
  h = std::min(h, limit);
  for (Eigen::Index i = 0; i < n_; ++i) trial_[i] = x_[i] + h * f_[i];
  model_.Derivative(t_ + h, trial_, spare_);
  double d2 = 0;
  for (Eigen::Index i = 0; i < n_; ++i) {
    const double w = tolerances_.Absolute + tolerances_.Relative * std::abs(x_[i]);
    const double e = (spare_[i] - f_[i]) / w;
    d2 += e * e;
  }
  d2 = std::sqrt(d2) / h;
  const double d = std::max(d2, std::sqrt(df));
  const double h1 = d <= 1e-15 ? std::max(1e-6, h * 1e-3) : std::pow(0.01 / d, 0.2);
  // A state near zero beside a large rate (on a switching surface) makes
  // the first ratio far too small, below what the time's rounding allows;
  // the error control shrinks a first step that is too large, so it starts
  // from no less than a millionth of the time asked for.
  return std::max(std::min({100 * h, h1, limit}), 1e-6 * limit);
}

bool DormandPrinceStepper::TakeStep(double tout) {
  double h = fresh_ ? InitialStep(tout) : hNext_;
  fresh_ = false;
  bool rejected = false;
  const double* x = x_;
  k_[0] = f_;
  for (int tries = 0;; ++tries) {
    bool last = false;
    if (stop_ && t_ + h >= tStop_ - kStopShare * std::max(std::abs(tStop_), std::abs(h))) {
      h = tStop_ - t_;
      last = true;
    }
    if (!(h > 16 * kEps * std::max(std::abs(t_), 1e-300)) || tries >= kMaxTries) {
      Failure = kStepTooSmall + std::to_string(t_);
      return false;
    }
    const double t = t_;
    const double tEnd = last ? tStop_ : t + h;
    // n err², err the error's RMS norm: the step is accepted where err,
    // and so n err², is at most 1, n.
    const double squares = kernel_.Attempt(model_, tolerances_, t, h, tEnd, x, k_, trial_, n_);
    if (!std::isfinite(squares)) {
      h *= 0.25;
      rejected = true;
      continue;
    }
    // The reciprocal of the controller's factor, the step's growth
    //   safety · err^(−α) · err_prev^β
    //     = exp(log safety + (α/2) log n + β log err_prev − (α/2) log(n err²)):
    // the constants joined and a product in place of a division, on the
    // way to the next step. log err itself is wanted by the next step only.
    const double logSquares = Log(std::max(squares, 1e-300));
    const double growth =
        Exp((growthBase_ + kBeta * logErrorBefore_) - (0.5 * kAlpha) * logSquares);
    const double logError = 0.5 * (logSquares - logOrder_);
    if (squares > static_cast<double>(n_)) {
      h *= std::max(kMinShrink, growth);
      rejected = true;
      continue;
    }
    // Accepted: the dense output from the stages, then the new state.
    kernel_.Extension(x, trial_, h, k_, Z_, n_);
    stepStart_ = t;
    stepSize_ = h;
    t_ = tEnd;
    // The new state and its derivative (the last stage) change places
    // with the buffers they replace.
    std::swap(x_, trial_);
    std::swap(f_, k_[6]);
    stepped_ = true;
    logErrorBefore_ = std::max(logError, kLogErrorFloor);
    double next = h * std::min(kMaxGrowth, growth);
    if (rejected) next = std::min(next, h);
    hNext_ = next;
    return true;
  }
}

void DormandPrinceStepper::DenseAt(double t, double* out) const {
  kernel_.Dense(Z_, (t - stepStart_) / stepSize_, out, n_);
}

bool DormandPrinceStepper::RootBy(double upTo, N_Vector y, double& reached) {
  if (!(upTo > watchFrom_)) return false;
  if (switchings_ == 0) {
    watchFrom_ = upTo;
    return false;
  }
  const size_t m = static_cast<size_t>(switchings_);
  if (upTo == t_) {
    Functions(upTo, x_, gTo_.data());
  } else {
    DenseAt(upTo, at_);
    Functions(upTo, at_, gTo_.data());
  }
  auto crossing = [&](const std::vector<double>& lo, const std::vector<double>& hi) {
    for (size_t i = 0; i < m; ++i)
      if (lo[i] < 0 && hi[i] >= 0) return true;
    return false;
  };
  // A function at zero where the watch starts (a restart on its level) takes
  // its sign from just inside the step, as CVODE's root finding does: one
  // that leaves zero downwards and comes back up within the step has crossed.
  if (std::find(gFrom_.begin(), gFrom_.end(), 0.0) != gFrom_.end()) {
    const double inside = watchFrom_ + 1e-7 * (upTo - watchFrom_);
    if (inside > watchFrom_ && inside < upTo) {
      DenseAt(inside, at_);
      Functions(inside, at_, gMid_.data());
      watchFrom_ = inside;
      gFrom_ = gMid_;
    }
  }
  if (!crossing(gFrom_, gTo_)) {
    watchFrom_ = upTo;
    gFrom_.swap(gTo_);
    return false;
  }
  // The Illinois method on the bracket [lo, hi]: the secant point of the
  // function that crosses first, its retained end's value halved when the
  // same end is kept twice running.
  double lo = watchFrom_, hi = upTo;
  std::vector<double> glo = gFrom_, ghi = gTo_;
  const double width = 100 * kEps * (std::abs(t_) + std::abs(stepSize_));
  int side = 0;  // +1: hi was kept last time, −1: lo
  double alpha = 1;
  for (int iter = 0; iter < 200 && hi - lo > width; ++iter) {
    double tmid = hi;
    for (size_t i = 0; i < m; ++i) {
      if (!(glo[i] < 0 && ghi[i] >= 0)) continue;
      const double s = hi - (hi - lo) * ghi[i] / (ghi[i] - alpha * glo[i]);
      tmid = std::min(tmid, s);
    }
    const double margin = 0.5 * width;
    tmid = std::clamp(tmid, lo + margin, hi - margin);
    DenseAt(tmid, at_);
    Functions(tmid, at_, gMid_.data());
    if (crossing(glo, gMid_)) {
      hi = tmid;
      ghi = gMid_;
      alpha = side == 1 ? alpha * 0.5 : 1;  // lo kept again
      side = 1;
    } else {
      lo = tmid;
      glo = gMid_;
      alpha = side == -1 ? alpha * 2 : 1;  // hi kept again
      side = -1;
    }
  }
  for (size_t i = 0; i < m; ++i) crossed_[i] = glo[i] < 0 && ghi[i] >= 0 ? 1 : 0;
  double* out = DataOf(y);
  if (hi == t_) {
    std::copy_n(x_, n_, out);
  } else {
    DenseAt(hi, out);
  }
  reached = hi;
  watchFrom_ = hi;
  gFrom_ = ghi;
  return true;
}

StepEnd DormandPrinceStepper::Step(double tout, N_Vector y, double& reached) {
  if (!stepped_ || !(watchFrom_ < t_)) {
    if (!TakeStep(tout)) return StepEnd::Failed;
  }
  if (RootBy(t_, y, reached)) return StepEnd::Switching;
  std::copy_n(x_, n_, DataOf(y));
  reached = t_;
  return StepEnd::Reached;
}

StepEnd DormandPrinceStepper::Advance(double tout, N_Vector y, double& reached) {
  for (;;) {
    if (stepped_ && tout <= t_) {
      if (RootBy(tout, y, reached)) return StepEnd::Switching;
      if (tout == t_) {
        std::copy_n(x_, n_, DataOf(y));
      } else {
        DenseAt(tout, DataOf(y));
      }
      reached = tout;
      return StepEnd::Reached;
    }
    if (stepped_ && RootBy(t_, y, reached)) return StepEnd::Switching;
    if (!TakeStep(tout)) return StepEnd::Failed;
  }
}

bool DormandPrinceStepper::Dense(double t, N_Vector v) {
  if (!stepped_) {
    std::copy_n(x_, n_, DataOf(v));
    return true;
  }
  DenseAt(t, DataOf(v));
  return true;
}

bool DormandPrinceStepper::Terms(int& terms) {
  terms = kTerms;
  return true;
}

bool DormandPrinceStepper::Interpolant(N_Vector, int terms, Eigen::MatrixXd& Z, double& tRef,
                                       double& h) {
  Z.leftCols(terms) = Eigen::Map<const Eigen::MatrixXd>(Z_, n_, kTerms).leftCols(terms);
  tRef = stepStart_;
  h = stepSize_;
  return true;
}

bool DormandPrinceStepper::Crossed(std::vector<int>& crossed) {
  crossed = crossed_;
  return true;
}

}  // namespace engine
