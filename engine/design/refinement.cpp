#include "engine/design/refinement.h"

#include <nlopt.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// An unstable loop, or one whose figures cannot be had, stands this far
// outside every requirement.
constexpr double kFarOutside = 10;
constexpr double kGainRounding = 1e-9;
// The distance (of the logarithms) from a limit at which a value is tried
// at the limit itself.
constexpr double kNearLimit = 0.05;

struct OptDeleter {
  void operator()(nlopt_opt opt) const { nlopt_destroy(opt); }
};
using Optimiser = std::unique_ptr<std::remove_pointer_t<nlopt_opt>, OptDeleter>;

// One optimiser's problem: the values from the logarithms, each point
// evaluated once for the objective and the three constraints, and the best
// point seen.
struct Problem {
  const DesignPlant* Plant = nullptr;
  LinkValues Base;
  const std::vector<FreeValue>* Free = nullptr;
  RefineTargets Targets;
  std::vector<double> LastX;
  DesignFigures Last;
  Excess LastExcess;
  bool HaveBest = false;
  LinkValues Best;
  DesignFigures BestFigures;
  Excess BestExcess;
  int Evaluations = 0;

  LinkValues ValuesAt(const double* x) const {
    LinkValues v = Base;
    for (size_t i = 0; i < Free->size(); ++i) {
      const FreeValue& f = (*Free)[i];
      // The bounds hold the optimiser's points; the exponential's rounding
      // must not carry a value past them.
      SlotOf(v, f.Slot) = std::clamp(std::exp(x[i]), f.Low, f.High);
    }
    return v;
  }

  void At(unsigned n, const double* x) {
    if (LastX.size() == n && std::equal(LastX.begin(), LastX.end(), x)) return;
    LastX.assign(x, x + n);
    const LinkValues v = ValuesAt(x);
    Last = Plant->Evaluate(v, Targets.Horizon, false);
    LastExcess = ExcessOf(Last, Targets);
    ++Evaluations;
    if (!HaveBest || Better(Last, LastExcess, BestFigures, BestExcess)) {
      HaveBest = true;
      Best = v;
      BestFigures = Last;
      BestExcess = LastExcess;
    }
  }
};

double Objective(unsigned n, const double* x, double*, void* data) {
  auto* p = static_cast<Problem*>(data);
  p->At(n, x);
  const DesignFigures& f = p->Last;
  if (!f.Ok || !std::isfinite(f.PhaseMargin)) return 2;
  return -std::clamp(f.PhaseMargin, -180.0, 180.0) / 90;
}

template <double Excess::*Member>
double Constraint(unsigned n, const double* x, double*, void* data) {
  auto* p = static_cast<Problem*>(data);
  p->At(n, x);
  return p->LastExcess.*Member;
}

void RunOne(Problem& p, std::vector<double> x, int evaluations) {
  const unsigned n = static_cast<unsigned>(x.size());
  Optimiser opt(nlopt_create(NLOPT_LN_COBYLA, n));
  if (!opt) return;
  std::vector<double> lo, hi, step;
  for (const FreeValue& f : *p.Free) {
    lo.push_back(std::log(f.Low));
    hi.push_back(std::log(f.High));
    // A first step of a fifth of the range, at most a factor of 1.5.
    step.push_back(std::min(0.2 * (hi.back() - lo.back()), std::log(1.5)));
  }
  for (size_t i = 0; i < x.size(); ++i) x[i] = std::clamp(x[i], lo[i], hi[i]);
  nlopt_set_lower_bounds(opt.get(), lo.data());
  nlopt_set_upper_bounds(opt.get(), hi.data());
  nlopt_set_initial_step(opt.get(), step.data());
  nlopt_set_min_objective(opt.get(), Objective, &p);
  nlopt_add_inequality_constraint(opt.get(), Constraint<&Excess::Overshoot>, &p, 1e-4);
  nlopt_add_inequality_constraint(opt.get(), Constraint<&Excess::Settling>, &p, 1e-4);
  nlopt_add_inequality_constraint(opt.get(), Constraint<&Excess::Quality>, &p, 1e-6);
  nlopt_set_xtol_rel(opt.get(), 1e-4);
  nlopt_set_maxeval(opt.get(), evaluations);
  double value = 0;
  // Whatever the optimiser answers, the best point it evaluated is kept.
  nlopt_optimize(opt.get(), x.data(), &value);
}

}  // namespace

double& SlotOf(LinkValues& v, int slot) {
  if (slot == 0) return v.Gain;
  if (slot == 7) return v.K2;
  return v.T[static_cast<size_t>(slot - 1)];
}

double SlotOf(const LinkValues& v, int slot) {
  if (slot == 0) return v.Gain;
  if (slot == 7) return v.K2;
  return v.T[static_cast<size_t>(slot - 1)];
}

double Excess::Violation() const {
  return std::max(0.0, Overshoot) + std::max(0.0, Settling) + std::max(0.0, Quality);
}

Excess ExcessOf(const DesignFigures& f, const RefineTargets& t) {
  Excess e;
  // The loop's gain comes from its roots, found from a realisation: a gain
  // equal to the requirement to rounding meets it.
  e.Quality = std::isnan(t.Quality) || !f.Ok
                  ? (f.Ok ? -1 : kFarOutside)
                  : (t.Quality * (1 - kGainRounding) - f.Quality) / t.Quality;
  if (!f.Ok || !f.Stable || !f.Step.Defined) {
    e.Overshoot = e.Settling = kFarOutside;
    return e;
  }
  e.Overshoot = (f.Overshoot - t.Overshoot) / std::max(t.Overshoot, 1.0);
  // A response still outside the band at the end of the horizon counts as
  // settling at twice the horizon.
  const double settling = std::isnan(f.Settling) ? 2 * t.Horizon : f.Settling;
  e.Settling = (settling - t.Settling) / t.Settling;
  return e;
}

bool Better(const DesignFigures& a, const Excess& ea, const DesignFigures& b, const Excess& eb) {
  if (a.Ok != b.Ok) return a.Ok;
  if (ea.Met() != eb.Met()) return ea.Met();
  if (!ea.Met()) return ea.Violation() < eb.Violation();
  auto margin = [](const DesignFigures& f) {
    return std::isfinite(f.PhaseMargin) ? f.PhaseMargin : -1e9;
  };
  return margin(a) > margin(b);
}

RefineResult Refine(const DesignPlant& plant, const LinkValues& start,
                    const std::vector<FreeValue>& free, const RefineTargets& targets, int starts,
                    int evaluationsPerStart) {
  RefineResult r;
  r.Best = start;
  r.Figures = plant.Evaluate(start, targets.Horizon, false);
  r.Evaluations = 1;
  if (free.empty()) return r;
  starts = std::max(starts, 1);
  std::vector<Problem> problems(static_cast<size_t>(starts));
  tbb::parallel_for(0, starts, [&](int i) {
    Problem& p = problems[static_cast<size_t>(i)];
    p.Plant = &plant;
    p.Base = start;
    p.Free = &free;
    p.Targets = targets;
    // The design itself, then points about it: each logarithm moved by up
    // to ±0.5 (a factor of 1.65), a different mix for each start.
    std::vector<double> x;
    for (size_t j = 0; j < free.size(); ++j)
      x.push_back(std::log(SlotOf(start, free[j].Slot)) +
                  (i == 0 ? 0.0 : 0.5 * std::sin(1.7 * (i + 1) * static_cast<double>(j + 1))));
    RunOne(p, x, evaluationsPerStart);
  });
  Excess best = ExcessOf(r.Figures, targets);
  for (Problem& p : problems) {
    r.Evaluations += p.Evaluations;
    if (p.HaveBest && Better(p.BestFigures, p.BestExcess, r.Figures, best)) {
      r.Best = p.Best;
      r.Figures = p.BestFigures;
      best = p.BestExcess;
    }
  }
  // The optimiser stops short of a limit it runs into: a value within a
  // few per cent of one is tried at it, and kept there unless that is worse.
  for (const FreeValue& f : free) {
    const double v = SlotOf(r.Best, f.Slot);
    for (double limit : {f.Low, f.High}) {
      if (v == limit || std::abs(std::log(v / limit)) > kNearLimit) continue;
      LinkValues at = r.Best;
      SlotOf(at, f.Slot) = limit;
      const DesignFigures figures = plant.Evaluate(at, targets.Horizon, false);
      const Excess excess = ExcessOf(figures, targets);
      ++r.Evaluations;
      if (!Better(r.Figures, best, figures, excess)) {
        r.Best = at;
        r.Figures = figures;
        best = excess;
      }
    }
  }
  return r;
}

}  // namespace engine
