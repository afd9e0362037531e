/*
 * Keeps one session-wide record of the synthesis dialog's entries and turns an accepted set into
 * the calculation module's arguments. A load fills the record in place, and a store reads the same
 * record, evaluates its texts into numbers and stops at the first refusal. Both need the data
 * image read first, since the allowed error and K11 come from it.
 */
#include "rules/synthesis_rules.h"

#include <charconv>
#include <cstring>

#include "rules/exchange_common.h"
#include "rules/synthesis_texts.h"

namespace {

using namespace rules_detail;
using namespace synthesis_texts;

TSynthesisTransfer Record{};

// Each value indexes the record's texts, the evaluated numbers and RefusedField alike, so the
// order must stay that of the edits.
enum Field { OVERSHOOT, SETTLING, QUALITY, ALLOWED_ERROR, TIME_MIN, TIME_MAX };

// A number as the module reads it back exactly, whatever the locale.
std::string Argument(double value) {
  char text[32];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

}  // namespace

TSynthesisTransfer& SynthesisTransfer() { return Record; }

int ExchangeSynthesis(SS_DATA_DISK& store, int mode, std::vector<std::string>* moduleArgs) {
  TSynthesisTransfer& r = Record;
  ExchangeSession session(store);
  if (!session.IsOpen() || store.ReadImage() == 0) return 0;
  if (mode == XFER_LOAD) {
    // An empty overshoot text marks the record as unfilled: clearing that field brings back every
    // default at the next load.
    if (r.Texts[OVERSHOOT][0] == 0) {
      WriteFieldText(r.Texts[OVERSHOOT], "20");
      WriteFieldText(r.Texts[SETTLING], "0.5");
      WriteFieldText(r.Texts[TIME_MIN], "0.001");
      WriteFieldText(r.Texts[TIME_MAX], "10");
      r.Accuracy[0] = 0, r.Accuracy[1] = 1;
      r.Gain[0] = 1, r.Gain[1] = 0;
      for (uint16_t& f : r.Free) f = 1;
    }
    // The allowed error follows the simulation settings at every opening.
    WriteField(r.Texts[ALLOWED_ERROR], At(store, kt::STATIC_ERROR), 15);
    r.ErrorUnit = static_cast<int16_t>(TruncateCode(At(store, kt::STATIC_ERROR_UNIT)));
    return 1;
  }
  if (mode != XFER_STORE) return 0;

  RefusedField = -1;
  const bool byQuality = r.Accuracy[0] == 1;
  double v[6] = {0, 0, 0, 0, 0, 0};
  // Only the accuracy field in use is evaluated, so the other may hold any text. The list's order
  // decides which fault is reported first.
  for (int f : {OVERSHOOT, SETTLING, byQuality ? QUALITY : ALLOWED_ERROR, TIME_MIN, TIME_MAX}) {
    if (int code = Evaluate(r.Texts[f], v[f]); code != 0) {
      RefusedField = f;
      ShowEvalError(store, code);
      return 0;
    }
  }
  // The negated comparisons also refuse a NaN.
  if (!(v[OVERSHOOT] > 0 && v[OVERSHOOT] <= 100))
    return RefuseField(store, kOvershootRange, OVERSHOOT);
  if (!(v[SETTLING] > 0)) return RefuseField(store, kSettlingPositive, SETTLING);
  if (byQuality && !(v[QUALITY] > 0)) return RefuseField(store, kQualityPositive, QUALITY);
  if (!byQuality && !(v[ALLOWED_ERROR] > 0))
    return RefuseField(store, kErrorPositive, ALLOWED_ERROR);
  if (!(v[TIME_MIN] > 0)) return RefuseField(store, kTimesOrder, TIME_MIN);
  // Equal limits are refused too: 10 and 10 put the refusal on the largest.
  if (!(v[TIME_MIN] < v[TIME_MAX])) return RefuseField(store, kTimesOrder, TIME_MAX);
  if (SpecForm == SF_SCHEME && At(store, kt::K11) == 0) return ShowError(store, kMainLoopOpen);

  if (moduleArgs != nullptr) {
    std::vector<std::string> args{"--synthesis", Argument(v[OVERSHOOT]), Argument(v[SETTLING])};
    if (byQuality)
      args.push_back(Argument(v[QUALITY]));
    else
      args.insert(args.end(), {"--error", Argument(v[ALLOWED_ERROR])});
    args.insert(args.end(), {"--gain", r.Gain[1] == 1 ? "k2" : "k3"});
    std::string free;
    // With only T1 and T3 checked this gives "T1,T3".
    for (int t = 0; t < 6; ++t)
      if (r.Free[t] == 1) free += (free.empty() ? "T" : ",T") + std::to_string(t + 1);
    args.insert(args.end(), {"--free", free.empty() ? "none" : free, "--tmin",
                             Argument(v[TIME_MIN]), "--tmax", Argument(v[TIME_MAX])});
    *moduleArgs = std::move(args);
  }
  return 1;
}
