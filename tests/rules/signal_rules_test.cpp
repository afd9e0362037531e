// The signal and simulation rules: the checks with their messages, the five
// modes of the signal dialogs and the remembered choice, and the stores.
#include <gtest/gtest.h>

#include "rules/exchange_rules.h"
#include "rules_fixture.h"
#include "tests/support/case_name.h"

namespace {

using namespace rules_test;

// The bound in radians as a double: the default amplitude 6.28 lies inside it, 6.3 outside.
constexpr double kTwoPi = 6.283185307179586;
// Has to stay above the four messages built from it, because strings in one source file are
// initialized in the order of their definitions.
const std::string kAmplitudeRange = " должна быть в границах [-2\"пи\";+2\"пи\"] или [-360°;+360°]";
const std::string kHarmonic = "Амплитуда гармонического сигнала" + kAmplitudeRange;
const std::string kMeanderAmplitude = "Амплитуда меандра" + kAmplitudeRange;
const std::string kStep = "Амплитуда постоянного сигнала" + kAmplitudeRange;
const std::string kNoise = "Амплитуда \"белого шума\"" + kAmplitudeRange;
const std::string kFrequency = "Частота не может быть отрицательной";
// Lengths equal to the time step pass as well: the table accepts 0.005 for both at the default
// step of 0.005.
const std::string kMeander = "Длина скачка и длина паузы меандра обязаны быть больше шагa времени";
const std::string kCoordinate =
    "Начальная координата должна быть в границах [-2\"пи\";+2\"пи\"] или [-360°;+360°]";
const std::string kStaticNegative = "Статическая ошибка - неотрицательное число";
const std::string kStaticAngle =
    "Максимальное значение статической ошибки ограничено пределом 2\"пи\" или 360°";
const std::string kStaticPercent =
    "Максимальное значение статической ошибки ограничено величиной 100%";
const std::string kGrid = "Неправильно заданы временные границы или интервал времени";
const std::string kNegativeTimes = "Отрицательные параметры времени не допустимы!";

// The template numbers ExchangeSignal takes to tell the two signal dialogs apart.
constexpr int kControl = 15, kDisturbance = 16;
constexpr int kSimulation = 0;  // runs ExchangeSimulation in the check table

// A button without a window: it keeps its state in memory, where a test can set it like a user's
// click and read what the rules wrote.
struct Radio : platform::TCheckable {
  uint16_t GetCheck() const override { return State; }
  void SetCheck(uint16_t state) override { State = state; }
  uint16_t State = 0;
};

// One stored file and the message its check must give.
struct CheckCase {
  const char* Name;
  int Template;  // 15, 16, or kSimulation
  // Pairs of vector index and value laid over the defaults, so an empty list checks the default
  // file.
  Changes Stored;
  // Also decides the expected result: 1 when empty, otherwise 0 with exactly one error box.
  std::string Message;  // empty when the check passes
};

const CheckCase kCheckCases[] = {
    {"ControlDefault", kControl, {}, ""},
    {"DisturbanceDefault", kDisturbance, {}, ""},
    {"SimulationDefault", kSimulation, {}, ""},
    // Harmonic amplitude within ±2π in radians, ±360 otherwise; bounds pass.
    {"HarmonicAtTwoPi", kControl, {{23, 1}, {24, kTwoPi}}, ""},
    {"HarmonicAtMinusTwoPi", kControl, {{23, 1}, {24, -kTwoPi}}, ""},
    {"HarmonicAboveTwoPi", kControl, {{23, 1}, {24, 6.3}}, kHarmonic},
    {"HarmonicDegrees", kControl, {{23, 1}, {24, 360}, {206, 2}}, ""},
    {"HarmonicAboveDegrees", kControl, {{23, 1}, {24, 360.5}, {206, 2}}, kHarmonic},
    {"HarmonicFrequency", kControl, {{23, 1}, {24, 1}, {25, -1}}, kFrequency},
    {"MeanderTooShort", kControl, {{23, 3}, {28, 0.005}, {29, 0.001}}, kMeander},
    {"MeanderTooShortWinsOverAmplitude",
     kControl,
     {{23, 3}, {27, 10}, {28, 0.005}, {29, 0.001}},
     kMeander},
    {"MeanderLengthsOfOneStep", kControl, {{23, 3}, {28, 0.005}, {29, 0.005}}, ""},
    {"MeanderAmplitude", kControl, {{23, 3}, {27, -7}}, kMeanderAmplitude},
    {"StepAmplitude", kControl, {{30, 7}}, kStep},
    {"NoiseAmplitude", kControl, {{23, 5}, {31, -6.5}}, kNoise},
    {"LinearUnchecked", kControl, {{23, 2}, {26, -1e9}, {24, 100}}, ""},
    {"NoneUnchecked", kControl, {{23, 6}, {30, 100}}, ""},
    // The disturbance is a torque: its own amplitudes are not angles, yet the
    // test of its type reads the control signal's amplitude.
    {"DisturbanceTorque", kDisturbance, {{32, 1}, {33, 100}}, ""},
    {"DisturbanceReadsControlAmplitude", kDisturbance, {{32, 1}, {33, 1}, {24, 10}}, kHarmonic},
    {"DisturbanceFrequency", kDisturbance, {{32, 1}, {34, -1}}, kFrequency},
    {"DisturbanceMeander", kDisturbance, {{32, 3}, {37, 0.001}}, kMeander},
    // The simulation settings, in the order of the checks.
    {"CoordinateRadians", kSimulation, {{207, 7}}, kCoordinate},
    {"CoordinateDegrees", kSimulation, {{207, 7}, {206, 2}}, ""},
    {"CoordinateBeforeGrid", kSimulation, {{207, -7}, {43, 0}}, kCoordinate},
    {"StaticErrorNegative", kSimulation, {{210, -1}}, kStaticNegative},
    {"StaticErrorPercentBound", kSimulation, {{210, 100}}, ""},
    {"StaticErrorPercent", kSimulation, {{210, 100.5}}, kStaticPercent},
    {"StaticErrorRadians", kSimulation, {{210, 7}, {211, 1}}, kStaticAngle},
    {"StaticErrorDegrees", kSimulation, {{210, 7}, {211, 2}, {206, 2}}, ""},
    {"GridStepUneven", kSimulation, {{43, 0.003}}, kGrid},
    {"GridBackwards", kSimulation, {{41, 1}}, kGrid},
    {"GridEmpty", kSimulation, {{41, 0.5}}, kGrid},
    {"GridStepZero", kSimulation, {{43, 0}}, kGrid},
    {"GridStepNegative", kSimulation, {{43, -0.005}}, kGrid},
    {"GridFine", kSimulation, {{42, 10}, {43, 0.001}}, ""},
    {"GridMillionSteps", kSimulation, {{42, 100}, {43, 0.0001}}, ""},
    {"NegativeStart", kSimulation, {{41, -1}, {42, 1}, {43, 0.5}}, kNegativeTimes},
    {"NegativeBothWays", kSimulation, {{41, -1}, {42, -0.5}, {43, 0.25}}, kNegativeTimes},
};

// RulesTest is already a testing::Test, so only the parameter interface is added here.
class SignalCheck : public RulesTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SignalCheck, ReportsTheFirstViolation) {
  const CheckCase& c = GetParam();
  WriteWorking(c.Stored);
  // The check judges the stored file alone, so it needs neither a preceding load nor a remembered
  // choice, and a null choice is accepted.
  int result = c.Template == kSimulation ? ExchangeSimulation(working, XFER_CHECK)
                                         : ExchangeSignal(working, XFER_CHECK, c.Template, nullptr);
  EXPECT_EQ(result, c.Message.empty() ? 1 : 0);
  if (c.Message.empty()) {
    ExpectBoxes({});
  } else {
    // Exactly one box is expected even when a row breaks two rules, which pins the order of the
    // checks: CoordinateBeforeGrid also has a zero step.
    ExpectBoxes({Error(c.Message)});
  }
  // Holds for passed and refused checks alike: this mode does not write.
  EXPECT_EQ(WorkingBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalCheck, ::testing::ValuesIn(kCheckCases),
                         testing_support::CaseName());

// Adds the eight buttons of a signal dialog and the choice that the show, read and store modes
// share.
class SignalRules : public RulesTest {
 protected:
  void SetUp() override {
    // The base set-up initializes the working store and has to be called explicitly, because this
    // override replaces it.
    RulesTest::SetUp();
    // Slots 0 to 5 are the signal types and slots 6 and 7 the units, radians first.
    for (int i = 0; i < 8; ++i) choice.Radios[i] = &radios[i];
  }
  // Declared before the choice that points at them, so the buttons are destroyed after it.
  Radio radios[8];
  // New for each test, so the first show takes the selection from the file; later shows use what
  // is remembered.
  TSignalChoice choice;
};

TEST_F(SignalRules, LoadFillsTextsAndButtons) {
  WriteWorking({{206, 2}});
  // Fills the record with ones, so a button state the load failed to clear would not read as 0.
  std::memset(&ParamTransfer, 0xff, sizeof ParamTransfer);
  ASSERT_EQ(ExchangeSignal(working, XFER_LOAD, kControl, nullptr), 1);
  const char* control[8] = {"6.28", "5", "5", "1", "1", "2", "1", "1"};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(ParamTransfer.Texts[i], control[i]) << i;
  // The stored type counts from 1 and the buttons from 0, so the default step signal, code 4,
  // checks button 3.
  const uint16_t step[6] = {0, 0, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(int{ParamTransfer.TypeStates[i]}, step[i]) << i;
  EXPECT_EQ(int{ParamTransfer.UnitStates[0]}, 0);
  EXPECT_EQ(int{ParamTransfer.UnitStates[1]}, 1);

  // Loads over the control signal's record without clearing it, so every slot that differs must
  // really be replaced, such as "6.28" by "5".
  ASSERT_EQ(ExchangeSignal(working, XFER_LOAD, kDisturbance, nullptr), 1);
  const char* disturbance[8] = {"5", "8", "5", "1", "1", "2", "1", "1"};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(ParamTransfer.Texts[i], disturbance[i]) << i;
  // The disturbance defaults to no signal: code 6, the last button.
  const uint16_t none[6] = {0, 0, 0, 0, 0, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(int{ParamTransfer.TypeStates[i]}, none[i]) << i;
  EXPECT_EQ(int{ParamTransfer.UnitStates[1]}, 1);  // set for both dialogs
  ExpectBoxes({});
}

TEST_F(SignalRules, LoadWithAStoredCodeOutOfRangeChecksNoButton) {
  // Type codes run from 1 to 6 and unit codes from 1 to 2, so 9 and -1 lie beyond either end.
  WriteWorking({{23, 9}, {206, -1}});
  ASSERT_EQ(ExchangeSignal(working, XFER_LOAD, kControl, nullptr), 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(int{ParamTransfer.TypeStates[i]}, 0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(int{ParamTransfer.UnitStates[i]}, 0);
  ASSERT_EQ(ExchangeSignal(working, XFER_SHOW_CHOICE, kControl, &choice), 1);
  // -1 stands for no selection; the bad code is neither clamped to a valid button nor used as an
  // index.
  EXPECT_EQ(choice.SelectedType, -1);
  EXPECT_EQ(choice.SelectedUnits, -1);
}

TEST_F(SignalRules, ShowAndReadTheRememberedChoice) {
  WriteWorking({{23, 2}, {206, 2}});
  ASSERT_EQ(ExchangeSignal(working, XFER_SHOW_CHOICE, kControl, &choice), 1);
  EXPECT_EQ(choice.SelectedType, 1);
  EXPECT_EQ(choice.SelectedUnits, 1);
  // Type code 2 lights button 1, and unit code 2 lights button 7, the second of the unit pair.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(radios[i].State, i == 1 || i == 7 ? 1 : 0) << i;

  // The user clicks: the last checked button of each group wins.
  radios[1].State = 0;
  // Buttons 4 and 5 are both checked on purpose: the read keeps the higher one, giving type 5, and
  // button 6 gives unit 0.
  radios[4].State = 1;
  radios[5].State = 1;
  radios[6].State = 1;
  radios[7].State = 0;
  ASSERT_EQ(ExchangeSignal(working, XFER_READ_CHOICE, kControl, &choice), 1);
  EXPECT_EQ(choice.SelectedType, 5);
  EXPECT_EQ(choice.SelectedUnits, 0);

  // None checked leaves the choice; shown again, the choice is not re-read.
  for (Radio& r : radios) r.State = 0;
  ASSERT_EQ(ExchangeSignal(working, XFER_READ_CHOICE, kControl, &choice), 1);
  EXPECT_EQ(choice.SelectedType, 5);
  ASSERT_EQ(ExchangeSignal(working, XFER_SHOW_CHOICE, kControl, &choice), 1);
  // The file still says type 2, which would light button 1; button 5 shows that the remembered
  // choice is used instead.
  EXPECT_EQ(radios[5].State, 1);
  EXPECT_EQ(radios[6].State, 1);
  ExpectBoxes({});
}

TEST_F(SignalRules, DisturbanceDialogHasNoUnitButtons) {
  WriteWorking({{32, 3}});
  // This dialog lacks the unit buttons, so showing and reading must both skip null pointers.
  choice.Radios[6] = choice.Radios[7] = nullptr;
  ASSERT_EQ(ExchangeSignal(working, XFER_SHOW_CHOICE, kDisturbance, &choice), 1);
  EXPECT_EQ(choice.SelectedType, 2);
  EXPECT_EQ(radios[2].State, 1);
  // With button 2 cleared and button 0 set, the read must replace the remembered type 2 by 0.
  radios[2].State = 0;
  radios[0].State = 1;
  ASSERT_EQ(ExchangeSignal(working, XFER_READ_CHOICE, kDisturbance, &choice), 1);
  EXPECT_EQ(choice.SelectedType, 0);
}

TEST_F(SignalRules, StoreTakesTheRememberedChoice) {
  // Index 211 says how the static error is measured; 1 makes it absolute, in radians, which the
  // second half of the test relies on.
  WriteWorking({{211, 1}});
  ASSERT_EQ(ExchangeSignal(working, XFER_LOAD, kControl, nullptr), 1);
  // The button states of the record say step; the dialog's choice is the
  // harmonic signal in degrees.
  choice.SelectedType = 0;
  choice.SelectedUnits = 1;
  // Gives 360, which is the bound in degrees and far outside it in radians, so the store passes
  // only if it checks against the newly chosen unit.
  SetText(ParamTransfer.Texts[0], "180*2");
  SetText(ParamTransfer.Texts[1], "0,5");
  ASSERT_EQ(ExchangeSignal(working, XFER_STORE, kControl, &choice), 1);
  ExpectBoxes({});
  // The absolute static-error unit at 211 keeps its radians.
  ExpectFile(1, {{23, 1}, {24, 360}, {25, 0.5}, {206, 2}});

  // The simulation dialog stored with absolute units copies the new unit.
  ASSERT_EQ(ExchangeSimulation(working, XFER_LOAD), 1);
  // State 0 stands for percent and state 1 for absolute units, so the stored 1 at index 211 loads
  // as absolute.
  EXPECT_EQ(int{SimTransfer.States[0]}, 0);
  EXPECT_EQ(int{SimTransfer.States[1]}, 1);
  ASSERT_EQ(ExchangeSimulation(working, XFER_STORE), 1);
  // The signal store changed index 206 to 2 but left 211 at 1; only this simulation store brings
  // the two into line.
  EXPECT_EQ(WorkingVector()[211], 2);
}

TEST_F(SignalRules, DisturbanceStoreLeavesTheUnit) {
  WriteWorking();
  ASSERT_EQ(ExchangeSignal(working, XFER_LOAD, kDisturbance, nullptr), 1);
  choice.SelectedType = 1;
  // Chooses degrees although this dialog has no unit buttons; the store must ignore it, so index
  // 206 is missing from the expected changes.
  choice.SelectedUnits = 1;
  // Slot 2 of the disturbance is index 35, since its slots start at 33.
  SetText(ParamTransfer.Texts[2], "-2");
  ASSERT_EQ(ExchangeSignal(working, XFER_STORE, kDisturbance, &choice), 1);
  ExpectFile(1, {{32, 2}, {35, -2}});
}

TEST_F(SignalRules, RefusedStoresLeaveTheFile) {
  WriteWorking();
  ASSERT_EQ(ExchangeSignal(working, XFER_LOAD, kControl, nullptr), 1);
  choice.SelectedType = 0;
  choice.SelectedUnits = 0;
  // 7 exceeds two pi, about 6.283, and the remembered choice is harmonic in radians.
  SetText(ParamTransfer.Texts[0], "7");
  EXPECT_EQ(ExchangeSignal(working, XFER_STORE, kControl, &choice), 0);
  ExpectBoxes({Error(kHarmonic)});
  EXPECT_EQ(WorkingBytes(), before);

  boxes.Clear();
  SetText(ParamTransfer.Texts[0], "1");
  // Slot 5 belongs to the meander, not to the chosen harmonic signal, yet its text is still
  // evaluated and its error refuses the store.
  SetText(ParamTransfer.Texts[5], "2)");
  EXPECT_EQ(ExchangeSignal(working, XFER_STORE, kControl, &choice), 0);
  ExpectBoxes({EvalError("')' не ожидалась")});
  EXPECT_EQ(WorkingBytes(), before);
  EXPECT_STREQ(ParamTransfer.Texts[5], "2)");
}

TEST_F(SignalRules, LoadAndStoreKeep628) {
  WriteWorking({{23, 1}});
  ASSERT_EQ(ExchangeSignal(working, XFER_LOAD, kControl, nullptr), 1);
  // The load fills only the transfer record; this call sets the remembered type and units that the
  // store writes.
  ASSERT_EQ(ExchangeSignal(working, XFER_SHOW_CHOICE, kControl, &choice), 1);
  ASSERT_EQ(ExchangeSignal(working, XFER_STORE, kControl, &choice), 1);
  EXPECT_EQ(WorkingVector()[24], 6.28);
  EXPECT_EQ(WorkingBytes(), before);
  // 2π itself, at the bound, is shown so that it reads back at the bound.
  WriteWorking({{23, 1}, {24, kTwoPi}});
  // Cut to 15 digits the text would be 6.28318530717959, just above two pi, and the store would
  // refuse its own loaded value.
  ASSERT_EQ(ExchangeSignal(working, XFER_LOAD, kControl, nullptr), 1);
  // The choice remembered from the first file still fits, since both files hold a harmonic signal
  // in the same unit.
  ASSERT_EQ(ExchangeSignal(working, XFER_STORE, kControl, &choice), 1);
  EXPECT_EQ(WorkingBytes(), before);
  ExpectBoxes({});
}

TEST_F(SignalRules, UnknownModesDoNothing) {
  WriteWorking();
  EXPECT_EQ(ExchangeSignal(working, 999, kControl, &choice), 0);
  // The simulation dialog has no remembered choice, so the show mode counts as unknown here.
  EXPECT_EQ(ExchangeSimulation(working, XFER_SHOW_CHOICE), 0);
  // Showing a choice without one to work on returns 0 instead of using the null pointer.
  EXPECT_EQ(ExchangeSignal(working, XFER_SHOW_CHOICE, kControl, nullptr), 0);
  ExpectBoxes({});
  EXPECT_EQ(WorkingBytes(), before);
}

TEST_F(SignalRules, SimulationLoadAndStore) {
  WriteWorking({{45, 3}, {207, 0.5}});
  std::memset(&SimTransfer, 0xff, sizeof SimTransfer);
  ASSERT_EQ(ExchangeSimulation(working, XFER_LOAD), 1);
  // Slot 0 is the initial coordinate, slot 3 the static error, and slots 4 to 6 are start, end and
  // step of the grid.
  const char* texts[7] = {"0.5", "0", "0", "5", "0", "0.5", "0.005"};
  for (int i = 0; i < 7; ++i) EXPECT_STREQ(SimTransfer.Texts[i], texts[i]) << i;
  // The stored method code 3 lights state 4 and, in the store below, state 3 gives code 2, so a
  // method's state lies one above its code.
  const uint16_t states[8] = {1, 0, 0, 0, 1, 0, 0, 0};  // percent, Gear
  for (int i = 0; i < 8; ++i) EXPECT_EQ(int{SimTransfer.States[i]}, states[i]) << i;

  // Absolute units, Euler, a new grid.
  SimTransfer.States[0] = 0;
  // Absolute units take over the current angle unit, so index 211 becomes 1, radians, and 0.1 is
  // checked as an angle.
  SimTransfer.States[1] = 1;
  SimTransfer.States[4] = 0;
  SimTransfer.States[3] = 1;
  SetText(SimTransfer.Texts[3], "0.1");
  SetText(SimTransfer.Texts[5], "2");
  SetText(SimTransfer.Texts[6], "1e-3");
  ASSERT_EQ(ExchangeSimulation(working, XFER_STORE), 1);
  ExpectBoxes({});
  ExpectFile(1, {{45, 2}, {210, 0.1}, {211, 1}, {42, 2}, {43, 0.001}});

  // An interpreter error: the interpreter's box only, the file unchanged.
  WriteWorking();
  // Reloads the record from the file just reset, so only the malformed step in slot 6 can refuse
  // the store.
  ASSERT_EQ(ExchangeSimulation(working, XFER_LOAD), 1);
  SetText(SimTransfer.Texts[6], "1e5e2");
  SimTransfer.States[7] = 1;
  EXPECT_EQ(ExchangeSimulation(working, XFER_STORE), 0);
  ExpectBoxes({EvalError("Ошибка записи экспоненциальной формы ('e')")});
  EXPECT_EQ(WorkingBytes(), before);
}

// A refused store names the field of the refused value, so the dialog shown
// again can put the keyboard there; -1 where the value is not in the dialog.
TEST_F(SignalRules, RefusalsNameTheirField) {
  struct Case {
    int Template;  // 15, 16, or 18 for the simulation dialog
    int Type;      // the signal type chosen, 0..5
    // Slot and text pairs typed over the loaded defaults.
    std::vector<std::pair<int, std::string>> Texts;
    int Field;
  };
  // The meander rows fail because 0.001 is shorter than the default step of 0.005, and each names
  // the length at fault. A start of 1 against the default end of 0.5 is reported at slot 5, the
  // end, although the start was the text changed; a negative start with a valid grid is reported
  // at slot 4.
  const Case cases[] = {
      {kControl, 0, {{0, "7"}}, 0},
      {kControl, 0, {{1, "-1"}}, 1},
      {kControl, 2, {{4, "0.001"}}, 4},
      {kControl, 2, {{5, "0.001"}}, 5},
      {kControl, 2, {{3, "-7"}}, 3},
      {kControl, 3, {{6, "7"}}, 6},
      {kControl, 4, {{7, "7"}}, 7},
      {kControl, 0, {{5, "2)"}}, 5},  // the interpreter's error in another type's field
      {kDisturbance, 2, {{5, "0.001"}}, 5},
      {kControl, 5, {}, -1},  // accepted
      {18, 0, {{0, "7"}}, 0},
      {18, 0, {{3, "-1"}}, 3},
      {18, 0, {{6, "0.003"}}, 6},
      {18, 0, {{4, "1"}}, 5},  // an end before the start
      {18, 0, {{4, "-1"}, {5, "1"}, {6, "0.5"}}, 4},
      {18, 0, {{2, "1.2.3"}}, 2},
  };
  for (const Case& c : cases) {
    WriteWorking();
    const bool simulation = c.Template == 18;
    if (simulation) {
      ASSERT_EQ(ExchangeSimulation(working, XFER_LOAD), 1);
    } else {
      ASSERT_EQ(ExchangeSignal(working, XFER_LOAD, c.Template, nullptr), 1);
    }
    // Set again for each row, because the choice object lives through the whole loop; the
    // simulation rows pass no choice to their store.
    choice.SelectedType = static_cast<int16_t>(c.Type);
    choice.SelectedUnits = 0;
    for (const auto& [field, text] : c.Texts)
      SetText(simulation ? SimTransfer.Texts[field] : ParamTransfer.Texts[field], text);
    // A value no store reports, so an accepted row has to set -1 itself.
    RefusedField = 99;
    const int result = simulation ? ExchangeSimulation(working, XFER_STORE)
                                  : ExchangeSignal(working, XFER_STORE, c.Template, &choice);
    // Within this table a negative field marks the accepted row, so it also gives the expected
    // result.
    EXPECT_EQ(result, c.Field < 0 ? 1 : 0) << c.Template << " " << c.Field;
    EXPECT_EQ(RefusedField, c.Field) << c.Template;
  }
  // The disturbance's amplitudes are checked on the control signal's, which
  // the disturbance dialog does not show.
  WriteWorking({{24, 10}});
  // Index 24 is the control signal's amplitude; its value of 10 lies above two pi and does not
  // appear among the disturbance texts.
  ASSERT_EQ(ExchangeSignal(working, XFER_LOAD, kDisturbance, nullptr), 1);
  choice.SelectedType = 0;
  EXPECT_EQ(ExchangeSignal(working, XFER_STORE, kDisturbance, &choice), 0);
  // Here -1 comes with a refusal, so the field alone does not tell whether a store passed; the
  // result does.
  EXPECT_EQ(RefusedField, -1);
}

}  // namespace
