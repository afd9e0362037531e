// The control-signal and disturbance-signal dialogs, run as the commands
// run them, with the user's part played by a driver.
#include <QWidget>
#include <string>

#include "dialogs/dialog_openers.h"
#include "dialogs/tus_dialog.h"
#include "tests/dialogs/dialog_test_support.h"

namespace dialog_test {
namespace {

class SignalDialogTest : public DialogTest {};

TUSDialog& Signal(platform::TDialog& dialog) { return dynamic_cast<TUSDialog&>(dialog); }

// The indices of the checked run-time buttons: types first, then units.
std::string Checked(TUSDialog& dialog) {
  std::string checked;
  for (int i = 0; i < 8; ++i) {
    if (dialog.Button(i) != nullptr && dialog.Button(i)->GetCheck() == 1) {
      checked += std::to_string(i);
    }
  }
  return checked;
}

TEST_F(SignalDialogTest, ControlSignalShowsTheStoredValuesTypeAndUnit) {
  WriteData({{kt::SIGNAL_TYPE, SIG_MEANDER},
             {kt::ANGLE_UNIT, UNIT_DEGREES},
             {kt::MEANDER_AMPLITUDE, 45.5},
             {kt::MEANDER_PAUSE, 0.125}});
  Then([](platform::TDialog& d) {
    TUSDialog& dialog = Signal(d);
    EXPECT_EQ(dialog.GetCaption(), "Параметры управляющего сигнала");
    EXPECT_EQ(Checked(dialog), "27");  // meander, degrees
    EXPECT_EQ(dialog.SelectedType, 2);
    EXPECT_EQ(dialog.SelectedUnits, 1);
    EXPECT_EQ(EditText(d, 10101), "6.28");
    EXPECT_EQ(EditText(d, 10104), "45.5");
    EXPECT_EQ(EditText(d, 10106), "0.125");
    EXPECT_TRUE(d.IsItemVisible(10125));
    EXPECT_EQ(ItemText(d, 10118), "Амплитуда");
    EXPECT_EQ(dialog.Button(4)->Widget()->property("text").toString(), "\"Белый шум\"");
    // The buttons the user sees are the run-time ones; the template's own
    // stay hidden.
    for (int i = 0; i < 8; ++i) {
      EXPECT_TRUE(dialog.Button(i)->IsVisible()) << i;
      EXPECT_TRUE(dialog.Button(i)->Widget()->isVisibleTo(d.Widget())) << i;
      EXPECT_FALSE(d.IsItemVisible(10110 + i)) << i;
    }
    return kCancel;
  });
  EXPECT_EQ(RunSignalDialog(&owner, working, 15), kCancel);
  EXPECT_EQ(Showings(), 1);
}

TEST_F(SignalDialogTest, DisturbanceSignalHasNoUnitChoiceAndTorqueAmplitudes) {
  WriteData({{kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE, SIG_NOISE}});
  Then([](platform::TDialog& d) {
    TUSDialog& dialog = Signal(d);
    EXPECT_EQ(dialog.GetCaption(), "Параметры возмущающего сигнала");
    EXPECT_EQ(dialog.Button(6), nullptr);
    EXPECT_EQ(dialog.Button(7), nullptr);
    EXPECT_EQ(Checked(dialog), "4");
    EXPECT_FALSE(d.IsItemVisible(10125));
    for (int id : {10118, 10120, 10122, 12108}) EXPECT_EQ(ItemText(d, id), "Амплитуда, Н•м");
    EXPECT_EQ(EditText(d, 10101), "5");  // the disturbance's own values
    EXPECT_EQ(EditText(d, 10102), "8");
    return kCancel;
  });
  EXPECT_EQ(RunSignalDialog(&owner, working, 16), kCancel);
}

TEST_F(SignalDialogTest, TypeAndUnitChoicesAreIndependent) {
  // Stored: a constant step in radians.
  Then([](platform::TDialog& d) {
    TUSDialog& dialog = Signal(d);
    EXPECT_EQ(Checked(dialog), "36");
    Click(dialog.Button(7));  // degrees
    EXPECT_EQ(Checked(dialog), "37");
    Click(dialog.Button(0));  // harmonic
    EXPECT_EQ(Checked(dialog), "07");
    EXPECT_EQ(dialog.SelectedType, 0);
    EXPECT_EQ(dialog.SelectedUnits, 1);
    // A choice changes no field: all eight stay shown and editable.
    for (int id = 10101; id <= 10108; ++id) {
      EXPECT_TRUE(d.IsItemVisible(id) && d.IsItemEnabled(id)) << id;
    }
    EXPECT_EQ(EditText(d, 10107), "1");
    return kOk;
  });
  EXPECT_EQ(RunSignalDialog(&owner, working, 15), kOk);
  const TransferKT stored = Stored();
  EXPECT_EQ(stored[kt::SIGNAL_TYPE], SIG_HARMONIC);
  EXPECT_EQ(stored[kt::ANGLE_UNIT], UNIT_DEGREES);
  EXPECT_EQ(stored[kt::STATIC_ERROR_UNIT], UNIT_PERCENT);  // the simulation's own choice
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SignalDialogTest, RefusedStoreShowsTheSameTextsAndChoiceAgain) {
  // A field of a type that is not chosen is evaluated all the same.
  Then([](platform::TDialog& d) {
    TUSDialog& dialog = Signal(d);
    Click(dialog.Button(2));  // meander
    Type(d, 10103, "1/");
    Type(d, 10104, "0.75");
    return kOk;
  });
  Then([](platform::TDialog& d) {
    TUSDialog& dialog = Signal(d);
    EXPECT_EQ(EditText(d, 10103), "1/");
    EXPECT_EQ(EditText(d, 10104), "0.75");
    EXPECT_EQ(Checked(dialog), "26");  // the user's meander, not the stored step
    Type(d, 10103, "2*3");
    Click(dialog.Button(4));  // then white noise
    return kOk;
  });
  EXPECT_EQ(RunSignalDialog(&owner, working, 15), kOk);
  EXPECT_EQ(Showings(), 2);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Caption, "Арифметический интерпретатор");
  const TransferKT stored = Stored();
  EXPECT_EQ(stored[kt::SIGNAL_TYPE], SIG_NOISE);  // the type chosen last
  EXPECT_EQ(stored[kt::LINEAR_COEFFICIENT], 6);
  EXPECT_EQ(stored[kt::MEANDER_AMPLITUDE], 0.75);
}

TEST_F(SignalDialogTest, RangeRefusalOfTheDisturbanceComesBackUntilCancelled) {
  // The disturbance's harmonic amplitude is checked against the control
  // signal's stored one, which is out of range here.
  WriteData({{kt::HARMONIC_AMPLITUDE, 10}});
  const std::string before = FileBytes();
  Then([](platform::TDialog& d) {
    Click(Signal(d).Button(0));
    return kOk;
  });
  Then([](platform::TDialog& d) {
    EXPECT_EQ(Checked(Signal(d)), "0");
    return kCancel;
  });
  EXPECT_EQ(RunSignalDialog(&owner, working, 16), kCancel);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Caption, "Ошибка при вводе данных");
  EXPECT_EQ(FileBytes(), before);
}

}  // namespace
}  // namespace dialog_test
