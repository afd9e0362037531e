/*
 * Repeats the translator's arithmetic on the data's parameters to find which one drives a model
 * file value out of range. Each parameter passes through its 15-digit text before it is used, so
 * the rounding is that of the file, not of the double in memory.
 */
#include "engine/model/element_parameters.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

const ElementBlock* FindElementBlock(const std::string& name) {
  if (name.size() != 4 || name.compare(0, 2, "TF") != 0) return nullptr;
  int number = 0;
  for (size_t i = 2; i < 4; ++i) {
    if (name[i] < '0' || name[i] > '9') return nullptr;
    number = number * 10 + (name[i] - '0');
  }
  return ElementBlockByNumber(number);
}

std::string WrittenValue(double value) {
  char text[32];
  std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  // to_chars writes no terminating zero, so the length comes from its end pointer.
  return std::string(text, r.ptr);
}

// The rounding can go up past the range: the largest double becomes 1.79769313486232e+308, which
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
    const ElementFactors& f = section == 0 ? b->Zeros : b->Poles;
    for (int i = 0; i < f.Count; ++i)
      if (at(f.Index[i]) != 0 && !std::isfinite(-1 / As15Digits(at(f.Index[i]))))
        return found(f.Index[i]);
    return false;
  }
  if (section != 2) return false;
  // The gain's expression, evaluated from the left as the model's reader does.
  double gain = 1;
  if (b->Gain != kElementGainOne) {
    gain = As15Digits(at(b->Gain));
    if (!std::isfinite(gain)) return found(b->Gain);
  }
  // The test follows each factor, so the index names the one that overflows: a gain of 1e200 times
  // a T of 1e200 blames that T, even if a later denominator would bring the product back.
  for (int i = 0; i < b->Zeros.Count; ++i)
    if (at(b->Zeros.Index[i]) != 0) {
      gain *= As15Digits(at(b->Zeros.Index[i]));
      if (!std::isfinite(gain)) return found(b->Zeros.Index[i]);
    }
  for (int i = 0; i < b->Poles.Count; ++i)
    if (at(b->Poles.Index[i]) != 0) {
      gain /= As15Digits(at(b->Poles.Index[i]));
      if (!std::isfinite(gain)) return found(b->Poles.Index[i]);
    }
  return false;
}

}  // namespace engine
