#include "rules/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "rules/eval_expression.h"

std::string FormatNumber(double value, int significantDigits) {
  if (std::isnan(value)) return {};
  if (value == 0) return "0";  // also -0, which reads back as 0 anyway
  char buffer[64];
  // The general format with the given digits; where that does not read back
  // to the same double (2π with 15 digits reads back as a larger number, which
  // the range checks would then refuse), more digits, up to the 17 that always
  // do.
  std::string text;
  int last = significantDigits > 17 ? significantDigits : 17;
  for (int digits = significantDigits; digits <= last; ++digits) {
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (ec != std::errc()) return {};
    text.assign(buffer, end);
    double back = 0;
    if (EvalExpression(text.c_str(), back) == EVAL_OK && back == value) break;
  }
  return text;
}

std::string ShortestNumber(double value) {
  if (std::isnan(value)) return {};
  if (value == 0) return "0";
  // The shortest digits that give the double back, as the standard
  // conversion finds them ("1.5e+03" has two), then the general format with
  // that many digits, or with as many as the whole part has, so that 1500
  // reads 1500 and not 1.5e+03, like the other fields.
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (ec != std::errc()) return FormatNumber(value, 17);
  const std::string text(buffer, end);
  const size_t e = text.find('e');
  int digits = 0;
  for (size_t i = 0; i < e; ++i) digits += text[i] >= '0' && text[i] <= '9';
  const int exponent = std::atoi(text.c_str() + e + 1);
  if (exponent + 1 > digits && exponent + 1 <= 17) digits = exponent + 1;
  return FormatNumber(value, digits);
}
