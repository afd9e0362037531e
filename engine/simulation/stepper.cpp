/*
 * Puts the SUNDIALS integrators behind the Stepper interface and chooses one for a method.
 * SolverStepper holds what the CVODE and ERKStep wrappers share: the data handed to the C
 * callbacks, the tolerances, the root directions and the translation of return flags. The solver
 * calls the free functions below, which reach the model through the SolverData pointer given as
 * user data. A wrapper is usable only after its Start has succeeded, which MakeStepper sees to. A
 * failing call leaves its reason in Failure.
 */
#include "engine/simulation/stepper.h"

#include <arkode/arkode_erkstep.h>
#include <cvode/cvode.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include "engine/simulation/dormand_prince.h"

namespace engine {

namespace {

// RAII over the SUNDIALS handles.
struct MatrixFree {
  void operator()(SUNMatrix m) const { SUNMatDestroy(m); }
};
using Matrix = std::unique_ptr<std::remove_pointer_t<SUNMatrix>, MatrixFree>;
struct SolverFree {
  void operator()(SUNLinearSolver s) const { SUNLinSolFree(s); }
};
using LinearSolver = std::unique_ptr<std::remove_pointer_t<SUNLinearSolver>, SolverFree>;
struct CvodeFree {
  // CVodeFree takes the handle's address and nulls it; the deleter's own copy of the pointer
  // serves for that.
  void operator()(void* m) const { CVodeFree(&m); }
};
struct ErkFree {
  void operator()(void* m) const { ERKStepFree(&m); }
};
using CvodeMemory = std::unique_ptr<void, CvodeFree>;
using ErkMemory = std::unique_ptr<void, ErkFree>;

// What the solver's callbacks reach: the model, and the solver's last
// error message.
struct SolverData {
  // Not owned: the model has to outlive the stepper.
  Dynamics* Model;
  std::string Message;
};

// The right-hand side for both solvers, which share this signature. It answers 0, success to
// SUNDIALS, so the model has no way to reject a state through it.
int RhsFunction(realtype t, N_Vector y, N_Vector ydot, void* data) {
  static_cast<SolverData*>(data)->Model->Derivative(t, N_VGetArrayPointer(y),
                                                    N_VGetArrayPointer(ydot));
  return 0;
}

// The model writes straight into the dense matrix's storage, which is column by column: entry (i,
// j) of an n × n matrix is at j·n + i.
int JacobianFunction(realtype t, N_Vector y, N_Vector, SUNMatrix J, void* data, N_Vector, N_Vector,
                     N_Vector) {
  static_cast<SolverData*>(data)->Model->Jacobian(t, N_VGetArrayPointer(y), SUNDenseMatrix_Data(J));
  return 0;
}

// `g` has room for as many values as were given to the RootInit call, the model's Switchings().
int RootFunction(realtype t, N_Vector y, realtype* g, void* data) {
  static_cast<SolverData*>(data)->Model->SwitchingFunctions(t, N_VGetArrayPointer(y), g);
  return 0;
}

// Takes the place of the solver's own printing: the report is kept as text, each one replacing the
// last, for Check to append to Failure.
void ErrorHandler(int code, const char* module, const char* function, char* msg, void* data) {
  SolverData* r = static_cast<SolverData*>(data);
  r->Message = std::string(module) + "." + function + " (" + std::to_string(code) + "): " + msg;
}

// The stepper's common part: the callbacks' data, the checks of the
// solver's answers, the interpolant's Taylor form and the switchings'
// directions (every zero counts when crossed from − to +).
class SolverStepper : public Stepper {
 protected:
  // Members are initialised in the order of their declaration, so switchings_ has to stay declared
  // before the two vectors sized from it.
  SolverStepper(Dynamics& model, Method method)
      : data_{&model, std::string()},
        tolerances_(model.Accuracy(method)),
        switchings_(model.Switchings()),
        directions_(static_cast<size_t>(switchings_), 1),
        found_(static_cast<size_t>(switchings_), 0) {}

  // SUNDIALS answers errors with negative flags; zero and positive ones (a root found, the stop
  // time reached) pass. A flag of −1 from "CVode" gives "CVode = -1", then the handler's message
  // if there is one.
  bool Check(int flag, const char* call) {
    if (flag >= 0) return true;
    Failure = std::string(call) + " = " + std::to_string(flag);
    if (!data_.Message.empty()) Failure += "; " + data_.Message;
    return false;
  }
  // The end of a call of the solver: `root` is its answer at a located
  // switching.
  StepEnd End(int flag, int root, const char* call) {
    if (!Check(flag, call)) return StepEnd::Failed;
    // A return at the stop time has a positive flag of its own and counts as Reached.
    return flag == root ? StepEnd::Switching : StepEnd::Reached;
  }
  // Z.col(j) = d^j x/dt^j (tRef) · h^j / j!, the derivative got by `dky`.
  template <typename Dky>
  bool Taylor(N_Vector view, Eigen::MatrixXd& Z, int terms, double h, Dky dky) {
    // The scale is h^j / j!, built up by one factor a turn: for h = 0.2 it runs 1, 0.2, 0.02.
    double scale = 1;
    for (int j = 0; j < terms; ++j) {
      // The view borrows the column's memory, so the derivative lands in Z without a copy. Z needs
      // at least `terms` columns of the state's length, and the view still points into Z
      // afterwards.
      N_VSetArrayPointer(Z.col(j).data(), view);
      if (!dky(j, view)) return false;
      Z.col(j) *= scale;
      scale *= h / (j + 1);
    }
    return true;
  }
  // The root finder's report, one entry a function, as crossed[i] = 1 for
  // each zero crossed upwards.
  void FoundToCrossed(std::vector<int>& crossed) const {
    crossed.assign(found_.size(), 0);
    // SUNDIALS reports 1 for a rising zero, −1 for a falling one and 0 for none: {1, 0, −1}
    // becomes {1, 0, 0}.
    for (size_t i = 0; i < found_.size(); ++i) crossed[i] = found_[i] > 0 ? 1 : 0;
  }

  SolverData data_;
  const Tolerances tolerances_;
  const int switchings_;
  std::vector<int> directions_, found_;
};

// Adams or BDF through CVODE, with a dense direct linear solver for the implicit step. maxOrder_
// is CVODE's highest order for the formula, 12 or 5, and bounds the interpolant's terms.
class CvodeStepper : public SolverStepper {
 public:
  CvodeStepper(SUNContext ctx, int lmm, Dynamics& model)
      : SolverStepper(model, lmm == CV_ADAMS ? Method::Adams : Method::Gear),
        ctx_(ctx),
        maxOrder_(lmm == CV_ADAMS ? 12 : 5) {
    mem_.reset(CVodeCreate(lmm, ctx));
  }
  bool Start(double t0, N_Vector y) {
    // CVodeCreate reports failure by a null handle, not a flag, so −1 is made up to send it
    // through Check.
    if (!mem_) return Check(-1, "CVodeCreate");
    void* m = mem_.get();
    sunindextype n = N_VGetLength(y);
    // The error handler is set first so that a failure of the later calls has its text. CVodeInit
    // does not evaluate the right-hand side, so user data set after it is still in time.
    if (!Check(CVodeSetErrHandlerFn(m, ErrorHandler, &data_), "CVodeSetErrHandlerFn") ||
        !Check(CVodeInit(m, RhsFunction, t0, y), "CVodeInit") ||
        !Check(CVodeSStolerances(m, tolerances_.Relative, tolerances_.Absolute),
               "CVodeSStolerances") ||
        !Check(CVodeSetUserData(m, &data_), "CVodeSetUserData") ||
        !Check(CVodeSetMaxNumSteps(m, kMaxSolverSteps), "CVodeSetMaxNumSteps"))
      return false;
    // CVODE keeps the matrix and the linear solver without owning them; the stepper holds both for
    // as long as it lives.
    J_.reset(SUNDenseMatrix(n, n, ctx_));
    if (!J_) return Check(-1, "SUNDenseMatrix");
    ls_.reset(SUNLinSol_Dense(y, J_.get(), ctx_));
    if (!ls_) return Check(-1, "SUNLinSol_Dense");
    if (!Check(CVodeSetLinearSolver(m, ls_.get(), J_.get()), "CVodeSetLinearSolver")) return false;
    // Without a Jacobian from the model CVODE builds one by difference quotients, at the cost of
    // extra right-hand side calls.
    if (data_.Model->HasJacobian() && !Check(CVodeSetJacFn(m, JacobianFunction), "CVodeSetJacFn"))
      return false;
    // With no switching functions root finding stays off, and no call ends in Switching.
    if (switchings_ == 0) return true;
    return Check(CVodeRootInit(m, switchings_, RootFunction), "CVodeRootInit") &&
           Check(CVodeSetRootDirection(m, directions_.data()), "CVodeSetRootDirection") &&
           Check(CVodeSetNoInactiveRootWarn(m), "CVodeSetNoInactiveRootWarn");
  }
  bool Restart(double t, N_Vector y) override {
    // The step history is dropped and the method begins again at order one, but the tolerances,
    // linear solver and root functions set in Start remain.
    return Check(CVodeReInit(mem_.get(), t, y), "CVodeReInit");
  }
  bool SetStop(double t) override {
    return Check(CVodeSetStopTime(mem_.get(), t), "CVodeSetStopTime");
  }
  StepEnd Advance(double tout, N_Vector y, double& reached) override {
    // CV_NORMAL may step past tout, as far as the stop time allows, and interpolates back to it.
    return End(CVode(mem_.get(), tout, y, &reached, CV_NORMAL), CV_ROOT_RETURN, "CVode");
  }
  StepEnd Step(double tout, N_Vector y, double& reached) override {
    // CV_ONE_STEP returns after one internal step; tout serves only to give the first step its
    // direction and size.
    return End(CVode(mem_.get(), tout, y, &reached, CV_ONE_STEP), CV_ROOT_RETURN, "CVode");
  }
  bool Dense(double t, N_Vector v) override {
    // Derivative 0 is the state itself; a time outside the last step is refused and ends in false.
    return Check(CVodeGetDky(mem_.get(), t, 0, v), "CVodeGetDky");
  }
  // The Nordsieck history of the last step: its order q gives q + 1 terms.
  bool Terms(int& terms) override {
    int order = 0;
    if (!Check(CVodeGetLastOrder(mem_.get(), &order), "CVodeGetLastOrder")) return false;
    terms = order + 1;
    return true;
  }
  bool Interpolant(N_Vector view, int terms, Eigen::MatrixXd& Z, double& tRef, double& h) override {
    void* m = mem_.get();
    // tRef is the solver's internal time, the end of its last step. After a switching this can lie
    // beyond the time reached.
    if (!Check(CVodeGetLastStep(m, &h), "CVodeGetLastStep") ||
        !Check(CVodeGetCurrentTime(m, &tRef), "CVodeGetCurrentTime"))
      return false;
    return Taylor(view, Z, terms, h, [&](int j, N_Vector v) {
      return Check(CVodeGetDky(m, tRef, j, v), "CVodeGetDky");
    });
  }
  int MaxTerms() const override { return maxOrder_ + 1; }
  bool Crossed(std::vector<int>& crossed) override {
    if (!Check(CVodeGetRootInfo(mem_.get(), found_.data()), "CVodeGetRootInfo")) return false;
    FoundToCrossed(crossed);
    return true;
  }

 private:
  SUNContext ctx_;
  int maxOrder_;
  CvodeMemory mem_;
  Matrix J_;
  LinearSolver ls_;
};

// The explicit Runge-Kutta wrapper over ERKStep. The state and time go in at creation, so Start
// only applies the settings.
class ErkStepper : public SolverStepper {
 public:
  // The dense output is ARKODE's Hermite interpolant of degree one less
  // than the method's order: quadratic for Bogacki-Shampine 3(2), quartic
  // for Dormand-Prince 5(4).
  ErkStepper(SUNContext ctx, ARKODE_ERKTableID table, int degree, Dynamics& model, double t0,
             N_Vector y)
      : SolverStepper(model, degree == 2 ? Method::RK23 : Method::RK45),
        table_(table),
        degree_(degree) {
    mem_.reset(ERKStepCreate(RhsFunction, t0, y, ctx));
  }
  bool Start() {
    if (!mem_) return Check(-1, "ERKStepCreate");
    void* m = mem_.get();
    if (!Check(ERKStepSetErrHandlerFn(m, ErrorHandler, &data_), "ERKStepSetErrHandlerFn") ||
        !Check(ERKStepSetTableNum(m, table_), "ERKStepSetTableNum") ||
        !Check(ERKStepSStolerances(m, tolerances_.Relative, tolerances_.Absolute),
               "ERKStepSStolerances") ||
        !Check(ERKStepSetUserData(m, &data_), "ERKStepSetUserData") ||
        !Check(ERKStepSetMaxNumSteps(m, kMaxSolverSteps), "ERKStepSetMaxNumSteps") ||
        !Check(ERKStepSetInterpolantDegree(m, degree_), "ERKStepSetInterpolantDegree"))
      return false;
    // As in CVODE: root finding is set up only for a model that has switchings.
    if (switchings_ == 0) return true;
    return Check(ERKStepRootInit(m, switchings_, RootFunction), "ERKStepRootInit") &&
           Check(ERKStepSetRootDirection(m, directions_.data()), "ERKStepSetRootDirection") &&
           Check(ERKStepSetNoInactiveRootWarn(m), "ERKStepSetNoInactiveRootWarn");
  }
  bool Restart(double t, N_Vector y) override {
    // Resets time and state only; the table, tolerances and root functions set in Start stay.
    return Check(ERKStepReset(mem_.get(), t, y), "ERKStepReset");
  }
  bool SetStop(double t) override {
    return Check(ERKStepSetStopTime(mem_.get(), t), "ERKStepSetStopTime");
  }
  StepEnd Advance(double tout, N_Vector y, double& reached) override {
    return End(ERKStepEvolve(mem_.get(), tout, y, &reached, ARK_NORMAL), ARK_ROOT_RETURN,
               "ERKStepEvolve");
  }
  StepEnd Step(double tout, N_Vector y, double& reached) override {
    return End(ERKStepEvolve(mem_.get(), tout, y, &reached, ARK_ONE_STEP), ARK_ROOT_RETURN,
               "ERKStepEvolve");
  }
  bool Dense(double t, N_Vector v) override {
    return Check(ERKStepGetDky(mem_.get(), t, 0, v), "ERKStepGetDky");
  }
  bool Terms(int& terms) override {
    // Fixed by the degree, unlike CVODE's varying order: degree 2 gives 3 terms.
    terms = degree_ + 1;
    return true;
  }
  bool Interpolant(N_Vector view, int terms, Eigen::MatrixXd& Z, double& tRef, double& h) override {
    void* m = mem_.get();
    if (!Check(ERKStepGetLastStep(m, &h), "ERKStepGetLastStep") ||
        !Check(ERKStepGetCurrentTime(m, &tRef), "ERKStepGetCurrentTime"))
      return false;
    return Taylor(view, Z, terms, h, [&](int j, N_Vector v) {
      return Check(ERKStepGetDky(m, tRef, j, v), "ERKStepGetDky");
    });
  }
  int MaxTerms() const override { return degree_ + 1; }
  bool Crossed(std::vector<int>& crossed) override {
    if (!Check(ERKStepGetRootInfo(mem_.get(), found_.data()), "ERKStepGetRootInfo")) return false;
    FoundToCrossed(crossed);
    return true;
  }

 private:
  ARKODE_ERKTableID table_;
  int degree_;
  ErkMemory mem_;
};

}  // namespace

// Returns a stepper ready to advance from (t0, y). Euler and LinSim have no branch here, so the
// caller has to deal with them first.
std::unique_ptr<Stepper> MakeStepper(Method method, SUNContext ctx, Dynamics& model, double t0,
                                     N_Vector y, std::string& failure) {
  if (method == Method::Adams || method == Method::Gear) {
    auto cv =
        std::make_unique<CvodeStepper>(ctx, method == Method::Adams ? CV_ADAMS : CV_BDF, model);
    if (!cv->Start(t0, y)) {
      // The reason is copied out before the stepper holding it is destroyed on return.
      failure = cv->Failure;
      return nullptr;
    }
    return cv;
  }
  // Needs neither the SUNDIALS context nor a Start call.
  if (method == Method::RK45) return std::make_unique<DormandPrinceStepper>(model, t0, y);
  // Degree 2 also makes the constructor ask the model for its RK23 tolerances.
  auto erk = std::make_unique<ErkStepper>(ctx, ARKODE_BOGACKI_SHAMPINE_4_2_3, 2, model, t0, y);
  if (!erk->Start()) {
    failure = erk->Failure;
    return nullptr;
  }
  return erk;
}

}  // namespace engine
