/*
 * Keeps the stored data and model unchanged and produces altered copies of them for each set of
 * tuned values. Init comes first, because the form it records decides which names are offered, how
 * a value is written and which limits hold. Limits are worked out against the data with the tuned
 * values already set, so moving one parameter can shift the bounds of another. Slider ranges are
 * then cut to those limits by FitRange.
 */
#include "engine/tuning/tuning_setting.h"

#include <algorithm>
#include <cmath>

#include "data/study_parameters.h"
#include "data/value_checks.h"
#include "engine/codes.h"
#include "engine/model/model_texts.h"
#include "engine/report/refusal.h"
#include "engine/study/element_blocks.h"

namespace engine {

namespace {

// The share of the range that an open lower limit keeps the range's start
// above it: the value nearest the limit that the slider offers.
constexpr double kOpenStart = 1e-3;

double At(const TransferKT& v, int index) { return v[static_cast<size_t>(index)]; }

bool Among(int index, std::initializer_list<int> indices) {
  return std::find(indices.begin(), indices.end(), index) != indices.end();
}

}  // namespace

// On a logarithmic range from 0.1 to 10 the share 0.5 gives 0.1 · 100^0.5 = 1, the geometric
// middle; the linear form would give 5.05.
double TuningRange::ValueAt(double share) const {
  share = std::clamp(share, 0.0, 1.0);
  if (Log) return From * std::pow(To / From, share);
  return From + (To - From) * share;
}

double TuningRange::ShareOf(double value) const {
  double s = 0;
  if (Log)
    s = value > 0 ? std::log(value / From) / std::log(To / From) : 0;
  else
    s = (value - From) / (To - From);
  // A range of zero length divides by zero above; the result is not finite and becomes the share
  // 0.
  return std::isfinite(s) ? std::clamp(s, 0.0, 1.0) : 0.0;
}

// Works on a copy, so a refusal leaves the caller's range untouched. With an open limit of 0, a
// range from −10 to 10 is first cut to 0…10, then its start is lifted to 0.001 · 10 = 0.01.
bool FitRange(const ValueLimits& limits, TuningRange& range) {
  TuningRange r = range;
  if (r.From > r.To) std::swap(r.From, r.To);
  r.From = std::max(r.From, limits.Least);
  r.To = std::min(r.To, limits.Most);
  // A range shrunk to a single point is accepted only when the lower limit is closed. The negated
  // comparisons also refuse NaN ends.
  if (!(r.To > r.From) && !(r.To == r.From && !limits.LeastOpen)) return false;
  if (limits.LeastOpen && r.From <= limits.Least)
    r.From = limits.Least + kOpenStart * (r.To - limits.Least);
  // A closed limit of 0 may leave the start at 0, where a logarithmic range has no ratio To /
  // From.
  if (r.Log && r.From <= 0) r.From = kOpenStart * r.To;
  if (!(r.To >= r.From) || (r.Log && !(r.From > 0))) return false;
  range = r;
  return true;
}

bool TuningSetting::Init(const TransferKT& data, const Model* model, std::string& error) {
  form_ = CodeOf(data[kt::SPEC_FORM]);
  if (form_ < SF_SCHEME || form_ > SF_ZEROS_POLES) {
    error = kBadForm;
    return false;
  }
  data_ = data;
  scheme_ = form_ == SF_SCHEME;
  return SchemeModel(form_, model, model_, error);
}

std::vector<std::string> TuningSetting::Offered() const {
  if (!scheme_) return {"K"};
  std::vector<std::string> names;
  for (int k = 1; k <= study_parameters::kElementGains; ++k)
    names.push_back("k" + std::to_string(k));
  for (int t = 1; t <= study_parameters::kElementTimes; ++t)
    names.push_back("T" + std::to_string(t));
  names.push_back("f6");
  return names;
}

bool TuningSetting::Find(const std::string& name, StudyParameter& out, std::string& error) const {
  return ParseStudyParameter(name, form_, out, error);
}

double TuningSetting::StoredValue(const StudyParameter& p) const {
  return p.Factor ? 1.0 : At(data_, p.Index);
}

// The element blocks are set after the values, from the altered data, so that the model agrees
// with it. For the other forms `model` is left as the caller passed it.
void TuningSetting::Apply(const std::vector<TunedValue>& values, TransferKT& data,
                          Model& model) const {
  data = Applied(values);
  if (scheme_) {
    model = model_;
    SetElementBlocks(data, model);
  }
}

TransferKT TuningSetting::Applied(const std::vector<TunedValue>& values) const {
  // Starting from the stored data each time keeps factors from building up over repeated calls.
  TransferKT data = data_;
  for (const TunedValue& v : values) SetStudyValue(v.Parameter, form_, v.Value, data);
  return data;
}

ValueLimits TuningSetting::Limits(const StudyParameter& p, const TransferKT& current) const {
  using namespace value_checks;
  ValueLimits l;
  if (p.Factor) {
    // A factor of 0 takes W(s) away (and the transfer function's numerator
    // with it); a negative one turns the coefficients' signs.
    l.Least = 0;
    l.LeastOpen = true;
    return l;
  }
  if (!scheme_) {
    l.Least = p.Index == kt::LINKS_K || p.Index == kt::ZP_K ? kLeastQualityFactor : 0;
    return l;
  }
  const int i = p.Index;
  if (i == kt::F6) return l;  // the rules do not test the friction
  l.Least = 0;
  if (Among(i, {kt::K1, kt::K2, kt::K3, kt::K4, kt::K5, kt::K6, kt::K8})) l.LeastOpen = true;
  if (i == kt::K3) {
    l.Least = kK3Least;
    l.LeastOpen = false;
    if (AnyT1toT6(current)) l.Most = kK3MostWithLink;
  }
  const double k9 = At(current, kt::K9), k10 = At(current, kt::K10);
  // The same ratio is read from both sides: with bounds of 0.1 and 0.5, k9 = 2 allows k10 from 0.2
  // to 1, and k10 = 1 allows k9 from 1 / 0.5 = 2 to 1 / 0.1 = 10. Dividing swaps which bound gives
  // the lower end. A partner of 0 or less sets no such limit.
  if (i == kt::K10 && k9 > 0) {
    l.Least = kK10LeastOfK9 * k9;
    l.Most = kK10MostOfK9 * k9;
  }
  if (i == kt::K9 && k10 > 0) {
    l.Least = k10 / kK10MostOfK9;
    l.Most = k10 / kK10LeastOfK9;
  }
  return l;
}

// A value of 5 gives 0.5…50 and −3 gives −30…30. A value of 0 keeps the range's own default ends,
// whose start FitRange lifts to 0.001 if the limit at 0 is open.
TuningRange TuningSetting::DefaultRange(const StudyParameter& p, double value,
                                        const TransferKT& current) const {
  TuningRange r;
  if (value > 0) {
    r = {value / 10, value * 10, true};
  } else if (value < 0) {
    r = {10 * value, -10 * value, false};
  }
  const ValueLimits limits = Limits(p, current);
  if (!FitRange(limits, r)) {
    // Nothing of the decades is within the limits (a value outside them):
    // the limits themselves where they are finite.
    r = {limits.Least, std::isfinite(limits.Most) ? limits.Most : limits.Least + 1, false};
    FitRange(limits, r);
  }
  return r;
}

std::string TuningSetting::RuleFault(const TransferKT& current) const {
  return DescriptionFaultOf(current);
}

}  // namespace engine
