#include "engine/study/study.h"

#include <cmath>

#include "data/study_parameters.h"
#include "data/value_checks.h"
#include "engine/analysis/gain_tracker.h"
#include "engine/analysis/zeros.h"
#include "engine/codes.h"
#include "engine/model/mat_file.h"
#include "engine/model/minimal_realisation.h"
#include "engine/model/model_texts.h"
#include "engine/model/system_builder.h"
#include "engine/report/text_format.h"
#include "engine/report/value_refusal_texts.h"
#include "engine/study/element_blocks.h"
#include "engine/study/study_texts.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

// The open loop's zeros and poles serve the tracker when their product
// form matches the realisation's response to this share (a gross check:
// the tracker polishes the zeros on the realisation itself, and its checks
// against the full solve catch what is left).
constexpr double kTrackerMismatch = 1e-4;

// The open loop from the error to the main feedback at `s`.
Complex LoopAt(const DriveModel& d, Complex s) { return FrequencyResponse(d.Open, s, 0); }

}  // namespace

bool ParseStudyParameter(const std::string& text, int form, StudyParameter& out,
                         std::string& error) {
  const StudyParameterName found = FindStudyParameter(text, form);
  if (!found.Known) {
    error = kStudyUnknownParameter + text + kStudyParameterNames;
    return false;
  }
  // Checked before `form` serves as an index into kFormNames and kStudyFormExpects below.
  if (form < SF_SCHEME || form > SF_ZEROS_POLES) {
    error = kBadForm;
    return false;
  }
  if (!found.InForm) {
    error =
        kStudyParameter + found.Name + kStudyNotInForm + kFormNames[form] + kStudyFormExpects[form];
    return false;
  }
  out.Name = found.Name;
  out.Index = found.Index;
  // A negative index means that no single vector entry holds the parameter: CurrentValue then
  // answers 1 and Apply multiplies W(s) instead of setting an entry.
  out.Factor = found.Index < 0;
  return true;
}

bool Study::Init(const TransferKT& data, const Model* model, const std::string& parameter,
                 std::string& error) {
  form_ = CodeOf(data[kt::SPEC_FORM]);
  if (!ParseStudyParameter(parameter, form_, parameter_, error)) return false;
  data_ = data;
  scheme_ = form_ == SF_SCHEME;
  return SchemeModel(form_, model, model_, error);
}

bool SchemeModel(int form, const Model* model, Model& out, std::string& error) {
  if (form != SF_SCHEME) return true;
  if (model == nullptr) {
    error = kModelCannotOpen + kModelFileName;
    return false;
  }
  out = *model;
  return true;
}

double Study::CurrentValue() const {
  return parameter_.Factor ? 1.0 : data_[static_cast<size_t>(parameter_.Index)];
}

void SetStudyValue(const StudyParameter& parameter, int form, double value, TransferKT& data) {
  if (!parameter.Factor) {
    data[static_cast<size_t>(parameter.Index)] = value;
    return;
  }
  for (const study_parameters::EntryRun& run : study_parameters::FactorEntries(form))
    for (int i = 0; i < run.Count; ++i) data[static_cast<size_t>(run.First + i)] *= value;
}

void Study::Apply(double value, TransferKT& data, Model& model) const {
  data = data_;
  SetStudyValue(parameter_, form_, value, data);
  if (scheme_) {
    model = model_;
    SetElementBlocks(data, model, parameter_.Index);
  }
}

bool Study::Run(double value, Calculation& c, std::string& error) const {
  TransferKT data;
  Model model;
  Apply(value, data, model);
  return RunCalculation(data, scheme_ ? &model : nullptr, c, error);
}

bool Study::Drive(double value, DriveModel& drive, std::string& error) const {
  TransferKT data;
  Model model;
  Apply(value, data, model);
  // The finiteness check goes first because Apply's multiplication can overflow: an entry of 1e200
  // times 1e200 is infinite.
  return CheckFinite(data, error) &&
         BuildDriveModel(data, scheme_ ? &model : nullptr, drive, error);
}

PoleSet Study::Poles(double value) const {
  return gainPath_ ? GainPathPoles(value) : BuiltPoles(value);
}

PoleSet Study::BuiltPoles(double value) const {
  // Only the closed loop is needed: built and made minimal as the drive's
  // model makes it, without the open loop and the forward path beside it.
  PoleSet set;
  TransferKT data;
  Model model;
  Apply(value, data, model);
  SystemDescription system;
  StateSpace minimal;
  std::vector<std::complex<double>> removed;
  // The chain stops at the first step that fails, so set.Error keeps that step's reason.
  set.Ok = CheckFinite(data, set.Error) &&
           BuildSystem(data, scheme_ ? &model : nullptr, system, set.Error) &&
           MinimalRealisation(system.System, minimal, removed, set.Error) &&
           RawPoles(minimal, set.Poles, set.Error);
  return set;
}

// With the loop r(Cx + d·e) and e = −y, the output is y = r·Cx/(1 + r·d), which gives the matrix
// below. For r = 2 and d = 0.5 the factor on BC is 2/(1 + 1) = 1. Needs gainLoop_ and a nonzero
// gainValue_ from PrepareGainPath.
PoleSet Study::GainPathPoles(double value) const {
  PoleSet set;
  const StateSpace& s = gainLoop_;
  const double r = value / gainValue_, d = s.D(0, 0);
  // At r·d = −1, as with r = 2 and d = −0.5, the feedback equation has no solution and the
  // division below would blow up. The tolerance grows with r·d, since rounding does too.
  if (std::abs(1 + r * d) <= 1e-12 * (1 + std::abs(r * d))) {
    set.Error = kFeedbackSingular;
    return set;
  }
  StateSpace closed;
  closed.A = s.A - (r / (1 + r * d)) * s.B.col(0) * s.C.row(0);
  set.Ok = RawPoles(closed, set.Poles, set.Error);
  return set;
}

bool Study::PrepareGainPath() {
  gainPath_ = false;
  tracking_ = false;
  PoleList poles, zeros;
  if (!LoopGain(poles, zeros)) return false;
  const double v1 = CurrentValue() != 0 ? CurrentValue() : 1.0;
  DriveModel d;
  std::string error;
  if (!Drive(v1, d, error)) return false;
  gainValue_ = v1;
  gainLoop_ = d.Open;
  // The same poles as the built model's, at the value itself and at
  // another: else the closed loop holds more than the loop (a mode outside
  // it), and each value is built.
  for (double v : {v1, 3.7 * v1}) {
    PoleSet built = BuiltPoles(v), fast = GainPathPoles(v);
    if (!built.Ok || !fast.Ok || built.Poles.size() != fast.Poles.size()) return false;
    double scale = 1;
    for (Complex p : built.Poles) scale = std::max(scale, std::abs(p));
    std::vector<int> match = MatchPoles(built.Poles, fast.Poles);
    for (size_t i = 0; i < match.size(); ++i)
      if (match[i] < 0 ||
          std::abs(built.Poles[i] - fast.Poles[static_cast<size_t>(match[i])]) > 1e-6 * scale)
        return false;
  }
  gainPath_ = true;
  double mismatch = 0;
  tracking_ = ChannelZpk(gainLoop_, 0, gainZpk_, mismatch, error) && mismatch <= kTrackerMismatch &&
              gainZpk_.Gain != 0;
  return true;
}

PoleTracker Study::Tracker() const {
  if (!gainPath_ || !tracking_) return {};
  return LoopGainTracker(gainLoop_, gainZpk_, gainValue_);
}

bool Study::LoopGain(PoleList& poles, PoleList& zeros) const {
  // The open loop at two values of the parameter: proportional to it when
  // L(v2) = (v2/v1)·L(v1) at a few points of the plane.
  const double v1 = CurrentValue() != 0 ? CurrentValue() : 1.0, v2 = 2 * v1;
  DriveModel d1, d2;
  std::string error;
  if (!Drive(v1, d1, error) || !Drive(v2, d2, error)) return false;
  if (!d1.HasOpenLoop || !d2.HasOpenLoop || !d1.MainLoopClosed || !d2.MainLoopClosed) return false;
  PoleList open;
  if (!RawPoles(d1.Open, open, error)) return false;
  double scale = 1;
  for (Complex p : open) scale = std::max(scale, std::abs(p));
  const Complex points[] = {{0.13, 0.71}, {0.21, 1.7}, {5.3, 9.1}, {0.17 * scale, 0.61 * scale}};
  bool seen = false;
  for (Complex s : points) {
    Complex a = (v2 / v1) * LoopAt(d1, s), b = LoopAt(d2, s);
    if (!std::isfinite(std::abs(a)) || !std::isfinite(std::abs(b))) continue;
    double size = std::max(std::abs(a), std::abs(b));
    if (size == 0) continue;
    if (std::abs(a - b) > 1e-8 * size) return false;
    seen = true;
  }
  if (!seen) return false;
  // Where the form gives the roots (transfer function, links, zeros and
  // poles) they are the open loop's, as entered; else they are found from
  // the realisation.
  Zpk zpk;
  if (form_ == SF_TRANSFER || form_ == SF_LINKS || form_ == SF_ZEROS_POLES) {
    TransferKT data;
    Model model;
    Apply(v1, data, model);
    if (!OpenLoopZpk(data, form_, zpk, error)) return false;
  } else {
    double mismatch = 0;
    if (!ChannelZpk(d1.Open, 0, zpk, mismatch, error)) return false;
  }
  poles = zpk.Poles;
  zeros = zpk.Zeros;
  return true;
}

bool OpenStudy(const std::vector<std::string>& args, bool series, StudyArguments& arguments,
               Study& study, std::string& error) {
  TransferKT data;
  Model model;
  const Model* used = nullptr;
  const int maxCount = series ? kSweepMaxCount : kLocusMaxCount;
  if (!ParseStudyArguments(args, maxCount, series ? kSweepUsage : kLocusUsage, arguments, error) ||
      !ReadRunFiles(data, model, used, error) ||
      !study.Init(data, used, arguments.Parameter, error))
    return false;
  // What the range may be depends on the parameter and the form, known now.
  const std::string& name = study.Parameter().Name;
  switch (value_checks::CheckStudyValues(name, study.Form(), series, arguments.From, arguments.To,
                                         arguments.Count, arguments.Log, maxCount)) {
    case value_checks::StudyFault::Negative:
      error = kStudyNegativeFrom + Num(arguments.From) + kStudyNegativeFromAfter + name +
              kStudyNegativeFromEnd;
      return false;
    case value_checks::StudyFault::ZerosPolesGain:
      error = kStudyZerosPolesGainFrom + Num(arguments.From);
      return false;
    default:
      // The count, the order and the scale were read with their own messages.
      return true;
  }
}

}  // namespace engine
