// The checks of the element parameters, the forms of description and a
// study's values that the dialogs and the calculation module share: each
// rule on the values that just pass it and just fail it, the first fault
// in the dialogs' order, and the defaults passing every check.
#include "data/value_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using value_checks::ElementFault;
using value_checks::FormFault;
using value_checks::StudyFault;
using Changes = std::vector<std::pair<int, double>>;

// Builds a case from the default vector: the form is set first, then the changes go in from left
// to right, so a later pair for the same index wins and a pair for SPEC_FORM would override the
// form argument. Nothing here checks an index, so each must be a valid place in the vector.
TransferKT With(const Changes& changes, int form = SF_SCHEME) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = form;
  for (const auto& [index, value] : changes) v[static_cast<size_t>(index)] = value;
  return v;
}

// The other tests change a few values of these same defaults, so their expected faults mean
// something only while this test passes. The loop needs the form codes to be consecutive.
TEST(ValueChecks, TheDefaultsPassEveryCheck) {
  for (int form = SF_SCHEME; form <= SF_ZEROS_POLES; ++form) {
    EXPECT_EQ(value_checks::CheckElements(With({}, form)).Fault, ElementFault::None);
    EXPECT_EQ(value_checks::CheckForm(With({}, form), form).Fault, FormFault::None) << form;
  }
}

// Rows stand in pairs around a limit, and a limit may depend on another value: K3 = 5 passes
// alone, but with T2 = 0.1 the value 0.9 passes and 0.901 does not. Likewise, with K9 = 2, K10
// passes at 0.2 and 1 and fails at 0.19 and 1.01.
TEST(ValueChecks, ElementParameters) {
  const struct {
    Changes Change;
    ElementFault Fault;
    // The place of the refused value, which need not be the changed one: T9 = 0 is reported at T8.
    // It is -1 without a fault, and also for DifferentiatingLink, which names no single value.
    int Index;
  } cases[] = {
      {{{kt::K3, 0.1}}, ElementFault::None, -1},
      {{{kt::K3, 0.0999}}, ElementFault::K3Range, kt::K3},
      {{{kt::K3, 5}}, ElementFault::None, -1},  // no correcting link: any K3 from 0.1
      {{{kt::K3, 0.9}, {kt::T2, 0.1}}, ElementFault::None, -1},
      {{{kt::K3, 0.901}, {kt::T2, 0.1}}, ElementFault::K3Range, kt::K3},
      {{{kt::T1, 0.1}}, ElementFault::DifferentiatingLink, -1},
      {{{kt::T1, 0.1}, {kt::T4, 0.2}, {kt::K3, 0.5}}, ElementFault::None, -1},
      {{{kt::K8, 0}}, ElementFault::GainZero, kt::K8},
      {{{kt::K7, 0}, {kt::K9, 0}, {kt::K10, 0}, {kt::K11, 0}}, ElementFault::None, -1},
      {{{kt::K9, 2}, {kt::K10, 0.2}}, ElementFault::None, -1},
      {{{kt::K9, 2}, {kt::K10, 1}}, ElementFault::None, -1},
      {{{kt::K9, 2}, {kt::K10, 0.19}}, ElementFault::K10Band, kt::K10},
      {{{kt::K9, 2}, {kt::K10, 1.01}}, ElementFault::K10Band, kt::K10},
      {{{kt::T9, 0}}, ElementFault::T8WithoutT9, kt::T8},
      {{{kt::T9, 0}, {kt::T8, 0}}, ElementFault::None, -1},
      {{{kt::T11, 0}}, ElementFault::T10WithoutT11, kt::T10},
      {{{kt::K11, -1}}, ElementFault::Negative, kt::K11},
      {{{kt::T11, -1e-9}}, ElementFault::Negative, kt::T11},
      {{{kt::F6, -0.1}}, ElementFault::None, -1},
      // The first in the dialogs' order: the zero gain before the negative one.
      {{{kt::K7, -1}, {kt::K1, 0}}, ElementFault::GainZero, kt::K1},
  };
  for (const auto& c : cases) {
    const value_checks::ElementCheck check = value_checks::CheckElements(With(c.Change));
    // Only the first change is printed, so the rows starting with K9 = 2 share one message.
    // front() also needs every row to have at least one change.
    EXPECT_EQ(check.Fault, c.Fault) << c.Change.front().first << " = " << c.Change.front().second;
    EXPECT_EQ(check.Index, c.Index) << c.Change.front().first;
  }
  // The element dialogs other than K9's and K10's leave the band alone.
  EXPECT_EQ(value_checks::CheckElementValues(With({{kt::K9, 2}, {kt::K10, 5}}), false).Fault,
            ElementFault::None);
  EXPECT_EQ(value_checks::ElementOf(kt::T9), 12);
  EXPECT_EQ(value_checks::ElementOf(kt::K10), value_checks::kElementK10);
  EXPECT_EQ(value_checks::ElementOf(kt::SPEC_FORM), -1);
}

// The NAN row expects DegreeOrder, not Sign. Ordered comparisons with NaN are false, so turning a
// test such as x < 0 into !(x >= 0) would change the answer for it.
TEST(ValueChecks, FormsOfDescription) {
  const struct {
    int Form;
    Changes Change;
    FormFault Fault;
    // Counted within the form's own fields, not in the whole vector: POLES + 3 is field 19, and
    // MATRIX_A + 14 is field 15 because the order takes field 0. Faults of the form as a whole
    // give -1, as does a bad order under SF_LINKS.
    int Field;
  } cases[] = {
      {SF_LINKS, {{kt::LINKS_K, 1}}, FormFault::None, -1},
      {SF_LINKS, {{kt::LINKS_K, 0.999}}, FormFault::QualityFactor, kt::LINKS_K - kt::LINKS},
      {SF_LINKS, {{kt::LINKS + 7, -3}}, FormFault::Sign, 7},
      // The degree of astatism has no sign rule (it only counts towards the
      // denominator's degree).
      {SF_LINKS, {{kt::LINKS_L, -1}, {kt::LINKS + 6, 0}}, FormFault::None, -1},
      {SF_LINKS, {{kt::LINKS + 163 - kt::LINKS, 0}}, FormFault::DegreeOrder, -1},
      {SF_ZEROS_POLES, {{kt::ZP_K, 0.5}}, FormFault::QualityFactor, 0},
      {SF_ZEROS_POLES, {{kt::POLES + 3, 2}}, FormFault::Sign, 19},
      {SF_ZEROS_POLES, {{kt::POLES + 14, NAN}}, FormFault::DegreeOrder, -1},
      {SF_TRANSFER, {{kt::DENOMINATOR, 0}}, FormFault::DegreeOrder, -1},
      {SF_TRANSFER, {{kt::NUMERATOR + 4, -1}}, FormFault::Sign, 4},
      {SF_MATRICES, {{kt::MATRIX_A + 14, 1}}, FormFault::Sign, 15},
      {SF_MATRICES, {{kt::MATRIX_B + 1, 1}, {kt::MATRIX_C + 1, 1}}, FormFault::BOrC, -1},
      {SF_MATRICES, {{kt::ORDER, 1}}, FormFault::OrderRange, 0},
      {SF_MATRICES, {{kt::ORDER, 15.9}}, FormFault::None, -1},
      {SF_LINKS, {{kt::ORDER, 16}}, FormFault::OrderRange, -1},
  };
  TransferKT zeros = With({}, SF_TRANSFER);
  // All sixteen numerator places are cleared.
  for (int i = 0; i < 16; ++i) zeros[static_cast<size_t>(kt::NUMERATOR + i)] = 0;
  EXPECT_EQ(value_checks::CheckForm(zeros, SF_TRANSFER).Fault, FormFault::NumeratorZeros);
  for (const auto& c : cases) {
    // The form goes both into the vector and into the call, so the two agree.
    const value_checks::FormCheck check = value_checks::CheckForm(With(c.Change, c.Form), c.Form);
    EXPECT_EQ(check.Fault, c.Fault) << c.Form << ": " << c.Change.front().first;
    EXPECT_EQ(check.Field, c.Field) << c.Form << ": " << c.Change.front().first;
  }
  // Matrices beyond the order are asked about, not refused.
  const TransferKT over = With({{kt::MATRIX_B + 5, 1}}, SF_MATRICES);
  EXPECT_EQ(value_checks::CheckForm(over, SF_MATRICES).Fault, FormFault::None);
  // CheckForm stays silent about this entry, so a caller learns of it only from Measure.
  EXPECT_TRUE(value_checks::Measure(over, SF_MATRICES).OverOrder);
}

TEST(ValueChecks, AStudysValues) {
  const struct {
    const char* Parameter;
    int Form;
    // Decides the gain rule for SF_ZEROS_POLES: K from 0.5 is refused when true and passes when
    // false.
    bool Series;
    // Count is a double so that a fractional count, 2.5, can be given and refused.
    double From, To, Count;
    bool Log;
    StudyFault Fault;
  } cases[] = {
      {"k11", SF_SCHEME, false, 0.1, 10, 200, true, StudyFault::None},
      {"k11", SF_SCHEME, false, 0.1, 10, 1, false, StudyFault::Count},
      {"k11", SF_SCHEME, false, 0.1, 10, 10001, false, StudyFault::Count},
      {"k11", SF_SCHEME, false, 0.1, 10, 2.5, false, StudyFault::Count},
      {"k11", SF_SCHEME, false, 10, 10, 5, false, StudyFault::Order},
      {"k11", SF_SCHEME, false, 0, 10, 5, true, StudyFault::LogPositive},
      {"T3", SF_SCHEME, false, -1, 10, 5, false, StudyFault::Negative},
      {"f6", SF_SCHEME, false, -1, 10, 5, false, StudyFault::None},
      {"K", SF_MATRICES, true, -1, 10, 5, false, StudyFault::None},
      {"K", SF_ZEROS_POLES, true, 0.5, 10, 5, false, StudyFault::ZerosPolesGain},
      {"K", SF_ZEROS_POLES, false, 0.5, 10, 5, false, StudyFault::None},
      {"K", SF_LINKS, true, 0.5, 10, 5, false, StudyFault::None},
  };
  // The last argument is the largest count allowed here, hence the refusal of 10001.
  for (const auto& c : cases)
    EXPECT_EQ(value_checks::CheckStudyValues(c.Parameter, c.Form, c.Series, c.From, c.To, c.Count,
                                             c.Log, 10000),
              c.Fault)
        << c.Parameter << " " << c.From << " " << c.Count;
}

}  // namespace
