// A parameter study of the drive: the data and the model as the files give
// them, and one parameter that takes other values. The parameter is an
// element parameter of the structural scheme (k1…k11, T1…T11, f6), whose
// blocks of the model are set from it for every value; or, in the other
// forms, K, the gain of W(s), and in the typical links form any of the
// links' time constants T1…T26.
//
// Every value's data and model are made anew from the base, and nothing is
// shared but what is read, so the values can be computed on any thread.
#pragma once

#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/root_locus.h"
#include "engine/calculation.h"
#include "engine/model/drive_model.h"
#include "engine/model/model_file.h"
#include "engine/study/study_arguments.h"

namespace engine {

struct StudyParameter {
  std::string Name;  // as shown: "k11", "T3", "f6", "K"
  int Index = -1;    // the vector entry it sets
  // K of the matrices and transfer function forms, which hold no gain of
  // their own: the value multiplies W(s) as entered (B's first column and
  // D's first entry, or the numerator), and is 1 as it stands.
  bool Factor = false;
};

// Reads the parameter's name for the form; answers false with the reason
// when the form has no such parameter. Letters may be of either case.
bool ParseStudyParameter(const std::string& text, int form, StudyParameter& out,
                         std::string& error);

// Sets the parameter to `value` in `data` of the form: its entry, or, for K
// of the matrices and transfer function forms, the entries it multiplies.
void SetStudyValue(const StudyParameter& parameter, int form, double value, TransferKT& data);

// The model a study of the structural scheme needs, `model` copied into
// `out`; false with the reason when there is none. The other forms need
// none (true).
bool SchemeModel(int form, const Model* model, Model& out, std::string& error);

class Study {
 public:
  // `model` is the drive's model for the structural scheme (nullptr for
  // the other forms). Answers false when the parameter is none of the form.
  bool Init(const TransferKT& data, const Model* model, const std::string& parameter,
            std::string& error);

  const StudyParameter& Parameter() const { return parameter_; }
  const TransferKT& Data() const { return data_; }
  int Form() const { return form_; }
  // The value the parameter has in the data.
  double CurrentValue() const;

  // The data and the model with the parameter at `value`.
  void Apply(double value, TransferKT& data, Model& model) const;
  // One whole run at `value`, as Start would run it.
  bool Run(double value, Calculation& c, std::string& error) const;
  // The drive's model at `value`.
  bool Drive(double value, DriveModel& drive, std::string& error) const;
  // The closed loop's poles at `value` (the minimal model's, as computed,
  // not rounded), by the gain path where it is in use.
  PoleSet Poles(double value) const;
  // The same from the model built for the value, as Start builds it.
  PoleSet BuiltPoles(double value) const;

  // True when the open loop is proportional to the parameter, so that the
  // closed loop's poles run from the open loop's poles (value → 0) to its
  // zeros (value → ∞): the gains of the main loop of the scheme, K elsewhere.
  // Then `poles` and `zeros` are those of the open loop divided by the
  // parameter.
  bool LoopGain(PoleList& poles, PoleList& zeros) const;

  // Where the parameter is the loop's gain and the closed loop is the open
  // loop under unity feedback and nothing else, the poles at any value are
  // the eigenvalues of A − k b c for the open loop (A, b, c, d) at the
  // value v1, k = r/(1 + r d), r = v/v1: one eigenvalue problem a value in
  // place of building the model. Checked against the built model at two
  // values before it is used. Answers whether it is in use.
  bool PrepareGainPath();
  // On the gain path, the poles followed from value to value by Newton's
  // method on the open loop's product form (the open loop's zeros and poles
  // at the value v1); empty elsewhere.
  PoleTracker Tracker() const;

 private:
  PoleSet GainPathPoles(double value) const;

  TransferKT data_{};
  Model model_;
  bool scheme_ = false;
  int form_ = 0;
  StudyParameter parameter_;
  // The gain path: the open loop at the value v1.
  bool gainPath_ = false;
  double gainValue_ = 0;
  StateSpace gainLoop_;
  bool tracking_ = false;
  Zpk gainZpk_;
};

// A study as the module's command line names it: the arguments read, then
// the data file and, for the scheme, the model file of the current
// directory, and the values checked as the studies' dialog checks them
// (data/value_checks.h; `series` for a series of runs). Answers false with
// the first fault.
bool OpenStudy(const std::vector<std::string>& args, bool series, StudyArguments& arguments,
               Study& study, std::string& error);

}  // namespace engine
