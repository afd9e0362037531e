#include "engine/simulation/sundials_stepper.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/simulation/simulation_texts.h"
#include "engine/simulation/stepper.h"

namespace engine {

namespace {

// RAII over the SUNDIALS handles of a run.
struct ContextFree {
  void operator()(SUNContext c) const { SUNContext_Free(&c); }
};
using Context = std::unique_ptr<std::remove_pointer_t<SUNContext>, ContextFree>;
struct VectorFree {
  void operator()(N_Vector v) const { N_VDestroy(v); }
};
using Vector = std::unique_ptr<std::remove_pointer_t<N_Vector>, VectorFree>;

// One run of a variable-step method over the grid, interval by interval
// between the inputs' breakpoints; within an interval the solver also
// stops at every located switching of the model, which takes its new mode
// there, and restarts.
class VariableStepRun {
 public:
  VariableStepRun(Dynamics& model, const Inputs& in, const TimeGrid& grid, Method method,
                  Recorder& rec, std::string& error)
      : model_(model), grid_(grid), method_(method), rec_(rec), error_(error) {
    bounds_.push_back(grid.Times.front());
    bounds_.insert(bounds_.end(), in.Breaks.begin(), in.Breaks.end());
    bounds_.push_back(grid.Times.back());
  }

  bool Run(Eigen::VectorXd& xs, GridFill fill) {
    if (!Start(xs)) return false;
    for (size_t j = 0; j + 1 < bounds_.size(); ++j) {
      const double a = bounds_[j], b = bounds_[j + 1];
      if (j > 0) {
        model_.Interval(0.5 * (a + b));
        Enter(a);
      }
      // A stop time reached is not cleared in this SUNDIALS: every interval
      // sets its own, after the restart.
      if ((j > 0 && !stepper_->Restart(a, y_.get())) || !stepper_->SetStop(b)) return Failed();
      if (!(fill == GridFill::FromSteps ? FillFromSteps(b) : FillPerPoint(b))) return false;
    }
    xs = Eigen::Map<const Eigen::VectorXd>(N_VGetArrayPointer(y_.get()), n_);
    return true;
  }

 private:
  // The solver's context, vectors and stepper from xs; the first grid point.
  bool Start(const Eigen::VectorXd& xs) {
    n_ = model_.Order();
    SUNContext raw = nullptr;
    if (SUNContext_Create(nullptr, &raw) != 0 || raw == nullptr) {
      error_ = kSolverFailed + "SUNContext_Create";
      return false;
    }
    ctx_.reset(raw);
    y_.reset(N_VNew_Serial(n_, raw));
    view_.reset(N_VMake_Serial(n_, nullptr, raw));
    if (!y_ || !view_) {
      error_ = kSolverFailed + "N_VNew_Serial";
      return false;
    }
    Eigen::Map<Eigen::VectorXd>(N_VGetArrayPointer(y_.get()), n_) = xs;
    model_.Interval(0.5 * (bounds_[0] + bounds_[1]));
    Enter(bounds_[0]);
    std::string failure;
    stepper_ = MakeStepper(method_, raw, model_, bounds_.front(), y_.get(), failure);
    if (!stepper_) {
      error_ = kSolverFailed + failure;
      return false;
    }
    t_ = bounds_.front();
    copy_ = Eigen::Map<const Eigen::VectorXd>(N_VGetArrayPointer(y_.get()), n_);
    rec_.Record(copy_);
    Z_.resize(n_, stepper_->MaxTerms());
    return true;
  }

  // One internal step at a time; the grid points a step covers come from
  // its interpolant. The stop time ends the last step on b. The solver's
  // first step is sized for the time asked of it first: the next grid
  // point, as when it is asked for each point in turn; so is the first step
  // after a switching.
  bool FillFromSteps(double b) {
    long steps = 0;
    double tout = NextOutput(b);
    while (t_ < b) {
      const double from = t_;
      StepEnd end = stepper_->Step(tout, y_.get(), t_);
      if (end == StepEnd::Failed) return Failed();
      tout = b;
      bool passed = false;
      if (end == StepEnd::Reached && !PassedOver(from, passed)) return false;
      const int covered = RecordCovered();
      if (covered < 0) return false;
      if (end == StepEnd::Switching || passed) {
        bool restarted = false;
        if (!Switched(b, restarted, passed)) return false;
        if (restarted) tout = NextOutput(b);
      }
      if (covered > 0) {
        steps = 0;
      } else if (++steps > kMaxSolverSteps) {
        error_ = kSolverFailed + "(" + kMethodNames[CodeOf(method_)] + "): " + kTooManySteps +
                 std::to_string(kMaxSolverSteps);
        return false;
      }
    }
    return true;
  }

  // The grid points of the last step, up to the time reached: a few asked
  // of the solver one by one, straight into the recorder; more from the
  // polynomial, built with as many calls as it has terms. Answers how many,
  // or −1 after a failure.
  int RecordCovered() {
    const double* times = grid_.Times.data();
    const int first = rec_.Next();
    int end = first;
    while (end < grid_.Points && times[end] <= t_) ++end;
    if (end == first) return 0;
    int terms = 0;
    if (!stepper_->Terms(terms)) return FailedCount();
    if (end - first <= terms) {
      for (int i = first; i < end; ++i) {
        N_VSetArrayPointer(rec_.Slot(), view_.get());
        if (!stepper_->Dense(times[i], view_.get())) return FailedCount();
      }
      return end - first;
    }
    double tRef = 0, h = 0;
    if (!stepper_->Interpolant(view_.get(), terms, Z_, tRef, h)) return FailedCount();
    rec_.RecordPolynomial(t_, Z_.leftCols(terms), tRef, h);
    return end - first;
  }

  // A zero the solver's root finding passed over: a function found above
  // zero at the end of a step that started at or below it, which happens
  // where a function starts the step at zero (a restart on a relay's level)
  // and dips and comes back within the step. The crossing is located here on
  // the step's interpolant: a point below zero found among sixteen, then
  // bisection to the earliest return above. `passed` is set, and the state
  // and the time taken back to the crossing, with crossed_ saying which.
  bool PassedOver(double from, bool& passed) {
    passed = false;
    const int m = model_.Switchings();
    if (m == 0) return true;
    double* y = N_VGetArrayPointer(y_.get());
    gEnd_.resize(static_cast<size_t>(m));
    model_.SwitchingFunctions(t_, y, gEnd_.data());
    if (std::none_of(gEnd_.begin(), gEnd_.end(), [](double g) { return g > 0; })) return true;
    // The functions' values over the step from its interpolant.
    probeState_.resize(n_);
    N_VSetArrayPointer(probeState_.data(), view_.get());
    gProbe_.resize(static_cast<size_t>(m));
    auto at = [&](double t) {
      if (!stepper_->Dense(t, view_.get())) return false;
      model_.SwitchingFunctions(t, probeState_.data(), gProbe_.data());
      return true;
    };
    crossed_.assign(static_cast<size_t>(m), 0);
    double best = t_;
    for (int i = 0; i < m; ++i) {
      if (!(gEnd_[static_cast<size_t>(i)] > 0)) continue;
      double lo = -1;
      constexpr int kProbes = 16;
      for (int p = 0; p < kProbes && lo < 0; ++p) {
        const double t = from + (t_ - from) * (p + 1) / (kProbes + 1);
        if (!at(t)) return Failed();
        if (gProbe_[static_cast<size_t>(i)] < 0) lo = t;
      }
      if (lo < 0) continue;  // never below zero in the step: no crossing of its own
      double hi = t_;
      while (hi - lo > 1e-14 * (std::abs(hi) + (t_ - from))) {
        const double mid = 0.5 * (lo + hi);
        if (!at(mid)) return Failed();
        (gProbe_[static_cast<size_t>(i)] < 0 ? lo : hi) = mid;
      }
      if (hi < best) {
        std::fill(crossed_.begin(), crossed_.end(), 0);
        best = hi;
      }
      if (hi <= best) crossed_[static_cast<size_t>(i)] = 1;
    }
    if (std::find(crossed_.begin(), crossed_.end(), 1) == crossed_.end()) return true;
    N_VSetArrayPointer(y, view_.get());
    if (best < t_ && !stepper_->Dense(best, view_.get())) return Failed();
    t_ = best;
    passed = true;
    return true;
  }

  // The solver asked for each grid point in turn.
  bool FillPerPoint(double b) {
    while (k_ + 1 < grid_.Points && grid_.Times[static_cast<size_t>(k_) + 1] <= b) {
      // Asking for the current time fails: the state is already there.
      if (!AdvanceTo(grid_.Times[static_cast<size_t>(k_) + 1], b)) return false;
      ++k_;
      copy_ = Eigen::Map<const Eigen::VectorXd>(N_VGetArrayPointer(y_.get()), n_);
      rec_.Record(copy_);
    }
    if (!AdvanceTo(b, b)) return false;
    t_ = b;
    return true;
  }

  // The solver to tout, through the switchings on the way.
  bool AdvanceTo(double tout, double b) {
    while (tout > t_) {
      const StepEnd end = stepper_->Advance(tout, y_.get(), t_);
      if (end == StepEnd::Failed) return Failed();
      if (end == StepEnd::Reached) break;
      bool restarted = false;
      if (!Switched(b, restarted)) return false;
    }
    return true;
  }

  // At a located switching: what is recorded goes out in the old mode, the
  // model takes its new one, and the solver restarts from there.
  bool Switched(double b, bool& restarted, bool passed = false) {
    restarted = false;
    if (!passed && !stepper_->Crossed(crossed_)) return Failed();
    rec_.Flush();
    if (!model_.Switch(t_, N_VGetArrayPointer(y_.get()), crossed_.data())) return true;
    if (!stepper_->Restart(t_, y_.get()) || !stepper_->SetStop(b)) return Failed();
    restarted = true;
    return true;
  }

  // The model's modes at an interval's start; what is recorded goes out in
  // the old ones first.
  void Enter(double a) {
    if (model_.Switchings() > 0) rec_.Flush();
    model_.Enter(a, N_VGetArrayPointer(y_.get()));
  }

  double NextOutput(double b) const {
    const int next = rec_.Next();
    return next < grid_.Points ? std::min(grid_.Times[static_cast<size_t>(next)], b) : b;
  }

  bool Failed() {
    error_ = kSolverFailed + stepper_->Failure;
    return false;
  }
  int FailedCount() {
    Failed();
    return -1;
  }

  Dynamics& model_;
  const TimeGrid& grid_;
  const Method method_;
  Recorder& rec_;
  std::string& error_;
  std::vector<double> bounds_;  // the grid's ends and the breakpoints between
  sunindextype n_ = 0;
  Context ctx_;
  Vector y_, view_;
  std::unique_ptr<Stepper> stepper_;
  double t_ = 0;  // the time the solver has reached
  int k_ = 0;     // the last grid point recorded, asked point by point
  Eigen::VectorXd copy_;
  Eigen::MatrixXd Z_;
  std::vector<int> crossed_;
  std::vector<double> gEnd_, gProbe_;
  Eigen::VectorXd probeState_;
};

}  // namespace

bool RunVariableStep(Dynamics& model, const Inputs& in, const TimeGrid& grid, Method method,
                     Eigen::VectorXd& x, Recorder& rec, std::string& error, GridFill fill) {
  VariableStepRun run(model, in, grid, method, rec, error);
  return run.Run(x, fill);
}

bool RunVariableStep(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Method method,
                     Eigen::VectorXd& x, Recorder& rec, std::string& error, GridFill fill) {
  LinearDynamics model(s, in);
  return RunVariableStep(model, in, grid, method, x, rec, error, fill);
}

}  // namespace engine
