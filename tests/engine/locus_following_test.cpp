// The root locus followed from value to value (Newton's method on the open
// loop's product form, with full eigenvalue solves where the following
// cannot vouch for itself) against the locus of full solves at every value
// and against a closed form; and a tracker that lies, which the checks
// must catch.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>

#include "data/transfer_kt.h"
#include "engine/analysis/root_locus.h"
#include "engine/model/model_file.h"
#include "engine/study/element_blocks.h"
#include "engine/study/locus_study.h"
#include "engine/study/study.h"
#include "tests/engine/shipped_model.h"

namespace engine {
namespace {

using Complex = std::complex<double>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ∏(s − r), highest coefficient first (real for roots in conjugate pairs).
std::vector<double> Expand(const std::vector<Complex>& roots) {
  std::vector<Complex> c{1.0};
  for (Complex r : roots) {
    c.push_back(0.0);
    for (size_t i = c.size() - 1; i > 0; --i) c[i] -= r * c[i - 1];
  }
  std::vector<double> out;
  for (Complex x : c) out.push_back(x.real());
  return out;
}

// ∏(s − z)/∏(s − p): the zeros-and-poles form for real roots, the transfer
// function form for complex ones.
TransferKT Loop(const std::vector<Complex>& zeros, const std::vector<Complex>& poles) {
  TransferKT v = DefaultTransferKT();
  bool real = true;
  for (Complex r : zeros) real = real && r.imag() == 0;
  for (Complex r : poles) real = real && r.imag() == 0;
  if (real) {
    v[kt::SPEC_FORM] = SF_ZEROS_POLES;
    v[kt::ZP_K] = 1;
    for (size_t i = 0; i < 15; ++i) {
      v[kt::ZEROS + i] = i < zeros.size() ? zeros[i].real() : kNaN;
      v[kt::POLES + i] = i < poles.size() ? poles[i].real() : kNaN;
    }
    return v;
  }
  v[kt::SPEC_FORM] = SF_TRANSFER;
  const std::vector<double> num = Expand(zeros), den = Expand(poles);
  for (size_t i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
  for (size_t i = 0; i < num.size(); ++i) v[kt::NUMERATOR + 16 - num.size() + i] = num[i];
  for (size_t i = 0; i < den.size(); ++i) v[kt::DENOMINATOR + 16 - den.size() + i] = den[i];
  return v;
}

// The full solve's evaluator, counting the values it solves.
struct Counted {
  PoleEvaluator Inner;
  std::atomic<size_t>* Count;
  void operator()(const std::vector<double>& values, std::vector<PoleSet>& out) const {
    *Count += values.size();
    Inner(values, out);
  }
};

// Where two poles agree: the eigenvalue solver's rounding (a few ε of the
// matrix's norm, about √ε near a double pole, where the following hands over
// to the full solve anyway) is far below 1e-9 of the poles' size.
bool Near(Complex p, Complex q) { return std::abs(p - q) <= 1e-9 * std::max(1.0, std::abs(p)); }

// The same values, the same poles at each, the same branches point by point,
// the same critical values and stable ranges.
void ExpectSameLocus(const RootLocus& a, const RootLocus& b, const std::string& what) {
  ASSERT_EQ(a.Values, b.Values) << what;
  for (size_t i = 0; i < a.Values.size(); ++i) {
    ASSERT_EQ(a.Poles[i].Ok, b.Poles[i].Ok) << what;
    ASSERT_EQ(a.Poles[i].Poles.size(), b.Poles[i].Poles.size()) << what;
    std::vector<int> m = MatchPoles(a.Poles[i].Poles, b.Poles[i].Poles);
    for (size_t k = 0; k < m.size(); ++k)
      ASSERT_TRUE(Near(a.Poles[i].Poles[k], b.Poles[i].Poles[static_cast<size_t>(m[k])]))
          << what << " at " << a.Values[i] << ": " << a.Poles[i].Poles[k];
  }
  // Where two real poles meet and part as a complex pair, which of them
  // goes up is a tie: a branch may be the other's mirror image from there
  // on, but never jump between the two, so the steps along it are the same.
  ASSERT_EQ(a.Branches.size(), b.Branches.size()) << what;
  for (const LocusBranch& x : a.Branches) {
    const LocusBranch* twin = nullptr;
    for (const LocusBranch& y : b.Branches)
      if (y.Points.size() == x.Points.size() && y.Points[0].Value == x.Points[0].Value &&
          Near(x.Points[0].Pole, y.Points[0].Pole))
        twin = &y;
    ASSERT_NE(twin, nullptr) << what << ": a branch from " << x.Points[0].Pole;
    for (size_t k = 0; k < x.Points.size(); ++k) {
      const Complex p = x.Points[k].Pole, q = twin->Points[k].Pole;
      ASSERT_TRUE(Near(p, q) || Near(p, std::conj(q)))
          << what << ": the branch from " << x.Points[0].Pole << " at " << x.Points[k].Value << ": "
          << p << " against " << q;
      if (k == 0) continue;
      const double step = std::abs(p - x.Points[k - 1].Pole),
                   twinStep = std::abs(q - twin->Points[k - 1].Pole);
      ASSERT_NEAR(step, twinStep, 1e-9 * std::max(1.0, std::abs(p)))
          << what << ": the branch from " << x.Points[0].Pole << " at " << x.Points[k].Value;
    }
  }
  ASSERT_EQ(a.Critical.size(), b.Critical.size()) << what;
  for (size_t i = 0; i < a.Critical.size(); ++i) {
    EXPECT_NEAR(a.Critical[i].Value, b.Critical[i].Value, 1e-10 * std::abs(b.Critical[i].Value))
        << what;
    EXPECT_EQ(a.Critical[i].BecomesStable, b.Critical[i].BecomesStable) << what;
  }
  EXPECT_EQ(a.Stable.size(), b.Stable.size()) << what;
}

struct FollowCase {
  const char* Name;
  TransferKT Data;
  const char* Parameter;
  double From, To;
  int Count;
  bool Log;
};

// Loops with breakaway points, crossings of the imaginary axis (one each
// way for the conditionally stable loop), complex and repeated open-loop
// poles, poles running to infinity, and the drive's main feedback.
std::vector<FollowCase> FollowCases() {
  std::vector<Complex> fifteen, six = {-1.5, -2.5, -4.5, -6.5, -8.5, -20};
  for (int i = 1; i <= 15; ++i) fifteen.push_back(-i);
  TransferKT drive = DefaultTransferKT();
  drive[kt::K11] = 1;
  return {
      {"order 15", Loop(six, fifteen), "K", 1e-3, 1e3, 2000, true},
      {"complex poles", Loop({-2}, {0, -1, {-1, 2}, {-1, -2}, -10}), "K", 1e-2, 1e3, 500, true},
      {"conditionally stable", Loop({{-1, 1}, {-1, -1}}, {0, 0, 0, -10}), "K", 0.1, 1e3, 400, true},
      {"double integrator", Loop({-0.5}, {0, 0, -4}), "K", 0, 50, 300, false},
      {"drive", drive, "k11", 0.1, 10, 300, true},
  };
}

TEST(LocusFollowing, AgreesWithTheFullSolveAtEveryValue) {
  const Model model = ShippedModel();
  for (const FollowCase& c : FollowCases()) {
    Study study;
    std::string error;
    Model m = model;
    SetElementBlocks(c.Data, m);
    ASSERT_TRUE(study.Init(c.Data, &m, c.Parameter, error)) << c.Name << ": " << error;
    study.PrepareGainPath();
    const PoleTracker track = study.Tracker();
    ASSERT_TRUE(track) << c.Name;
    LocusOptions options;
    options.From = c.From;
    options.To = c.To;
    options.Count = c.Count;
    options.Log = c.Log;
    std::atomic<size_t> followedSolves = 0, fullSolves = 0;
    RootLocus followed, full;
    ASSERT_TRUE(ComputeRootLocus(options, Counted{ParallelPoles(study), &followedSolves}, followed,
                                 error, track))
        << c.Name << ": " << error;
    ASSERT_TRUE(ComputeRootLocus(options, Counted{ParallelPoles(study), &fullSolves}, full, error))
        << c.Name << ": " << error;
    ExpectSameLocus(followed, full, c.Name);
    // The following does the work: most values are not solved in full.
    EXPECT_LT(followedSolves, fullSolves / 2) << c.Name;
  }
}

// K/(s(s + 2)): the poles −1 ± √(1 − K) meet at −1 for K = 1 and part
// along Re s = −1. Each branch keeps its side: the one from 0 stays right
// of −1 before the meeting, and after it each stays on its own side of the
// real axis.
TEST(LocusFollowing, BranchesThroughABreakawayKeepTheirSides) {
  Study study;
  std::string error;
  ASSERT_TRUE(study.Init(Loop({}, {0, -2}), nullptr, "K", error)) << error;
  study.PrepareGainPath();
  LocusOptions options;
  options.From = 0.01;
  options.To = 4;
  options.Count = 400;
  RootLocus locus;
  ASSERT_TRUE(ComputeRootLocus(options, ParallelPoles(study), locus, error, study.Tracker()));
  ASSERT_EQ(locus.Branches.size(), 2u);
  for (const LocusBranch& b : locus.Branches) {
    ASSERT_EQ(b.Points.size(), locus.Values.size());
    const double side = b.Points.front().Pole.real() > -1 ? 1 : -1;
    double imagSide = 0;
    for (const LocusPoint& p : b.Points) {
      const double K = p.Value;
      // √ε of the double pole's size is what any solver has at K = 1.
      const double tol = 1e-12 + 2e-8 / std::sqrt(std::abs(1 - K) + 1e-16);
      if (K < 1) {
        EXPECT_NEAR(p.Pole.real(), -1 + side * std::sqrt(1 - K), tol) << "K = " << K;
        EXPECT_NEAR(p.Pole.imag(), 0, tol) << "K = " << K;
      } else {
        EXPECT_NEAR(p.Pole.real(), -1, tol) << "K = " << K;
        EXPECT_NEAR(std::abs(p.Pole.imag()), std::sqrt(K - 1), tol) << "K = " << K;
        if (K > 1.1) {
          if (imagSide == 0) imagSide = p.Pole.imag() > 0 ? 1 : -1;
          EXPECT_GT(imagSide * p.Pole.imag(), 0) << "K = " << K;
        }
      }
    }
  }
}

// A tracker that lies: the locus must still be the full solve's.
TEST(LocusFollowing, ALyingTrackerIsCaught) {
  Study study;
  std::string error;
  ASSERT_TRUE(study.Init(Loop({-2}, {0, -1, {-1, 2}, {-1, -2}, -10}), nullptr, "K", error));
  study.PrepareGainPath();
  const PoleTracker honest = study.Tracker();
  ASSERT_TRUE(honest);
  LocusOptions options;
  options.From = 1e-2;
  options.To = 1e3;
  options.Count = 300;
  options.Log = true;
  RootLocus full;
  ASSERT_TRUE(ComputeRootLocus(options, ParallelPoles(study), full, error));
  const double lieAt = full.Values[150];
  struct Lie {
    const char* Name;
    PoleTracker Track;
  };
  const Lie lies[] = {
      // Two branches exchanged: the moves are too long to be a following.
      {"swapped everywhere",
       [&](double v, PoleList& p) {
         if (!honest(v, p)) return false;
         std::swap(p[0], p[2]);
         return true;
       }},
      {"swapped at one value",
       [&](double v, PoleList& p) {
         if (!honest(v, p)) return false;
         if (v == lieAt) std::swap(p[1], p[3]);
         return true;
       }},
      // Near enough to pass for a following, caught by the check.
      {"off everywhere",
       [&](double v, PoleList& p) {
         if (!honest(v, p)) return false;
         for (Complex& q : p) q *= 1 + 1e-5;
         return true;
       }},
      {"never converges", [](double, PoleList&) { return false; }},
  };
  for (const Lie& lie : lies) {
    RootLocus locus;
    ASSERT_TRUE(ComputeRootLocus(options, ParallelPoles(study), locus, error, lie.Track));
    ExpectSameLocus(locus, full, lie.Name);
  }
}

}  // namespace
}  // namespace engine
