#include "engine/model/system_builder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/codes.h"
#include "engine/model/element_parameters.h"
#include "engine/model/model_texts.h"
#include "engine/model/polynomial.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

double At(const TransferKT& v, int i) { return v[static_cast<size_t>(i)]; }

// The typical links' second-order links (T, ξ), as transfer_kt.h lays
// them out.
constexpr int kLinksForcingPairs[2] = {kt::LINKS, kt::LINKS + 2};
constexpr int kLinksOscillatoryPairs[2] = {kt::LINKS_OSCILLATORY, kt::LINKS_OSCILLATORY + 2};

// T s + 1 = T (s + 1/T): a root −1/T and the factor T; nothing when T = 0.
void FirstOrder(double T, std::vector<Complex>& roots, double& gain) {
  if (T == 0) return;
  roots.push_back(-1.0 / T);
  gain *= T;
}

// T² s² + 2ξ T s + 1 = T² (s² + 2ξ/T s + 1/T²); nothing when T = 0.
void SecondOrder(double T, double xi, std::vector<Complex>& roots, double& gain) {
  if (T == 0) return;
  double d = xi * xi - 1;
  if (d >= 0) {
    double r = std::sqrt(d);
    roots.push_back((-xi + r) / T);
    roots.push_back((-xi - r) / T);
  } else {
    double r = std::sqrt(-d);
    roots.push_back(Complex(-xi, r) / T);
    roots.push_back(Complex(-xi, -r) / T);
  }
  gain *= T * T;
}

// Roots of the numerator and the denominator that agree to the accuracy of
// the root finder stand for one common factor: the zero is set on the pole,
// so that the realisation cancels them exactly and the mode is left out of
// the minimal model. Found separately, the two copies of a simple root differ
// by about ε, of a double root by about √ε: 1e-7 of the root's magnitude
// takes both and no factor a user would write apart.
void CancelCommonRoots(Zpk& z) {
  std::vector<bool> taken(z.Poles.size(), false);
  for (Complex& zero : z.Zeros) {
    size_t best = z.Poles.size();
    for (size_t j = 0; j < z.Poles.size(); ++j)
      if (!taken[j] &&
          (best == z.Poles.size() || std::abs(z.Poles[j] - zero) < std::abs(z.Poles[best] - zero)))
        best = j;
    if (best == z.Poles.size()) continue;
    if (std::abs(z.Poles[best] - zero) <= 1e-7 * std::max(1.0, std::abs(z.Poles[best]))) {
      zero = z.Poles[best];
      taken[best] = true;
    }
  }
}

// A SISO system given a second, zero input column.
StateSpace WithZeroDisturbance(const StateSpace& s) {
  StateSpace out = s;
  out.B = Eigen::MatrixXd::Zero(s.Order(), 2);
  out.B.col(0) = s.B.col(0);
  out.D = Eigen::MatrixXd::Zero(1, 2);
  out.D(0, 0) = s.D(0, 0);
  return out;
}

// Largest relative difference between the realisation and N/D on the
// imaginary axis, at frequencies spread around the roots' magnitudes.
double Mismatch(const StateSpace& ss, const std::vector<double>& num,
                const std::vector<double>& den, const Zpk& zpk) {
  double lo = 1, hi = 1;
  bool any = false;
  for (const auto* roots : {&zpk.Zeros, &zpk.Poles})
    for (Complex r : *roots) {
      double m = std::abs(r);
      if (m == 0) continue;
      lo = any ? std::min(lo, m) : m;
      hi = any ? std::max(hi, m) : m;
      any = true;
    }
  double worst = 0;
  const int kPoints = 24;
  for (int k = 0; k < kPoints; ++k) {
    double w = lo * 0.1 * std::pow(hi / lo * 100, static_cast<double>(k) / (kPoints - 1));
    Complex s(0, w);
    Complex exact = EvalPolynomial(num, s) / EvalPolynomial(den, s);
    Complex realised = FrequencyResponse(ss, s);
    double scale = std::abs(exact);
    if (!(scale > 0) || !std::isfinite(scale)) continue;
    worst = std::max(worst, std::abs(realised - exact) / scale);
  }
  return worst;
}

}  // namespace

namespace {

// s = M s + R solved for s, signal by signal in the order in which they read
// each other: a signal that no algebraic loop passes through is the plain sum
// of the products along its paths, so a zero gain leaves an exact zero (a
// solve of the whole set would leave rounding errors there, which the gains
// of 10^9 around the drive's feedback links make visible); only the signals
// of one loop are solved together. The components of the graph "i reads j"
// (M(i, j) ≠ 0) come out of Tarjan's algorithm each after every component it
// reads, which is the order to solve them in. Answers false when a loop has
// no solution.
bool SolveSignals(const Eigen::MatrixXd& M, const Eigen::MatrixXd& R, Eigen::MatrixXd& S) {
  const int N = static_cast<int>(M.rows());
  std::vector<int> order(static_cast<size_t>(N), -1), low(static_cast<size_t>(N), 0),
      component(static_cast<size_t>(N), -1), stack;
  std::vector<std::vector<int>> components;
  int counter = 0;
  std::function<void(int)> visit = [&](int v) {
    const size_t sv = static_cast<size_t>(v);
    order[sv] = low[sv] = counter++;
    stack.push_back(v);
    for (int j = 0; j < N; ++j) {
      if (M(v, j) == 0) continue;
      const size_t sj = static_cast<size_t>(j);
      if (order[sj] < 0) {
        visit(j);
        low[sv] = std::min(low[sv], low[sj]);
      } else if (component[sj] < 0) {
        low[sv] = std::min(low[sv], order[sj]);
      }
    }
    if (low[sv] != order[sv]) return;
    std::vector<int> members;
    int w;
    do {
      w = stack.back();
      stack.pop_back();
      component[static_cast<size_t>(w)] = static_cast<int>(components.size());
      members.push_back(w);
    } while (w != v);
    components.push_back(members);
  };
  for (int v = 0; v < N; ++v)
    if (order[static_cast<size_t>(v)] < 0) visit(v);

  S = Eigen::MatrixXd::Zero(N, R.cols());
  for (size_t c = 0; c < components.size(); ++c) {
    const std::vector<int>& members = components[c];
    const Eigen::Index k = static_cast<Eigen::Index>(members.size());
    Eigen::MatrixXd given(k, R.cols()), loop(k, k);
    for (Eigen::Index a = 0; a < k; ++a) {
      int i = members[static_cast<size_t>(a)];
      given.row(a) = R.row(i);
      for (int j = 0; j < N; ++j)
        if (M(i, j) != 0 && component[static_cast<size_t>(j)] != static_cast<int>(c))
          given.row(a) += M(i, j) * S.row(j);
      for (Eigen::Index b = 0; b < k; ++b)
        loop(a, b) = (a == b ? 1.0 : 0.0) - M(i, members[static_cast<size_t>(b)]);
    }
    if (k == 1 && loop(0, 0) == 1) {
      S.row(members[0]) = given.row(0);
      continue;
    }
    Eigen::FullPivLU<Eigen::MatrixXd> lu(loop);
    if (!lu.isInvertible() || lu.rcond() < 1e-13) return false;
    Eigen::MatrixXd solved = lu.solve(given);
    for (Eigen::Index a = 0; a < k; ++a) S.row(members[static_cast<size_t>(a)]) = solved.row(a);
  }
  return true;
}

// ∏(p − r) over real roots, highest coefficient first.
std::vector<double> RealPolynomial(const std::vector<Complex>& roots) {
  std::vector<double> a{1.0};
  for (Complex r : roots) {
    a.push_back(0.0);
    for (size_t k = a.size() - 1; k > 0; --k) a[k] -= r.real() * a[k - 1];
  }
  return a;
}

// A block with one zero more than poles: its c1 and the statement.
struct Derivative {
  size_t Statement;
  double C1;
};

// "TF13: … (T8 в числителе, T9 в знаменателе)": the element's time
// constants where the block is an element's, for the message of a block
// that cannot be realised.
std::string ImproperBlockText(const std::string& name) {
  std::string text = kImproperBlock;
  const ElementBlock* b = FindElementBlock(name);
  if (b == nullptr) return text;
  auto names = [](const ElementFactors& factors) {
    std::string list;
    for (int k = 0; k < factors.Count; ++k)
      list +=
          (k == 0 ? "" : ", ") + std::string("T") + std::to_string(factors.Index[k] - kt::T1 + 1);
    return list;
  };
  return text + kImproperBlockNumerator + names(b->Zeros) + kImproperBlockDenominator +
         names(b->Poles) + kImproperBlockTail;
}

// K·∏(p − z)/∏(p − q) of a block, realised; with one zero more than poles as
// c1·p + K·∏(p − z)/∏(p − q) − c1·p, whose second part is proper: the
// numerator less c1·p·∏(p − q) (c1 = K, the quotient's leading term) has
// the degree of the denominator at most. More zeros than that cannot be
// realised.
bool RealiseBlock(const ModelStatement& s, double& c1, StateSpace& out, std::string& error) {
  Zpk zpk;
  for (double z : s.Zeros) zpk.Zeros.push_back(z);
  for (double p : s.Poles) zpk.Poles.push_back(p);
  zpk.Gain = s.Gain;
  c1 = 0;
  if (zpk.Zeros.size() > zpk.Poles.size() + 1) {
    error = ImproperBlockText(s.Name) + kImproperExcess;
    return false;
  }
  if (zpk.Zeros.size() == zpk.Poles.size() + 1 && zpk.Gain != 0) {
    // Highest coefficient first; n = N − c1·p·D drops N's leading term.
    std::vector<double> num = RealPolynomial(zpk.Zeros), den = RealPolynomial(zpk.Poles);
    for (double& a : num) a *= zpk.Gain;
    c1 = num[0];
    std::vector<double> rest(den.size());
    for (size_t k = 1; k < num.size(); ++k)
      rest[k - 1] = num[k] - c1 * (k < den.size() ? den[k] : 0.0);
    double lead = 0;
    std::vector<std::complex<double>> roots;
    if (!PolynomialRoots(rest, roots, lead, error)) return false;
    zpk.Zeros = roots;
    zpk.Gain = lead;
    if (lead == 0) zpk.Zeros.clear();
  }
  return ZpkToStateSpace(zpk, out, error);
}

// The drive's blocks as linear equations over its signals s and states x:
//   s = M s + P x + Q u,   x' = Ax x + E s.
// With `cut` ≥ 0 the junction of that statement is taken out: its output
// signal is no longer computed but given, as input 0 in place of the control.
// The signals in `given` (which no statement computes) are inputs 2, 3, ….
bool Assemble(const Model& model, int cut, const std::vector<std::string>& outputs, StateSpace& out,
              std::string& error, const std::vector<std::string>& given = {}) {
  std::map<std::string, int> signal;
  for (const ModelPort& p : model.Inputs) signal.emplace(p.Signal, static_cast<int>(signal.size()));
  for (const std::string& g : given) signal.emplace(g, static_cast<int>(signal.size()));
  for (const ModelStatement& s : model.Statements)
    signal.emplace(s.Out, static_cast<int>(signal.size()));
  const int N = static_cast<int>(signal.size());

  // Realise the blocks and count the states. A block with one zero more
  // than poles is c1·p + (a proper part): its c1 multiplies the derivative of
  // its input, δ, which the state equations give where the input is made of
  // states alone (see below).
  std::vector<StateSpace> parts(model.Statements.size());
  std::vector<int> offset(model.Statements.size());
  std::vector<Derivative> derivatives;
  int nx = 0;
  for (size_t i = 0; i < model.Statements.size(); ++i) {
    const ModelStatement& s = model.Statements[i];
    offset[i] = nx;
    if (s.Type == ModelStatement::Block) {
      double c1 = 0;
      std::string why;
      if (!RealiseBlock(s, c1, parts[i], why)) {
        error = s.Name + ": " + why;
        return false;
      }
      if (c1 != 0) derivatives.push_back({i, c1});
      nx += parts[i].Order();
    } else if (s.Type == ModelStatement::Integrator) {
      nx += 1;
    }
  }
  const int J = static_cast<int>(derivatives.size());

  const int nu = 2 + static_cast<int>(given.size());
  Eigen::MatrixXd M = Eigen::MatrixXd::Zero(N, N), P = Eigen::MatrixXd::Zero(N, nx),
                  Q = Eigen::MatrixXd::Zero(N, nu);
  Eigen::MatrixXd Ax = Eigen::MatrixXd::Zero(nx, nx), E = Eigen::MatrixXd::Zero(nx, N);
  for (const ModelPort& p : model.Inputs) {
    bool control = p.Role == "control";
    if (control && cut >= 0) continue;
    Q(signal[p.Signal], control ? 0 : 1) = 1;
  }
  if (cut >= 0) Q(signal[model.Statements[static_cast<size_t>(cut)].Out], 0) = 1;
  for (size_t i = 0; i < given.size(); ++i) Q(signal[given[i]], 2 + static_cast<int>(i)) = 1;
  for (size_t i = 0; i < model.Statements.size(); ++i) {
    const ModelStatement& s = model.Statements[i];
    int o = signal[s.Out];
    int k = offset[i];
    switch (s.Type) {
      case ModelStatement::Junction:
        if (static_cast<int>(i) == cut) break;
        for (const ModelTerm& t : s.In) M(o, signal[t.Signal]) += t.Sign;
        break;
      case ModelStatement::Integrator:
        P(o, k) = 1;
        E(k, signal[s.In[0].Signal]) = 1;
        break;
      case ModelStatement::Block: {
        const StateSpace& b = parts[i];
        int n = b.Order(), in = signal[s.In[0].Signal];
        M(o, in) += b.D(0, 0);
        if (n > 0) {
          P.block(o, k, 1, n) = b.C;
          Ax.block(k, k, n, n) = b.A;
          E.block(k, in, n, 1) = b.B;
        }
        break;
      }
    }
  }
  // The derivatives δ enter as further given columns: s = M s + P x + Q u + F δ.
  Eigen::MatrixXd F = Eigen::MatrixXd::Zero(N, J);
  for (int j = 0; j < J; ++j) {
    const ModelStatement& s = model.Statements[derivatives[static_cast<size_t>(j)].Statement];
    F(signal[s.Out], j) = derivatives[static_cast<size_t>(j)].C1;
  }
  Eigen::MatrixXd rhs(N, nx + nu + J);
  rhs << P, Q, F;
  Eigen::MatrixXd S;
  if (!SolveSignals(M, rhs, S)) {
    error = kAlgebraicLoop;
    return false;
  }
  Eigen::MatrixXd Sx = S.leftCols(nx), Su = S.middleCols(nx, nu);
  if (J > 0) {
    // The input of each such block, G x, must be made of states alone: then
    // δ = G x' = G (Ax x + E s), and with s = Sx x + Su u + Sδ δ
    //   (I − G E Sδ) δ = G (Ax + E Sx) x + G E Su u,
    // solved once for δ = Δx x + Δu u. An input that an input of the system
    // or another derivative reaches directly would need their derivatives.
    const Eigen::MatrixXd Sd = S.rightCols(J);
    Eigen::MatrixXd G(J, nx);
    for (int j = 0; j < J; ++j) {
      const ModelStatement& s = model.Statements[derivatives[static_cast<size_t>(j)].Statement];
      const int in = signal[s.In[0].Signal];
      const double size = std::max(1.0, Sx.row(in).cwiseAbs().maxCoeff());
      if (Su.row(in).cwiseAbs().maxCoeff() > 1e-13 * size ||
          Sd.row(in).cwiseAbs().maxCoeff() > 1e-13 * size) {
        error = s.Name + ": " + ImproperBlockText(s.Name) + kImproperInput;
        return false;
      }
      G.row(j) = Sx.row(in);
    }
    const Eigen::MatrixXd GE = G * E;
    Eigen::FullPivLU<Eigen::MatrixXd> lu(Eigen::MatrixXd::Identity(J, J) - GE * Sd);
    if (!lu.isInvertible() || lu.rcond() < 1e-13) {
      error = kAlgebraicLoop;
      return false;
    }
    const Eigen::MatrixXd Dx = lu.solve(G * (Ax + E * Sx)), Du = lu.solve(GE * Su);
    Sx += Sd * Dx;
    Su += Sd * Du;
  }

  out.A = Ax + E * Sx;
  out.B = E * Su;
  out.C = Eigen::MatrixXd(static_cast<Eigen::Index>(outputs.size()), nx);
  out.D = Eigen::MatrixXd(static_cast<Eigen::Index>(outputs.size()), nu);
  for (size_t j = 0; j < outputs.size(); ++j) {
    auto y = signal.find(outputs[j]);
    if (y == signal.end()) {
      error = kNoCoordinateOutput;
      return false;
    }
    // A model without states (every block a gain) has rows of no entries in
    // C: there is nothing to copy, and a row of an empty matrix would be
    // taken from no storage.
    if (nx > 0) out.C.row(static_cast<Eigen::Index>(j)) = Sx.row(y->second);
    out.D.row(static_cast<Eigen::Index>(j)) = Su.row(y->second);
  }
  return true;
}

// The coordinate's signal, empty when the model has no coordinate output.
std::string CoordinateSignal(const Model& model) {
  std::string y;
  for (const ModelPort& p : model.Outputs)
    if (p.Role == "coordinate") y = p.Signal;
  return y;
}

}  // namespace

bool AssembleModel(const Model& model, StateSpace& out, std::string& error) {
  std::string y = CoordinateSignal(model);
  if (y.empty()) {
    error = kNoCoordinateOutput;
    return false;
  }
  return Assemble(model, -1, {y}, out, error);
}

bool AssembleWithGiven(const Model& model, const std::vector<std::string>& given,
                       const std::vector<std::string>& outputs, StateSpace& out,
                       std::string& error) {
  return Assemble(model, -1, outputs, out, error, given);
}

bool AssembleOpenLoop(const Model& model, StateSpace& open, StateSpace& forward,
                      std::string& error) {
  std::string y = CoordinateSignal(model);
  if (y.empty()) {
    error = kNoCoordinateOutput;
    return false;
  }
  // The comparison: the junction the control enters, with exactly one
  // subtracted signal, the main feedback.
  std::string control;
  for (const ModelPort& p : model.Inputs)
    if (p.Role == "control") control = p.Signal;
  int cut = -1;
  std::string feedback;
  for (size_t i = 0; i < model.Statements.size() && cut < 0; ++i) {
    const ModelStatement& s = model.Statements[i];
    if (s.Type != ModelStatement::Junction) continue;
    bool fed = false;
    std::vector<std::string> subtracted;
    for (const ModelTerm& t : s.In) {
      if (t.Signal == control && t.Sign > 0) fed = true;
      if (t.Sign < 0) subtracted.push_back(t.Signal);
    }
    if (fed && subtracted.size() == 1) {
      cut = static_cast<int>(i);
      feedback = subtracted[0];
    }
  }
  if (cut < 0) {
    error = kNoMainLoop;
    return false;
  }
  StateSpace both;
  if (!Assemble(model, cut, {feedback, y}, both, error)) return false;
  open = both;
  open.C = both.C.topRows(1);
  open.D = both.D.topRows(1);
  forward = both;
  forward.C = both.C.bottomRows(1);
  forward.D = both.D.bottomRows(1);
  return true;
}

bool OpenLoopZpk(const TransferKT& v, int form, Zpk& out, std::string& error, RootNotes* notes) {
  Zpk z;
  if (form == SF_TRANSFER) {
    const std::vector<double> num = FormNumerator(v), den = FormDenominator(v);
    double leadN, leadD;
    std::string reason;
    if (!PolynomialRoots(num, z.Zeros, leadN, reason) ||
        !PolynomialRoots(den, z.Poles, leadD, reason)) {
      error = kRootsFailed + reason;
      return false;
    }
    z.Zeros = SettleRoots(num, z.Zeros, notes);
    z.Poles = SettleRoots(den, z.Poles, notes);
    if (leadD == 0) {
      error = kZeroDenominator;
      return false;
    }
    if (leadN == 0) z.Zeros.clear();
    z.Gain = leadN / leadD;
    CancelCommonRoots(z);
  } else if (form == SF_LINKS) {
    z.Gain = At(v, kt::LINKS_K);
    for (int i : kLinksForcingPairs) SecondOrder(At(v, i), At(v, i + 1), z.Zeros, z.Gain);
    for (int i = kt::LINKS_FORCING; i < kt::LINKS_FORCING + kt::LINKS_FIRST_ORDER_COUNT; ++i)
      FirstOrder(At(v, i), z.Zeros, z.Gain);
    int L = CodeOf(At(v, kt::LINKS_L));
    if (std::abs(L) > kMaxAstatism) {
      error = kAstatismTooHigh;
      return false;
    }
    for (int i = 0; i < std::abs(L); ++i) (L > 0 ? z.Poles : z.Zeros).push_back(0.0);
    double denGain = 1;
    for (int i : kLinksOscillatoryPairs) SecondOrder(At(v, i), At(v, i + 1), z.Poles, denGain);
    for (int i = kt::LINKS_APERIODIC; i < kt::LINKS_APERIODIC + kt::LINKS_FIRST_ORDER_COUNT; ++i)
      FirstOrder(At(v, i), z.Poles, denGain);
    z.Gain /= denGain;
  } else if (form == SF_ZEROS_POLES) {
    z.Gain = At(v, kt::ZP_K);
    for (int i = 0; i < 15; ++i) {
      double m = At(v, kt::ZEROS + i), l = At(v, kt::POLES + i);
      if (!std::isnan(m)) z.Zeros.push_back(m);
      if (!std::isnan(l)) z.Poles.push_back(l);
    }
  } else {
    error = kBadForm;
    return false;
  }
  if (z.Zeros.size() > z.Poles.size()) {
    error = kImproper;
    return false;
  }
  out = z;
  return true;
}

bool OpenLoopMatrices(const TransferKT& v, StateSpace& out, std::string& error) {
  int n = CodeOf(At(v, kt::ORDER));
  if (n < 2 || n > 15) {
    error = kBadOrder;
    return false;
  }
  StateSpace s;
  s.A = Eigen::MatrixXd::Zero(n, n);
  for (int i = 0; i + 1 < n; ++i) s.A(i, i + 1) = 1;
  for (int j = 0; j < n; ++j) s.A(n - 1, j) = At(v, kt::MATRIX_A + 15 - n + j);
  s.B = Eigen::MatrixXd(n, 2);
  s.C = Eigen::MatrixXd(1, n);
  for (int i = 0; i < n; ++i) {
    s.B(i, 0) = At(v, kt::MATRIX_B + i);
    s.B(i, 1) = At(v, kt::MATRIX_B2 + i);
    s.C(0, i) = At(v, kt::MATRIX_C + i);
  }
  s.D = Eigen::MatrixXd(1, 2);
  s.D << At(v, kt::MATRIX_D), At(v, kt::MATRIX_D + 1);
  out = s;
  return true;
}

bool CloseLoop(const StateSpace& open, StateSpace& closed, std::string& error) {
  // y = C x + D0 (r − y) + D1 md  ⇒  y = g (C x + D0 r + D1 md), g = 1/(1 + D0).
  double d0 = open.D(0, 0);
  if (std::abs(1 + d0) <= 1e-12 * (1 + std::abs(d0))) {
    error = kFeedbackSingular;
    return false;
  }
  double g = 1 / (1 + d0);
  Eigen::VectorXd b0 = open.B.col(0);
  StateSpace c;
  c.A = open.A - g * b0 * open.C;
  c.B = Eigen::MatrixXd(open.Order(), 2);
  c.D = Eigen::MatrixXd(1, 2);
  c.B.col(0) = g * b0;
  c.D(0, 0) = g * d0;
  if (open.Inputs() > 1) {
    double d1 = open.D(0, 1);
    c.B.col(1) = open.B.col(1) - g * d1 * b0;
    c.D(0, 1) = g * d1;
  } else {
    c.B.col(1).setZero();
    c.D(0, 1) = 0;
  }
  c.C = g * open.C;
  closed = c;
  return true;
}

bool BuildOpenLoop(const TransferKT& v, int form, StateSpace& open, double& mismatch,
                   std::string& error) {
  mismatch = 0;
  if (form == SF_MATRICES) return OpenLoopMatrices(v, open, error);
  if (form != SF_TRANSFER && form != SF_LINKS && form != SF_ZEROS_POLES) {
    error = kBadForm;
    return false;
  }
  Zpk zpk;
  StateSpace w;
  if (!OpenLoopZpk(v, form, zpk, error) || !ZpkToStateSpace(zpk, w, error)) return false;
  if (form == SF_TRANSFER) {
    const std::vector<double> num = FormNumerator(v), den = FormDenominator(v);
    mismatch = Mismatch(w, num, den, zpk);
  }
  open = WithZeroDisturbance(w);
  return true;
}

bool BuildSystem(const TransferKT& v, const Model* model, SystemDescription& out,
                 std::string& error) {
  SystemDescription d;
  int form = CodeOf(At(v, kt::SPEC_FORM));
  if (form == SF_SCHEME) {
    if (model == nullptr || !AssembleModel(*model, d.System, error)) return false;
    for (const ModelPort& p : model->Inputs) d.HasDisturbance |= p.Role == "disturbance";
  } else {
    StateSpace open;
    if (!BuildOpenLoop(v, form, open, d.RealisationMismatch, error) ||
        !CloseLoop(open, d.System, error))
      return false;
    d.HasDisturbance = form == SF_MATRICES;
  }
  out = d;
  return true;
}

}  // namespace engine
