/*
 * Integrates a linear state-space system over a time grid and turns its states into coordinate,
 * velocity and acceleration. Simulate picks one of three integration loops, and each hands its
 * states in grid order to a Recorder, which gathers them in blocks and multiplies them by the
 * OutputMap matrices. The variable-step loop drives CVODE or ARKODE through Stepper, sharing one
 * Rhs with the solver callbacks. The exact and variable-step loops walk the input breakpoints
 * once, so these must be in ascending order. The last partial block reaches the result only
 * through Flush.
 */
#include "engine/simulation.h"

#include <arkode/arkode_erkstep.h>
#include <cvode/cvode.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unsupported/Eigen/MatrixFunctions>

#include "data/transfer_kt.h"
#include "engine/engine_texts.h"

namespace engine {

namespace {

// RAII over the SUNDIALS handles.
struct ContextFree {
  // The SUNDIALS call takes the address of the handle and nulls it; here that is the deleter's own
  // copy.
  void operator()(SUNContext c) const { SUNContext_Free(&c); }
};
using Context = std::unique_ptr<std::remove_pointer_t<SUNContext>, ContextFree>;
struct VectorFree {
  void operator()(N_Vector v) const { N_VDestroy(v); }
};
using Vector = std::unique_ptr<std::remove_pointer_t<N_Vector>, VectorFree>;
struct MatrixFree {
  void operator()(SUNMatrix m) const { SUNMatDestroy(m); }
};
using Matrix = std::unique_ptr<std::remove_pointer_t<SUNMatrix>, MatrixFree>;
struct SolverFree {
  void operator()(SUNLinearSolver s) const { SUNLinSolFree(s); }
};
using LinearSolver = std::unique_ptr<std::remove_pointer_t<SUNLinearSolver>, SolverFree>;
struct CvodeFree {
  void operator()(void* m) const { CVodeFree(&m); }
};
struct ErkFree {
  void operator()(void* m) const { ERKStepFree(&m); }
};
using CvodeMemory = std::unique_ptr<void, CvodeFree>;
using ErkMemory = std::unique_ptr<void, ErkFree>;

// What the right-hand side x' = A x + B u(t) needs.
struct Rhs {
  const Eigen::MatrixXd* A;
  const Eigen::MatrixXd* B;
  const Inputs* In;
  // Passed to Inputs::At beside t, so that at a breakpoint the input is read from the interval
  // being integrated and not from its neighbour.
  double Mid = 0;       // midpoint of the current interval between breakpoints
  std::string Message;  // the solver's last error message
};

// Maps the solver's own arrays without copying, so writing dx fills ydot directly. Returning 0
// tells SUNDIALS the evaluation succeeded.
int RhsFunction(realtype t, N_Vector y, N_Vector ydot, void* data) {
  Rhs* r = static_cast<Rhs*>(data);
  const Eigen::Index n = r->A->rows();
  Eigen::Map<const Eigen::VectorXd> x(N_VGetArrayPointer(y), n);
  Eigen::Map<Eigen::VectorXd> dx(N_VGetArrayPointer(ydot), n);
  double u[2];
  r->In->At(t, r->Mid, u);
  dx.noalias() = *r->A * x;
  dx += r->B->col(0) * u[0] + r->B->col(1) * u[1];
  return 0;
}

// The system is linear, so the Jacobian is A itself at every t and y, and the implicit solver
// needs no difference quotients.
int JacobianFunction(realtype, N_Vector, N_Vector, SUNMatrix J, void* data, N_Vector, N_Vector,
                     N_Vector) {
  Rhs* r = static_cast<Rhs*>(data);
  const Eigen::Index n = r->A->rows();
  // SUNDIALS dense matrices are column-major, as Eigen's default.
  Eigen::Map<Eigen::MatrixXd>(SUNDenseMatrix_Data(J), n, n) = *r->A;
  return 0;
}

// Keeps just the latest message. Stepper::Check appends it to the failing call's name and flag.
void ErrorHandler(int code, const char* module, const char* function, char* msg, void* data) {
  Rhs* r = static_cast<Rhs*>(data);
  r->Message = std::string(module) + "." + function + " (" + std::to_string(code) + "): " + msg;
}

// One variable-step integrator behind a small interface.
class Stepper {
 public:
  virtual ~Stepper() = default;
  virtual bool Restart(double t, N_Vector y) = 0;
  virtual bool SetStop(double t) = 0;
  virtual bool Advance(double tout, N_Vector y, double& reached) = 0;
  std::string Failure;

 protected:
  // Negative flags are errors in SUNDIALS; positive ones are notices. Reaching the stop time, for
  // instance, returns a positive flag and must count as success.
  bool Check(int flag, const char* call, const Rhs& r) {
    if (flag >= 0) return true;
    Failure = std::string(call) + " = " + std::to_string(flag);
    if (!r.Message.empty()) Failure += "; " + r.Message;
    return false;
  }
};

// Start must succeed before the other methods are called. Members are destroyed in reverse order:
// the linear solver, its matrix, then the CVODE memory.
class CvodeStepper : public Stepper {
 public:
  CvodeStepper(SUNContext ctx, int lmm, Rhs& rhs) : ctx_(ctx), rhs_(rhs) {
    mem_.reset(CVodeCreate(lmm, ctx));
  }
  bool Start(double t0, N_Vector y) {
    if (!mem_) return Check(-1, "CVodeCreate", rhs_);
    void* m = mem_.get();
    sunindextype n = N_VGetLength(y);
    // The error handler goes in first so that messages from the later calls are captured.
    // CVodeInit has to precede the tolerances, and the linear solver has to be attached before its
    // Jacobian function.
    if (!Check(CVodeSetErrHandlerFn(m, ErrorHandler, &rhs_), "CVodeSetErrHandlerFn", rhs_) ||
        !Check(CVodeInit(m, RhsFunction, t0, y), "CVodeInit", rhs_) ||
        !Check(CVodeSStolerances(m, kRelativeTolerance, kAbsoluteTolerance), "CVodeSStolerances",
               rhs_) ||
        !Check(CVodeSetUserData(m, &rhs_), "CVodeSetUserData", rhs_) ||
        !Check(CVodeSetMaxNumSteps(m, 1000000), "CVodeSetMaxNumSteps", rhs_))
      return false;
    J_.reset(SUNDenseMatrix(n, n, ctx_));
    if (!J_) return Check(-1, "SUNDenseMatrix", rhs_);
    ls_.reset(SUNLinSol_Dense(y, J_.get(), ctx_));
    if (!ls_) return Check(-1, "SUNLinSol_Dense", rhs_);
    return Check(CVodeSetLinearSolver(m, ls_.get(), J_.get()), "CVodeSetLinearSolver", rhs_) &&
           Check(CVodeSetJacFn(m, JacobianFunction), "CVodeSetJacFn", rhs_);
  }
  // A multistep method builds on past steps, and that history is wrong across an input jump.
  // Reinitialising drops it but keeps tolerances, user data and linear solver.
  bool Restart(double t, N_Vector y) override {
    return Check(CVodeReInit(mem_.get(), t, y), "CVodeReInit", rhs_);
  }
  bool SetStop(double t) override {
    return Check(CVodeSetStopTime(mem_.get(), t), "CVodeSetStopTime", rhs_);
  }
  // In normal mode the solver may step beyond tout and interpolate back, but it does not pass the
  // stop time. That keeps it from evaluating the input beyond the current interval.
  bool Advance(double tout, N_Vector y, double& reached) override {
    return Check(CVode(mem_.get(), tout, y, &reached, CV_NORMAL), "CVode", rhs_);
  }

 private:
  SUNContext ctx_;
  Rhs& rhs_;
  CvodeMemory mem_;
  Matrix J_;
  LinearSolver ls_;
};

// ERKStepCreate already takes the right-hand side, start time and state, so the constructor
// creates the memory and Start checks it and sets the options. The methods are explicit, hence no
// matrix or linear solver.
class ErkStepper : public Stepper {
 public:
  ErkStepper(SUNContext ctx, ARKODE_ERKTableID table, Rhs& rhs, double t0, N_Vector y)
      : rhs_(rhs), table_(table) {
    mem_.reset(ERKStepCreate(RhsFunction, t0, y, ctx));
  }
  bool Start() {
    if (!mem_) return Check(-1, "ERKStepCreate", rhs_);
    void* m = mem_.get();
    return Check(ERKStepSetErrHandlerFn(m, ErrorHandler, &rhs_), "ERKStepSetErrHandlerFn", rhs_) &&
           Check(ERKStepSetTableNum(m, table_), "ERKStepSetTableNum", rhs_) &&
           Check(ERKStepSStolerances(m, kRelativeTolerance, kAbsoluteTolerance),
                 "ERKStepSStolerances", rhs_) &&
           Check(ERKStepSetUserData(m, &rhs_), "ERKStepSetUserData", rhs_) &&
           Check(ERKStepSetMaxNumSteps(m, 1000000), "ERKStepSetMaxNumSteps", rhs_);
  }
  bool Restart(double t, N_Vector y) override {
    return Check(ERKStepReset(mem_.get(), t, y), "ERKStepReset", rhs_);
  }
  bool SetStop(double t) override {
    return Check(ERKStepSetStopTime(mem_.get(), t), "ERKStepSetStopTime", rhs_);
  }
  bool Advance(double tout, N_Vector y, double& reached) override {
    return Check(ERKStepEvolve(mem_.get(), tout, y, &reached, ARK_NORMAL), "ERKStepEvolve", rhs_);
  }

 private:
  Rhs& rhs_;
  ARKODE_ERKTableID table_;
  ErkMemory mem_;
};

// Fills the rows of the result in grid order. States and inputs are
// gathered in blocks of columns, and each block's outputs come from one
// matrix product: Y = [C; CA; CA²] X + W [u; u'; u''].
class Recorder {
 public:
  // Keeps references to the inputs, grid and result, which must outlive the recorder; the output
  // matrices are its own.
  Recorder(const StateSpace& s, const Inputs& in, const TimeGrid& grid, SimulationResult& out)
      : map_(s), in_(in), grid_(grid), out_(out) {
    size_t n = static_cast<size_t>(grid.Points);
    out.Time = grid.Times;
    out.Control.resize(n);
    out.Disturbance.resize(n);
    for (auto& o : out.Output) o.resize(n);
    // A block is never wider than the run: 300 points give 300 columns, 5000 give 1024. At least
    // one column is kept even for an empty grid.
    const int columns = std::min(kBlock, std::max(grid.Points, 1));
    X_.resize(s.Order(), columns);
    U_.resize(6, columns);
  }
  // k runs 0, 1, 2, ... without gaps.
  void Record(int k, const Eigen::VectorXd& x) {
    size_t i = static_cast<size_t>(k);
    double t = grid_.Times[i];
    double u[2], du[2], ddu[2];
    // The run ends at the last point: an edge there (a meander period that
    // divides the run, the next noise sample) starts nothing the run shows,
    // so the last point takes the value the inputs had on the way to it.
    if (k > 0 && i + 1 == out_.Time.size())
      in_.At(t, t - 1e-6 * grid_.Step, u);
    else
      in_.ValueAt(t, u);
    in_.Derivatives(t, du, ddu);
    out_.Control[i] = u[0];
    out_.Disturbance[i] = u[1];
    // The sample goes to column count_ of the block, while its row in the result is first_ +
    // count_. The two agree with k only if no point is skipped or repeated.
    X_.col(count_) = x;
    U_.col(count_) << u[0], u[1], du[0], du[1], ddu[0], ddu[1];
    if (++count_ == X_.cols()) Flush();
  }
  // Record calls this when a block is full; the caller must call it once more at the end. With
  // 2500 points two blocks of 1024 flush themselves and 452 samples wait for that last call.
  void Flush() {
    if (count_ == 0) return;
    Eigen::Matrix<double, 3, Eigen::Dynamic> Y = map_.Inputs * U_.leftCols(count_);
    if (X_.rows() > 0) Y.noalias() += map_.States * X_.leftCols(count_);
    for (int j = 0; j < 3; ++j)
      for (Eigen::Index c = 0; c < count_; ++c)
        out_.Output[j][static_cast<size_t>(first_ + c)] = Y(j, c);
    first_ += count_;
    count_ = 0;
  }

 private:
  static constexpr int kBlock = 1024;
  OutputMap map_;
  const Inputs& in_;
  const TimeGrid& grid_;
  SimulationResult& out_;
  Eigen::MatrixXd X_, U_;
  Eigen::Index first_ = 0, count_ = 0;
};

// Advances x from grid point to grid point with the first-order hold, which is exact while the
// inputs are linear over the step. A step with breakpoints inside is split there, so no part spans
// a jump.
bool RunLinSim(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Eigen::VectorXd& x,
               Recorder& rec) {
  const int n = s.Order();
  Eigen::MatrixXd Phi, G1, G2;
  HoldDiscretisation(s.A, s.B, grid.Step, Phi, G1, G2);
  // x⁺ = [Φ | Γ1 − Γ2 | Γ2] [x; u(a); u(b)] in one product.
  Eigen::MatrixXd M(n, n + 4);
  M << Phi, G1 - G2, G2;
  Eigen::MatrixXd phi, h, g2;
  Eigen::VectorXd z(n + 4), next(n);
  size_t b = 0;  // next breakpoint
  rec.Record(0, x);
  for (int k = 0; k + 1 < grid.Points; ++k) {
    double a = grid.Times[static_cast<size_t>(k)], e = grid.Times[static_cast<size_t>(k) + 1];
    while (b < in.Breaks.size() && in.Breaks[b] <= a) ++b;
    double p = a;
    for (;;) {
      double q = e;
      // A breakpoint exactly at e does not split the step; the next step skips it as its own
      // start. For a step from 0.2 to 0.3 with a breakpoint at 0.25, the parts are 0.2 to 0.25 and
      // 0.25 to 0.3.
      if (b < in.Breaks.size() && in.Breaks[b] < e) q = in.Breaks[b];
      // The midpoint lies inside the part, so a jump at q is read with its value before the edge
      // here and with the value after it in the next part.
      double mid = 0.5 * (p + q), ua[2], ub[2];
      in.At(p, mid, ua);
      in.At(q, mid, ub);
      Eigen::Map<const Eigen::Vector2d> u0(ua), u1(ub);
      // At t = 100 with a step of 0.01 the rounding is about 1e-14, far below the tolerance of
      // 1e-10, so the prepared matrix M is used.
      const double len = q - p;
      // Grid times carry rounding errors of the order of 1e-16·t; a step
      // that differs from the grid step by that much is the grid step.
      if (std::abs(len - grid.Step) <= 1e-8 * grid.Step) {
        z.head(n) = x;
        z.segment<2>(n) = u0;
        z.tail<2>() = u1;
        next.noalias() = M * z;
      } else {
        HoldDiscretisation(s.A, s.B, len, phi, h, g2);
        // Turns Γ1 into Γ1 − Γ2, the weight of the input at the start of the part.
        h -= g2;
        next.noalias() = phi * x;
        next.noalias() += h * u0;
        next.noalias() += g2 * u1;
      }
      x.swap(next);
      if (q >= e) break;
      p = q;
      ++b;
    }
    rec.Record(k + 1, x);
  }
  return true;
}

// The input is read at the start of a step and held, so an edge inside a step takes effect from
// the next grid point. The step length comes from the grid times, which allows a shorter last
// step.
void RunEuler(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Eigen::VectorXd& x,
              Recorder& rec) {
  Eigen::VectorXd dx(s.Order());
  rec.Record(0, x);
  for (int k = 0; k + 1 < grid.Points; ++k) {
    double t = grid.Times[static_cast<size_t>(k)];
    double h = grid.Times[static_cast<size_t>(k) + 1] - t;
    double u[2];
    in.ValueAt(t, u);
    // x[k+1] = x[k] + h (A x[k] + B u(t_k))
    dx.noalias() = s.A * x;
    dx += s.B.col(0) * u[0] + s.B.col(1) * u[1];
    // dx is complete before x changes; updating x row by row would mix old and new states.
    x += h * dx;
    rec.Record(k + 1, x);
  }
}

// Integrates each interval between breakpoints separately, restarting the solver at its start. xs
// is overwritten on success alone; on failure error holds the call and the solver's message.
bool RunVariableStep(const StateSpace& s, const Inputs& in, const TimeGrid& grid, int method,
                     Eigen::VectorXd& xs, Recorder& rec, std::string& error) {
  const int n = s.Order();
  SUNContext raw = nullptr;
  if (SUNContext_Create(nullptr, &raw) != 0 || raw == nullptr) {
    error = kSolverFailed + "SUNContext_Create";
    return false;
  }
  // Declared first so that it is destroyed last: the vector and the solver memory belong to this
  // context.
  Context ctx(raw);
  Vector y(N_VNew_Serial(n, raw));
  if (!y) {
    error = kSolverFailed + "N_VNew_Serial";
    return false;
  }
  // A view of the solver vector's storage: after each Advance, x shows the new state without a
  // copy.
  Eigen::Map<Eigen::VectorXd> x(N_VGetArrayPointer(y.get()), n);
  x = xs;
  Rhs rhs{&s.A, &s.B, &in, 0, std::string()};
  // Breakpoints at 2 and 5 in a run from 0 to 10 give the bounds 0, 2, 5, 10 and so three
  // intervals.
  std::vector<double> bounds;
  bounds.push_back(grid.Times.front());
  bounds.insert(bounds.end(), in.Breaks.begin(), in.Breaks.end());
  bounds.push_back(grid.Times.back());
  rhs.Mid = 0.5 * (bounds[0] + bounds[1]);

  std::unique_ptr<Stepper> stepper;
  const double t0 = bounds.front();
  if (method == METHOD_ADAMS || method == METHOD_GEAR) {
    auto cv = std::make_unique<CvodeStepper>(raw, method == METHOD_ADAMS ? CV_ADAMS : CV_BDF, rhs);
    if (!cv->Start(t0, y.get())) {
      error = kSolverFailed + cv->Failure;
      return false;
    }
    stepper = std::move(cv);
  } else {
    auto erk = std::make_unique<ErkStepper>(
        raw, method == METHOD_RK23 ? ARKODE_BOGACKI_SHAMPINE_4_2_3 : ARKODE_DORMAND_PRINCE_7_4_5,
        rhs, t0, y.get());
    if (!erk->Start()) {
      error = kSolverFailed + erk->Failure;
      return false;
    }
    stepper = std::move(erk);
  }

  // Record takes a VectorXd, not a Map; one reused copy avoids a temporary at each point.
  Eigen::VectorXd copy(n);
  copy = x;
  rec.Record(0, copy);
  int k = 0;
  double t = t0;
  for (size_t j = 0; j + 1 < bounds.size(); ++j) {
    double a = bounds[j], b = bounds[j + 1];
    // Must be set before the solver evaluates the right-hand side in this interval, or it would
    // read the previous interval's input.
    rhs.Mid = 0.5 * (a + b);
    // A stop time reached is not cleared in this SUNDIALS: every interval
    // sets its own, after the restart.
    if ((j > 0 && !stepper->Restart(a, y.get())) || !stepper->SetStop(b)) {
      error = kSolverFailed + stepper->Failure;
      return false;
    }
    // Points up to and including b belong to this interval. With grid times 0, 1, 2, 3 and a
    // breakpoint at 1.5, the first interval records 1 and the second records 2 and 3.
    while (k + 1 < grid.Points && grid.Times[static_cast<size_t>(k) + 1] <= b) {
      double tout = grid.Times[static_cast<size_t>(k) + 1];
      // Asking for the current time fails: the state is already there.
      if (tout > t && !stepper->Advance(tout, y.get(), t)) {
        error = kSolverFailed + stepper->Failure;
        return false;
      }
      ++k;
      copy = x;
      rec.Record(k, copy);
    }
    // When no grid point falls on b, the state still has to be carried there, because the next
    // restart begins from y at that time.
    if (t < b && !stepper->Advance(b, y.get(), t)) {
      error = kSolverFailed + stepper->Failure;
      return false;
    }
    t = b;
  }
  xs = x;
  return true;
}

}  // namespace

// The products build on each other: CA² is (CA)A and CAB is (CA)B, so C[1] comes first. For A =
// −2, B = [3 0], C = 1, D = 0 this gives y'' = 4x − 6u + 3u', with u the first input.
OutputMap::OutputMap(const StateSpace& s) {
  C[0] = s.C;
  C[1] = s.C * s.A;
  C[2] = C[1] * s.A;
  D[0] = s.D;
  D[1] = s.C * s.B;
  D[2] = C[1] * s.B;
  States.resize(3, s.Order());
  for (int j = 0; j < 3; ++j) States.row(j) = C[j];
  // Columns: u (2), u' (2), u'' (2).
  Inputs.setZero();
  for (int j = 0; j < 3; ++j) Inputs.block(j, 0, 1, 2) = D[j];
  Inputs.block(1, 2, 1, 2) = s.D;   // y'  gets D u'
  Inputs.block(2, 2, 1, 2) = D[1];  // y'' gets CB u'
  Inputs.block(2, 4, 1, 2) = s.D;   // and D u''
}

void OutputMap::Evaluate(const Eigen::VectorXd& x, const double u[2], const double du[2],
                         const double ddu[2], double y[3]) const {
  Eigen::Matrix<double, 6, 1> w;
  w << u[0], u[1], du[0], du[1], ddu[0], ddu[1];
  Eigen::Vector3d v = Inputs * w;
  if (States.cols() > 0) v.noalias() += States * x;
  for (int j = 0; j < 3; ++j) y[j] = v[j];
}

// Reads all three matrices from one exponential of [Ah Bh 0; 0 0 I; 0 0 0]. No inverse of A is
// needed, so integrators work too: A = 0, B = 1, h = 0.1 gives Φ = 1, Γ1 = 0.1, Γ2 = 0.05,
// weighting both ends of the step by 0.05.
void HoldDiscretisation(const Eigen::MatrixXd& A, const Eigen::MatrixXd& B, double h,
                        Eigen::MatrixXd& Phi, Eigen::MatrixXd& Gamma1, Eigen::MatrixXd& Gamma2) {
  const Eigen::Index n = A.rows(), m = B.cols();
  Eigen::MatrixXd M = Eigen::MatrixXd::Zero(n + 2 * m, n + 2 * m);
  M.topLeftCorner(n, n) = A * h;
  M.block(0, n, n, m) = B * h;
  M.block(n, n + m, m, m) = Eigen::MatrixXd::Identity(m, m);
  Eigen::MatrixXd E = M.exp();
  Phi = E.topLeftCorner(n, n);
  Gamma1 = E.block(0, n, n, m);
  Gamma2 = E.block(0, n + m, n, m);
}

// Tries each condition together with those already accepted. For A = −2, C = 1 and y0 = (1, 0, 0),
// the coordinate gives x = 1; adding −2x = 0 leaves a residual of 0.8, so velocity is unmet, then
// acceleration likewise, and x stays 1.
Eigen::VectorXd InitialState(const StateSpace& s, const double y0[3], std::vector<int>& unmet) {
  const int n = s.Order();
  OutputMap map(s);
  Eigen::VectorXd zero = Eigen::VectorXd::Zero(n);
  // Rows O_i x = r_i, taken in order while they stay consistent.
  Eigen::MatrixXd O(0, n);
  Eigen::VectorXd r(0);
  Eigen::VectorXd x = zero;
  unmet.clear();
  for (int i = 0; i < 3; ++i) {
    Eigen::MatrixXd O2(O.rows() + 1, n);
    O2 << O, map.C[i];
    Eigen::VectorXd r2(r.size() + 1);
    r2 << r, y0[i];
    Eigen::VectorXd x2 = n > 0 ? Eigen::VectorXd(O2.completeOrthogonalDecomposition().solve(r2))
                               : Eigen::VectorXd(zero);
    // Without states nothing can be solved, so the residual is the requested value itself and just
    // a practically zero condition counts as met.
    double residual = n > 0 ? (O2 * x2 - r2).cwiseAbs().maxCoeff() : r2.cwiseAbs().maxCoeff();
    double scale = 1e-9 * (1 + r2.cwiseAbs().maxCoeff());
    if (residual <= scale) {
      O = O2;
      r = r2;
      x = x2;
    } else {
      unmet.push_back(i);
    }
  }
  return x;
}

// Works on a local result and moves it to out at the end, so a failed run leaves out untouched.
bool Simulate(const StateSpace& s, const Inputs& in, const TimeGrid& grid, int method,
              const Eigen::VectorXd& x0, SimulationResult& out, std::string& error) {
  if (method < METHOD_ADAMS || method > METHOD_RK45) {
    error = kBadMethod;
    return false;
  }
  SimulationResult result;
  Recorder rec(s, in, grid, result);
  Eigen::VectorXd x = x0;
  // Without states the outputs follow from the inputs alone, and with fewer than two points there
  // is no step to take, so the solvers are bypassed.
  if (s.Order() == 0 || grid.Points < 2) {
    for (int k = 0; k < grid.Points; ++k) rec.Record(k, x);
  } else if (method == METHOD_LINSIM) {
    RunLinSim(s, in, grid, x, rec);
  } else if (method == METHOD_EULER) {
    RunEuler(s, in, grid, x, rec);
  } else if (!RunVariableStep(s, in, grid, method, x, rec, error)) {
    return false;
  }
  // Has to come before the finiteness check, which would otherwise miss the samples still waiting
  // in the last block.
  rec.Flush();
  result.FinalState = x;
  for (int j = 0; j < 3; ++j)
    for (double v : result.Output[j])
      if (!std::isfinite(v)) {
        error = kSolverFailed + kMethodNames[method] + ": " + kNotFiniteResult +
                (method == METHOD_EULER ? kNotFiniteEuler : "");
        return false;
      }
  out = std::move(result);
  return true;
}

}  // namespace engine
