#include "engine/simulation/sundials_stepper.h"

#include <arkode/arkode_erkstep.h>
#include <cvode/cvode.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <algorithm>
#include <memory>

#include "engine/simulation/simulation_texts.h"

namespace engine {

namespace {

// RAII over the SUNDIALS handles.
struct ContextFree {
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
  double Mid = 0;       // midpoint of the current interval between breakpoints
  std::string Message;  // the solver's last error message
};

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

int JacobianFunction(realtype, N_Vector, N_Vector, SUNMatrix J, void* data, N_Vector, N_Vector,
                     N_Vector) {
  Rhs* r = static_cast<Rhs*>(data);
  const Eigen::Index n = r->A->rows();
  // SUNDIALS dense matrices are column-major, as Eigen's default.
  Eigen::Map<Eigen::MatrixXd>(SUNDenseMatrix_Data(J), n, n) = *r->A;
  return 0;
}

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
  // To tout, output interpolated there.
  virtual bool Advance(double tout, N_Vector y, double& reached) = 0;
  // One internal step towards tout; y at the time reached.
  virtual bool Step(double tout, N_Vector y, double& reached) = 0;
  // The solver's interpolant over its last step at t.
  virtual bool Dense(double t, N_Vector v) = 0;
  // The number of terms of that interpolant, a polynomial in t.
  virtual bool Terms(int& terms) = 0;
  // The interpolant as the polynomial
  //   x(t) = Σ_j Z.col(j) σ^j,  σ = (t − tRef) / h,  j < terms,
  // from its derivatives at the step's end. `view` is a vector without data
  // of its own.
  virtual bool Interpolant(N_Vector view, int terms, Eigen::MatrixXd& Z, double& tRef,
                           double& h) = 0;
  // The most terms an interpolant has.
  virtual int MaxTerms() const = 0;
  std::string Failure;

 protected:
  bool Check(int flag, const char* call, const Rhs& r) {
    if (flag >= 0) return true;
    Failure = std::string(call) + " = " + std::to_string(flag);
    if (!r.Message.empty()) Failure += "; " + r.Message;
    return false;
  }
  // Z.col(j) = d^j x/dt^j (tRef) · h^j / j!, the derivative got by `dky`.
  template <typename Dky>
  bool Taylor(N_Vector view, Eigen::MatrixXd& Z, int terms, double h, Dky dky) {
    double scale = 1;
    for (int j = 0; j < terms; ++j) {
      N_VSetArrayPointer(Z.col(j).data(), view);
      if (!dky(j, view)) return false;
      Z.col(j) *= scale;
      scale *= h / (j + 1);
    }
    return true;
  }
};

class CvodeStepper : public Stepper {
 public:
  CvodeStepper(SUNContext ctx, int lmm, Rhs& rhs)
      : ctx_(ctx), rhs_(rhs), maxOrder_(lmm == CV_ADAMS ? 12 : 5) {
    mem_.reset(CVodeCreate(lmm, ctx));
  }
  bool Start(double t0, N_Vector y) {
    if (!mem_) return Check(-1, "CVodeCreate", rhs_);
    void* m = mem_.get();
    sunindextype n = N_VGetLength(y);
    if (!Check(CVodeSetErrHandlerFn(m, ErrorHandler, &rhs_), "CVodeSetErrHandlerFn", rhs_) ||
        !Check(CVodeInit(m, RhsFunction, t0, y), "CVodeInit", rhs_) ||
        !Check(CVodeSStolerances(m, kRelativeTolerance, kAbsoluteTolerance), "CVodeSStolerances",
               rhs_) ||
        !Check(CVodeSetUserData(m, &rhs_), "CVodeSetUserData", rhs_) ||
        !Check(CVodeSetMaxNumSteps(m, kMaxSolverSteps), "CVodeSetMaxNumSteps", rhs_))
      return false;
    J_.reset(SUNDenseMatrix(n, n, ctx_));
    if (!J_) return Check(-1, "SUNDenseMatrix", rhs_);
    ls_.reset(SUNLinSol_Dense(y, J_.get(), ctx_));
    if (!ls_) return Check(-1, "SUNLinSol_Dense", rhs_);
    return Check(CVodeSetLinearSolver(m, ls_.get(), J_.get()), "CVodeSetLinearSolver", rhs_) &&
           Check(CVodeSetJacFn(m, JacobianFunction), "CVodeSetJacFn", rhs_);
  }
  bool Restart(double t, N_Vector y) override {
    return Check(CVodeReInit(mem_.get(), t, y), "CVodeReInit", rhs_);
  }
  bool SetStop(double t) override {
    return Check(CVodeSetStopTime(mem_.get(), t), "CVodeSetStopTime", rhs_);
  }
  bool Advance(double tout, N_Vector y, double& reached) override {
    return Check(CVode(mem_.get(), tout, y, &reached, CV_NORMAL), "CVode", rhs_);
  }
  bool Step(double tout, N_Vector y, double& reached) override {
    return Check(CVode(mem_.get(), tout, y, &reached, CV_ONE_STEP), "CVode", rhs_);
  }
  bool Dense(double t, N_Vector v) override {
    return Check(CVodeGetDky(mem_.get(), t, 0, v), "CVodeGetDky", rhs_);
  }
  // The Nordsieck history of the last step: its order q gives q + 1 terms.
  bool Terms(int& terms) override {
    int order = 0;
    if (!Check(CVodeGetLastOrder(mem_.get(), &order), "CVodeGetLastOrder", rhs_)) return false;
    terms = order + 1;
    return true;
  }
  bool Interpolant(N_Vector view, int terms, Eigen::MatrixXd& Z, double& tRef, double& h) override {
    void* m = mem_.get();
    if (!Check(CVodeGetLastStep(m, &h), "CVodeGetLastStep", rhs_) ||
        !Check(CVodeGetCurrentTime(m, &tRef), "CVodeGetCurrentTime", rhs_))
      return false;
    return Taylor(view, Z, terms, h, [&](int j, N_Vector v) {
      return Check(CVodeGetDky(m, tRef, j, v), "CVodeGetDky", rhs_);
    });
  }
  int MaxTerms() const override { return maxOrder_ + 1; }

 private:
  SUNContext ctx_;
  Rhs& rhs_;
  int maxOrder_;
  CvodeMemory mem_;
  Matrix J_;
  LinearSolver ls_;
};

class ErkStepper : public Stepper {
 public:
  // The dense output is ARKODE's Hermite interpolant of degree one less
  // than the method's order: quadratic for Bogacki-Shampine 3(2), quartic
  // for Dormand-Prince 5(4).
  ErkStepper(SUNContext ctx, ARKODE_ERKTableID table, int degree, Rhs& rhs, double t0, N_Vector y)
      : rhs_(rhs), table_(table), degree_(degree) {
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
           Check(ERKStepSetMaxNumSteps(m, kMaxSolverSteps), "ERKStepSetMaxNumSteps", rhs_) &&
           Check(ERKStepSetInterpolantDegree(m, degree_), "ERKStepSetInterpolantDegree", rhs_);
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
  bool Step(double tout, N_Vector y, double& reached) override {
    return Check(ERKStepEvolve(mem_.get(), tout, y, &reached, ARK_ONE_STEP), "ERKStepEvolve", rhs_);
  }
  bool Dense(double t, N_Vector v) override {
    return Check(ERKStepGetDky(mem_.get(), t, 0, v), "ERKStepGetDky", rhs_);
  }
  bool Terms(int& terms) override {
    terms = degree_ + 1;
    return true;
  }
  bool Interpolant(N_Vector view, int terms, Eigen::MatrixXd& Z, double& tRef, double& h) override {
    void* m = mem_.get();
    if (!Check(ERKStepGetLastStep(m, &h), "ERKStepGetLastStep", rhs_) ||
        !Check(ERKStepGetCurrentTime(m, &tRef), "ERKStepGetCurrentTime", rhs_))
      return false;
    return Taylor(view, Z, terms, h, [&](int j, N_Vector v) {
      return Check(ERKStepGetDky(m, tRef, j, v), "ERKStepGetDky", rhs_);
    });
  }
  int MaxTerms() const override { return degree_ + 1; }

 private:
  Rhs& rhs_;
  ARKODE_ERKTableID table_;
  int degree_;
  ErkMemory mem_;
};

}  // namespace

bool RunVariableStep(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Method method,
                     Eigen::VectorXd& xs, Recorder& rec, std::string& error, GridFill fill) {
  const int n = s.Order();
  SUNContext raw = nullptr;
  if (SUNContext_Create(nullptr, &raw) != 0 || raw == nullptr) {
    error = kSolverFailed + "SUNContext_Create";
    return false;
  }
  Context ctx(raw);
  Vector y(N_VNew_Serial(n, raw));
  Vector view(N_VMake_Serial(n, nullptr, raw));
  if (!y || !view) {
    error = kSolverFailed + "N_VNew_Serial";
    return false;
  }
  Eigen::Map<Eigen::VectorXd> x(N_VGetArrayPointer(y.get()), n);
  x = xs;
  Rhs rhs{&s.A, &s.B, &in, 0, std::string()};
  std::vector<double> bounds;
  bounds.push_back(grid.Times.front());
  bounds.insert(bounds.end(), in.Breaks.begin(), in.Breaks.end());
  bounds.push_back(grid.Times.back());
  rhs.Mid = 0.5 * (bounds[0] + bounds[1]);

  std::unique_ptr<Stepper> stepper;
  const double t0 = bounds.front();
  if (method == Method::Adams || method == Method::Gear) {
    auto cv = std::make_unique<CvodeStepper>(raw, method == Method::Adams ? CV_ADAMS : CV_BDF, rhs);
    if (!cv->Start(t0, y.get())) {
      error = kSolverFailed + cv->Failure;
      return false;
    }
    stepper = std::move(cv);
  } else {
    const bool rk23 = method == Method::RK23;
    auto erk = std::make_unique<ErkStepper>(
        raw, rk23 ? ARKODE_BOGACKI_SHAMPINE_4_2_3 : ARKODE_DORMAND_PRINCE_7_4_5, rk23 ? 2 : 4, rhs,
        t0, y.get());
    if (!erk->Start()) {
      error = kSolverFailed + erk->Failure;
      return false;
    }
    stepper = std::move(erk);
  }
  auto failed = [&] {
    error = kSolverFailed + stepper->Failure;
    return false;
  };

  Eigen::VectorXd copy(n);
  copy = x;
  rec.Record(copy);
  Eigen::MatrixXd Z(n, stepper->MaxTerms());
  const double* times = grid.Times.data();
  int k = 0;
  double t = t0;
  for (size_t j = 0; j + 1 < bounds.size(); ++j) {
    double a = bounds[j], b = bounds[j + 1];
    rhs.Mid = 0.5 * (a + b);
    // A stop time reached is not cleared in this SUNDIALS: every interval
    // sets its own, after the restart.
    if ((j > 0 && !stepper->Restart(a, y.get())) || !stepper->SetStop(b)) return failed();
    if (fill == GridFill::FromSteps) {
      // One internal step at a time; the grid points a step covers come
      // from its interpolant. The stop time ends the last step on b. The
      // solver's first step is sized for the time asked of it first: the
      // next grid point, as when it is asked for each point in turn.
      long steps = 0;
      const int next = rec.Next();
      double tout = next < grid.Points ? std::min(times[next], b) : b;
      while (t < b) {
        if (!stepper->Step(tout, y.get(), t)) return failed();
        tout = b;
        int first = rec.Next(), end = first;
        while (end < grid.Points && times[end] <= t) ++end;
        if (end == first) {
          if (++steps <= kMaxSolverSteps) continue;
          error = kSolverFailed + "(" + kMethodNames[CodeOf(method)] + "): " + kTooManySteps +
                  std::to_string(kMaxSolverSteps);
          return false;
        }
        steps = 0;
        // A few points are asked of the solver one by one, straight into the
        // recorder; more from the polynomial, built with as many calls as it
        // has terms.
        int terms = 0;
        if (!stepper->Terms(terms)) return failed();
        if (end - first <= terms) {
          for (int i = first; i < end; ++i) {
            N_VSetArrayPointer(rec.Slot(), view.get());
            if (!stepper->Dense(times[i], view.get())) return failed();
          }
          continue;
        }
        double tRef = 0, h = 0;
        if (!stepper->Interpolant(view.get(), terms, Z, tRef, h)) return failed();
        rec.RecordPolynomial(t, Z.leftCols(terms), tRef, h);
      }
      continue;
    }
    while (k + 1 < grid.Points && grid.Times[static_cast<size_t>(k) + 1] <= b) {
      double tout = grid.Times[static_cast<size_t>(k) + 1];
      // Asking for the current time fails: the state is already there.
      if (tout > t && !stepper->Advance(tout, y.get(), t)) return failed();
      ++k;
      copy = x;
      rec.Record(copy);
    }
    if (t < b && !stepper->Advance(b, y.get(), t)) return failed();
    t = b;
  }
  xs = x;
  return true;
}

}  // namespace engine
