#include "engine/design/design_plant.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/analysis/frequency_response.h"
#include "engine/analysis/margins.h"
#include "engine/analysis/stability.h"
#include "engine/analysis/zeros.h"
#include "engine/codes.h"
#include "engine/design/design_texts.h"
#include "engine/model/mat_file.h"
#include "engine/model/minimal_realisation.h"
#include "engine/model/model_texts.h"
#include "engine/model/system_builder.h"
#include "engine/simulation/simulation.h"
#include "engine/simulation/simulation_texts.h"
#include "engine/study/element_blocks.h"

namespace engine {

namespace {

using namespace design_texts;
using Complex = std::complex<double>;

// The open loop of a drive model from the error alone, by its roots: modes
// that only the load torque reaches are no part of the loop.
bool SchemeLoop(const DriveModel& drive, Zpk& loop, std::string& error) {
  if (!drive.HasOpenLoop || !drive.MainLoopClosed) {
    error = kNoLoopToCorrect;
    return false;
  }
  StateSpace channel = drive.Open, minimal;
  channel.B = channel.B.leftCols(1).eval();
  channel.D = channel.D.leftCols(1).eval();
  std::vector<Complex> removed;
  double mismatch = 0;
  return MinimalRealisation(channel, minimal, removed, error) &&
         ChannelZpk(minimal, 0, loop, mismatch, error);
}

// W(s) of forms 2–5: the roots as entered, or those of the realisation.
bool FormLoop(const TransferKT& v, int form, Zpk& loop, std::string& error) {
  if (form != SF_MATRICES) return OpenLoopZpk(v, form, loop, error);
  DriveModel drive;
  if (!BuildDriveModel(v, nullptr, drive, error)) return false;
  return SchemeLoop(drive, loop, error);
}

// The series connection of two loops given by their roots.
Zpk Product(const Zpk& a, const Zpk& b) {
  Zpk p = a;
  p.Zeros.insert(p.Zeros.end(), b.Zeros.begin(), b.Zeros.end());
  p.Poles.insert(p.Poles.end(), b.Poles.begin(), b.Poles.end());
  p.Gain *= b.Gain;
  return p;
}

// Unit step of the control from t = 0, the state at rest, on a grid of
// `step` from 0 to `horizon`: the coordinate, its rate and acceleration.
bool StepResponse(const StateSpace& closed, double horizon, double step, SimulationResult& r,
                  std::string& error) {
  TimeGrid grid;
  if (!MakeGrid(0, horizon, step, grid)) {
    error = kBadGrid;
    return false;
  }
  double signal[8] = {0, 0, 0, 0, 0, 0, 1, 0};
  Inputs in;
  in.Control = InputSignal(SIG_STEP, signal, 1.0, grid, kControlSeed);
  in.Disturbance = InputSignal(SIG_NONE, signal, 1.0, grid, kDisturbanceSeed);
  in.DisturbanceApplied = false;
  CollectBreaks(grid, in);
  return Simulate(closed, in, grid, Method::LinSim, Eigen::VectorXd::Zero(closed.Order()), r,
                  error);
}

}  // namespace

Zpk LinkZpk(const LinkValues& v) {
  Zpk z;
  z.Gain = v.Gain;
  for (int i = 0; i < 6; ++i) {
    const double T = v.T[static_cast<size_t>(i)];
    if (T == 0) continue;
    // T p + 1 = T (p + 1/T).
    (i % 2 == 0 ? z.Zeros : z.Poles).push_back(-1 / T);
    z.Gain = i % 2 == 0 ? z.Gain * T : z.Gain / T;
  }
  return z;
}

bool DesignPlant::Init(const TransferKT& data, const Model* model, std::string& error) {
  data_ = data;
  form_ = CodeOf(data[kt::SPEC_FORM]);
  scheme_ = form_ == SF_SCHEME;
  if (scheme_) {
    if (model == nullptr) {
      error = kModelCannotOpen + kModelFileName;
      return false;
    }
    model_ = *model;
    inner_ = data[kt::K9] != 0 || data[kt::K10] != 0;
    LinkValues none = Current();
    none.Gain = 1;
    none.T = {};
    TransferKT v = DataWith(none);
    Model m = model_;
    SetElementBlocks(v, m, kt::K3);
    DriveModel drive;
    if (!CheckFinite(v, error) || !BuildDriveModel(v, &m, drive, error) ||
        !SchemeLoop(drive, uncorrected_, error))
      return false;
  } else if (!CheckFinite(data, error) || !FormLoop(data, form_, uncorrected_, error)) {
    return false;
  }
  if (BodeGainSign(uncorrected_) <= 0) {
    error = kNegativeLoop;
    return false;
  }
  return true;
}

LinkValues DesignPlant::Current() const {
  LinkValues v;
  if (!scheme_) return v;
  v.Gain = data_[kt::K3];
  v.K2 = data_[kt::K2];
  for (int i = 0; i < 6; ++i) v.T[static_cast<size_t>(i)] = data_[static_cast<size_t>(kt::T1 + i)];
  return v;
}

TransferKT DesignPlant::DataWith(const LinkValues& v) const {
  TransferKT d = data_;
  if (!scheme_) return d;
  d[kt::K3] = v.Gain;
  d[kt::K2] = v.K2;
  for (int i = 0; i < 6; ++i) d[static_cast<size_t>(kt::T1 + i)] = v.T[static_cast<size_t>(i)];
  return d;
}

bool DesignPlant::Build(const LinkValues& v, Zpk& loop, StateSpace& closed,
                        std::string& error) const {
  if (scheme_) {
    const TransferKT d = DataWith(v);
    Model m = model_;
    SetElementBlocks(d, m, kt::K3);
    SetElementBlocks(d, m, kt::K2);
    DriveModel drive;
    if (!BuildDriveModel(d, &m, drive, error) || !SchemeLoop(drive, loop, error)) return false;
    closed = drive.Closed;
    return true;
  }
  loop = Product(uncorrected_, LinkZpk(v));
  StateSpace open;
  if (!ZpkToStateSpace(loop, open, error)) return false;
  // The closed loop's second input, the load torque, acts nowhere here.
  open.B.conservativeResize(Eigen::NoChange, 2);
  open.B.col(1).setZero();
  open.D.conservativeResize(Eigen::NoChange, 2);
  open.D(0, 1) = 0;
  return CloseLoop(open, closed, error);
}

DesignFigures DesignPlant::Evaluate(const LinkValues& v, double horizon, bool keepResponse) const {
  DesignFigures f;
  StateSpace closed;
  if (!Build(v, f.Loop, closed, f.Error)) {
    f.Error = kLoopNotBuilt + f.Error;
    return f;
  }
  std::vector<Complex> poles;
  if (!RawPoles(closed, poles, f.Error)) return f;
  f.Stable = Classify(poles) == Stability::Stable;
  f.Type = Astatism(f.Loop);
  f.Quality = BodeGain(f.Loop);
  const FrequencyTable table = FrequencyCharacteristics(f.Loop);
  const Margins m = StabilityMargins(f.Loop, table, f.Stable);
  f.PhaseMargin = m.PhaseMargin;
  f.GainMargin = m.GainMargin;
  f.Crossover = m.GainCrossoverFrequency;

  if (f.Stable) {
    // The figures need the whole response, not its first `horizon`: a
    // requirement of a settling far below the loop's own time leaves its
    // peak, and a late exit from the band, beyond it. The response is
    // followed, on the same step, until the slowest mode has fallen to
    // e⁻⁷ (within kCoverLimit horizons), and shown over `horizon`.
    double slowest = std::numeric_limits<double>::infinity();
    for (const Complex& p : poles) slowest = std::min(slowest, -p.real());
    const double step = horizon / (kResponsePoints - 1);
    const double cover = std::clamp(7 / slowest, horizon, kCoverLimit * horizon);
    SimulationResult r;
    if (!StepResponse(closed, step * std::ceil(cover / step - 1e-9), step, r, f.Error)) return f;
    const std::vector<double>&t = r.Time, &y = r.Output[0];
    // The steady value from the static gain: y∞ = D − C A⁻¹ B.
    double final = closed.D(0, 0);
    if (closed.Order() > 0) final -= (closed.C * closed.A.partialPivLu().solve(closed.B.col(0)))(0);
    // The peak and the crossings between the grid's points, on the exact
    // solution as Start reads a LinSim run: a grid of 4 tп/2000 may be
    // coarse against the loop's own time.
    const HermiteReading hermite(t, y, r.Output[1], r.Output[2]);
    const ExactStepReading exact(closed, Eigen::Vector2d(1, 0),
                                 Eigen::VectorXd::Zero(closed.Order()), 0, 1.0, t, hermite);
    f.Step = StepResponseFigures(t, y, 0, final, kSettlingBand * std::abs(final), 0,
                                 closed.Order() > 0 ? &exact : nullptr);
    f.Overshoot = f.Step.Overshoot;
    f.Settling = f.Step.Settling;
    if (keepResponse) {
      const size_t shown = std::min(t.size(), static_cast<size_t>(kResponsePoints));
      f.Time.assign(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(shown));
      f.Response.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(shown));
    }
  } else if (keepResponse) {
    // The unstable response is shown as long as it stays within sight.
    SimulationResult r;
    std::string ignored;
    if (StepResponse(closed, horizon, horizon / (kResponsePoints - 1), r, ignored)) {
      const std::vector<double>&t = r.Time, &y = r.Output[0];
      size_t n = 0;
      while (n < y.size() && std::isfinite(y[n]) && std::abs(y[n]) < 1e3) ++n;
      f.Time.assign(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n));
      f.Response.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
    }
  }
  f.Ok = true;
  return f;
}

}  // namespace engine
