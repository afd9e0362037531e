#include "engine/study/element_blocks.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

// The leading gain of the correcting links of the feedbacks is 1.
constexpr int kOne = -1;

struct ElementBlock {
  int Number;
  int Gain;  // index of the leading gain, or kOne
  int ZeroCount;
  int Zeros[3];  // time constants of the numerator's factors
  int PoleCount;
  int Poles[3];  // time constants of the denominator's factors
};

// The block table of the drive (see the header).
constexpr ElementBlock kElementBlocks[] = {
    {1, kt::K1, 0, {}, 0, {}},
    {2, kt::K2, 0, {}, 0, {}},
    {3, kt::K3, 3, {kt::T1, kt::T3, kt::T5}, 3, {kt::T2, kt::T4, kt::T6}},
    {4, kt::K4, 0, {}, 0, {}},
    {5, kt::K5, 0, {}, 1, {kt::T7}},
    {6, kt::K6, 0, {}, 0, {}},
    {7, kt::K8, 0, {}, 0, {}},
    {8, kt::F6, 0, {}, 0, {}},
    {9, kt::K7, 0, {}, 0, {}},
    {10, kt::K10, 0, {}, 0, {}},
    {11, kOne, 1, {kt::T10}, 1, {kt::T11}},
    {12, kt::K9, 0, {}, 0, {}},
    {13, kOne, 1, {kt::T8}, 1, {kt::T9}},
    {14, kt::K11, 0, {}, 0, {}},
    {71, kt::K8, 0, {}, 0, {}},
};
constexpr int kLastFilled = 7;

const ElementBlock* FindElementBlock(const std::string& name) {
  if (name.size() != 4 || name.compare(0, 2, "TF") != 0) return nullptr;
  int number = 0;
  for (size_t i = 2; i < 4; ++i) {
    if (name[i] < '0' || name[i] > '9') return nullptr;
    number = number * 10 + (name[i] - '0');
  }
  for (const ElementBlock& b : kElementBlocks)
    if (b.Number == number) return &b;
  return nullptr;
}

void Fill(const ElementBlock& b, const TransferKT& v, ModelStatement& s) {
  auto value = [&](int i) { return As15Digits(v[static_cast<size_t>(i)]); };
  s.Zeros.clear();
  s.Poles.clear();
  double gain = b.Gain == kOne ? 1.0 : value(b.Gain);
  for (int i = 0; i < b.ZeroCount; ++i) {
    double T = value(b.Zeros[i]);
    if (T == 0.0) continue;
    s.Zeros.push_back(-1.0 / T);
  }
  for (int i = 0; i < b.PoleCount; ++i) {
    double T = value(b.Poles[i]);
    if (T == 0.0) continue;
    s.Poles.push_back(-1.0 / T);
  }
  for (int i = 0; i < b.ZeroCount; ++i)
    if (double T = value(b.Zeros[i]); T != 0.0) gain *= T;
  for (int i = 0; i < b.PoleCount; ++i)
    if (double T = value(b.Poles[i]); T != 0.0) gain /= T;
  s.Gain = gain;
}

bool BlockUses(const ElementBlock& b, int parameter) {
  if (b.Gain == parameter) return true;
  for (int i = 0; i < b.ZeroCount; ++i)
    if (b.Zeros[i] == parameter) return true;
  for (int i = 0; i < b.PoleCount; ++i)
    if (b.Poles[i] == parameter) return true;
  return false;
}

}  // namespace

double As15Digits(double value) {
  char buffer[32];
  std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  *r.ptr = 0;
  return std::strtod(buffer, nullptr);
}

void SetElementBlocks(const TransferKT& v, Model& model, int parameter) {
  for (ModelStatement& s : model.Statements) {
    if (s.Type != ModelStatement::Block) continue;
    const ElementBlock* b = FindElementBlock(s.Name);
    if (b == nullptr) continue;
    if (parameter < 0 || BlockUses(*b, parameter)) Fill(*b, v, s);
    if (b->Number == kLastFilled) break;
  }
}

}  // namespace engine
