// The synthesis of the series correcting link from the required quality: the
// desired ЛАЧХ built by the course's method (desired_lach.h), the link read
// off its difference from the uncorrected ЛАЧХ, and that design refined
// numerically (refinement.h); both checked by the step response of the
// closed loop and the margins of the open one.
//
// On the structural scheme the proposal is the link's k3 and T1…T6 (with k2
// where the gain is to be set there), always within the element rules: k3
// from 0.1 to 0.9 while a time constant is not 0, no more differentiating
// factors (T1, T3, T5) than integrating ones (T2, T4, T6), nothing negative,
// k2 not 0. In forms 2–5 it is a link of the same form in series with W(s),
// shown with its effect; nothing of it can be stored.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/design/design_plant.h"
#include "engine/design/desired_lach.h"
#include "engine/design/refinement.h"
#include "engine/model/model_file.h"

namespace engine {

// The parameter that sets the loop gain on the scheme.
enum class GainChoice { K3, K2 };

// What the user asks for.
struct SynthesisRequest {
  double Overshoot = 20;  // σ, %
  double Settling = 0.5;  // tп, s (into ±5 % of the steady value)
  // The accuracy: Kv (the low-frequency gain K, 1/s^ν) when given; otherwise
  // the allowed error at the current control signal, in the unit of the
  // simulation settings' static error (percent, radians or degrees); NaN
  // takes the simulation settings' own.
  double Quality = NAN;
  double AllowedError = NAN;
  GainChoice Gain = GainChoice::K3;
  std::array<bool, 6> Free{true, true, true, true, true, true};  // T1…T6 may change
  double TimeMin = 1e-3, TimeMax = 10;  // s, for a time constant that is not 0
};

// How the accuracy requirement became a gain.
enum class AccuracyFrom {
  QUALITY,       // Kv given
  STEP,          // A/(1 + K) ≤ e for a step or a meander, type 0
  RAMP,          // k/K ≤ e for the linear signal, type 1
  HARMONIC,      // the control point: |W(jω)| ≥ A/e at the signal's frequency
  NONE_ASTATIC,  // the astatism leaves no static error under this signal
  NONE_SIGNAL,   // noise or no control signal: no requirement
  NONE_ZERO,     // an allowed error of 0 (or a percentage of 0): no gain meets it
  UNREACHABLE,   // a type-0 loop under the linear signal: the error grows without bound
};

struct Accuracy {
  AccuracyFrom From = AccuracyFrom::NONE_SIGNAL;
  double Gain = NAN;       // K required; NaN for none
  double Error = NAN;      // the allowed error, radians
  double Amplitude = NAN;  // A (step, meander, harmonic) or k (linear), radians (per s)
  double Frequency = NAN;  // ω of the harmonic signal, rad/s
};

// The accuracy's gain for a loop of type `type` under the data's control
// signal.
Accuracy AccuracyOf(const TransferKT& data, int type, const SynthesisRequest& request);

// A limit that holds a value of a proposal: one the construction's value
// was held at, or one that stands in the way of a refined set not met (the
// value at it or near it, and moved past it the design would come nearer
// to the requirements).
struct LimitHit {
  int Slot = 0;  // as FreeValue's: 0 the gain, 1…6 T1…T6, 7 k2
  double Value = 0;
  bool Upper = false;  // the upper limit (otherwise the lower)
  double Limit = 0;    // the limit itself
};

// A proposed set of values with its figures against the requirements.
struct ProposedSet {
  LinkValues Values;
  DesignFigures Figures;
  Excess Against;
  bool Met = false;
  bool OvershootMet = false, SettlingMet = false, QualityMet = false;
  std::vector<LimitHit> AtLimits;
};

struct SynthesisResult {
  SynthesisRequest Request;
  int Form = SF_SCHEME;
  bool LinkInsideInnerLoop = false;
  engine::Accuracy Accuracy;
  Asymptote Uncorrected;
  Zpk UncorrectedLoop;
  DesiredLach Desired;
  LinkLach Link;
  int Pairs = 3;          // lead–lag pairs the free time constants allow
  bool K3ByRule = false;  // k2 sets the gain and k3 had to move into [0.1, 0.9]
  // The drive as it is, the construction and the refinement.
  ProposedSet Before, Construction, Refined;
  std::vector<FreeValue> Free;  // what the refinement moved, with its limits
  double Horizon = 0;           // of the responses kept, s
  int Evaluations = 0;
  // The line that names the nonlinear elements the design leaves out (it
  // acts on the linear drive); empty where none is on.
  std::string LinearPart;
  // The names of the slots, as the user knows them ("k3", "T1", "k2"; "K" for
  // the link's gain in forms 2–5).
  static std::string SlotName(int form, int slot);
};

// The limits of the gain on the scheme.
constexpr double kK3Min = 0.1, kK3Max = 0.9;

// The construction by the desired ЛАЧХ: the desired and the link's ЛАЧХ,
// the construction's values judged by their figures, and what the
// refinement may move. Answers false with the fault's message.
bool ConstructLink(const DesignPlant& plant, const SynthesisRequest& request, SynthesisResult& out,
                   std::string& error);

// The refinement of a construction, and the figures and responses of the
// drive as it is, of the construction and of the refinement.
bool RefineLink(const DesignPlant& plant, SynthesisResult& r, std::string& error);

// The whole synthesis on the data and, for the scheme, the model. Answers
// false with the fault's message (no main loop, a loop that cannot be built).
bool RunSynthesis(const TransferKT& data, const Model* model, const SynthesisRequest& request,
                  SynthesisResult& out, std::string& error);

// The same on the files of the current directory.
bool RunSynthesis(const SynthesisRequest& request, SynthesisResult& out, std::string& error);

// The values a set hands back to the workbench: those of the element rules'
// dialogs that differ from the data's, named as the studies name them.
struct NamedValue {
  std::string Name;
  double Value = 0;
};
std::vector<NamedValue> HandBackValues(const SynthesisResult& r, const ProposedSet& set);

}  // namespace engine
