#include "engine/simulation/recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/simulation/fixed_order.h"

namespace engine {

OutputMap::OutputMap(const StateSpace& s) : States(3, s.Order()) {
  // Columns of Inputs: u (2), u' (2), u'' (2).
  Inputs.setZero();
  Inputs.block(0, 0, 1, 2) = s.D;  // y gets D u,
  Inputs.block(1, 2, 1, 2) = s.D;  // y' D u',
  Inputs.block(2, 4, 1, 2) = s.D;  // y'' D u''
  if (s.Order() == 0) return;      // a static system: no state, no product over it
  States.row(0) = s.C;
  States.row(1).noalias() = s.C * s.A;
  States.row(2).noalias() = States.row(1) * s.A;
  Inputs.block(1, 0, 1, 2).noalias() = s.C * s.B;            // y' gets CB u,
  Inputs.block(2, 0, 1, 2).noalias() = States.row(1) * s.B;  // y'' CAB u
  Inputs.block(2, 2, 1, 2).noalias() = s.C * s.B;            // and CB u'
}

void OutputMap::Evaluate(const Eigen::VectorXd& x, const double u[2], const double du[2],
                         const double ddu[2], double y[3]) const {
  Eigen::Matrix<double, 6, 1> w;
  w << u[0], u[1], du[0], du[1], ddu[0], ddu[1];
  Eigen::Vector3d v = Inputs * w;
  if (States.cols() > 0) v.noalias() += States * x;
  for (int j = 0; j < 3; ++j) y[j] = v[j];
}

namespace {

// The columns of one run are freed when its result goes, and the next run
// asks for as many again. The C library gives memory freed at the top of
// its heap back to the kernel once more than a small threshold (128 KiB to
// start with) lies there, so that each run of a series (a study, a tuning
// drag, the benchmarks) took its columns' pages anew, each zeroed and
// mapped by the kernel, which cost twice the integration of a 10⁴-point
// run. The threshold is raised once, to 64 MiB, and blocks up to 32 MiB
// (the six columns of a few million points) come from the heap, not from a
// mapping of their own that their release would unmap: a process keeps at
// most that much freed memory for its next run.
void KeepFreedColumns() {
#ifdef __GLIBC__
  static const bool kept = [] {
    constexpr int kTrim = 64 << 20, kOwnMapping = 32 << 20;
    return mallopt(M_TRIM_THRESHOLD, kTrim) == 1 && mallopt(M_MMAP_THRESHOLD, kOwnMapping) == 1;
  }();
  (void)kept;
#endif
}

// Room for n values. The six columns of a long run are tens of megabytes,
// and taking their memory page by page, one fault at a time, costs more
// than the integration: a long column asks for the kernel's huge pages, and
// every column's pages are made in one call.
void ReserveColumn(std::vector<double>& v, size_t n) {
  KeepFreedColumns();
  v.clear();
  v.reserve(n);
#ifdef __linux__
  constexpr uintptr_t kPage = 4096, kHuge = uintptr_t{2} << 20;
  const uintptr_t data = reinterpret_cast<uintptr_t>(v.data());
  const uintptr_t last = data + n * sizeof(double);
  if (n * sizeof(double) >= 2 * kHuge) {
    const uintptr_t begin = (data + kHuge - 1) & ~(kHuge - 1), end = last & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
#ifdef MADV_POPULATE_WRITE
  // Kernels before 5.14 refuse the advice; the pages then come on demand.
  const uintptr_t begin = (data + kPage - 1) & ~(kPage - 1), end = last & ~(kPage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
#endif
}

}  // namespace

Recorder::Recorder(const StateSpace& s, const Inputs& in, const TimeGrid& grid,
                   SimulationResult& out)
    : map_(s), in_(in), grid_(grid), out_(out) {
  const size_t n = static_cast<size_t>(grid.Points);
  for (std::vector<double>* c :
       {&out.Time, &out.Control, &out.Disturbance, &out.Output[0], &out.Output[1], &out.Output[2]})
    ReserveColumn(*c, n);
  // X_ is made when a state is first recorded: LinSim records none.
  Y_.resize(3, std::min<Eigen::Index>(kBlock, std::max(grid.Points, 1)));
}

namespace {

// A system of `order` states with no outputs of its own, for the recorder
// of a model whose outputs come point by point.
StateSpace Silent(int order) {
  StateSpace s;
  s.A = Eigen::MatrixXd::Zero(order, order);
  s.B = Eigen::MatrixXd::Zero(order, 2);
  s.C = Eigen::MatrixXd::Zero(1, order);
  s.D = Eigen::MatrixXd::Zero(1, 2);
  return s;
}

}  // namespace

Recorder::Recorder(PointOutputs& points, int order, const Inputs& in, const TimeGrid& grid,
                   SimulationResult& out)
    : Recorder(Silent(order), in, grid, out) {
  points_ = &points;
  out.Channels.assign(static_cast<size_t>(points.Channels()), {});
  for (std::vector<double>& c : out.Channels) ReserveColumn(c, static_cast<size_t>(grid.Points));
}

void Recorder::RecordStatic() {
  Flush();
  while (Next() < grid_.Points) {
    const Eigen::Index count = std::min<Eigen::Index>(Y_.cols(), grid_.Points - Next());
    std::fill_n(OutputSlots(count), 3 * count, 0.0);
  }
  Flush();
}

void Recorder::Record(const Eigen::VectorXd& x) {
  Eigen::Map<Eigen::VectorXd>(Slot(), x.size()) = x;
}

double* Recorder::Slot() {
  if (X_.cols() == 0) X_.resize(map_.States.cols(), Y_.cols());
  if (count_ == X_.cols() || (direct_ && count_ > 0)) Flush();
  direct_ = false;
  return X_.col(count_++).data();
}

double* Recorder::OutputSlots(Eigen::Index count) {
  if (count_ + count > Y_.cols() || (!direct_ && count_ > 0)) Flush();
  direct_ = true;
  double* slots = Y_.col(count_).data();
  count_ += count;
  return slots;
}

void Recorder::Flush() {
  if (count_ == 0) return;
  if (direct_) {
    // The state parts are in Y_ already.
  } else if (points_ != nullptr) {
    EmitPoints(first_, count_);
    first_ += count_;
    count_ = 0;
    return;
  } else if (X_.rows() > 0) {
    StateParts(count_);
  } else {
    Y_.leftCols(count_).setZero();
  }
  Emit(first_, count_);
  first_ += count_;
  count_ = 0;
}

namespace {

// y = S x for `count` states of N, one after the other, S of three rows
// (S[3i + j]: row j, column i): for a few states a product of general size
// spends more on its set-up (blocks packed, room for them taken) than on
// its sums.
template <int N>
void SmallStateParts(const double* S, const double* x, double* y, Eigen::Index count) {
  for (Eigen::Index k = 0; k < count; ++k, x += N, y += 3) {
    double y0 = 0, y1 = 0, y2 = 0;
#pragma GCC unroll 8
    for (int i = 0; i < N; ++i) {
      y0 += S[3 * i] * x[i];
      y1 += S[3 * i + 1] * x[i];
      y2 += S[3 * i + 2] * x[i];
    }
    y[0] = y0;
    y[1] = y1;
    y[2] = y2;
  }
}

}  // namespace

void Recorder::StateParts(Eigen::Index count) {
  const double* S = map_.States.data();
  const double* x = X_.data();
  double* y = Y_.data();
  WithFixedOrder(X_.rows(), [&]<int N>() {
    if constexpr (N > 0)
      SmallStateParts<N>(S, x, y, count);
    else
      Y_.leftCols(count).noalias() = map_.States * X_.leftCols(count);
  });
}

void Recorder::RecordPolynomial(double tEnd, const Eigen::Ref<const Eigen::MatrixXd>& Z,
                                double tRef, double h) {
  Flush();
  const double* t = grid_.Times.data();
  const Eigen::Index points = grid_.Points;
  Eigen::Index k = first_, end = k;
  while (end < points && t[end] <= tEnd) ++end;
  if (end == k) return;
  const Eigen::Index m = Z.cols();
  if (points_ != nullptr && points_->Affine() != nullptr) {
    // The map's state part as a polynomial in σ, its coefficients formed
    // once for the step.
    const Eigen::MatrixXd& M = *points_->Affine();
    const Eigen::Index n = Z.rows(), rows = M.rows();
    Wp_.noalias() = M.leftCols(n) * Z;
    while (k < end) {
      const Eigen::Index count = std::min(kBlock, end - k);
      S_.resize(rows, count);
      for (Eigen::Index c = 0; c < count; ++c) {
        const double sigma = (t[k + c] - tRef) / h;
        auto column = S_.col(c);
        column = Wp_.col(m - 1);
        for (Eigen::Index j = m - 2; j >= 0; --j) column = column * sigma + Wp_.col(j);
      }
      EmitAffine(k, count, S_, M);
      k += count;
    }
    first_ = end;
    return;
  }
  if (points_ != nullptr) {
    // The states themselves, for the model's outputs point by point.
    for (; k < end; ++k) {
      const double sigma = (t[k] - tRef) / h;
      Eigen::Map<Eigen::VectorXd> x(Slot(), Z.rows());
      x = Z.col(m - 1);
      for (Eigen::Index j = m - 2; j >= 0; --j) x = x * sigma + Z.col(j);
    }
    return;
  }
  if (W_.cols() < m) W_.resize(3, m);
  if (Z.rows() > 0)
    W_.leftCols(m).noalias() = map_.States.lazyProduct(Z);
  else
    W_.leftCols(m).setZero();
  const double* w = W_.data();  // column j: the outputs' coefficient of σ^j
  const double inv = 1 / h;
  while (k < end) {
    const Eigen::Index count = std::min(kBlock, end - k);
    double* y = Y_.data();
    for (Eigen::Index c = 0; c < count; ++c, y += 3) {
      const double sigma = (t[k + c] - tRef) * inv;
      const double* wj = w + 3 * (m - 1);
      double y0 = wj[0], y1 = wj[1], y2 = wj[2];
      for (Eigen::Index j = m - 2; j >= 0; --j) {
        wj -= 3;
        y0 = y0 * sigma + wj[0];
        y1 = y1 * sigma + wj[1];
        y2 = y2 * sigma + wj[2];
      }
      y[0] = y0;
      y[1] = y1;
      y[2] = y2;
    }
    Emit(k, count);
    k += count;
  }
  first_ = end;
}

void Recorder::PieceOf(Eigen::Index k) {
  const std::vector<double>& breaks = in_.Breaks;
  const double* t = grid_.Times.data();
  const Eigen::Index points = grid_.Points;
  while (pieceEnd_ <= k) {
    if (pieceEnd_ > 0) ++piece_;
    const double lo = piece_ == 0 ? t[0] : breaks[piece_ - 1];
    // The last interval is closed: an edge on the end time acts after the
    // run, so the last point takes the inputs on the way to it.
    if (piece_ == breaks.size()) {
      mid_ = 0.5 * (lo + t[points - 1]);
      pieceEnd_ = points;
    } else {
      const double hi = breaks[piece_];
      mid_ = 0.5 * (lo + hi);
      Eigen::Index e = std::max(pieceEnd_, k);
      while (e < points && t[e] < hi) ++e;
      pieceEnd_ = e;
    }
  }
  linear_ = in_.Linear();
  if (!linear_) return;
  in_.Line(mid_, level_, slope_);
  // u = level + slope t, u' = slope, u'' = 0.
  const Eigen::Matrix<double, 3, 6>& I = map_.Inputs;
  P_ = I.col(0) * level_[0] + I.col(1) * level_[1] + I.col(2) * slope_[0] + I.col(3) * slope_[1];
  Q_ = I.col(0) * slope_[0] + I.col(1) * slope_[1];
}

void Recorder::EmitAffine(Eigen::Index first, Eigen::Index count, const Eigen::MatrixXd& S,
                          const Eigen::MatrixXd& M) {
  const Eigen::Index end = first + count;
  const size_t size = static_cast<size_t>(end);
  for (std::vector<double>* c : {&out_.Time, &out_.Control, &out_.Disturbance, &out_.Output[0],
                                 &out_.Output[1], &out_.Output[2]})
    c->resize(size);
  for (std::vector<double>& c : out_.Channels) c.resize(size);
  const Eigen::Index n = M.cols() - 7, rows = M.rows();
  const auto inputs = M.rightCols(7);
  const double* t = grid_.Times.data();
  Eigen::VectorXd P(rows), Q(rows), v(rows);
  Eigen::Matrix<double, 7, 1> drive;
  size_t piece = SIZE_MAX;
  double poison = 0;
  for (Eigen::Index k = first; k < end; ++k) {
    if (k >= pieceEnd_) PieceOf(k);
    const size_t i = static_cast<size_t>(k);
    double u[2];
    if (linear_) {
      // u = level + slope t, u' = slope, u'' = 0: the input part is a line.
      if (piece != piece_) {
        piece = piece_;
        drive << level_[0], level_[1], slope_[0], slope_[1], 0, 0, 1;
        P.noalias() = inputs * drive;
        drive << slope_[0], slope_[1], 0, 0, 0, 0, 0;
        Q.noalias() = inputs * drive;
      }
      u[0] = level_[0] + slope_[0] * t[k];
      u[1] = level_[1] + slope_[1] * t[k];
      v = S.col(k - first) + P + Q * t[k];
    } else {
      in_.At(t[k], mid_, drive.data());
      in_.Derivatives(t[k], drive.data() + 2, drive.data() + 4);
      drive(6) = 1;
      u[0] = drive(0);
      u[1] = drive(1);
      v = S.col(k - first);
      v.noalias() += inputs * drive;
    }
    (void)n;
    out_.Time[i] = t[k];
    out_.Control[i] = u[0];
    out_.Disturbance[i] = u[1];
    for (int j = 0; j < 3; ++j) out_.Output[j][i] = v(j);
    for (size_t c = 0; c < out_.Channels.size(); ++c)
      out_.Channels[c][i] = v(3 + static_cast<Eigen::Index>(c));
    poison += 0 * v.sum();
  }
  if (std::isnan(poison)) finite_ = false;
}

void Recorder::EmitPoints(Eigen::Index first, Eigen::Index count) {
  if (const Eigen::MatrixXd* M = points_->Affine()) {
    const Eigen::Index n = M->cols() - 7;
    S_.noalias() = M->leftCols(n) * X_.leftCols(count);
    EmitAffine(first, count, S_, *M);
    return;
  }
  const Eigen::Index end = first + count;
  const size_t size = static_cast<size_t>(end);
  for (std::vector<double>* c : {&out_.Time, &out_.Control, &out_.Disturbance, &out_.Output[0],
                                 &out_.Output[1], &out_.Output[2]})
    c->resize(size);
  for (std::vector<double>& c : out_.Channels) c.resize(size);
  std::vector<double> channels(out_.Channels.size());
  const double* t = grid_.Times.data();
  double poison = 0;
  for (Eigen::Index k = first; k < end; ++k) {
    if (k >= pieceEnd_) PieceOf(k);
    const size_t i = static_cast<size_t>(k);
    double u[2], y[3];
    in_.At(t[k], mid_, u);
    points_->Evaluate(t[k], mid_, X_.col(k - first).data(), y, channels.data());
    out_.Time[i] = t[k];
    out_.Control[i] = u[0];
    out_.Disturbance[i] = u[1];
    for (int j = 0; j < 3; ++j) {
      out_.Output[j][i] = y[j];
      poison += 0 * y[j];
    }
    for (size_t c = 0; c < channels.size(); ++c) {
      out_.Channels[c][i] = channels[c];
      poison += 0 * channels[c];
    }
  }
  if (std::isnan(poison)) finite_ = false;
}

void Recorder::Emit(Eigen::Index first, Eigen::Index count) {
  const Eigen::Index end = first + count;
  const size_t size = static_cast<size_t>(end);
  // The columns grow a block at a time within their reserved room: the
  // block's zeros are written in cache, just before the values.
  for (std::vector<double>* c : {&out_.Time, &out_.Control, &out_.Disturbance, &out_.Output[0],
                                 &out_.Output[1], &out_.Output[2]})
    c->resize(size);
  const double* t = grid_.Times.data();
  double* time = out_.Time.data();
  double* control = out_.Control.data();
  double* torque = out_.Disturbance.data();
  double* y0 = out_.Output[0].data();
  double* y1 = out_.Output[1].data();
  double* y2 = out_.Output[2].data();
  const double* y = Y_.data() - 3 * first;  // y[3k + j]: output j of point k
  // 0·v is 0 for every finite v and NaN otherwise.
  double poison = 0;
  for (Eigen::Index k = first; k < end;) {
    if (k >= pieceEnd_) PieceOf(k);
    const Eigen::Index stop = std::min(end, pieceEnd_);
    if (linear_) {
      const double a0 = level_[0], b0 = slope_[0], a1 = level_[1], b1 = slope_[1];
      const double p0 = P_[0], p1 = P_[1], p2 = P_[2], q0 = Q_[0], q1 = Q_[1], q2 = Q_[2];
      for (; k < stop; ++k) {
        const double tk = t[k];
        time[k] = tk;
        control[k] = a0 + b0 * tk;
        torque[k] = a1 + b1 * tk;
        const double v0 = y[3 * k] + (p0 + q0 * tk), v1 = y[3 * k + 1] + (p1 + q1 * tk),
                     v2 = y[3 * k + 2] + (p2 + q2 * tk);
        y0[k] = v0;
        y1[k] = v1;
        y2[k] = v2;
        poison += 0 * v0 + 0 * v1 + 0 * v2;
      }
    } else {
      for (; k < stop; ++k) {
        const double tk = t[k];
        Eigen::Matrix<double, 6, 1> u;
        in_.At(tk, mid_, u.data());
        in_.Derivatives(tk, u.data() + 2, u.data() + 4);
        const Eigen::Vector3d v = map_.Inputs * u;
        time[k] = tk;
        control[k] = u[0];
        torque[k] = u[1];
        y0[k] = y[3 * k] + v[0];
        y1[k] = y[3 * k + 1] + v[1];
        y2[k] = y[3 * k + 2] + v[2];
        poison += 0 * y0[k] + 0 * y1[k] + 0 * y2[k];
      }
    }
  }
  if (std::isnan(poison)) finite_ = false;
}

}  // namespace engine
