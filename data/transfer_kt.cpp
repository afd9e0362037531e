/*
 * Builds the default parameter vector and turns stored doubles back into integer codes. The
 * defaults come from a sparse table plus loops over the regular blocks, which write separate index
 * ranges, so their order does not matter. Data stores copy the result as their starting image.
 */
#include "data/transfer_kt.h"

#include <cmath>
#include <limits>

namespace {

struct DefaultEntry {
  int Index;
  double Value;
};

// The non-zero defaults; every other index is 0.
constexpr DefaultEntry kDefaults[] = {
    {0, 6},    {1, 100},    {2, 1},    {3, 20},  {4, 0.39},    {5, 450},  {6, 2.567}, {7, 0.005},
    {17, 0.2}, {18, 0.03},  {19, 0.4}, {20, 1},  {21, 0.0005}, {22, 0.1}, {23, 4},    {24, 6.28},
    {25, 5},   {26, 5},     {27, 1},   {28, 1},  {29, 2},      {30, 1},   {31, 1},    {32, 6},
    {33, 5},   {34, 8},     {35, 5},   {36, 1},  {37, 1},      {38, 2},   {39, 1},    {40, 1},
    {42, 0.5}, {43, 0.005}, {44, 1},   {45, 6},  {47, 3},      {60, -3},  {61, -2},   {62, -1},
    {63, 1},   {78, 1},     {93, 1},   {108, 1}, {109, 3},     {146, 1},  {174, 1},   {205, 6},
    {206, 1},  {210, 5},    {211, 3},
};

// T3..T13 and T16..T26 of the typical links.
constexpr double kLinksNumerator[kt::LINKS_FIRST_ORDER_COUNT] = {11, 22, 33, 44,  55, 66,
                                                                 77, 88, 99, 100, 111};
constexpr double kLinksDenominator[kt::LINKS_FIRST_ORDER_COUNT] = {12, 23, 34, 45,  56, 67,
                                                                   78, 89, 90, 101, 112};

TransferKT MakeDefaults() {
  // The braces zero all 212 entries; without them, indices that nothing below sets would be
  // indeterminate.
  TransferKT v{};
  auto at = [&v](int index) -> double& { return v[static_cast<size_t>(index)]; };
  for (const DefaultEntry& e : kDefaults) at(e.Index) = e.Value;
  for (int i = 0; i < kt::POLYNOMIAL_SIZE; ++i) {
    at(kt::NUMERATOR + i) = 1 + i;      // a15 = 1 .. a0 = 16
    at(kt::DENOMINATOR + i) = 101 + i;  // b15 = 101 .. b0 = 116
  }
  for (int i = 0; i < kt::LINKS_FIRST_ORDER_COUNT; ++i) {
    at(kt::LINKS_FORCING + i) = kLinksNumerator[i];
    at(kt::LINKS_APERIODIC + i) = kLinksDenominator[i];
  }
  // Fifteen of each keep the numerator's degree equal to the denominator's, and negative values
  // pass CheckForm's sign test.
  for (int i = 0; i < kt::ZP_COUNT; ++i) {
    at(kt::ZEROS + i) = -6;  // zeros M1..M15
    at(kt::POLES + i) = -7;  // poles λ1..λ15
  }
  return v;
}

}  // namespace

const TransferKT& DefaultTransferKT() {
  // Built once, on the first call, so other files' static initializers may use it too.
  static const TransferKT defaults = MakeDefaults();
  return defaults;
}

int TruncateCode(double value) {
  // The negated comparison also catches NaN, keeping the cast defined: 6.9 gives 6, 3e9 gives 0.
  // setting_checks::CodeOf repeats this rule.
  if (!(std::fabs(value) < static_cast<double>(std::numeric_limits<int>::max()))) return 0;
  return static_cast<int>(value);
}
