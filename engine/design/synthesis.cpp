#include "engine/design/synthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/analysis/frequency_response.h"
#include "engine/calculation.h"
#include "engine/model/run_settings.h"

namespace engine {

namespace {

constexpr int kGainSlot = 0, kK2Slot = 7;
// The range a gain without a rule's limit moves in, about its design value.
constexpr double kGainRange = 1e3;
// The probe of the limits: how far they are widened, how long it looks, and
// how much nearer to the requirements it must come.
constexpr double kWidened = 10, kNearer = 0.9;
constexpr int kProbeEvaluations = 200;
// The refinement aims this far inside the overshoot and the settling time
// asked for, so that a design it finds stays within them at the resolution
// of another run (a finer grid, another method).
constexpr double kInside = 0.98;

bool AnyTime(const LinkValues& v) {
  return std::any_of(v.T.begin(), v.T.end(), [](double t) { return t != 0; });
}

// The figures of a set against the targets.
void Judge(ProposedSet& set, const RefineTargets& targets) {
  set.Against = ExcessOf(set.Figures, targets);
  set.OvershootMet = set.Against.Overshoot <= 0;
  set.SettlingMet = set.Against.Settling <= 0;
  set.QualityMet = set.Against.Quality <= 0;
  set.Met = set.Against.Met();
}

// The limits that stand in the way of a refined set not met: the limits of
// the free values widened tenfold (a probe only, never proposed), a short
// refinement from the set; where it comes nearer to the requirements, each
// value it takes past one of its limits is held by that limit.
void MarkLimits(const DesignPlant& plant, ProposedSet& set, const std::vector<FreeValue>& free,
                const RefineTargets& targets) {
  if (set.Met || free.empty()) return;
  std::vector<FreeValue> wide = free;
  for (FreeValue& f : wide) f.Low /= kWidened, f.High *= kWidened;
  const RefineResult probe = Refine(plant, set.Values, wide, targets, 2, kProbeEvaluations);
  if (!(ExcessOf(probe.Figures, targets).Violation() < kNearer * set.Against.Violation())) return;
  for (const FreeValue& f : free) {
    const double v = SlotOf(probe.Best, f.Slot);
    if (v < f.Low) set.AtLimits.push_back({f.Slot, SlotOf(set.Values, f.Slot), false, f.Low});
    if (v > f.High) set.AtLimits.push_back({f.Slot, SlotOf(set.Values, f.Slot), true, f.High});
  }
}

// The value moved into [low, high]; the limit it was held at is noted.
double Hold(double value, double low, double high, int slot, std::vector<LimitHit>& hits) {
  if (value < low) {
    hits.push_back({slot, low, false, low});
    return low;
  }
  if (value > high) {
    hits.push_back({slot, high, true, high});
    return high;
  }
  return value;
}

RefineTargets TargetsOf(const SynthesisResult& r) {
  RefineTargets targets;
  targets.Overshoot = r.Request.Overshoot;
  targets.Settling = r.Request.Settling;
  targets.Quality = r.Accuracy.Gain;
  targets.Horizon = 4 * r.Request.Settling;
  return targets;
}

}  // namespace

std::string SynthesisResult::SlotName(int form, int slot) {
  if (slot == kGainSlot) return form == SF_SCHEME ? "k3" : "K";
  if (slot == kK2Slot) return "k2";
  return "T" + std::to_string(slot);
}

Accuracy AccuracyOf(const TransferKT& data, int type, const SynthesisRequest& request) {
  Accuracy a;
  if (!std::isnan(request.Quality)) {
    a.From = AccuracyFrom::QUALITY;
    a.Gain = request.Quality;
    return a;
  }
  const RunSettings s = ReadRunSettings(data);
  const double allowed = std::isnan(request.AllowedError) ? s.AllowedError : request.AllowedError;
  const int signal = s.ControlType;
  auto parameter = [&](int index) {
    return s.Control[static_cast<size_t>(index - kt::SIGNAL_TYPE - 1)];
  };
  double amplitude = 0, finalValue = 0;
  switch (signal) {
    case SIG_HARMONIC:
      amplitude = finalValue = parameter(kt::HARMONIC_AMPLITUDE) * s.AngleScale;
      a.Frequency = 2 * std::numbers::pi * parameter(kt::HARMONIC_FREQUENCY);
      break;
    case SIG_LINEAR:
      amplitude = parameter(kt::LINEAR_COEFFICIENT) * s.AngleScale;
      finalValue = amplitude * s.End;
      break;
    case SIG_MEANDER:
      amplitude = finalValue = parameter(kt::MEANDER_AMPLITUDE) * s.AngleScale;
      break;
    case SIG_STEP:
      amplitude = finalValue = parameter(kt::STEP_AMPLITUDE) * s.AngleScale;
      break;
    default:
      a.From = AccuracyFrom::NONE_SIGNAL;
      return a;
  }
  a.Amplitude = std::abs(amplitude);
  a.Error =
      s.ErrorPercent() ? allowed / 100 * std::abs(finalValue) : allowed * UnitScale(s.ErrorUnit);
  if (a.Amplitude == 0 || (signal == SIG_HARMONIC && !(a.Frequency > 0))) {
    a.From = AccuracyFrom::NONE_SIGNAL;
    return a;
  }
  if (!(a.Error > 0)) {
    a.From = AccuracyFrom::NONE_ZERO;
    return a;
  }
  if (signal == SIG_HARMONIC) {
    a.From = AccuracyFrom::HARMONIC;
    a.Gain = std::pow(a.Frequency, type) * a.Amplitude / a.Error;
  } else if (signal == SIG_LINEAR) {
    a.From = type == 0   ? AccuracyFrom::UNREACHABLE
             : type == 1 ? AccuracyFrom::RAMP
                         : AccuracyFrom::NONE_ASTATIC;
    if (type == 1) a.Gain = a.Amplitude / a.Error;
  } else if (type == 0) {
    a.From = AccuracyFrom::STEP;
    // Any gain meets an error larger than the step itself.
    if (a.Amplitude / a.Error > 1) a.Gain = a.Amplitude / a.Error - 1;
  } else {
    a.From = AccuracyFrom::NONE_ASTATIC;
  }
  return a;
}

bool ConstructLink(const DesignPlant& plant, const SynthesisRequest& request, SynthesisResult& out,
                   std::string& error) {
  SynthesisResult r;
  r.Request = request;
  r.Form = plant.Form();
  r.LinkInsideInnerLoop = plant.LinkInsideInnerLoop();
  const bool scheme = plant.Scheme();
  const LinkValues current = plant.Current();

  // The uncorrected loop: the link's gain 1 and its free time constants 0;
  // a time constant the user keeps stays part of the drive.
  LinkValues bare = current;
  bare.Gain = 1;
  for (size_t i = 0; i < 6; ++i)
    if (request.Free[i] || !scheme) bare.T[i] = 0;
  StateSpace closed;
  if (!plant.Build(bare, r.UncorrectedLoop, closed, error)) return false;
  r.Uncorrected = AsymptoticLach(r.UncorrectedLoop);
  const int type = Astatism(r.UncorrectedLoop);
  r.Accuracy = AccuracyOf(plant.Data(), type, request);

  // The loop gains the gain's parameter can give: k3 within its rule, k2
  // and the link's gain of forms 2–5 without a limit.
  const double ku = BodeGain(r.UncorrectedLoop);
  const bool k3Sets = scheme && request.Gain == GainChoice::K3;
  const double gainMin = k3Sets ? kK3Min * ku : 0;
  const double gainMax = k3Sets ? kK3Max * ku : HUGE_VAL;
  r.Desired = BuildDesiredLach(r.Uncorrected, request.Overshoot, request.Settling, r.Accuracy.Gain,
                               gainMin, gainMax);
  std::vector<int> pairs;
  for (int i = 0; i < 3; ++i)
    if (request.Free[static_cast<size_t>(2 * i)] && request.Free[static_cast<size_t>(2 * i + 1)])
      pairs.push_back(i);
  r.Pairs = static_cast<int>(pairs.size());
  r.Link = LinkFromDifference(r.Desired.Lines, r.Uncorrected, r.Pairs);

  // The construction's values: the link's corners in the free pairs, lower
  // frequencies first; the free pairs it does not need are 0.
  ProposedSet& c = r.Construction;
  c.Values = bare;
  for (size_t k = 0; k < r.Link.Zeros.size(); ++k) {
    const int pair = pairs[k];
    c.Values.T[static_cast<size_t>(2 * pair)] =
        Hold(1 / r.Link.Zeros[k], request.TimeMin, request.TimeMax, 2 * pair + 1, c.AtLimits);
    c.Values.T[static_cast<size_t>(2 * pair + 1)] =
        Hold(1 / r.Link.Poles[k], request.TimeMin, request.TimeMax, 2 * pair + 2, c.AtLimits);
  }
  const bool timed = AnyTime(c.Values);
  if (!scheme) {
    c.Values.Gain = r.Link.Gain;
  } else if (k3Sets) {
    // The loop gain over the uncorrected one, exactly the rule's bound when
    // the desired gain was held at it.
    const double k3 = !r.Desired.GainLimited      ? r.Desired.Gain / ku
                      : r.Desired.Gain >= gainMax ? kK3Max
                                                  : kK3Min;
    c.Values.Gain = Hold(k3, kK3Min, timed ? kK3Max : HUGE_VAL, kGainSlot, c.AtLimits);
  } else {
    // k2 carries the gain; k3 as it is where the rule lets it stay.
    c.Values.Gain =
        timed ? std::clamp(current.Gain, kK3Min, kK3Max) : std::max(current.Gain, kK3Min);
    r.K3ByRule = c.Values.Gain != current.Gain;
    c.Values.K2 = current.K2 * r.Link.Gain / c.Values.Gain;
  }
  if (r.Desired.GainLimited && c.AtLimits.empty())
    c.AtLimits.push_back({kGainSlot, c.Values.Gain, r.Desired.Gain >= gainMax, c.Values.Gain});

  // What the refinement moves: the gain's parameter, and every free time
  // constant the construction uses (a zero one stays 0, so the link keeps
  // its form and the rule of its factors holds).
  if (!scheme || k3Sets) {
    const double g = c.Values.Gain;
    if (scheme)
      r.Free.push_back({kGainSlot, kK3Min, timed ? kK3Max : std::max(kGainRange, 100 * g)});
    else
      r.Free.push_back({kGainSlot, g / kGainRange, g * kGainRange});
  } else {
    r.Free.push_back({kK2Slot, c.Values.K2 / kGainRange, c.Values.K2 * kGainRange});
  }
  for (int i = 0; i < 6; ++i)
    if (request.Free[static_cast<size_t>(i)] && c.Values.T[static_cast<size_t>(i)] != 0)
      r.Free.push_back({i + 1, request.TimeMin, request.TimeMax});

  r.Before.Values = current;
  c.Figures = plant.Evaluate(c.Values, TargetsOf(r).Horizon, false);
  if (!c.Figures.Ok) {
    error = c.Figures.Error;
    return false;
  }
  Judge(c, TargetsOf(r));
  out = std::move(r);
  return true;
}

bool RefineLink(const DesignPlant& plant, SynthesisResult& r, std::string& error) {
  const RefineTargets targets = TargetsOf(r);
  const SynthesisRequest& request = r.Request;
  RefineTargets inside = targets;
  inside.Overshoot *= kInside;
  inside.Settling *= kInside;
  const RefineResult refined = Refine(plant, r.Construction.Values, r.Free, inside);
  r.Evaluations = refined.Evaluations;
  r.Refined.Values = refined.Best;

  // The responses shown: long enough for the slowest of the three to settle,
  // within 20 times the required time.
  auto settles = [&](const LinkValues& v) {
    const DesignFigures f = plant.Evaluate(v, targets.Horizon, false);
    return f.Ok && std::isfinite(f.Settling) ? f.Settling : 0.0;
  };
  r.Horizon = targets.Horizon;
  for (const LinkValues* v : {&r.Before.Values, &r.Construction.Values})
    r.Horizon = std::max(r.Horizon, std::min(1.25 * settles(*v), 20 * request.Settling));
  // Judged on the refinement's own grid; shown on the longer one.
  for (ProposedSet* set : {&r.Before, &r.Construction, &r.Refined}) {
    set->Figures = plant.Evaluate(set->Values, targets.Horizon, false);
    const DesignFigures shown = plant.Evaluate(set->Values, r.Horizon, true);
    if (!set->Figures.Ok || !shown.Ok) {
      error = set->Figures.Ok ? shown.Error : set->Figures.Error;
      return false;
    }
    set->Figures.Time = shown.Time;
    set->Figures.Response = shown.Response;
    Judge(*set, targets);
  }
  MarkLimits(plant, r.Refined, r.Free, targets);
  return true;
}

bool RunSynthesis(const TransferKT& data, const Model* model, const SynthesisRequest& request,
                  SynthesisResult& out, std::string& error) {
  DesignPlant plant;
  SynthesisResult r;
  if (!plant.Init(data, model, error) || !ConstructLink(plant, request, r, error) ||
      !RefineLink(plant, r, error))
    return false;
  out = std::move(r);
  return true;
}

bool RunSynthesis(const SynthesisRequest& request, SynthesisResult& out, std::string& error) {
  TransferKT data;
  Model model;
  const Model* used = nullptr;
  return ReadRunFiles(data, model, used, error) && RunSynthesis(data, used, request, out, error);
}

std::vector<NamedValue> HandBackValues(const SynthesisResult& r, const ProposedSet& set) {
  std::vector<NamedValue> values;
  if (r.Form != SF_SCHEME) return values;
  values.push_back({"k3", set.Values.Gain});
  for (int i = 0; i < 6; ++i)
    values.push_back({"T" + std::to_string(i + 1), set.Values.T[static_cast<size_t>(i)]});
  if (set.Values.K2 != r.Before.Values.K2) values.push_back({"k2", set.Values.K2});
  return values;
}

}  // namespace engine
