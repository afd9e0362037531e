#include "engine/model/element_parameters.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr int kNone = -1;
constexpr int kLiteralOne = -2;  // the gain of a correcting link is written "1"

// A block and its parameters: the leading gain, the time constants of the
// numerator (zeros, factors of the gain) and of the denominator (poles,
// divisors of the gain).
struct ElementBlock {
  const char* Name;
  int Gain;
  int Numerator[3];
  int Denominator[3];
};

constexpr ElementBlock kElementBlocks[] = {
    {"TF01", kt::K1, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"TF02", kt::K2, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"TF03", kt::K3, {kt::T1, kt::T3, kt::T5}, {kt::T2, kt::T4, kt::T6}},
    {"TF04", kt::K4, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"TF05", kt::K5, {kNone, kNone, kNone}, {kt::T7, kNone, kNone}},
    {"TF06", kt::K6, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"TF07", kt::K8, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"TF08", kt::F6, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"TF09", kt::K7, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"TF10", kt::K10, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"TF11", kLiteralOne, {kt::T10, kNone, kNone}, {kt::T11, kNone, kNone}},
    {"TF12", kt::K9, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"TF13", kLiteralOne, {kt::T8, kNone, kNone}, {kt::T9, kNone, kNone}},
    {"TF14", kt::K11, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"TF71", kt::K8, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
};

// The value as the model file holds it, read back: beyond the double range
// that is an infinity.
double ReadBack(double value) { return std::strtod(WrittenValue(value).c_str(), nullptr); }

const ElementBlock* FindBlock(const std::string& name) {
  for (const ElementBlock& e : kElementBlocks)
    if (name == e.Name) return &e;
  return nullptr;
}

bool Uses(const ElementBlock& b, int parameter) {
  if (b.Gain == parameter) return true;
  for (int i : b.Numerator)
    if (i == parameter) return true;
  for (int i : b.Denominator)
    if (i == parameter) return true;
  return false;
}

// A factor (T p + 1) of the numerator gives the zero −1/T and multiplies the
// gain by T, one of the denominator the pole −1/T and divides it by T; the
// gain's product is formed from the left, as the model's reader forms it.
void Fill(const ElementBlock& b, const TransferKT& v, ModelStatement& s) {
  auto at = [&](int i) { return ReadBack(v[static_cast<size_t>(i)]); };
  s.Zeros.clear();
  s.Poles.clear();
  double gain = b.Gain == kLiteralOne ? 1.0 : at(b.Gain);
  for (int i : b.Numerator)
    if (i != kNone && at(i) != 0) s.Zeros.push_back(-1.0 / at(i));
  for (int i : b.Denominator)
    if (i != kNone && at(i) != 0) s.Poles.push_back(-1.0 / at(i));
  for (int i : b.Numerator)
    if (i != kNone && at(i) != 0) gain *= at(i);
  for (int i : b.Denominator)
    if (i != kNone && at(i) != 0) gain /= at(i);
  s.Gain = gain;
}

}  // namespace

std::string WrittenValue(double value) {
  char text[32];
  std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  return std::string(text, r.ptr);
}

bool ParameterOutOfRange(const TransferKT& v, const std::string& block, int section, int& index) {
  const ElementBlock* b = FindBlock(block);
  if (b == nullptr) return false;
  auto at = [&](int i) { return v[static_cast<size_t>(i)]; };
  // A time constant of 0 is written nowhere.
  auto written = [&](int i) { return i != kNone && at(i) != 0; };
  if (section == 0 || section == 1) {
    for (int i : section == 0 ? b->Numerator : b->Denominator)
      if (written(i) && !std::isfinite(-1 / ReadBack(at(i)))) {
        index = i;
        return true;
      }
    return false;
  }
  if (section != 2) return false;
  // The gain's expression, evaluated from the left as the model's reader does.
  double gain = 1;
  if (b->Gain != kLiteralOne) {
    gain = ReadBack(at(b->Gain));
    if (!std::isfinite(gain)) {
      index = b->Gain;
      return true;
    }
  }
  for (int i : b->Numerator)
    if (written(i)) {
      gain *= ReadBack(at(i));
      if (!std::isfinite(gain)) {
        index = i;
        return true;
      }
    }
  for (int i : b->Denominator)
    if (written(i)) {
      gain /= ReadBack(at(i));
      if (!std::isfinite(gain)) {
        index = i;
        return true;
      }
    }
  return false;
}

void SetElementBlocks(const TransferKT& v, Model& model, int parameter) {
  for (ModelStatement& s : model.Statements) {
    if (s.Type != ModelStatement::Block) continue;
    const ElementBlock* b = FindBlock(s.Name);
    if (b == nullptr) continue;
    if (parameter < 0 || Uses(*b, parameter)) Fill(*b, v, s);
    if (s.Name == "TF07") break;
  }
}

}  // namespace engine
