// The rules of the forms of description and of the output options: the
// fields, the form measures, the verdicts in order, the over-order question,
// absent roots, and the output code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rules/exchange_rules.h"
#include "rules_fixture.h"
#include "tests/support/case_name.h"

namespace {

using namespace rules_test;
using platform::IDNO;
using platform::IDYES;

// In the stored vector, NaN marks a root that is absent, as distinct from a root at zero.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Comes as the second box, after the interpreter's own message about the text it could not read.
const std::string kExpression = "Неправильно составлено математическое выражение";
const std::string kDegree =
    "Порядок степени полинома числителя не должен превышать порядка степени полинома "
    "знаменателя.";
const std::string kZeros = "В числителе полинома одни нули!";
const std::string kQuality = "Добротность не может быть меньше 1";
const std::string kSignA = "Коэффициенты матрицы А не допускают положительных значений";
const std::string kSignAB = "Коэффициенты a и b не могут быть отрицательными";
const std::string kSignLinks = "Параметры звеньев не могут быть отрицательными";
const std::string kSignZP =
    "Параметры ПФ, заданной нулями и полюсами, не допускают положительных значений";
const std::string kBOrC = "Одна из матриц В или С должна иметь вид [1,0,0,...]";
// Both limits are allowed: the cases below refuse 1 and 16.
const std::string kOrder = "Минимально возможный порядок = 2,\nМаксимально возможный порядок = 15";
const std::string kOverOrder =
    "Порядок одной или нескольких матриц превышает заявленный порядок\n\nПродолжить работу?";

using Slots = std::vector<std::pair<int, std::string>>;

// Slot texts for a run of slots.
Slots Run(int first, int last, const std::string& text) {
  // Both ends are included, so Run(4, 15, "") gives twelve slots.
  Slots slots;
  for (int i = first; i <= last; ++i) slots.push_back({i, text});
  return slots;
}
Slots operator+(Slots a, const Slots& b) {
  // A slot may end up in the list twice. Texts are typed in list order, so the one on the right
  // wins; kT1OverT16 uses this to clear slots 21 to 31 and then set 21 to 1.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Gives each test a form buffer of its own. ExchangeDescription is not passed the buffer; it finds
// it through FormTransfer, so it has to exist before the first load.
class DescriptionRules : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // The parentheses fill the buffer with zeros, so every slot starts as an empty string.
    FormTransfer = new char[kFormTransferSize]();
  }
  void TearDown() override {
    delete[] FormTransfer;
    // Cleared so that nothing goes on using the freed buffer.
    FormTransfer = nullptr;
  }
};

TEST_F(DescriptionRules, DefaultsStoreInEveryForm) {
  WriteWorking();
  // Relies on the form constants being consecutive.
  for (int form = SF_MATRICES; form <= SF_ZEROS_POLES; ++form) {
    // All forms share one buffer; clearing it keeps texts of the previous form from filling gaps
    // in this one.
    std::memset(FormTransfer, 0, kFormTransferSize);
    ASSERT_EQ(ExchangeDescription(working, XFER_LOAD, form), 1) << form;
    EXPECT_EQ(ExchangeDescription(working, XFER_STORE, form), 1) << form;
  }
  ExpectBoxes({});
  // Loading turns the numbers into text and storing turns them back, so equal bytes show that
  // nothing was lost on the way.
  EXPECT_EQ(WorkingBytes(), before);
}

TEST_F(DescriptionRules, LoadWritesTheFewestDigitsAndEmptyRoots) {
  WriteWorking({{kt::ZEROS + 2, kNaN},
                {kt::POLES, 0},
                {kt::ZP_K, 0.1},
                {kt::ZEROS + 3, 1.0 / 3},
                {kt::ZEROS + 4, 0.1 + 0.2},
                {kt::POLES + 1, -2.5e-7},
                {kt::POLES + 2, -1500}});
  // In this form slot 0 is the gain, 1 to 15 are the zeros and 16 to 30 the poles, so ZEROS + 2 is
  // read from slot 3 and POLES from slot 16.
  ASSERT_EQ(ExchangeDescription(working, XFER_LOAD, SF_ZEROS_POLES), 1);
  EXPECT_STREQ(FormSlotText(0), "0.1");
  // The text has as many digits as are needed to read back the same double: 1/3 takes 16, the sum
  // of 0.1 and 0.2 takes 17, and 0.1 just one.
  EXPECT_STREQ(FormSlotText(4), "0.3333333333333333");
  EXPECT_STREQ(FormSlotText(5), "0.30000000000000004");
  EXPECT_STREQ(FormSlotText(17), "-2.5e-07");
  EXPECT_STREQ(FormSlotText(18), "-1500");
  EXPECT_STREQ(FormSlotText(1), "-6");
  // An absent root is an empty text, while a root at zero, in slot 16, is shown as 0.
  EXPECT_STREQ(FormSlotText(3), "");
  EXPECT_STREQ(FormSlotText(16), "0");
  EXPECT_STREQ(FormSlotText(30), "-7");
  EXPECT_STREQ(FormSlotText(31), "");  // past the form

  ASSERT_EQ(ExchangeDescription(working, XFER_LOAD, SF_MATRICES), 1);
  EXPECT_STREQ(FormSlotText(0), "3");
  EXPECT_STREQ(FormSlotText(13), "-3");
  EXPECT_STREQ(FormSlotText(62), "3");  // D's second entry, which no control shows
  ExpectBoxes({});
}

TEST_F(DescriptionRules, OtherFormsDoNothing) {
  // An order of 40 would be refused by the real forms, so the absence of boxes shows that other
  // form numbers skip even that check.
  WriteWorking({{kt::ORDER, 40}});
  for (int form : {0, 1, 6}) {
    EXPECT_EQ(ExchangeDescription(working, XFER_LOAD, form), 1);
    EXPECT_EQ(ExchangeDescription(working, XFER_STORE, form), 1);
  }
  ExpectBoxes({});
  EXPECT_EQ(WorkingBytes(), before);
}

// One store from start to end: Stored is put into the working file, the form is loaded, Texts are
// typed over it and the form is stored. Result, Boxes and Written are what must come of it.
struct StoreCase {
  const char* Name;
  int Form;
  Changes Stored;
  // Slots not listed keep the text that the load gave them.
  Slots Texts;  // changed slots
  // Replies to the question boxes, in the order they appear; empty when no question is expected.
  std::vector<int> Answers;
  int Result;
  std::vector<Box> Boxes;
  // Vector indexes with their new values; empty for a refused store, which must leave the file
  // alone.
  Changes Written;
};

// The links form reduced to T1 over T16: every first-order link cleared.
const Slots kT1OverT16 = Run(6, 16, "0") + Run(21, 31, "0") + Slots{{0, "0.1"}, {21, "1"}};

// Texts count slots within a form, while Written counts indexes in the whole vector. Slot 0 is
// index 110 for the transfer function, 142 for the links and 174 for zeros and poles, so links
// slot 21 is 142 + 21 = 163. The links refused in LinksDegree are accepted in LinksAstatism with
// the single change of slot 5 to 1.
const StoreCase kStoreCases[] = {
    // State matrices.
    {"OrderSixteen", SF_MATRICES, {}, {{0, "16"}}, {}, 0, {Error(kOrder)}, {}},
    {"OrderOne", SF_MATRICES, {}, {{0, "1"}}, {}, 0, {Error(kOrder)}, {}},
    {"OverOrderYes",
     SF_MATRICES,
     {},
     {{0, "2"}},
     {IDYES},
     1,
     {Warning(kOverOrder)},
     {{kt::ORDER, 2}}},
    {"OverOrderNo", SF_MATRICES, {}, {{0, "2"}}, {IDNO}, 0, {Warning(kOverOrder)}, {}},
    {"OverOrderByC",
     SF_MATRICES,
     {},
     {{0, "4"}, {46, "1"}, {51, "2"}},
     {IDNO},
     0,
     {Warning(kOverOrder)},
     {}},
    {"PositiveAAtTheTop", SF_MATRICES, {}, {{1, "0.5"}}, {}, 0, {Error(kSignA)}, {}},
    {"PositiveABelowTheFirst", SF_MATRICES, {}, {{15, "1"}}, {}, 0, {Error(kSignA)}, {}},
    {"BAndCNotUnit",
     SF_MATRICES,
     {},
     {{16, "0"}, {17, "1"}, {46, "0"}, {47, "1"}},
     {},
     0,
     {Error(kBOrC)},
     {}},
    {"BNotUnitCUnit",
     SF_MATRICES,
     {},
     {{16, "0"}, {17, "1"}},
     {},
     1,
     {},
     {{kt::MATRIX_B, 0}, {kt::MATRIX_B + 1, 1}}},
    {"Expression",
     SF_MATRICES,
     {},
     {{5, "1/"}},
     {},
     0,
     {EvalError("Математическое выражение записано неверно"), Error(kExpression)},
     {}},
    // Transfer function.
    {"NumeratorAboveDenominator",
     SF_TRANSFER,
     {},
     Slots{{0, "0"}, {1, "1"}} + Run(16, 30, "0"),
     {},
     0,
     {Error(kDegree)},
     {}},
    {"NumeratorAllZero", SF_TRANSFER, {}, Run(0, 15, "0"), {}, 0, {Error(kZeros)}, {}},
    {"NegativeB3", SF_TRANSFER, {}, {{28, "-1"}}, {}, 0, {Error(kSignAB)}, {}},
    {"LowerNumerator",
     SF_TRANSFER,
     {},
     Run(0, 12, "0"),
     {},
     1,
     {},
     {{110, 0},
      {111, 0},
      {112, 0},
      {113, 0},
      {114, 0},
      {115, 0},
      {116, 0},
      {117, 0},
      {118, 0},
      {119, 0},
      {120, 0},
      {121, 0},
      {122, 0}}},
    {"EmptyCoefficient",
     SF_TRANSFER,
     {},
     {{3, ""}},
     {},
     0,
     {EvalError("Математическое выражение записано неверно"), Error(kExpression)},
     {}},
    {"OrderReadInEveryForm", SF_TRANSFER, {{kt::ORDER, 20}}, {}, {}, 0, {Error(kOrder)}, {}},
    // Typical links.
    {"LinksDegree", SF_LINKS, {}, kT1OverT16, {}, 0, {Error(kDegree)}, {}},
    {"LinksAstatism",
     SF_LINKS,
     {},
     kT1OverT16 + Slots{{5, "1"}},
     {},
     1,
     {},
     {{142, 0.1}, {147, 1}, {148, 0}, {149, 0}, {150, 0}, {151, 0}, {152, 0}, {153, 0},
      {154, 0},   {155, 0}, {156, 0}, {157, 0}, {158, 0}, {164, 0}, {165, 0}, {166, 0},
      {167, 0},   {168, 0}, {169, 0}, {170, 0}, {171, 0}, {172, 0}, {173, 0}, {163, 1}}},
    {"LinksQuality", SF_LINKS, {}, {{4, "0.5"}}, {}, 0, {Error(kQuality)}, {}},
    {"LinksNegativeDamping", SF_LINKS, {}, {{1, "-0.2"}}, {}, 0, {Error(kSignLinks)}, {}},
    {"LinksNegativeAstatism",
     SF_LINKS,
     {},
     {{5, "-1"}, {17, "1"}},
     {},
     1,
     {},
     {{147, -1}, {159, 1}}},
    // Zeros and poles.
    {"EmptyRoots",
     SF_ZEROS_POLES,
     {},
     {{1, ""}, {16, ""}, {2, "-NAN"}, {3, "0"}},
     {},
     1,
     {},
     {{175, kNaN}, {190, kNaN}, {176, kNaN}, {177, 0}}},
    {"RootsSpelledNaN",
     SF_ZEROS_POLES,
     {},
     {{1, "   "}, {2, " nan "}, {3, "+NaN"}, {4, "  -7 "}, {17, "-6e0"}},
     {},
     1,
     {},
     {{175, kNaN}, {176, kNaN}, {177, kNaN}, {178, -7}, {191, -6}}},
    {"RootBeginningWithABlank", SF_ZEROS_POLES, {}, {{1, " -5"}}, {}, 1, {}, {{175, -5}}},
    {"RootWithNSecond",
     SF_ZEROS_POLES,
     {},
     {{1, "1N"}},
     {},
     0,
     {EvalError("Hедопустимый символ в математическом выражении"), Error(kExpression)},
     {}},
    {"RootSignedN",
     SF_ZEROS_POLES,
     {},
     {{16, "-N7"}},
     {},
     0,
     {EvalError("Hедопустимый символ в математическом выражении"), Error(kExpression)},
     {}},
    {"MoreZerosThanPoles",
     SF_ZEROS_POLES,
     {},
     Run(4, 15, "") + Run(18, 30, ""),
     {},
     0,
     {Error(kDegree)},
     {}},
    {"PositiveZero", SF_ZEROS_POLES, {}, {{7, "1"}}, {}, 0, {Error(kSignZP)}, {}},
    {"GainNotTested", SF_ZEROS_POLES, {}, {{0, "5"}}, {}, 1, {}, {{174, 5}}},
    {"EmptyGain", SF_ZEROS_POLES, {}, {{0, ""}}, {}, 0, {Error(kQuality)}, {}},
    {"RootExpression",
     SF_ZEROS_POLES,
     {},
     {{20, "-7*"}},
     {},
     0,
     {EvalError("Математическое выражение записано неверно"), Error(kExpression)},
     {}},
};

class DescriptionStore : public DescriptionRules,
                         public ::testing::WithParamInterface<StoreCase> {};

// In OverOrderYes, for example, the loaded order 3 is overtyped with 2, the question is answered
// with yes, and the store returns 1 with only the order changed. The same text answered with no
// returns 0 and changes nothing.
TEST_P(DescriptionStore, ChecksAndWrites) {
  const StoreCase& c = GetParam();
  WriteWorking(c.Stored);
  // Loading first fills every slot with acceptable text, so a refusal can come only from the
  // case's own changes.
  ASSERT_EQ(ExchangeDescription(working, XFER_LOAD, c.Form), 1);
  for (const auto& [slot, text] : c.Texts) SetText(FormSlotText(slot), text);
  // Queued in advance, because the boxes appear while the store is running.
  for (int answer : c.Answers) boxes.Answer(answer);
  EXPECT_EQ(ExchangeDescription(working, XFER_STORE, c.Form), c.Result);
  ExpectBoxes(c.Boxes);
  ExpectFile(c.Result, c.Written);
}

INSTANTIATE_TEST_SUITE_P(Cases, DescriptionStore, ::testing::ValuesIn(kStoreCases),
                         testing_support::CaseName());

TEST_F(DescriptionRules, AbsentRootsStayAbsentAndZeroStaysZero) {
  WriteWorking();
  ASSERT_EQ(ExchangeDescription(working, XFER_LOAD, SF_ZEROS_POLES), 1);
  SetText(FormSlotText(15), "");  // M15, index 189
  // Slot 30 is index 174 + 30 = 204, the last pole; slot 5 is index 179.
  SetText(FormSlotText(30), "-NAN");
  SetText(FormSlotText(5), "0");
  ASSERT_EQ(ExchangeDescription(working, XFER_STORE, SF_ZEROS_POLES), 1);
  EXPECT_STREQ(FormSlotText(30), "");  // cleared for the dialog shown again

  // Filled with junk that has no terminators, so a text read below must have been written in full
  // by the load.
  std::memset(FormTransfer, 'x', kFormTransferSize);
  ASSERT_EQ(ExchangeDescription(working, XFER_LOAD, SF_ZEROS_POLES), 1);
  EXPECT_STREQ(FormSlotText(15), "");
  EXPECT_STREQ(FormSlotText(30), "");
  EXPECT_STREQ(FormSlotText(5), "0");
  std::vector<unsigned char> once = WorkingBytes();
  ASSERT_EQ(ExchangeDescription(working, XFER_STORE, SF_ZEROS_POLES), 1);
  // Bytes are compared because NaN is not equal to itself, so comparing the numbers would fail
  // even for identical files.
  EXPECT_EQ(WorkingBytes(), once);
  TransferKT v = WorkingVector();
  EXPECT_TRUE(std::isnan(v[189]));
  EXPECT_TRUE(std::isnan(v[204]));
  EXPECT_EQ(v[179], 0);
  // Minus zero compares equal to 0, so the sign needs a check of its own.
  EXPECT_FALSE(std::signbit(v[179]));
  // The output choice lives apart from zero M15.
  EXPECT_EQ(v[kt::OUTPUT], 0);
  ExpectBoxes({});
}

TEST_F(DescriptionRules, RefusedStoreKeepsTheTypedTexts) {
  WriteWorking();
  ASSERT_EQ(ExchangeDescription(working, XFER_LOAD, SF_ZEROS_POLES), 1);
  SetText(FormSlotText(1), "");
  // The first text is acceptable and the second is not. The refusal must not tidy either: "+1"
  // stays as typed and is not rewritten as "1".
  SetText(FormSlotText(2), "+1");
  EXPECT_EQ(ExchangeDescription(working, XFER_STORE, SF_ZEROS_POLES), 0);
  ExpectBoxes({Error(kSignZP)});
  EXPECT_STREQ(FormSlotText(1), "");
  EXPECT_STREQ(FormSlotText(2), "+1");
  EXPECT_EQ(WorkingBytes(), before);
}

// A stored output code with the three check box states that belong to it.
struct OutputCase {
  double Stored;
  uint16_t Coordinate, Velocity, Acceleration;
};

// The codes are a numbered list, not a bit mask: 1 to 3 are single boxes, 4 is the first two, 5
// the first and third, 6 all three and 7 the last two. A fraction is dropped, so 7.9 reads as 7;
// codes outside 1 to 7 and NaN leave every box clear.
TEST_F(DescriptionRules, OutputCodesReadAsTheirCheckBoxes) {
  const OutputCase cases[] = {
      {0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 1, 0},   {3, 0, 0, 1}, {4, 1, 1, 0},  {5, 1, 0, 1},
      {6, 1, 1, 1}, {7, 0, 1, 1}, {7.9, 0, 1, 1}, {8, 0, 0, 0}, {-6, 0, 0, 0}, {kNaN, 0, 0, 0},
  };
  for (const OutputCase& c : cases) {
    WriteWorking({{kt::OUTPUT, c.Stored}});
    // Filled with ones, so a state that reads 0 must have been written by the load.
    std::memset(&OutputTransfer, 0xff, sizeof OutputTransfer);
    ASSERT_EQ(ExchangeOutput(working, XFER_LOAD), 1);
    EXPECT_EQ(int{OutputTransfer.States[0]}, c.Coordinate) << c.Stored;
    EXPECT_EQ(int{OutputTransfer.States[1]}, c.Velocity) << c.Stored;
    EXPECT_EQ(int{OutputTransfer.States[2]}, c.Acceleration) << c.Stored;
  }
  ExpectBoxes({});
}

TEST_F(DescriptionRules, OutputStoresTheCodeOfTheCombination) {
  const OutputCase cases[] = {
      {0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 1, 0}, {3, 0, 0, 1},
      {4, 1, 1, 0}, {5, 1, 0, 1}, {6, 1, 1, 1}, {7, 0, 1, 1},
  };
  for (const OutputCase& c : cases) {
    // 9 is a code that no combination gives, so even storing 0 shows up as a change.
    WriteWorking({{kt::OUTPUT, 9}, {kt::ZEROS + 14, kNaN}});
    ASSERT_EQ(ExchangeOutput(working, XFER_LOAD), 1);
    OutputTransfer.States[0] = c.Coordinate;
    OutputTransfer.States[1] = c.Velocity;
    OutputTransfer.States[2] = c.Acceleration;
    ASSERT_EQ(ExchangeOutput(working, XFER_STORE), 1);
    ExpectFile(1, {{kt::OUTPUT, c.Stored}});  // zero M15 stays absent
  }
  ExpectBoxes({});
}

// A refused store names the field that the dialog shown again puts the
// keyboard in: the interpreter's field, the first field of a wrong sign, the
// quality factor, the order; -1 for the rules that no one field breaks.
const Slots kMoreZerosThanPoles = Run(4, 15, "") + Run(18, 30, "");

TEST_F(DescriptionRules, RefusalsNameTheirField) {
  const struct {
    int Form;
    Slots Texts;
    // When several fields are wrong the first is named: 7 for slots 7 and 9. With slots 4 to 15
    // and 18 to 30 blank, zeros can remain only in slots 1 to 3 and poles in 16 and 17, and no one
    // field is to blame. The last case types nothing, so its store is accepted, and that too must
    // leave -1.
    int Field;
  } cases[] = {
      {SF_ZEROS_POLES, {{20, "-7*"}}, 20},
      {SF_ZEROS_POLES, {{7, "1"}, {9, "2"}}, 7},
      {SF_ZEROS_POLES, {{0, "0.5"}}, 0},
      {SF_LINKS, {{4, "0.5"}}, 4},
      {SF_LINKS, {{3, "-0.2"}}, 3},
      {SF_TRANSFER, {{19, "-1"}}, 19},
      {SF_MATRICES, {{0, "16"}}, 0},
      {SF_MATRICES, {{14, "2"}}, 14},
      {SF_MATRICES, {{50, "1)"}}, 50},
      {SF_ZEROS_POLES, kMoreZerosThanPoles, -1},
      {SF_ZEROS_POLES, {}, -1},
  };
  for (const auto& c : cases) {
    WriteWorking();
    ASSERT_EQ(ExchangeDescription(working, XFER_LOAD, c.Form), 1);
    for (const auto& [slot, text] : c.Texts) SetText(FormSlotText(slot), text);
    // 99 is neither a field expected here nor -1, so a store that left the variable alone would
    // fail the check.
    RefusedField = 99;
    ExchangeDescription(working, XFER_STORE, c.Form);
    EXPECT_EQ(RefusedField, c.Field) << c.Form;
  }
}

}  // namespace
