// Numbers as the fields show them: the general floating-point format with
// 15 (element, signal, simulation fields) or 19 (forms of description)
// significant digits, trailing zeros removed; the interpreter reads every
// such text back to the same double.
#pragma once

#include <string>

std::string FormatNumber(double value, int significantDigits);
