/*
 * Turns --tune arguments and the stored description into a TuningStart, and later runs and records
 * the values that were kept. PrepareTuning reads the files and passes them to BuildTuningStart,
 * which initialises the setting, parses the arguments against it and computes the stored frame.
 * The setting has to be initialised first, because both the parser and the frame ask it for
 * parameters and limits. KeepTunedRun works from a start built this way.
 */
#include "engine/tuning/tuning_start.h"

#include <charconv>

#include "engine/calculation.h"
#include "engine/model/mat_file.h"
#include "engine/nonlinear/nonlinear_model.h"
#include "engine/report/refusal.h"
#include "engine/report/text_format.h"
#include "engine/study/run_history.h"
#include "engine/study/study_texts.h"
#include "engine/tuning/tuning_report.h"
#include "engine/tuning/tuning_texts.h"

namespace engine {

using namespace tuning_texts;

namespace {

// The whole text has to be one finite number. from_chars uses a point whatever the locale and
// stops at the first character it can't use, so "0.5" passes, while "0,5" stops at the comma short
// of the end and fails.
bool Number(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(text.data(), end, value);
  return !text.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

}  // namespace

bool ParseTuningArguments(const std::vector<std::string>& args, const TuningSetting& setting,
                          std::vector<TunedValue>& values, std::string& error) {
  values.clear();
  for (const std::string& arg : args) {
    // The split is at the first '=', so "k=1=2" leaves "1=2", which Number refuses, as it does the
    // empty text of "k=".
    const size_t equals = arg.find('=');
    TunedValue v;
    if (equals == std::string::npos || !Number(arg.substr(equals + 1), v.Value)) {
      error = kTuningExpected + kTuningUsage + ": " + arg;
      return false;
    }
    if (!setting.Find(arg.substr(0, equals), v.Parameter, error)) return false;
    for (const TunedValue& earlier : values)
      if (earlier.Parameter.Name == v.Parameter.Name) {
        error = kTuningTwice + v.Parameter.Name;
        return false;
      }
    // Tested before the push, so kTuningRows values are accepted and the next one is refused.
    if (static_cast<int>(values.size()) == kTuningRows) {
      error = kTuningTooMany;
      return false;
    }
    values.push_back(v);
  }
  // Each value within the limits the rules give it beside the others.
  const TransferKT applied = setting.Applied(values);
  // The limits come from the setting with all the values applied, so this waits until the last
  // argument is read; inside the loop above, the answer would depend on the arguments' order.
  for (const TunedValue& v : values)
    if (!setting.Limits(v.Parameter, applied).Admits(v.Value)) {
      error = v.Parameter.Name + " = " + Num(v.Value) + kTuningOutside +
              LimitsText(setting.Limits(v.Parameter, applied));
      return false;
    }
  return true;
}

bool PrepareTuning(const std::vector<std::string>& args, TuningStart& out, std::string& error) {
  TransferKT data;
  Model model;
  const Model* used = nullptr;
  if (!ReadRunFiles(data, model, used, error)) return false;
  std::string fault;
  return BuildTuningStart(data, used, ReadCompanion(fault), args, out, error);
}

bool BuildTuningStart(const TransferKT& data, const Model* model, NonlinearTable table,
                      const std::vector<std::string>& args, TuningStart& out, std::string& error) {
  // Filled locally and moved out at the end, so a call that answers false leaves `out` untouched.
  TuningStart s;
  if (!CheckFinite(data, error) || !s.Setting.Init(data, model, error)) return false;
  // A refusal answers true with the arguments unread and no frame computed, so the caller has to
  // look at Refusal before using the rest.
  s.Refusal = DescriptionRefusalOf(data);
  if (!s.Refusal.empty()) {
    out = std::move(s);
    return true;
  }
  if (!ParseTuningArguments(args, s.Setting, s.Values, error)) return false;
  s.Table = std::move(table);
  s.NonlinearLeftOut = NonlinearApplies(s.Table, s.Setting.Form());
  s.Options.Amplitude = DefaultAmplitude(data);
  // This first frame serves for its poles, from which the horizon is chosen; the second is
  // computed under that horizon, so Stored matches the Options handed out.
  s.Stored = ComputeTuningFrame(s.Setting, {}, s.Options);
  if (!s.Stored.Ok) {
    error = s.Stored.Error;
    return false;
  }
  s.Options.Horizon = DefaultHorizon(data, s.Stored.Poles);
  s.Stored = ComputeTuningFrame(s.Setting, {}, s.Options);
  out = std::move(s);
  return true;
}

std::vector<TunedValue> ChangedValues(const TuningSetting& setting,
                                      const std::vector<TunedValue>& values) {
  std::vector<TunedValue> changed;
  // The comparison is exact: a value named on the command line but equal to the stored one drops
  // out.
  for (const TunedValue& v : values)
    if (v.Value != setting.StoredValue(v.Parameter)) changed.push_back(v);
  return changed;
}

bool KeepTunedRun(const TuningStart& start, const std::vector<TunedValue>& values,
                  std::string& error) {
  TransferKT data;
  Model model;
  start.Setting.Apply(values, data, model);
  // Asked before the run, so refused values never reach RunCalculation or the history.
  if (const std::string refusal = RefusalOf(data, start.Table); !refusal.empty()) {
    error = refusal;
    return false;
  }
  Calculation c;
  if (!RunCalculation(data, start.Setting.Form() == SF_SCHEME ? &model : nullptr, start.Table, c,
                      error))
    return false;
  // An entry only once the workbench has stored the values.
  RunHistory history(kRunsFolder);
  return history.AddPending(c, error);
}

}  // namespace engine
