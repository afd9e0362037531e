// The drive as the synthesis of its series correcting link sees it: the data
// and the model as the files give them, and the link's values that a design
// proposes. On the structural scheme the link is element 3,
//   W3(p) = k3 (T1p+1)(T3p+1)(T5p+1) / ((T2p+1)(T4p+1)(T6p+1)),
// together with the electronic amplifier's k2, the other gain a design may
// change; their blocks of the model are set from the values as the
// workbench's translator writes them, so a design's run is the run Start
// makes with the values entered. In forms 2–5 the link of the same form
// stands in series with W(s) before the unity feedback.
//
// Every evaluation builds its own model from the base and shares nothing
// but what is read, so designs can be evaluated on any thread.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/step_figures.h"
#include "engine/model/drive_model.h"
#include "engine/model/model_file.h"
#include "engine/model/state_space.h"

namespace engine {

// The values of a correcting link: the link's gain (k3 on the scheme) and
// its six time constants, T[0] = T1 … T[5] = T6; on the scheme also k2.
struct LinkValues {
  double Gain = 1;
  double K2 = 1;
  std::array<double, 6> T{};
};

// The link's own transfer function Gain·∏(T_odd p + 1)/∏(T_even p + 1) as
// zeros, poles and gain (a time constant of 0 gives no factor).
Zpk LinkZpk(const LinkValues& v);

// What a design does: the open loop's figures and the closed loop's
// response to a unit step, with its settling into ±5 % of its steady value.
struct DesignFigures {
  bool Ok = false;  // built and analysed; otherwise Error says why not
  std::string Error;
  Zpk Loop;                                    // the corrected open loop
  bool Stable = false;                         // the closed loop's poles
  double Quality = NAN;                        // K of the open loop (Kv for type 1), its Bode gain
  int Type = 0;                                // its degree of astatism
  double PhaseMargin = NAN, GainMargin = NAN;  // degrees, dB (infinite where none)
  double Crossover = NAN;                      // ωср of the reported phase margin, rad/s
  StepFigures Step;                            // Defined for a stable closed loop
  double Overshoot = NAN, Settling = NAN;      // %, s; NaN when unstable or not settled
  // The response on its grid when asked for.
  std::vector<double> Time, Response;
};

// The band of the settling time: ±5 % of the steady value.
constexpr double kSettlingBand = 0.05;
// Points of a response over the horizon it is shown on.
constexpr int kResponsePoints = 2001;
// The figures follow a slow response for at most this many horizons.
constexpr double kCoverLimit = 25;

class DesignPlant {
 public:
  // `model` is the drive's model for the structural scheme (nullptr for
  // the other forms). Answers false when the loop cannot be built or has
  // no main loop to correct (the scheme with K11 = 0).
  bool Init(const TransferKT& data, const Model* model, std::string& error);

  int Form() const { return form_; }
  bool Scheme() const { return scheme_; }
  const TransferKT& Data() const { return data_; }
  // The values the data hold now (forms 2–5: no link, gain 1).
  LinkValues Current() const;
  // On the scheme: the data with the values of the link and of k2.
  TransferKT DataWith(const LinkValues& v) const;
  // A velocity or acceleration feedback (K9, K10 not 0) encloses the link:
  // the loop is then not the uncorrected one times the link.
  bool LinkInsideInnerLoop() const { return inner_; }

  // The loop without the link: k3 = 1 and T1…T6 = 0 on the scheme (k2 as it
  // is), W(s) in forms 2–5.
  const Zpk& Uncorrected() const { return uncorrected_; }

  // The corrected open loop and the closed loop (control → coordinate).
  bool Build(const LinkValues& v, Zpk& loop, StateSpace& closed, std::string& error) const;

  // The figures of a design; the response over [0, horizon] is kept when
  // `keepResponse`.
  DesignFigures Evaluate(const LinkValues& v, double horizon, bool keepResponse) const;

 private:
  TransferKT data_{};
  Model model_;
  bool scheme_ = false, inner_ = false;
  int form_ = 0;
  Zpk uncorrected_;
};

}  // namespace engine
