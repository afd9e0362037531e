// The algebraic criteria on the characteristic polynomial
//   D(s) = a0 sⁿ + a1 sⁿ⁻¹ + … + an,   a0 > 0:
// Hurwitz's determinants Δk, the leading minors of the n×n matrix with
// h_ij = a_(2j−i) (zero outside 0…n); and Routh's table, whose first column
// changes sign as often as D has roots in the right half-plane. A zero at
// the head of a row that is not all zero is replaced by ε → +0 (the signs
// below are those of the limit); a row that is all zero is replaced by the
// derivative of the auxiliary polynomial of the row above (roots placed
// symmetrically about the origin, those on the imaginary axis among them).
#pragma once

#include <vector>

namespace engine {

enum class Sign { Negative = -1, Zero = 0, Positive = 1 };

// A number as Mantissa·10^Exponent, 1 ≤ |Mantissa| < 10 (0 for zero): for
// values beyond the range of doubles.
struct DecimalNumber {
  double Mantissa = 0;
  int Exponent = 0;
};

struct HurwitzFigures {
  std::vector<double> Coefficients;    // a0…an, a0 > 0 (the signs turned over if need be)
  bool SignsTurned = false;            // D was given with a0 < 0
  std::vector<double> Determinants;    // Δ1…Δn; ±inf where beyond the range of doubles
  std::vector<DecimalNumber> Decimal;  // Δ1…Δn in decimal form, exact to a double's digits
  std::vector<Sign> Signs;             // of Δ1…Δn, zero to rounding
  bool Stable = false;                 // a0 > 0 and every Δk > 0
};

struct RouthRow {
  std::vector<double> Entries;
  bool Epsilon = false;    // the head was zero and stands for ε
  bool Auxiliary = false;  // the row was zero and is the auxiliary polynomial's derivative
};

struct RouthFigures {
  std::vector<RouthRow> Rows;  // sⁿ … s⁰
  std::vector<double> FirstColumn;
  int SignChanges = 0;         // roots in the right half-plane
  int ImaginaryAxisRoots = 0;  // from the auxiliary polynomial
  double Epsilon = 0;          // the value that stood for ε
  bool Stable = false;         // no sign change, no root on the axis
};

// `descending` is a0…an (leading zeros dropped); a polynomial of degree 0
// has no determinants and is stable.
HurwitzFigures Hurwitz(const std::vector<double>& descending);
RouthFigures Routh(const std::vector<double>& descending);

// The coefficients without leading zeros and with a0 > 0.
std::vector<double> NormalisedPolynomial(const std::vector<double>& descending, bool& turned);

}  // namespace engine
