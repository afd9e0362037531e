// The element parameter rules: loading the fields, and every rule of a store
// with its message, the answers to its questions, the result and the file.
#include <gtest/gtest.h>

#include "rules/exchange_rules.h"
#include "rules_fixture.h"
#include "tests/support/case_name.h"

namespace {

using namespace rules_test;
using platform::IDNO;
using platform::IDYES;

// ExpectBoxes compares box texts for equality, so the line break and the tab before the question
// belong to the expected message.
const std::string kAskK3 =
    "Коэффициент К3 может быть равным 1 только при нулевых Т1,Т2,Т3,Т4,Т5,Т6.\n\tОбнулить их?";
const std::string kDifferentiating =
    "ПКЗ системы не должно быть дифференцирующим\nИзмените постоянные времени Т1,Т2,Т3,Т4,Т5 "
    "или Т6";
const std::string kNonZero = "ВСЕ коэффициенты K1,K2,K3,K4,K5,K6,K8 должны быть ненулевыми";
const std::string kK3 = "Коэффициент К3 должен быть в диапазоне [0,1...0,9]";
const std::string kK10 = "Коэффициент К10 должен быть в диапазоне [0,1...0,5]*K9";
// The opposite band scales with the stored K10: with K10 = 2 it runs from 4 to 20, so the table
// accepts 10 and refuses 30.
const std::string kK9 = "Коэффициент К9 должен быть в диапазоне [2...10]*K10";
const std::string kAskT8 = "Если Т9=0, то Т8 тоже должен быть равным 0.\n\tОбнулить T8?";
const std::string kAskT10 = "Если Т11=0, то Т10 тоже должен быть равным 0.\n\tОбнулить T10?";

class ElementRules : public RulesTest {};

TEST_F(ElementRules, LoadWritesTheElementsFields) {
  WriteWorking({{kt::T1, 0.2}, {kt::T6, 1e-5}});
  // The filler makes untouched slots visible: the seven fields of element 2 must replace it, and
  // slot 7 must still begin with it.
  std::memset(&ParamTransfer, 'x', sizeof ParamTransfer);
  ASSERT_EQ(ExchangeElement(working, XFER_LOAD, 2), 1);
  // K3 comes first and T1 to T6 follow, so T1 lands in slot 1 and T6 in slot 6.
  const char* expected[7] = {"1", "0.2", "0", "0", "0", "0", "1e-05"};
  for (int k = 0; k < 7; ++k) EXPECT_STREQ(ParamTransfer.Texts[k], expected[k]) << k;
  EXPECT_EQ(ParamTransfer.Texts[7][0], 'x');  // not an element field

  // Element 0 has the single field K1, so this load replaces slot 0 and leaves T1 from the
  // previous load in slot 1.
  ASSERT_EQ(ExchangeElement(working, XFER_LOAD, 0), 1);
  EXPECT_STREQ(ParamTransfer.Texts[0], "6");
  EXPECT_STREQ(ParamTransfer.Texts[1], "0.2");  // left as it was

  // An element number out of range fills nothing.
  SetText(ParamTransfer.Texts[0], "keep");
  // Elements run from 0 to 13, so 14 is the first number past the end; the load still returns 1
  // and shows no box.
  EXPECT_EQ(ExchangeElement(working, XFER_LOAD, 14), 1);
  EXPECT_STREQ(ParamTransfer.Texts[0], "keep");
  ExpectBoxes({});
  EXPECT_EQ(WorkingBytes(), before);
}

// WriteWorking is not called, so the fresh scratch directory holds no working file: the load
// itself has to write one with the default vector and then fill the field from it.
TEST_F(ElementRules, MissingFileIsRepairedAndTheDefaultsLoad) {
  ASSERT_EQ(ExchangeElement(working, XFER_LOAD, 0), 1);
  EXPECT_STREQ(ParamTransfer.Texts[0], "6");
  // ASSERT rather than EXPECT, because the next line indexes the list and must not run when it is
  // empty.
  ASSERT_EQ(boxes.Shown().size(), 3u);
  EXPECT_EQ(boxes.Shown()[0].Text, "Размер файла данных не соответствует заявленному.");
  EXPECT_EQ(WorkingBytes(), FileOf(DefaultTransferKT()));
}

struct StoreCase {
  const char* Name;
  // Zero-based; it decides which parameters the text slots stand for. Element 4 has K5 and T7,
  // element 12 has T8 and T9.
  int Element;
  Changes Stored;                  // the file before the dialog opens
  std::vector<std::string> Texts;  // what the user leaves in the fields
  // Queued in order, one for each question the store should ask; an answer left over fails
  // ExpectBoxes.
  std::vector<int> Answers;
  int Result;
  std::vector<Box> Boxes;
  Changes Written;  // what the passed store changes in the file
};

const StoreCase kStoreCases[] = {
    {"K1Default", 0, {}, {"6"}, {}, 1, {}, {}},
    {"K1Expression", 0, {}, {"2*3+1,5"}, {}, 1, {}, {{kt::K1, 7.5}}},
    {"K3OneAskYes",
     2,
     {},
     {"1", "0.2", "0.3", "0", "0", "0", "0"},
     {IDYES},
     1,
     {Question(kAskK3)},
     {}},
    {"K3OneAskNo",
     2,
     {},
     {"1", "0.2", "0.3", "0", "0", "0", "0"},
     {IDNO},
     0,
     {Question(kAskK3), Error(kK3)},
     {}},
    {"K3QuestionComesBeforeTheInterpreter",
     2,
     {},
     {"1", "0.2", "0.3*", "0", "0", "0", "0"},
     {IDNO},
     0,
     {Question(kAskK3), EvalError("Математическое выражение записано неверно")},
     {}},
    {"Differentiating",
     2,
     {},
     {"0.5", "0.1", "0", "0", "0", "0", "0"},
     {},
     0,
     {Error(kDifferentiating)},
     {}},
    {"DifferentiatingBalanced",
     2,
     {},
     {"0.5", "0.1", "0.2", "0", "0", "0", "0"},
     {},
     1,
     {},
     {{kt::K3, 0.5}, {kt::T1, 0.1}, {kt::T2, 0.2}}},
    {"K3LowBound",
     2,
     {},
     {"0.1", "0.1", "0.2", "0", "0", "0", "0"},
     {},
     1,
     {},
     {{kt::K3, 0.1}, {kt::T1, 0.1}, {kt::T2, 0.2}}},
    {"K3HighBound",
     2,
     {},
     {"0.9", "0.1", "0.2", "0", "0", "0", "0"},
     {},
     1,
     {},
     {{kt::K3, 0.9}, {kt::T1, 0.1}, {kt::T2, 0.2}}},
    {"K3AboveBand", 2, {}, {"0.95", "0.1", "0.2", "0", "0", "0", "0"}, {}, 0, {Error(kK3)}, {}},
    {"K3BelowBand", 2, {}, {"0.05", "0", "0", "0", "0", "0", "0"}, {}, 0, {Error(kK3)}, {}},
    {"K3LargeWithoutTimeConstants",
     2,
     {},
     {"5", "0", "0", "0", "0", "0", "0"},
     {},
     1,
     {},
     {{kt::K3, 5}}},
    {"K1Zero", 0, {}, {"0"}, {}, 0, {Error(kNonZero)}, {}},
    {"K8Zero", 6, {}, {"0"}, {}, 0, {Error(kNonZero)}, {}},
    {"K11ZeroStores", 13, {{kt::K11, 2}}, {"0"}, {}, 1, {}, {{kt::K11, 0}}},
    {"FrictionMayBeNegative", 7, {}, {"-1"}, {}, 1, {}, {{kt::F6, -1}}},
    {"K10Low", 9, {{kt::K9, 10}}, {"1"}, {}, 1, {}, {{kt::K10, 1}}},
    {"K10Middle", 9, {{kt::K9, 10}}, {"3"}, {}, 1, {}, {{kt::K10, 3}}},
    {"K10High", 9, {{kt::K9, 10}}, {"5"}, {}, 1, {}, {{kt::K10, 5}}},
    {"K10BelowBand", 9, {{kt::K9, 10}}, {"0.9"}, {}, 0, {Error(kK10)}, {}},
    {"K10AboveBand", 9, {{kt::K9, 10}}, {"5.1"}, {}, 0, {Error(kK10)}, {}},
    {"K10Zero", 9, {{kt::K9, 10}, {kt::K10, 3}}, {"0"}, {}, 1, {}, {{kt::K10, 0}}},
    {"K10WithoutK9", 9, {}, {"0.9"}, {}, 1, {}, {{kt::K10, 0.9}}},
    {"K9OutOfBand", 11, {{kt::K10, 2}}, {"30"}, {}, 0, {Error(kK9)}, {}},
    {"K9InBand", 11, {{kt::K10, 2}}, {"10"}, {}, 1, {}, {{kt::K9, 10}}},
    // The band is the K10 dialog's and the K9 dialog's only.
    {"BandNotCheckedElsewhere", 0, {{kt::K9, 10}, {kt::K10, 9}}, {"6"}, {}, 1, {}, {}},
    {"T8WithoutT9Yes",
     12,
     {},
     {"0.03", "0"},
     {IDYES},
     1,
     {Question(kAskT8)},
     {{kt::T8, 0}, {kt::T9, 0}}},
    {"T8WithoutT9No", 12, {}, {"0.03", "0"}, {IDNO}, 0, {Question(kAskT8)}, {}},
    {"T10WithoutT11Yes",
     10,
     {},
     {"1", "0"},
     {IDYES},
     1,
     {Question(kAskT10)},
     {{kt::T10, 0}, {kt::T11, 0}}},
    {"T10WithoutT11No", 10, {}, {"1", "0"}, {IDNO}, 0, {Question(kAskT10)}, {}},
    {"NegativeTimeConstant",
     4,
     {},
     {"0.39", "-1"},
     {},
     0,
     {Error("Параметр \"T7 \" отрицательным быть не может")},
     {}},
    {"NegativeT11",
     10,
     {},
     {"1", "-2"},
     {},
     0,
     {Error("Параметр \"T11 \" отрицательным быть не может")},
     {}},
    {"NegativeGain",
     1,
     {{kt::T9, -1}},
     {"-3"},
     {},
     0,
     {Error("Параметр \"k2\" отрицательным быть не может")},
     {}},
    {"InterpreterError",
     0,
     {},
     {"2+"},
     {},
     0,
     {EvalError("Математическое выражение записано неверно")},
     {}},
    {"DivisionByZero", 0, {}, {"1/0"}, {}, 0, {EvalError("Деление на ноль или переполнение")}, {}},
};

// RulesTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class ElementStore : public RulesTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(ElementStore, ChecksAndWrites) {
  const StoreCase& c = GetParam();
  // Comes before the load, which reads this file, and also records the vector and bytes that
  // ExpectFile compares with later.
  WriteWorking(c.Stored);
  ASSERT_EQ(ExchangeElement(working, XFER_LOAD, c.Element), 1);
  // Only the leading slots are replaced; a slot beyond the listed texts keeps what the load wrote.
  for (size_t k = 0; k < c.Texts.size(); ++k) SetText(ParamTransfer.Texts[k], c.Texts[k]);
  // The boxes appear inside the store call, so their answers have to be waiting before it.
  for (int answer : c.Answers) boxes.Answer(answer);

  EXPECT_EQ(ExchangeElement(working, XFER_STORE, c.Element), c.Result);
  ExpectBoxes(c.Boxes);
  // With a result of 0 the Written list is ignored and the file must equal its old bytes. For
  // K1Expression, "2*3+1,5" gives 7.5, and the whole file must be the stored vector with K1 = 7.5.
  ExpectFile(c.Result, c.Written);
  // The dialog comes back with what the user typed.
  for (size_t k = 0; k < c.Texts.size(); ++k) EXPECT_EQ(ParamTransfer.Texts[k], c.Texts[k]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementStore, ::testing::ValuesIn(kStoreCases),
                         testing_support::CaseName());

// A refused store names the field of the refused value, where the element's
// dialog shows it, for the dialog shown again to put the keyboard there.
TEST_F(ElementRules, RefusalsNameTheirField) {
  // Field is a slot index, or -1 for an accepted store. Slot 6 of element 2 is T6, and a No to the
  // T8 question points at slot 1, the zero T9, not at T8.
  const struct {
    int Element;
    std::vector<std::string> Texts;
    std::vector<int> Answers;
    int Field;
  } cases[] = {
      {2, {"0.5", "0", "0", "0", "0", "0", "1)"}, {}, 6},  // the interpreter
      {2, {"0.05"}, {}, 0},                                // K3 out of range
      {4, {"0"}, {}, 0},                                   // a gain of zero
      {4, {"1", "-2"}, {}, 1},                             // a negative T7
      {12, {"1", "0"}, {IDNO}, 1},                         // T8 without T9, kept
      {0, {"-1"}, {}, 0},
      {13, {"1"}, {}, -1},
  };
  for (const auto& c : cases) {
    // Each row starts from the default file, so an accepted store cannot influence the rows after
    // it.
    WriteWorking();
    ASSERT_EQ(ExchangeElement(working, XFER_LOAD, c.Element), 1);
    for (size_t k = 0; k < c.Texts.size(); ++k) SetText(ParamTransfer.Texts[k], c.Texts[k]);
    for (int answer : c.Answers) boxes.Answer(answer);
    // 99 is no slot number, so the accepted row passes only if the store itself resets the field
    // to -1.
    RefusedField = 99;
    ExchangeElement(working, XFER_STORE, c.Element);
    EXPECT_EQ(RefusedField, c.Field) << c.Element;
  }
}

TEST_F(ElementRules, RefusedStoreIsEvaluatedAgainFromTheTexts) {
  // A Yes to the K3 question zeroes T1..T6 only in the image; a refused store
  // keeps them out of the file, and the next store reads the texts again.
  WriteWorking();
  ASSERT_EQ(ExchangeElement(working, XFER_LOAD, 2), 1);
  // K3 = 1 with nonzero T1, T2 and T3 raises the question; the Yes writes zeros to the file but
  // leaves these texts alone.
  const char* texts[7] = {"1", "0.2", "0.3", "0.4", "0", "0", "0"};
  for (int k = 0; k < 7; ++k) SetText(ParamTransfer.Texts[k], texts[k]);
  boxes.Answer(IDYES);
  EXPECT_EQ(ExchangeElement(working, XFER_STORE, 2), 1);
  EXPECT_EQ(WorkingVector()[kt::T3], 0);

  // Slots 1 to 3 still read 0.2, 0.3 and 0.4, so with K3 = 0.5 the store sees the time constants
  // that the earlier Yes had zeroed in the file.
  SetText(ParamTransfer.Texts[0], "0.5");
  // Drops the boxes already shown, so that ExpectBoxes counts only those of the next store.
  boxes.Clear();
  EXPECT_EQ(ExchangeElement(working, XFER_STORE, 2), 0);
  ExpectBoxes({Error(kDifferentiating)});  // T1 and T3 over T2
  // Slot 3 is T3; without it T1 = 0.2 stands against T2 = 0.3 and the store passes.
  SetText(ParamTransfer.Texts[3], "0");
  boxes.Clear();
  EXPECT_EQ(ExchangeElement(working, XFER_STORE, 2), 1);
  ExpectBoxes({});
  TransferKT v = WorkingVector();
  EXPECT_EQ(v[kt::K3], 0.5);
  EXPECT_EQ(v[kt::T1], 0.2);
  EXPECT_EQ(v[kt::T2], 0.3);
  EXPECT_EQ(v[kt::T3], 0);
}

TEST_F(ElementRules, LoadAndStoreKeepTheValues) {
  // 1/3 needs 16 significant digits to read back unchanged, so a text shortened to 15 would alter
  // the stored double.
  WriteWorking({{kt::K5, 0.39}, {kt::T7, 1.0 / 3}, {kt::K7, 2.567}});
  for (int element = 0; element < 14; ++element) {
    ASSERT_EQ(ExchangeElement(working, XFER_LOAD, element), 1);
    // A passed store rewrites the whole file, so one value that drifts in any of the 14 round
    // trips shows up in the final byte comparison.
    ASSERT_EQ(ExchangeElement(working, XFER_STORE, element), 1) << element;
  }
  ExpectBoxes({});
  EXPECT_EQ(WorkingBytes(), before);
}

}  // namespace
