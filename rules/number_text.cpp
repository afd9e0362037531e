#include "rules/number_text.h"

#include <charconv>
#include <cmath>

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
