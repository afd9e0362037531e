// Numbers as the fields show them, and their way back through the
// interpreter.
#include "rules/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rules/eval_expression.h"

namespace {

// Exponent form starts below 0.0001 and where the exponent reaches the digit count: with 15 digits
// 1e15 becomes "1e+15", while 123456789012345 stays plain. With 19 digits the binary error of
// 0.005 becomes visible, and negative zero loses its sign.
TEST(FormatNumber, GeneralFormatWithoutTrailingZeros) {
  struct {
    double Value;
    int Digits;
    const char* Text;
  } cases[] = {
      {6, 15, "6"},
      {6.28, 15, "6.28"},
      {0.005, 15, "0.005"},
      {-3, 15, "-3"},
      {0.0005, 15, "0.0005"},
      {0.00005, 15, "5e-05"},
      {1e15, 15, "1e+15"},
      {123456789012345, 15, "123456789012345"},
      {0, 15, "0"},
      {-0.0, 19, "0"},
      {100, 19, "100"},
      {0.5, 19, "0.5"},
      {0.005, 19, "0.005000000000000000104"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.Value, c.Digits), c.Text) << c.Value;
}

// The digit count follows the value: 0.1 needs one digit and 1/3 needs sixteen.
TEST(ShortestNumber, FewestDigitsThatReadBack) {
  struct {
    double Value;
    const char* Text;
  } cases[] = {
      {0.1, "0.1"},
      {0.005, "0.005"},
      {100, "100"},
      {-6, "-6"},
      {1.0 / 3, "0.3333333333333333"},
      {1e22, "1e+22"},
      {-2.5e-7, "-2.5e-07"},
      {0.0001, "0.0001"},
      {1500, "1500"},
      {0.00001, "1e-05"},
      {123456.5, "123456.5"},
      {-0.0, "0"},
      {6.283185307179586, "6.283185307179586"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortestNumber(c.Value), c.Text) << c.Value;
  EXPECT_EQ(ShortestNumber(std::numeric_limits<double>::quiet_NaN()), "");
}

TEST(FormatNumber, ReadsBackToTheSameDouble) {
  // The list includes the extremes, the smallest subnormal and the largest double, and 0.2 + 0.1,
  // which takes 17 digits to tell apart from 0.3.
  const double values[] = {6.28,
                           0.39,
                           2.567,
                           0.005,
                           0.0005,
                           1.0 / 3,
                           -7,
                           -6,
                           1e-300,
                           -2.5e300,
                           450,
                           0.1,
                           0.2 + 0.1,
                           6.283185307179586,
                           4.9406564584124654e-324,
                           std::numeric_limits<double>::max()};
  for (int digits : {15, 19}) {
    for (double v : values) {
      std::string text = FormatNumber(v, digits);
      // A text must fit a field of 34 characters, even with a sign, 19 digits and a three-digit
      // exponent.
      EXPECT_LE(text.size(), 34u) << text;
      double back = 0;
      // Stops at a text the interpreter rejects, since there is then no value worth comparing.
      ASSERT_EQ(EvalExpression(text.c_str(), back), 0) << text;
      // Exact equality is intended: a difference in the last bit would change a stored file.
      EXPECT_EQ(back, v) << text;
    }
  }
  for (double v : values) {
    std::string text = ShortestNumber(v);
    EXPECT_LE(text.size(), 34u) << text;
    double back = 0;
    ASSERT_EQ(EvalExpression(text.c_str(), back), 0) << text;
    EXPECT_EQ(back, v) << text;
  }
  // 15 digits that would read back as another number give way to more.
  EXPECT_EQ(FormatNumber(6.283185307179586, 15), "6.283185307179586");
}

TEST(FormatNumber, NotANumberIsEmpty) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), 19), "");
  // The sign of a NaN must not leave a lone minus or a word in the field.
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::quiet_NaN(), 15), "");
}

}  // namespace
