#include "examples/examples.h"

#include <limits>

namespace {

constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

// The blocks of the non-scheme forms that an example clears before it sets
// its own values: their defaults are a system of fifteenth order.
std::vector<std::pair<int, double>> Cleared(int first, int last, double value = 0) {
  std::vector<std::pair<int, double>> changes;
  for (int i = first; i <= last; ++i) changes.push_back({i, value});
  return changes;
}

std::vector<std::pair<int, double>> Joined(std::vector<std::pair<int, double>> a,
                                           const std::vector<std::pair<int, double>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

const std::vector<ExampleFile>& ExampleFiles() {
  using namespace kt;
  static const std::vector<ExampleFile> examples = {
      // The drive of the default data with its main feedback closed.
      {"01_CLOSED.MAT", SF_SCHEME, {{K11, 1}}},
      // The same drive with the tachogenerator's velocity feedback.
      {"02_TACHO.MAT", SF_SCHEME, {{K11, 1}, {K2, 400}, {K9, 0.0008}, {T8, 0}, {T9, 0}}},
      // A lead link in series: (T1 p + 1)/(T2 p + 1) with T1 > T2.
      {"03_LEAD.MAT", SF_SCHEME, {{K11, 1}, {K2, 1000}, {K3, 0.1}, {T1, 0.02}, {T2, 0.005}}},
      // W(s) = 10 / (0.1 s² + s): closed, ωn = 10 1/s and ζ = 0.5.
      {"04_SERVO_TF.MAT", SF_TRANSFER,
       Joined(Cleared(NUMERATOR, DENOMINATOR + 15), {{NUMERATOR + 15, 10},
                                                     {DENOMINATOR + 13, 0.1},
                                                     {DENOMINATOR + 14, 1},
                                                     {END_TIME, 2},
                                                     {TIME_STEP, 0.01}})},
      // The same servo as 100 / (s (s + 10)).
      {"05_SERVO_ZP.MAT", SF_ZEROS_POLES,
       Joined(Cleared(ZEROS, POLES + 14, kAbsent),
              {{ZP_K, 100}, {POLES, 0}, {POLES + 1, -10}, {END_TIME, 2}, {TIME_STEP, 0.01}})},
      // K / (p (T14² p² + 2 ξ14 T14 p + 1)).
      {"06_LINKS_OSC.MAT", SF_LINKS,
       Joined(Cleared(LINKS, LINKS + 31), {{LINKS_K, 5},
                                           {LINKS_L, 1},
                                           {LINKS + 17, 0.1},
                                           {LINKS + 18, 0.5},
                                           {END_TIME, 3},
                                           {TIME_STEP, 0.01}})},
      // θ'' = -10 θ' + 100 e - 20 Mн: the servo with the load torque on its
      // second input.
      {"07_MATRIX_LOAD.MAT", SF_MATRICES,
       Joined(Cleared(MATRIX_A, MATRIX_D + 1), {{ORDER, 2},
                                                {MATRIX_A + 14, -10},
                                                {MATRIX_B + 1, 100},
                                                {MATRIX_B2 + 1, -20},
                                                {MATRIX_C, 1},
                                                {SIGNAL_TYPE + DISTURBANCE_BASE, SIG_STEP},
                                                {END_TIME, 2},
                                                {TIME_STEP, 0.01}})},
  };
  return examples;
}

TransferKT ExampleVector(const ExampleFile& example) {
  TransferKT v = DefaultTransferKT();
  for (auto [index, value] : example.Changes) v[static_cast<size_t>(index)] = value;
  v[kt::SPEC_FORM] = example.Form;
  return v;
}
