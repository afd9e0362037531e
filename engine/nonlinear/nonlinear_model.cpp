#include "engine/nonlinear/nonlinear_model.h"

#include <utility>

#include "engine/codes.h"
#include "engine/model/minimal_realisation.h"
#include "engine/model/system_builder.h"
#include "engine/nonlinear/nonlinear_texts.h"

namespace engine {

namespace {

using Index = Eigen::Index;

bool OnScheme(int place) { return place != nl::ERROR_CHANNEL; }

std::string BlockOf(int place) {
  const int number = nl::ElementOfPlace(place) + 1;
  return "TF" + std::string(1, static_cast<char>('0' + number / 10)) +
         static_cast<char>('0' + number % 10);
}

// The scheme's model cut at the elements' places: for a static element or
// the backlash the block's output becomes the element's input (a new
// signal), and the signal it computed becomes a given input, the element's
// output; for the dry friction the block's output is summed with the given
// friction torque. `given` are the elements' outputs, `inputs` their
// inputs, place by place.
bool CutScheme(const Model& model, const std::vector<int>& places, Model& cut,
               std::vector<std::string>& given, std::vector<std::string>& inputs,
               std::string& error) {
  cut = model;
  for (int place : places) {
    const std::string block = BlockOf(place);
    ModelStatement* s = nullptr;
    for (ModelStatement& t : cut.Statements)
      if (t.Type == ModelStatement::Block && t.Name == block) s = &t;
    if (s == nullptr) {
      error = kNoPlaceBlock + block + kNoPlaceBlockWhy + kPlaceNames[place];
      return false;
    }
    const std::string out = s->Out;
    if (place == nl::FRICTION) {
      // y8 = f6·ω + w, the friction torque w given.
      inputs.push_back(s->In[0].Signal);
      s->Out = out + "~viscous";
      given.push_back(out + "~dry");
      ModelStatement sum;
      sum.Type = ModelStatement::Junction;
      sum.Name = "~" + block;
      sum.Out = out;
      sum.In = {{1, out + "~viscous"}, {1, out + "~dry"}};
      cut.Statements.push_back(sum);
    } else {
      s->Out = out + "~in";
      inputs.push_back(out + "~in");
      given.push_back(out);
    }
  }
  return true;
}

// The scheme's linear part: inputs [u, w], outputs [y, z].
bool SchemePart(const Model& model, const std::vector<int>& places, StateSpace& part,
                std::string& error) {
  Model cut;
  std::vector<std::string> given, outputs;
  for (const ModelPort& p : model.Outputs)
    if (p.Role == "coordinate") outputs.push_back(p.Signal);
  if (outputs.empty()) {
    StateSpace unused;
    return AssembleModel(model, unused, error);  // names the missing coordinate
  }
  std::vector<std::string> inputs;
  if (!CutScheme(model, places, cut, given, inputs, error)) return false;
  outputs.insert(outputs.end(), inputs.begin(), inputs.end());
  return AssembleWithGiven(cut, given, outputs, part, error);
}

// Forms 2–5: the open loop W with its input the element's output,
//   x' = A x + B0 w + B1 md,  y = C x + D0 w + D1 md,  z = e = r − y.
bool ErrorChannelPart(const TransferKT& v, int form, StateSpace& part, std::string& error) {
  StateSpace open;
  double mismatch = 0;
  if (!BuildOpenLoop(v, form, open, mismatch, error)) return false;
  const Index n = open.Order();
  part.A = open.A;
  part.B = Eigen::MatrixXd::Zero(n, 3);
  part.B.col(1) = open.B.col(1);
  part.B.col(2) = open.B.col(0);
  part.C = Eigen::MatrixXd(2, n);
  part.C.row(0) = open.C.row(0);
  part.C.row(1) = -open.C.row(0);
  part.D = Eigen::MatrixXd::Zero(2, 3);
  part.D(0, 1) = open.D(0, 1);
  part.D(0, 2) = open.D(0, 0);
  part.D(1, 0) = 1;
  part.D(1, 1) = -open.D(0, 1);
  part.D(1, 2) = -open.D(0, 0);
  return true;
}

// The elements in signal order: each after those whose outputs reach its
// input without dynamics (K(i, j) ≠ 0), the places' order among equals.
// False when they close a loop.
bool SignalOrder(const Eigen::MatrixXd& K, std::vector<Index>& order) {
  const Index m = K.rows();
  std::vector<bool> placed(static_cast<size_t>(m), false);
  order.clear();
  while (static_cast<Index>(order.size()) < m) {
    bool progress = false;
    for (Index i = 0; i < m; ++i) {
      if (placed[static_cast<size_t>(i)]) continue;
      bool ready = true;
      for (Index j = 0; j < m; ++j)
        if (K(i, j) != 0 && !placed[static_cast<size_t>(j)]) ready = false;
      if (!ready) continue;
      placed[static_cast<size_t>(i)] = true;
      order.push_back(i);
      progress = true;
    }
    if (!progress) return false;
  }
  return true;
}

// A held input must be a state coordinate exactly: where it is a
// combination, the state is changed so that it becomes one, x̃ = T x with
// T the identity whose row k is H's row (k its largest entry).
void MakeInputAState(NonlinearModel& m, Index i) {
  Index k = 0;
  m.H.row(i).cwiseAbs().maxCoeff(&k);
  int nonzero = 0;
  for (Index j = 0; j < m.Order(); ++j) nonzero += m.H(i, j) != 0;
  if (nonzero > 1) {
    Eigen::MatrixXd T = Eigen::MatrixXd::Identity(m.Order(), m.Order());
    T.row(k) = m.H.row(i);
    const Eigen::MatrixXd Tinv = T.inverse();
    m.A = T * m.A * Tinv;
    m.B = T * m.B;
    m.G = T * m.G;
    m.C = m.C * Tinv;
    m.H = m.H * Tinv;
    m.H.row(i).setZero();
    m.H(i, k) = 1;
  }
  m.HeldState[static_cast<size_t>(i)] = static_cast<int>(k);
}

}  // namespace

bool NonlinearApplies(const NonlinearTable& table, int form) {
  for (int p = 0; p < nl::kPlaces; ++p)
    if (table.Rows[p].Type != nl::NONE && OnScheme(p) == (form == SF_SCHEME)) return true;
  return false;
}

StateSpace NonlinearModel::LinearDrive() const {
  const Index m = Nodes();
  Eigen::MatrixXd L = Eigen::MatrixXd::Zero(m, m);
  for (Index i = 0; i < m; ++i)
    L(i, i) = Elements[static_cast<size_t>(i)].Type == nl::DRY_FRICTION ? 0.0 : 1.0;
  // w = Λ z, z = H x + F u + K Λ z: z = M (H x + F u), M = (I − K Λ)⁻¹,
  // which K's strict triangle makes exact by substitution.
  const Eigen::MatrixXd M = (Eigen::MatrixXd::Identity(m, m) - K * L)
                                .triangularView<Eigen::UnitLower>()
                                .solve(Eigen::MatrixXd::Identity(m, m));
  StateSpace s;
  s.A = A + G * L * M * H;
  s.B = B + G * L * M * F;
  s.C = C + E * L * M * H;
  s.D = D + E * L * M * F;
  return s;
}

bool BuildNonlinearModel(const TransferKT& v, const Model* model, const NonlinearTable& table,
                         NonlinearModel& out, std::string& error) {
  const int form = CodeOf(v[kt::SPEC_FORM]);
  NonlinearModel m;
  std::vector<int> places;
  for (int p = 0; p < nl::kPlaces; ++p) {
    if (table.Rows[p].Type == nl::NONE) continue;
    (OnScheme(p) == (form == SF_SCHEME) ? places : m.NotApplied).push_back(p);
  }
  StateSpace part;
  if (form == SF_SCHEME) {
    if (model == nullptr || !SchemePart(*model, places, part, error)) return false;
  } else if (!ErrorChannelPart(v, form, part, error)) {
    return false;
  }
  StateSpace minimal;
  std::vector<std::complex<double>> removed;
  if (!MinimalRealisation(part, minimal, removed, error)) return false;
  const Index n = minimal.Order(), k = static_cast<Index>(places.size());
  const Eigen::MatrixXd K = minimal.D.bottomRightCorner(k, k);
  std::vector<Index> order;
  if (!SignalOrder(K, order)) {
    error = kNonlinearLoop;
    return false;
  }
  m.A = minimal.A;
  m.B = minimal.B.leftCols(2);
  m.C = minimal.C.topRows(1);
  m.D = minimal.D.topLeftCorner(1, 2);
  m.G = Eigen::MatrixXd(n, k);
  m.E = Eigen::MatrixXd(1, k);
  m.H = Eigen::MatrixXd(k, n);
  m.F = Eigen::MatrixXd(k, 2);
  m.K = Eigen::MatrixXd(k, k);
  for (Index a = 0; a < k; ++a) {
    const Index i = order[static_cast<size_t>(a)];
    m.G.col(a) = minimal.B.col(2 + i);
    m.E(0, a) = minimal.D(0, 2 + i);
    m.H.row(a) = minimal.C.row(1 + i);
    m.F.row(a) = minimal.D.block(1 + i, 0, 1, 2);
    for (Index b = 0; b < k; ++b) m.K(a, b) = K(i, order[static_cast<size_t>(b)]);
    const int place = places[static_cast<size_t>(i)];
    m.Places.push_back(place);
    m.Elements.push_back(table.Rows[place]);
  }
  m.HeldState.assign(static_cast<size_t>(k), -1);
  for (Index a = 0; a < k; ++a)
    if (m.Elements[static_cast<size_t>(a)].Type == nl::DRY_FRICTION) MakeInputAState(m, a);
  out = std::move(m);
  return true;
}

}  // namespace engine
