#include "engine/nonlinear/nonlinear_dynamics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/nonlinear/backlash.h"
#include "engine/nonlinear/dry_friction.h"
#include "engine/nonlinear/relay_hysteresis.h"
#include "engine/nonlinear/static_characteristics.h"

namespace engine {

namespace {

using Index = Eigen::Index;

// A relay chatters when this many of its switchings fall within this share
// of the run or within this many grid steps, whichever is longer: some
// 32 000 periods in the run, or four periods a grid step, faster than any
// cycle the run could show.
constexpr size_t kChatterCount = 64;
constexpr double kChatterSpan = 1e-3;
constexpr double kChatterSteps = 8;

// Modes are settled in a few passes; more would mean elements that keep
// sending each other back, which a bound stops.
constexpr int kSettlePasses = 8;

bool Chatters(int type) { return type == nl::IDEAL_RELAY || type == nl::RELAY_DEAD_ZONE; }

}  // namespace

Tolerances NonlinearTolerances(Method method) {
  if (method == Method::Adams || method == Method::Gear) return {1e-9, 1e-12};
  return {1e-8, 1e-11};
}

std::unique_ptr<Characteristic> MakeCharacteristic(const NonlinearElement& e) {
  const double* p = e.P;
  switch (e.Type) {
    case nl::SATURATION:
      return std::make_unique<Saturation>(p[0], p[1]);
    case nl::DEAD_ZONE:
      return std::make_unique<DeadZone>(p[0]);
    case nl::SATURATION_DEAD_ZONE:
      return std::make_unique<SaturationDeadZone>(p[0], p[1]);
    case nl::IDEAL_RELAY:
      return std::make_unique<IdealRelay>(p[0]);
    case nl::RELAY_DEAD_ZONE:
      return std::make_unique<RelayDeadZone>(p[0], p[1]);
    case nl::RELAY_HYSTERESIS:
      return std::make_unique<RelayHysteresis>(p[0], p[1]);
    case nl::BACKLASH:
      return std::make_unique<Backlash>(p[0]);
    case nl::DRY_FRICTION:
      return std::make_unique<DryFriction>(p[0], p[1]);
    default:
      return nullptr;
  }
}

NonlinearDynamics::NonlinearDynamics(const NonlinearModel& model, const Inputs& in,
                                     const TimeGrid& grid)
    : model_(model), in_(in), span_(grid.Times.back() - grid.Times.front()), step_(grid.Step) {
  const size_t m = static_cast<size_t>(model.Nodes());
  for (const NonlinearElement& e : model.Elements) nodes_.push_back(MakeCharacteristic(e));
  accounts_.resize(m);
  for (size_t i = 0; i < m; ++i)
    accounts_[i].TimeIn.assign(static_cast<size_t>(nodes_[i]->Activities()) + 1, 0.0);
  kind_.assign(m, 0);
  since_.assign(m, 0.0);
  recent_.resize(m);
  unlocated_.assign(m, false);
  order_.assign(m, 1);
}

void NonlinearDynamics::Interval(double tMid) {
  previousMid_ = mid_;
  mid_ = tMid;
}

void NonlinearDynamics::Pass(const double* x, const double* u, const double* du, const double* ddu,
                             const std::vector<bool>& fixed, const Eigen::VectorXd& wFixed,
                             bool offsets, Work& work) const {
  const NonlinearModel& m = model_;
  const Index n = m.Order(), k = m.Nodes();
  Eigen::Map<const Eigen::VectorXd> xs(x, n);
  Eigen::Map<const Eigen::Vector2d> us(u), dus(du);
  work.z.resize(k);
  work.w.resize(k);
  work.dz.resize(k);
  work.dw.resize(k);
  for (Index i = 0; i < k; ++i) {
    const size_t si = static_cast<size_t>(i);
    double z = m.H.row(i).dot(xs) + m.F.row(i).dot(us);
    for (Index j = 0; j < i; ++j) z += m.K(i, j) * work.w(j);
    work.z(i) = z;
    const Characteristic& c = *nodes_[si];
    if (fixed[si])
      work.w(i) = wFixed(i);
    else if (unlocated_[si])
      work.w(i) = offsets ? c.Static(z) : 0;
    else
      work.w(i) = c.Slope() * z + (offsets ? c.Offset() : 0);
  }
  work.dx.noalias() = m.A * xs;
  work.dx.noalias() += m.B * us;
  if (k > 0) work.dx.noalias() += m.G * work.w;
  for (Index i = 0; i < k; ++i) {
    const size_t si = static_cast<size_t>(i);
    double dz = m.H.row(i).dot(work.dx) + m.F.row(i).dot(dus);
    for (Index j = 0; j < i; ++j) dz += m.K(i, j) * work.dw(j);
    work.dz(i) = dz;
    work.dw(i) = fixed[si] || unlocated_[si] ? 0 : nodes_[si]->Slope() * dz;
  }
  for (Index i = 0; i < k; ++i) {
    const int held = m.HeldState[static_cast<size_t>(i)];
    if (held >= 0 && nodes_[static_cast<size_t>(i)]->HoldsInput()) work.dx(held) = 0;
  }
  if (std::find(order_.begin(), order_.end(), 2) == order_.end()) return;
  // z'' through x'' = A x' + B u' + G w', the fixed outputs' rates left out.
  Eigen::VectorXd ddx = m.A * work.dx + m.B * dus;
  if (k > 0) ddx.noalias() += m.G * work.dw;
  Eigen::Map<const Eigen::Vector2d> ddus(ddu);
  Eigen::VectorXd ddw(k);
  work.ddz.resize(k);
  for (Index i = 0; i < k; ++i) {
    const size_t si = static_cast<size_t>(i);
    double ddz = m.H.row(i).dot(ddx) + m.F.row(i).dot(ddus);
    for (Index j = 0; j < i; ++j) ddz += m.K(i, j) * ddw(j);
    work.ddz(i) = ddz;
    ddw(i) = fixed[si] || unlocated_[si] ? 0 : nodes_[si]->Slope() * ddz;
  }
}

void NonlinearDynamics::Solve(double t, double tMid, const double* x, Drive drive, int forced,
                              double value, Work& work) const {
  double u[2] = {0, 0}, du[2] = {0, 0}, ddu[2] = {0, 0};
  if (drive == Drive::Inputs) {
    in_.At(t, tMid, u);
    in_.Derivatives(t, du, ddu);
  }
  SolveWith(x, u, du, ddu, drive != Drive::Homogeneous, forced, value, work);
}

void NonlinearDynamics::SolveWith(const double* x, const double* u, const double* du,
                                  const double* ddu, bool offsets, int forced, double value,
                                  Work& work) const {
  const Index k = model_.Nodes();
  std::vector<bool>& fixed = fixed_;
  fixed.assign(static_cast<size_t>(k), false);
  equivalent_.clear();
  for (Index i = 0; i < k; ++i) {
    const size_t si = static_cast<size_t>(i);
    if (i == forced) {
      fixed[si] = true;
    } else if (nodes_[si]->Equivalent() && !unlocated_[si]) {
      fixed[si] = true;
      equivalent_.push_back(i);
    }
  }
  Eigen::VectorXd& wFixed = wFixed_;
  wFixed.setZero(k);
  if (forced >= 0) wFixed(forced) = value;
  if (!equivalent_.empty()) {
    // The held derivatives (ż, or z'' for an element sliding on its
    // second) are affine in the outputs w_E within the modes, α + β w_E: α
    // with w_E = 0, β's columns from the passes of one unit output each,
    // without state, inputs or offsets.
    const std::vector<Index> equivalent = equivalent_;
    const Index e = static_cast<Index>(equivalent.size());
    auto held = [&](const Work& w, Index i) {
      return order_[static_cast<size_t>(i)] == 2 ? w.ddz(i) : w.dz(i);
    };
    Pass(x, u, du, ddu, fixed, wFixed, offsets, work);
    Eigen::VectorXd alpha(e);
    for (Index a = 0; a < e; ++a) alpha(a) = held(work, equivalent[static_cast<size_t>(a)]);
    Eigen::MatrixXd beta(e, e);
    const Eigen::VectorXd zeroState = Eigen::VectorXd::Zero(model_.Order());
    const double none[2] = {0, 0};
    for (Index b = 0; b < e; ++b) {
      Eigen::VectorXd unit = Eigen::VectorXd::Zero(k);
      unit(equivalent[static_cast<size_t>(b)]) = 1;
      Pass(zeroState.data(), none, none, none, fixed, unit, false, unitWork_);
      for (Index a = 0; a < e; ++a)
        beta(a, b) = held(unitWork_, equivalent[static_cast<size_t>(a)]);
    }
    Eigen::VectorXd wE = Eigen::VectorXd::Zero(e);
    if (e == 1) {
      if (beta(0, 0) != 0) wE(0) = -alpha(0) / beta(0, 0);
    } else {
      Eigen::FullPivLU<Eigen::MatrixXd> lu(beta);
      if (lu.isInvertible()) wE = lu.solve(-alpha);
    }
    for (Index a = 0; a < e; ++a) wFixed(equivalent[static_cast<size_t>(a)]) = wE(a);
  }
  Pass(x, u, du, ddu, fixed, wFixed, offsets, work);
}

const Eigen::MatrixXd* NonlinearDynamics::ModeMap() const {
  if (std::find(unlocated_.begin(), unlocated_.end(), true) != unlocated_.end()) return nullptr;
  if (mapped_) return &map_;
  // Within the modes every signal is affine in the state and the inputs:
  // the map's columns are the evaluations of one unit each, the last the
  // offsets' own (nothing else).
  const Index n = model_.Order(), k = model_.Nodes();
  map_.resize(n + 3 + 3 * k, n + 7);
  Eigen::VectorXd x = Eigen::VectorXd::Zero(n);
  double in[6];
  for (Index c = 0; c < n + 7; ++c) {
    std::fill(in, in + 6, 0.0);
    if (c < n) x(c) = 1;
    if (c >= n && c < n + 6) in[c - n] = 1;
    SolveWith(x.data(), in, in + 2, in + 4, c == n + 6, -1, 0, probe_);
    double y[3];
    Outputs(x.data(), in, in + 2, in + 4, probe_, y);
    map_.block(0, c, n, 1) = probe_.dx;
    for (int j = 0; j < 3; ++j) map_(n + j, c) = y[j];
    map_.block(n + 3, c, k, 1) = probe_.z;
    map_.block(n + 3 + k, c, k, 1) = probe_.dz;
    map_.block(n + 3 + 2 * k, c, k, 1) = probe_.w;
    if (c < n) x(c) = 0;
  }
  // The recorder's rows: y, y', y'', then each element's z and w.
  outputs_.resize(3 + 2 * k, n + 7);
  outputs_.topRows(3) = map_.middleRows(n, 3);
  for (Index a = 0; a < k; ++a) {
    outputs_.row(3 + 2 * a) = map_.row(n + 3 + a);
    outputs_.row(4 + 2 * a) = map_.row(n + 3 + 2 * k + a);
  }
  mapped_ = true;
  return &map_;
}

const Eigen::MatrixXd* NonlinearDynamics::Affine() { return ModeMap() ? &outputs_ : nullptr; }

void NonlinearDynamics::Mapped(double t, double tMid, const double* x, const Eigen::MatrixXd& M,
                               Eigen::Ref<Eigen::VectorXd> out, Index first, Index rows) const {
  const Index n = model_.Order();
  Eigen::Matrix<double, 7, 1> drive;
  in_.At(t, tMid, drive.data());
  in_.Derivatives(t, drive.data() + 2, drive.data() + 4);
  drive(6) = 1;
  out.noalias() = M.block(first, 0, rows, n) * Eigen::Map<const Eigen::VectorXd>(x, n);
  out.noalias() += M.block(first, n, rows, 7) * drive;
}

NodeSignals NonlinearDynamics::SignalsOf(int i, double t, const double* x, const Work& work) const {
  NodeSignals s;
  s.Z = work.z(i);
  s.ZDot = work.dz(i);
  // The rate's derivative from x'' = A x' + B u' + G w' (the equivalent
  // outputs' rates left out) through the chain again.
  const NonlinearModel& m = model_;
  double du[2], ddu[2];
  in_.Derivatives(t, du, ddu);
  Eigen::VectorXd ddx = m.A * work.dx + m.B * Eigen::Map<const Eigen::Vector2d>(du);
  if (m.Nodes() > 0) ddx.noalias() += m.G * work.dw;
  Eigen::VectorXd ddw(m.Nodes());
  for (Index a = 0; a < m.Nodes(); ++a) {
    double ddz = m.H.row(a).dot(ddx) + m.F.row(a).dot(Eigen::Map<const Eigen::Vector2d>(ddu));
    for (Index j = 0; j < a; ++j) ddz += m.K(a, j) * ddw(j);
    if (a == i) s.ZDdot = ddz;
    const Characteristic& c = *nodes_[static_cast<size_t>(a)];
    ddw(a) = c.Equivalent() || unlocated_[static_cast<size_t>(a)] ? 0 : c.Slope() * ddz;
  }
  Work probe;
  Solve(t, mid_, x, Drive::Inputs, i, 0, probe);
  s.Alpha = probe.dz(i);
  const Eigen::VectorXd zeroState = Eigen::VectorXd::Zero(m.Order());
  Solve(t, mid_, zeroState.data(), Drive::Homogeneous, i, 1, probe);
  s.Beta = probe.dz(i);
  return s;
}

void NonlinearDynamics::Account(int i, double t) {
  mapped_ = false;
  const size_t si = static_cast<size_t>(i);
  if (!nodes_[si]->Equivalent()) order_[si] = 1;
  ElementAccount& a = accounts_[si];
  ++a.Switchings;
  if (a.Times.size() < ElementAccount::kMaxKept) a.Times.push_back(t);
  const int kind = nodes_[si]->Activity();
  if (kind == kind_[si]) return;
  accounts_[si].TimeIn[static_cast<size_t>(kind_[si])] += t - since_[si];
  since_[si] = t;
  kind_[si] = kind;
}

void NonlinearDynamics::Hold(double* x) const {
  for (int i = 0; i < model_.Nodes(); ++i) {
    const int held = model_.HeldState[static_cast<size_t>(i)];
    if (held >= 0 && nodes_[static_cast<size_t>(i)]->HoldsInput()) x[held] = 0;
  }
}

void NonlinearDynamics::Begin(double t0, double tMid, double* x) {
  mid_ = previousMid_ = tMid;
  // Each element's start may depend on the modes of those before it and,
  // through ż(w), of those after: twice through.
  for (int sweep = 0; sweep < 2; ++sweep)
    for (int i = 0; i < model_.Nodes(); ++i) {
      Solve(t0, mid_, x, Drive::Inputs, -1, 0, work_);
      nodes_[static_cast<size_t>(i)]->Start(SignalsOf(i, t0, x, work_));
    }
  Hold(x);
  mapped_ = false;
  for (int i = 0; i < model_.Nodes(); ++i) {
    kind_[static_cast<size_t>(i)] = nodes_[static_cast<size_t>(i)]->Activity();
    since_[static_cast<size_t>(i)] = t0;
  }
  begun_ = true;
}

bool NonlinearDynamics::Settle(double t, double* x) {
  bool any = false;
  for (int pass = 0; pass < kSettlePasses; ++pass) {
    bool changed = false;
    Solve(t, mid_, x, Drive::Inputs, -1, 0, work_);
    for (int i = 0; i < model_.Nodes() && !changed; ++i) {
      const size_t si = static_cast<size_t>(i);
      if (unlocated_[si]) continue;
      Characteristic& c = *nodes_[si];
      double g[Characteristic::kSwitchings];
      c.Functions(SignalsOf(i, t, x, work_), work_.w(i), g);
      for (int f = 0; f < Characteristic::kSwitchings && !changed; ++f) {
        if (!(g[f] > 0)) continue;
        const int before = c.Mode();
        c.Cross(f, SignalsOf(i, t, x, work_), work_.w(i));
        changed = c.Mode() != before;
        if (changed) Account(i, t);
      }
    }
    if (!changed) break;
    any = true;
    Hold(x);
  }
  Solve(t, mid_, x, Drive::Inputs, -1, 0, work_);
  for (int i = 0; i < model_.Nodes(); ++i)
    if (nodes_[static_cast<size_t>(i)]->Turned(SignalsOf(i, t, x, work_))) {
      Account(i, t);
      any = true;
    }
  return any;
}

bool NonlinearDynamics::Enter(double t, double* x) {
  if (!begun_) {
    Begin(t, mid_, x);
    return true;
  }
  // An input's edge that moves an element's input puts an equivalent mode
  // off its surface.
  Work before;
  Solve(t, previousMid_, x, Drive::Inputs, -1, 0, before);
  Solve(t, mid_, x, Drive::Inputs, -1, 0, work_);
  bool any = false;
  for (int i = 0; i < model_.Nodes(); ++i) {
    if (before.z(i) == work_.z(i)) continue;
    Characteristic& c = *nodes_[static_cast<size_t>(i)];
    const int mode = c.Mode();
    c.Jumped(SignalsOf(i, t, x, work_));
    if (c.Mode() != mode) {
      Account(i, t);
      any = true;
    }
  }
  previousMid_ = mid_;
  return Settle(t, x) || any;
}

void NonlinearDynamics::Derivative(double t, const double* x, double* dx) {
  const Index n = model_.Order();
  if (const Eigen::MatrixXd* M = ModeMap()) {
    Eigen::Map<Eigen::VectorXd> out(dx, n);
    Mapped(t, mid_, x, *M, out, 0, n);
    return;
  }
  Solve(t, mid_, x, Drive::Inputs, -1, 0, work_);
  Eigen::Map<Eigen::VectorXd>(dx, n) = work_.dx;
}

void NonlinearDynamics::Jacobian(double t, const double*, double* J) {
  // Within the modes f is affine in x: its columns are the homogeneous
  // passes of the unit states.
  const Index n = model_.Order();
  if (const Eigen::MatrixXd* M = ModeMap()) {
    Eigen::Map<Eigen::MatrixXd>(J, n, n) = M->topLeftCorner(n, n);
    return;
  }
  Eigen::VectorXd unit = Eigen::VectorXd::Zero(n);
  for (Index j = 0; j < n; ++j) {
    unit(j) = 1;
    Solve(t, mid_, unit.data(), Drive::Homogeneous, -1, 0, probe_);
    Eigen::Map<Eigen::VectorXd>(J + j * n, n) = probe_.dx;
    unit(j) = 0;
  }
}

void NonlinearDynamics::SwitchingFunctions(double t, const double* x, double* g) {
  const Index n = model_.Order(), k = model_.Nodes();
  if (const Eigen::MatrixXd* M = ModeMap()) {
    // z, ż and w in one product.
    signals_.resize(3 * k);
    Mapped(t, mid_, x, *M, signals_, n + 3, 3 * k);
    for (Index i = 0; i < k; ++i) {
      NodeSignals s;
      s.Z = signals_(i);
      s.ZDot = signals_(k + i);
      nodes_[static_cast<size_t>(i)]->Functions(s, signals_(2 * k + i),
                                                g + Characteristic::kSwitchings * i);
    }
    return;
  }
  Solve(t, mid_, x, Drive::Inputs, -1, 0, work_);
  for (int i = 0; i < model_.Nodes(); ++i) {
    double* gi = g + Characteristic::kSwitchings * i;
    if (unlocated_[static_cast<size_t>(i)]) {
      for (int f = 0; f < Characteristic::kSwitchings; ++f) gi[f] = Characteristic::kUnused;
      continue;
    }
    NodeSignals s;
    s.Z = work_.z(i);
    s.ZDot = work_.dz(i);
    nodes_[static_cast<size_t>(i)]->Functions(s, work_.w(i), gi);
  }
}

bool NonlinearDynamics::Switch(double t, double* x, const int* crossed) {
  Solve(t, mid_, x, Drive::Inputs, -1, 0, work_);
  const Work at = work_;
  bool any = false;
  for (int i = 0; i < model_.Nodes(); ++i) {
    const size_t si = static_cast<size_t>(i);
    for (int f = 0; f < Characteristic::kSwitchings; ++f) {
      if (!crossed[Characteristic::kSwitchings * i + f] || unlocated_[si]) continue;
      Characteristic& c = *nodes_[si];
      const int before = c.Mode();
      c.Cross(f, SignalsOf(i, t, x, at), at.w(i));
      // A function that only grazed zero (the element stays, its input
      // turned back) still has the method restart here: its root finding
      // would take the zero it stands on for one crossed.
      any = true;
      if (c.Mode() == before) break;
      Account(i, t);
      // A relay switching faster than anything the run could show is
      // chattering.
      std::vector<double>& recent = recent_[si];
      recent.push_back(t);
      if (recent.size() > kChatterCount) recent.erase(recent.begin());
      if (Chatters(c.Type()) && recent.size() == kChatterCount &&
          recent.back() - recent.front() <= std::max(kChatterSpan * span_, kChatterSteps * step_)) {
        recent.clear();
        Chattering(i, t, x);
      }
      break;
    }
  }
  if (!any) return false;
  Hold(x);
  Solve(t, mid_, x, Drive::Inputs, -1, 0, work_);
  for (int i = 0; i < model_.Nodes(); ++i)
    if (nodes_[static_cast<size_t>(i)]->Turned(SignalsOf(i, t, x, work_))) Account(i, t);
  return true;
}

void NonlinearDynamics::Outputs(const double* x, const double* u, const double* du,
                                const double* ddu, const Work& work, double y[3]) const {
  const NonlinearModel& m = model_;
  Eigen::Map<const Eigen::VectorXd> xs(x, m.Order());
  Eigen::Map<const Eigen::Vector2d> us(u), dus(du), ddus(ddu);
  const Index k = m.Nodes();
  // y = C x + D u + E w, y' = C x' + D u' + E w', y'' = C x'' + D u'' + E w''
  // with x'' = A x' + B u' + G w' and w'' through the chain (an equivalent
  // output's rate left out; a held input's second rate is 0 too).
  Eigen::VectorXd ddx = m.A * work.dx + m.B * dus;
  if (k > 0) ddx.noalias() += m.G * work.dw;
  Eigen::VectorXd ddw(k);
  for (Index a = 0; a < k; ++a) {
    double ddz = m.H.row(a).dot(ddx) + m.F.row(a).dot(ddus);
    for (Index j = 0; j < a; ++j) ddz += m.K(a, j) * ddw(j);
    const Characteristic& c = *nodes_[static_cast<size_t>(a)];
    ddw(a) = c.Equivalent() || unlocated_[static_cast<size_t>(a)] ? 0 : c.Slope() * ddz;
  }
  for (Index a = 0; a < k; ++a) {
    const int held = m.HeldState[static_cast<size_t>(a)];
    if (held >= 0 && nodes_[static_cast<size_t>(a)]->HoldsInput()) ddx(held) = 0;
  }
  y[0] = m.C.row(0).dot(xs) + m.D.row(0).dot(us);
  y[1] = m.C.row(0).dot(work.dx) + m.D.row(0).dot(dus);
  y[2] = m.C.row(0).dot(ddx) + m.D.row(0).dot(ddus);
  if (k > 0) {
    y[0] += m.E.row(0).dot(work.w);
    y[1] += m.E.row(0).dot(work.dw);
    y[2] += m.E.row(0).dot(ddw);
  }
}

void NonlinearDynamics::Chattering(int i, double t, double* x) {
  const size_t si = static_cast<size_t>(i);
  ElementAccount& a = accounts_[si];
  if (std::isnan(a.ChatteringFrom)) a.ChatteringFrom = t;
  // The input's rate and second derivative as functions of the output: the
  // first that the output reaches is the one to hold (relative to the run's
  // length, so that a rate that rounding alone gives counts as none).
  const Eigen::VectorXd zeroState = Eigen::VectorXd::Zero(model_.Order());
  const double none[2] = {0, 0};
  std::vector<bool> fixed(nodes_.size(), false);
  for (size_t j = 0; j < nodes_.size(); ++j) fixed[j] = nodes_[j]->Equivalent() || j == si;
  Eigen::VectorXd unit = Eigen::VectorXd::Zero(model_.Nodes());
  unit(i) = 1;
  const std::vector<int> orders = order_;
  order_[si] = 2;  // the pass gives z'' too
  Work w;
  Pass(zeroState.data(), none, none, none, fixed, unit, false, w);
  order_ = orders;
  const double first = std::abs(w.dz(i)), second = std::abs(w.ddz(i));
  Characteristic& c = *nodes_[si];
  NodeSignals s;
  Solve(t, mid_, x, Drive::Inputs, -1, 0, work_);
  s.Z = work_.z(i);
  if ((first > 1e-9 * second * span_ || second > 0) && c.Slide(s)) {
    a.Averaged = true;
    Account(i, t);
    const int order = first > 1e-9 * second * span_ ? 1 : 2;
    order_[si] = order;
    // The chattering is what is left of switchings that converge on the
    // level in a time and with a swing far below anything the run shows:
    // the state is taken onto it (z = 0, and ż = 0 for the second order),
    // by the least change, and held there by the equivalent output.
    const Eigen::MatrixXd* M = ModeMap();
    if (M == nullptr) return;
    const Index n = model_.Order(), k = model_.Nodes();
    Eigen::MatrixXd R(order, n);
    R.row(0) = M->block(n + 3 + i, 0, 1, n);
    if (order == 2) R.row(1) = M->block(n + 3 + k + i, 0, 1, n);
    Eigen::VectorXd values(3 * k);
    Mapped(t, mid_, x, *M, values, n + 3, 3 * k);
    Eigen::VectorXd off(order);
    off(0) = values(i);
    if (order == 2) off(1) = values(k + i);
    Eigen::Map<Eigen::VectorXd> xs(x, n);
    xs -= R.transpose() * (R * R.transpose()).ldlt().solve(off);
    return;
  }
  unlocated_[si] = true;
  mapped_ = false;
}

void NonlinearDynamics::Evaluate(double t, double tMid, const double* x, double y[3],
                                 double* channels) {
  const Index n = model_.Order(), k = model_.Nodes();
  if (const Eigen::MatrixXd* M = ModeMap()) {
    // y, y', y'', then z, ż, w: the channels are z and w.
    signals_.resize(3 + 3 * k);
    Mapped(t, tMid, x, *M, signals_, n, 3 + 3 * k);
    for (int j = 0; j < 3; ++j) y[j] = signals_(j);
    for (Index a = 0; a < k; ++a) {
      channels[2 * a] = signals_(3 + a);
      channels[2 * a + 1] = signals_(3 + 2 * k + a);
    }
    return;
  }
  Solve(t, tMid, x, Drive::Inputs, -1, 0, work_);
  double u[2], du[2], ddu[2];
  in_.At(t, tMid, u);
  in_.Derivatives(t, du, ddu);
  Outputs(x, u, du, ddu, work_, y);
  for (Index a = 0; a < model_.Nodes(); ++a) {
    channels[2 * a] = work_.z(a);
    channels[2 * a + 1] = work_.w(a);
  }
}

void NonlinearDynamics::AtRest(double t, const double* x, double y[3]) {
  const double none[2] = {0, 0};
  Solve(t, mid_, x, Drive::AtRest, -1, 0, work_);
  Outputs(x, none, none, none, work_, y);
}

std::vector<ElementAccount> NonlinearDynamics::Accounts(double tEnd) const {
  std::vector<ElementAccount> out = accounts_;
  for (size_t i = 0; i < out.size(); ++i)
    out[i].TimeIn[static_cast<size_t>(kind_[i])] += tEnd - since_[i];
  return out;
}

}  // namespace engine
