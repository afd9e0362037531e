#include "examples/examples.h"

#include <limits>

namespace {

using Changes = std::vector<std::pair<int, double>>;

constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

// The block first..last set to `value`, then `changes`: the non-scheme
// forms' defaults are systems of fifteenth order, which an example clears
// before it sets its own values.
Changes Block(int first, int last, double value, const Changes& changes) {
  Changes all;
  for (int i = first; i <= last; ++i) all.push_back({i, value});
  all.insert(all.end(), changes.begin(), changes.end());
  return all;
}

// W(s) = 100 / (s² + 10 s) over 0..2 s by 0.01 s.
Changes ServoTf() {
  using namespace kt;
  return Block(NUMERATOR, DENOMINATOR + 15, 0,
               {{NUMERATOR + 15, 100},   // a0
                {DENOMINATOR + 13, 1},   // b2
                {DENOMINATOR + 14, 10},  // b1
                {END_TIME, 2},
                {TIME_STEP, 0.01}});
}

}  // namespace

// The dialogs of the non-scheme forms show 19 significant digits, so their
// examples keep to whole numbers and binary fractions, which read back as
// typed.
const std::vector<ExampleFile>& ExampleFiles() {
  using namespace kt;
  static const std::vector<ExampleFile> examples = {
      // The drive of the default data with its main feedback closed.
      {"01_CLOSED.MAT",
       SF_SCHEME,
       {{K11, 1}},
       "Привод из исходных данных с замкнутой главной обратной связью (K11 = 1)"},
      // A gain at which the closed drive alone is unstable, held by the
      // tachogenerator's velocity feedback (its correcting link 1).
      {"02_TACHO.MAT",
       SF_SCHEME,
       {{K11, 1}, {K2, 400}, {K9, 0.0008}, {T8, 0}, {T9, 0}},
       "Обратная связь по скорости: тахогенератор возвращает устойчивость при K2 = 400"},
      // A lead link in series, K3 (T1 p + 1)/(T2 p + 1) with T1 > T2, and
      // K2·K3 as in the first example.
      {"03_LEAD.MAT",
       SF_SCHEME,
       {{K11, 1}, {K2, 1000}, {K3, 0.1}, {T1, 0.02}, {T2, 0.005}},
       "Опережающее последовательное корректирующее звено: перерегулирование 2 % вместо 16 %"},
      // W(s) = 100 / (s² + 10 s): closed, ωn = 10 1/s and ζ = 0.5.
      {"04_SERVO_TF.MAT", SF_TRANSFER, ServoTf(),
       "Следящая система второго порядка W(s) = 100 / (s² + 10·s)"},
      // The same servo as 100 / (s (s + 10)).
      {"05_SERVO_ZP.MAT", SF_ZEROS_POLES,
       Block(ZEROS, POLES + 14, kAbsent,
             {{ZP_K, 100}, {POLES, 0}, {POLES + 1, -10}, {END_TIME, 2}, {TIME_STEP, 0.01}}),
       "Та же система в виде нулей и полюсов: W(s) = 100 / (s·(s + 10))"},
      // K / (s (T14² s² + 2 ξ14 T14 s + 1)).
      {"06_LINKS_OSC.MAT", SF_LINKS,
       Block(LINKS, LINKS + 31, 0,
             {{LINKS_K, 4},
              {LINKS_L, 1},
              {LINKS + 17, 0.125},  // T14
              {LINKS + 18, 0.5},    // ξ14
              {END_TIME, 3},
              {TIME_STEP, 0.01}}),
       "Интегрирующее и колебательное звенья: K / (s·(T14²s² + 2ξ14·T14·s + 1))"},
      // θ'' = −10 θ' + 100 e − 20 Mн: the servo with the load torque on
      // its second input, a step of 1 N·m.
      {"07_MATRIX_LOAD.MAT", SF_MATRICES,
       Block(MATRIX_A, MATRIX_D + 1, 0,
             {{ORDER, 2},
              {MATRIX_A + 14, -10},
              {MATRIX_B + 1, 100},
              {MATRIX_B2 + 1, -20},
              {MATRIX_C, 1},
              {SIGNAL_TYPE + DISTURBANCE_BASE, SIG_STEP},
              {END_TIME, 2},
              {TIME_STEP, 0.01}}),
       "Модель второго порядка в пространстве состояний с моментом нагрузки"},
      // The servo of 04 with the error clipped to ±0.25 before W(s): the
      // large step is worked off at the limited rate, slower and with less
      // overshoot than the linear servo's 16.3 %.
      {"08_SATURATION.MAT",
       SF_TRANSFER,
       ServoTf(),
       "Насыщение в канале ошибки: та же система, ошибка ограничена ±0.25 рад",
       {{nl::ERROR_CHANNEL, {nl::SATURATION, {0.25, -0.25, 0, 0}}}}},
      // The servo of 04 driven by a relay with hysteresis: it settles into
      // a self-oscillation about the control signal.
      {"09_RELAY.MAT",
       SF_TRANSFER,
       ServoTf(),
       "Реле с гистерезисом в канале ошибки (h = 0.1 рад, c = 1 рад): автоколебания",
       {{nl::ERROR_CHANNEL, {nl::RELAY_HYSTERESIS, {0.1, 1, 0, 0}}}}},
  };
  return examples;
}

TransferKT ExampleVector(const ExampleFile& example) {
  TransferKT v = DefaultTransferKT();
  for (auto [index, value] : example.Changes) v[static_cast<size_t>(index)] = value;
  v[kt::SPEC_FORM] = example.Form;
  return v;
}

std::string ExampleCompanionName(const ExampleFile& example) {
  if (example.Nonlinear.empty()) return "";
  const std::string& name = example.Name;
  return name.substr(0, name.rfind('.')) + ".NL";
}

NonlinearTable ExampleNonlinearTable(const ExampleFile& example) {
  NonlinearTable table;
  for (const auto& [place, element] : example.Nonlinear)
    table.Rows[static_cast<size_t>(place)] = element;
  return table;
}
