/*
 * Traces a non-finite number in a model block back to the drive parameter that caused it. The
 * block's name selects a row of the table, and the parameter indices in that row serve to repeat
 * the translator's arithmetic on values rounded to 15 digits, so that an overflow shows at the
 * same factor.
 */
#include "engine/model/element_parameters.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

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
    {11, kElementGainOne, 1, {kt::T10}, 1, {kt::T11}},
    {12, kt::K9, 0, {}, 0, {}},
    {13, kElementGainOne, 1, {kt::T8}, 1, {kt::T9}},
    {14, kt::K11, 0, {}, 0, {}},
    {71, kt::K8, 0, {}, 0, {}},
};

}  // namespace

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

std::string WrittenValue(double value) {
  char text[32];
  // The text takes at most 22 characters (sign, 15 digits, point, exponent); to_chars writes no
  // terminating zero, so the string is cut at the returned pointer.
  std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  return std::string(text, r.ptr);
}

// Rounding alone can leave the range: the largest double is written 1.79769313486232e+308, which
// reads back as infinity.
double As15Digits(double value) { return std::strtod(WrittenValue(value).c_str(), nullptr); }

bool ParameterOutOfRange(const TransferKT& v, const std::string& block, int section, int& index) {
  const ElementBlock* b = FindElementBlock(block);
  if (b == nullptr) return false;
  auto at = [&](int i) { return v[static_cast<size_t>(i)]; };
  auto found = [&](int i) {
    index = i;
    return true;
  };
  // A time constant of 0 is written nowhere.
  if (section == 0 || section == 1) {
    const int count = section == 0 ? b->ZeroCount : b->PoleCount;
    const int* T = section == 0 ? b->Zeros : b->Poles;
    // A tiny time constant overflows here: T = 1e-310 gives −1e310, an infinity.
    for (int i = 0; i < count; ++i)
      if (at(T[i]) != 0 && !std::isfinite(-1 / As15Digits(at(T[i])))) return found(T[i]);
    return false;
  }
  if (section != 2) return false;
  // The gain's expression, evaluated from the left as the model's reader does.
  double gain = 1;
  if (b->Gain != kElementGainOne) {
    gain = As15Digits(at(b->Gain));
    if (!std::isfinite(gain)) return found(b->Gain);
  }
  // The order decides which index is reported: in TF03 with K3 = T1 = T2 = 1e200 the product is
  // already infinite at T1, though dividing by T2 first would have kept it finite.
  for (int i = 0; i < b->ZeroCount; ++i)
    if (at(b->Zeros[i]) != 0) {
      gain *= As15Digits(at(b->Zeros[i]));
      if (!std::isfinite(gain)) return found(b->Zeros[i]);
    }
  for (int i = 0; i < b->PoleCount; ++i)
    if (at(b->Poles[i]) != 0) {
      gain /= As15Digits(at(b->Poles[i]));
      if (!std::isfinite(gain)) return found(b->Poles[i]);
    }
  return false;
}

}  // namespace engine
