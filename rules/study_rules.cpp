#include "rules/study_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "data/study_parameters.h"
#include "data/value_checks.h"
#include "rules/exchange_common.h"

namespace {

using namespace rules_detail;

TStudyTransfer LocusTransfer{};
TStudyTransfer SweepTransfer{};

// The first showing's values of each study: a gain over two decades on a
// logarithmic scale for the locus, a few values about the nominal one for
// the series.
struct StudyDefaults {
  const char* From;
  const char* To;
  const char* Count;
  bool Log;
};
constexpr StudyDefaults kLocusDefaults = {"0.1", "10", "200", true};
constexpr StudyDefaults kSweepDefaults = {"0.5", "2", "10", false};
// In the zeros-and-poles form, whose dialog takes no K below 1.
constexpr StudyDefaults kSweepZerosPolesDefaults = {"1", "4", "10", false};
// The series' range shows the zeros-and-poles form's first values.
bool SweepZerosPolesShown = false;

void SetText(char* slot, const std::string& text) {
  std::memset(slot, 0, kFieldSize);
  std::memcpy(slot, text.data(), std::min(text.size(), kFieldSize - 1));
}

// The parameter a form's study starts with: the main feedback of the
// scheme, the gain of W(s) elsewhere.
std::string FormParameter(int form) { return form == SF_SCHEME ? "k11" : "K"; }

// A number as the module reads it back exactly, whatever the locale.
std::string Argument(double value) {
  char text[32];
  std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

}  // namespace

TStudyTransfer* StudyTransfer(int templateNumber) {
  if (templateNumber == kLocusTemplate) return &LocusTransfer;
  if (templateNumber == kSweepTemplate) return &SweepTransfer;
  return nullptr;
}

int ExchangeStudy(SS_DATA_DISK& store, int mode, int templateNumber,
                  std::vector<std::string>* moduleArgs) {
  TStudyTransfer* record = StudyTransfer(templateNumber);
  if (record == nullptr) return 0;
  const int form = SpecForm;
  if (mode == XFER_LOAD) {
    if (record->Texts[0][0] == 0) {
      const StudyDefaults& d = templateNumber == kLocusTemplate ? kLocusDefaults : kSweepDefaults;
      SetText(record->Texts[1], d.From);
      SetText(record->Texts[2], d.To);
      SetText(record->Texts[3], d.Count);
      record->States[0] = d.Log ? 0 : 1;
      record->States[1] = d.Log ? 1 : 0;
    }
    FieldText name(record->Texts[0]);
    if (!FindStudyParameter(name.Text, form).InForm) SetText(record->Texts[0], FormParameter(form));
    // The zeros-and-poles form's gain starts at 1: so does a series there
    // that still shows the first values; back in another form, values that
    // were put so (and not typed) are the first ones again.
    if (templateNumber == kSweepTemplate) {
      const bool zerosPoles = form == SF_ZEROS_POLES;
      const StudyDefaults& shown = SweepZerosPolesShown ? kSweepZerosPolesDefaults : kSweepDefaults;
      const StudyDefaults& wanted = zerosPoles ? kSweepZerosPolesDefaults : kSweepDefaults;
      if (std::string(FieldText(record->Texts[1]).Text) == shown.From &&
          std::string(FieldText(record->Texts[2]).Text) == shown.To) {
        SetText(record->Texts[1], wanted.From);
        SetText(record->Texts[2], wanted.To);
        SweepZerosPolesShown = zerosPoles;
      }
    }
    return 1;
  }
  if (mode != XFER_STORE) return 0;

  FieldText text(record->Texts[0]);
  std::string typed = text.Text;
  const StudyParameterName p = FindStudyParameter(typed, form);
  if (!p.Known) {
    size_t a = typed.find_first_not_of(' '), b = typed.find_last_not_of(' ');
    typed = a == std::string::npos ? std::string() : typed.substr(a, b - a + 1);
    return ShowError(store, kStudyUnknownBefore + typed + kStudyUnknownAfter);
  }
  if (!p.InForm)
    return ShowError(store, kStudyNotOfFormBefore + p.Name + kStudyNotOfFormAfter +
                                kStudyFormAllows[form >= 1 && form <= 5 ? form : 0]);
  double values[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (int code = Evaluate(record->Texts[1 + i], values[i]); code != 0) {
      ShowEvalError(store, code);
      return 0;
    }
  }
  const double from = values[0], to = values[1], count = values[2];
  const int maxCount = templateNumber == kLocusTemplate ? kLocusMaxCount : kSweepMaxCount;
  const bool log = record->States[1] == 1;
  switch (value_checks::CheckStudyValues(p.Name, form, templateNumber == kSweepTemplate, from, to,
                                         count, log, maxCount)) {
    case value_checks::StudyFault::Count:
      return ShowError(store, kStudyCountBefore + std::to_string(maxCount));
    case value_checks::StudyFault::Order:
      return ShowError(store, kStudyFromBelowTo);
    case value_checks::StudyFault::LogPositive:
      return ShowError(store, kStudyLogPositive);
    case value_checks::StudyFault::Negative:
      return ShowError(store, kNegativeBefore + p.Name + kNegativeAfter);
    case value_checks::StudyFault::ZerosPolesGain:
      return ShowError(store, kStudyZerosPolesGain);
    case value_checks::StudyFault::None:
      break;
  }
  // A series keeps every run's coordinate: its size has a bound.
  if (templateNumber == kSweepTemplate) {
    ExchangeSession session(store);
    if (!session.IsOpen() || store.ReadImage() == 0) return 0;
    const double points = study_parameters::GridPoints(
        At(store, kt::START_TIME), At(store, kt::END_TIME), At(store, kt::TIME_STEP));
    if (!(points * count <= study_parameters::kSweepSampleLimit))
      return ShowError(store, kStudyTooLarge);
  }

  if (templateNumber == kSweepTemplate) SweepZerosPolesShown = false;  // taken as the user's
  if (moduleArgs != nullptr)
    *moduleArgs = {templateNumber == kLocusTemplate ? "--locus" : "--sweep",
                   p.Name,
                   Argument(from),
                   Argument(to),
                   std::to_string(static_cast<int>(count)),
                   log ? "log" : "lin"};
  return 1;
}
