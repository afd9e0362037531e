// The arithmetic interpreter: values, precedence, the exponent letters, the
// reading of signs, every error code and the limits of its lists.
#include "rules/eval_expression.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "rules/number_text.h"
#include "tests/support/scratch_dir.h"

namespace {

struct Case {
  const char* Text;  // code page 1251 bytes
  int Code;
  double Value;
};

// Cyrillic Е and е in code page 1251.
#define CYR_E "\xC5"
#define CYR_e "\xE5"

const Case kCases[] = {
    // Numbers and separators.
    {"0,5", 0, 0.5},
    {"0.5", 0, 0.5},
    {".5", 0, 0.5},
    {"5.", 0, 5},
    {".", 0, 0},
    {"1 2", 0, 12},
    {"  7  ", 0, 7},
    // Precedence and brackets.
    {"2*3.14/4", 0, 2 * 3.14 / 4},
    {"2+3*4", 0, 14},
    {"(2+3)*4", 0, 20},
    {"8/2/2", 0, 2},
    {"8-2-2", 0, 4},
    {"[2+3]*2", 0, 10},
    {"(2]", 0, 2},
    {"2*(3+(4-1)*2)/3", 0, 6},
    {"-(1+2)*1e-3", 0, -(1 + 2) * 1e-3},
    // Exponents, Latin and Cyrillic letters, blanks around the sign.
    {"1e3", 0, 1000},
    {"1E3", 0, 1000},
    {"1" CYR_e "3", 0, 1000},
    {"1" CYR_E "3", 0, 1000},
    {"1e-3", 0, 0.001},
    {"1e+3", 0, 1000},
    {"1e -3", 0, 0.001},
    {"2.5e2*2", 0, 500},
    {"5.e2", 0, 500},
    {".5e1", 0, 5},
    // Signs: a leading sign or one after a bracket has an empty left
    // operand; one right after an operator is the sign of the next operand.
    {"-5", 0, -5},
    {"(-2)*3", 0, -6},
    {"2*-3", 0, -6},
    {"2--3", 0, 5},
    {"2+-3", 0, -1},
    {"2/-4", 0, -0.5},
    {"2*-3+4", 0, -2},
    {"2*-3*4", 0, -24},
    {"2---3", 0, -1},
    {"2*-(3+1)", 0, -8},
    {"2*-(3+1)*2+1", 0, -15},
    {"(2*-3)+1", 0, -5},
    {"--3", 0, 3},
    {"1-2*-3", 0, 7},
    // 1: exponent letter misplaced or repeated.
    {"1e5e2", 1, 0},
    {"e5", 1, 0},
    {"(e", 1, 0},
    {".e3", 1, 0},
    {"-.E2", 1, 0},
    {"2*." CYR_e "1", 1, 0},
    // 2: decimal separator misplaced or repeated.
    {"1.2.3", 2, 0},
    {"1e2.5", 2, 0},
    {"1,2.3", 2, 0},
    {"(2).", 2, 0},
    // 3: digit after a closing bracket.
    {"(2)3", 3, 0},
    // 4: the end or "*", "/" where they may not stand.
    {"", 4, 0},
    {"   ", 4, 0},
    {"2+", 4, 0},
    {"*2", 4, 0},
    {"2**3", 4, 0},
    {"1e", 4, 0},
    {"1e+", 4, 0},
    {"2*-", 4, 0},
    // 5: a sign where neither an exponent sign nor an operator may stand.
    {"1e+-2", 5, 0},
    // 6: any other character, tested first.
    {"2x", 6, 0},
    {"pi", 6, 0},
    {"2\t3", 6, 0},
    {"2+\xC0", 6, 0},
    {"(2+?", 6, 0},
    // 7, 8, 9: brackets.
    {"2(3)", 7, 0},
    {"(2)(3)", 7, 0},
    {"()", 8, 0},
    {"2)", 8, 0},
    {")", 8, 0},
    {"(2+)", 8, 0},
    {"(2", 9, 0},
    {"((2)", 9, 0},
    // 10: results that are not finite numbers, also on the way.
    {"1/0", 10, 0},
    {"0/0", 10, 0},
    {"1e308*10", 10, 0},
    {"1/(1e308*10)", 10, 0},
    {"1e999", 10, 0},
    {"-1/0", 10, 0},
};

class EvalCases : public ::testing::TestWithParam<Case> {};

TEST_P(EvalCases, GivesCodeAndValue) {
  const Case& c = GetParam();
  double value = 12345;
  EXPECT_EQ(EvalExpression(c.Text, value), c.Code) << '"' << c.Text << '"';
  EXPECT_DOUBLE_EQ(value, c.Value) << '"' << c.Text << '"';
}

INSTANTIATE_TEST_SUITE_P(Table, EvalCases, ::testing::ValuesIn(kCases));

TEST(EvalExpression, ExactlyRoundedLikeTheDecimalConversion) {
  double value = 0;
  ASSERT_EQ(EvalExpression("0.1", value), 0);
  EXPECT_EQ(value, 0.1);
  ASSERT_EQ(EvalExpression("6.28", value), 0);
  EXPECT_EQ(value, 6.28);
  ASSERT_EQ(EvalExpression("-6.283185307179586", value), 0);
  EXPECT_EQ(value, -6.283185307179586);
  ASSERT_EQ(EvalExpression("4.9406564584124654e-324", value), 0);
  EXPECT_EQ(value, 4.9406564584124654e-324);
}

// Switches LC_NUMERIC to a locale whose decimal separator is a comma,
// building one into the scratch directory when none is installed.
bool UseCommaLocale() {
  if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr) return true;
  std::string dir = (std::filesystem::current_path() / "locales").string();
  std::filesystem::create_directories(dir);
  std::string command = "localedef -i ru_RU -f UTF-8 '" + dir + "/ru_RU.UTF-8' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  setenv("LOCPATH", dir.c_str(), 1);
  return std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
}

TEST(EvalExpression, ReadsAPointWhateverTheLocaleSays) {
  // The window layer takes over the user's locale, whose separator may be a
  // comma; the fields' texts and the numbers written into them are the same
  // under any locale.
  testing_support::ScratchDir dir;
  bool switched = UseCommaLocale();
  double value = 0;
  int code = EvalExpression("2.5", value);
  int commaCode = 0;
  double commaValue = 0;
  commaCode = EvalExpression("2,5e1", commaValue);
  std::string text = FormatNumber(0.25, 15);
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(commaCode, 0);
  EXPECT_EQ(commaValue, 25);
  EXPECT_EQ(text, "0.25");
}

TEST(EvalExpression, ListLimitsGiveError4WithoutOverrun) {
  // Nineteen binary operators fit beside the end marker; a twentieth does not.
  std::string nineteen = "1";
  for (int i = 0; i < 19; ++i) nineteen += "+1";
  double value = 0;
  EXPECT_EQ(EvalExpression(nineteen.c_str(), value), 0);
  EXPECT_EQ(value, 20);
  std::string twenty = nineteen + "+1";
  EXPECT_EQ(EvalExpression(twenty.c_str(), value), 4);
  EXPECT_EQ(value, 0);
  // Runs of signs within a 34-character field.
  EXPECT_EQ(EvalExpression("1-------------------------------1", value), 4);
  // Long texts: far more operators, an operand of 79 characters and one of 80.
  std::string many(400, '1');
  for (size_t i = 1; i < many.size(); i += 2) many[i] = '*';
  EXPECT_EQ(EvalExpression(many.c_str(), value), 4);
  std::string digits79(79, '0');
  digits79.back() = '7';
  EXPECT_EQ(EvalExpression(digits79.c_str(), value), 0);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(EvalExpression((digits79 + "0").c_str(), value), 4);
  // Deep brackets need no list.
  std::string deep = std::string(300, '(') + "3" + std::string(300, ')');
  EXPECT_EQ(EvalExpression(deep.c_str(), value), 0);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(EvalExpression(nullptr, value), 4);
}

TEST(EvalErrorText, TextsOfTheCodes) {
  EXPECT_EQ(EvalErrorText(0), "");
  EXPECT_EQ(EvalErrorText(11), "");
  EXPECT_EQ(EvalErrorText(-1), "");
  EXPECT_EQ(EvalErrorText(1), "Ошибка записи экспоненциальной формы ('e')");
  EXPECT_EQ(EvalErrorText(4), "Математическое выражение записано неверно");
  // The message of code 6 begins with the Latin capital H.
  EXPECT_EQ(EvalErrorText(6), "Hедопустимый символ в математическом выражении");
  EXPECT_EQ(EvalErrorText(6)[0], 'H');
  EXPECT_EQ(EvalErrorText(9), "Нарушен паритет скобок - не хватает ')'");
  EXPECT_EQ(EvalErrorText(10), "Деление на ноль или переполнение");
  for (int code = 1; code <= 10; ++code) EXPECT_FALSE(EvalErrorText(code).empty()) << code;
}

}  // namespace
