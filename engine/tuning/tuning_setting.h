// The setting of a live tuning: the drive as the data file and the model
// give it, and up to four of its parameters set to other values — the
// element parameters of the structural scheme (k1…k11, T1…T11, f6), or K,
// the gain of W(s), in the other forms. Each parameter's values are bounded
// by the limits the workbench's rules put on it alone, given the values of
// the others (k3 within [0.1, 0.9] with a correcting link, k10 within
// [0.1, 0.5]·k9, no time constant below 0, the quality factor K of the
// links and of the zeros and poles not below 1); the rules that bind several
// parameters together are checked on the whole setting (RuleFault).
//
// Nothing is shared between the setting's uses but what is read, so frames
// of it can be computed on any thread.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/model/model_file.h"
#include "engine/study/study.h"

namespace engine {

// The most parameters tuned at once.
constexpr int kTuningRows = 4;

struct TunedValue {
  StudyParameter Parameter;
  double Value = 0;
};

// The values a parameter may take: within [Least, Most], Least itself
// excluded where LeastOpen (a gain that must not be 0).
struct ValueLimits {
  double Least = -std::numeric_limits<double>::infinity();
  double Most = std::numeric_limits<double>::infinity();
  bool LeastOpen = false;
  bool Admits(double value) const {
    return (LeastOpen ? value > Least : value >= Least) && value <= Most;
  }
};

// The range a slider runs over, evenly or evenly in the logarithm.
struct TuningRange {
  double From = 0, To = 1;
  bool Log = false;
  // The value at the share s ∈ [0, 1] of the range, and the share of a value
  // (clamped into [0, 1]).
  double ValueAt(double share) const;
  double ShareOf(double value) const;
};

class TuningSetting {
 public:
  // `model` is the drive's model for the structural scheme (nullptr for the
  // other forms). Answers false with the reason for a form that is none.
  bool Init(const TransferKT& data, const Model* model, std::string& error);

  int Form() const { return form_; }
  const TransferKT& Stored() const { return data_; }

  // The names of the parameters of the form, in the order offered.
  std::vector<std::string> Offered() const;
  // Reads a parameter's name; false with the reason for one of no form or
  // of another form.
  bool Find(const std::string& name, StudyParameter& out, std::string& error) const;
  // The value in the data file: 1 for K of the matrices and the transfer
  // function, which multiplies W(s) as entered.
  double StoredValue(const StudyParameter& p) const;

  // The data and the model with the values set (in their order).
  void Apply(const std::vector<TunedValue>& values, TransferKT& data, Model& model) const;
  TransferKT Applied(const std::vector<TunedValue>& values) const;

  // The limits of `p` given the other values of `current` (the data with
  // the tuned values set).
  ValueLimits Limits(const StudyParameter& p, const TransferKT& current) const;
  // The range first offered for `p` at `value`: a decade on each side of a
  // positive value on a logarithmic scale, from 0 to 1 for a value of 0,
  // ten times the value on both sides of 0 for a negative one; within the
  // limits.
  TuningRange DefaultRange(const StudyParameter& p, double value, const TransferKT& current) const;

  // What the workbench's rules would refuse in the data with the values
  // set, as the module's refusal says it ("k3 = 0.05, допустимо не меньше
  // 0.1"); empty when they would store them.
  std::string RuleFault(const TransferKT& current) const;

 private:
  TransferKT data_{};
  Model model_;
  bool scheme_ = false;
  int form_ = 0;
};

// `range` brought within `limits`: its ends moved in where they lie
// outside, a logarithmic range kept above 0. False (range as before) when
// nothing of it is left.
bool FitRange(const ValueLimits& limits, TuningRange& range);

}  // namespace engine
