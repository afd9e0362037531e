#include "engine/simulation/sundials_stepper.h"

#include <arkode/arkode_erkstep.h>
#include <cvode/cvode.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <memory>

#include "engine/engine_texts.h"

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
  virtual bool Advance(double tout, N_Vector y, double& reached) = 0;
  std::string Failure;

 protected:
  bool Check(int flag, const char* call, const Rhs& r) {
    if (flag >= 0) return true;
    Failure = std::string(call) + " = " + std::to_string(flag);
    if (!r.Message.empty()) Failure += "; " + r.Message;
    return false;
  }
};

class CvodeStepper : public Stepper {
 public:
  CvodeStepper(SUNContext ctx, int lmm, Rhs& rhs) : ctx_(ctx), rhs_(rhs) {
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

 private:
  SUNContext ctx_;
  Rhs& rhs_;
  CvodeMemory mem_;
  Matrix J_;
  LinearSolver ls_;
};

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
           Check(ERKStepSetMaxNumSteps(m, kMaxSolverSteps), "ERKStepSetMaxNumSteps", rhs_);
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

}  // namespace

bool RunVariableStep(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Method method,
                     Eigen::VectorXd& xs, Recorder& rec, std::string& error) {
  const int n = s.Order();
  SUNContext raw = nullptr;
  if (SUNContext_Create(nullptr, &raw) != 0 || raw == nullptr) {
    error = kSolverFailed + "SUNContext_Create";
    return false;
  }
  Context ctx(raw);
  Vector y(N_VNew_Serial(n, raw));
  if (!y) {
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
    auto erk = std::make_unique<ErkStepper>(
        raw, method == Method::RK23 ? ARKODE_BOGACKI_SHAMPINE_4_2_3 : ARKODE_DORMAND_PRINCE_7_4_5,
        rhs, t0, y.get());
    if (!erk->Start()) {
      error = kSolverFailed + erk->Failure;
      return false;
    }
    stepper = std::move(erk);
  }

  Eigen::VectorXd copy(n);
  copy = x;
  rec.Record(0, copy);
  int k = 0;
  double t = t0;
  for (size_t j = 0; j + 1 < bounds.size(); ++j) {
    double a = bounds[j], b = bounds[j + 1];
    rhs.Mid = 0.5 * (a + b);
    // A stop time reached is not cleared in this SUNDIALS: every interval
    // sets its own, after the restart.
    if ((j > 0 && !stepper->Restart(a, y.get())) || !stepper->SetStop(b)) {
      error = kSolverFailed + stepper->Failure;
      return false;
    }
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
    if (t < b && !stepper->Advance(b, y.get(), t)) {
      error = kSolverFailed + stepper->Failure;
      return false;
    }
    t = b;
  }
  xs = x;
  return true;
}

}  // namespace engine
