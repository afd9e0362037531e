// Numbers as the fields show them: the general floating-point format with
// 15 (element, signal, simulation fields) or 19 (forms of description)
// significant digits, trailing zeros removed, independent of the locale.
// Where 15 digits would read back as another double (2π gives
// 6.28318530717959, which lies above 2π), as many more digits as are needed,
// at most 17. The interpreter reads every such text back to the same double.
// NaN gives the empty text; zero of either sign gives "0".
#pragma once

#include <string>

std::string FormatNumber(double value, int significantDigits);

// The general format with the fewest significant digits that read back as
// the same double (0.1, not 0.1000000000000000056), and never fewer than the
// whole part has (1500, not 1.5e+03). NaN and zero as above.
std::string ShortestNumber(double value);
