// The simulation parameter dialog, run as its command runs it.
#include <QRect>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "dialogs/dialog_openers.h"
#include "dialogs/tnu_dialog.h"
#include "tests/dialogs/dialog_test_support.h"

namespace dialog_test {
namespace {

// Each test queues one step per expected showing with Then before it calls the opener. A step
// reads the controls, plays the user and returns the button that ends its showing; the tests that
// accept the dialog then compare Stored() with what was entered.
class SimulationDialogTest : public DialogTest {};

// The cast is to a reference, so a dialog of another class throws std::bad_cast instead of
// yielding a null pointer.
TNUDialog& Simulation(platform::TDialog& dialog) { return dynamic_cast<TNUDialog&>(dialog); }

// The ids of the checked buttons 14001..14008, as their last digits.
std::string Checked(platform::TDialog& dialog) {
  std::string checked;
  // Ids are visited in ascending order, so the error unit's digit comes before the method's: "18"
  // is 14001 with 14008. A group with no checked button or with two would change the length of the
  // string and fail the comparison too.
  for (int id = 14001; id <= 14008; ++id) {
    if (Button(dialog, id)->GetCheck() == 1) checked += std::to_string(id - 14000);
  }
  return checked;
}

struct UnitCase {
  int Unit;
  const char* Text;  // beside the initial conditions
  bool RadiansEnabled, DegreesEnabled;
};

class SimulationUnitTest : public SimulationDialogTest,
                           public ::testing::WithParamInterface<UnitCase> {};

TEST_P(SimulationUnitTest, ShowsTheControlSignalsAngleUnit) {
  const UnitCase c = GetParam();
  WriteData({{kt::ANGLE_UNIT, c.Unit}});
  Then([c](platform::TDialog& d) {
    TNUDialog& dialog = Simulation(d);
    for (platform::TStatic* text : dialog.UnitTexts) EXPECT_EQ(text->GetText(), c.Text);
    EXPECT_EQ(dialog.UnitLabels[0]->GetText(), "Радианы");
    EXPECT_EQ(dialog.UnitLabels[1]->GetText(), "Градусы");
    EXPECT_EQ(dialog.UnitLabels[0]->IsEnabled(), c.RadiansEnabled);
    EXPECT_EQ(dialog.UnitLabels[1]->IsEnabled(), c.DegreesEnabled);
    // The label of the unit in use stands on the line of its button, the
    // greyed one under it.
    const QRect button = Button(d, 14002)->Widget()->geometry();
    // The index arithmetic takes the unit codes to be 1 and 2: code 1 puts label 0 in use and
    // label 1 out of use, code 2 the reverse.
    const QRect inUse = dialog.UnitLabels[c.Unit - 1]->Widget()->geometry();
    const QRect unused = dialog.UnitLabels[2 - c.Unit]->Widget()->geometry();
    EXPECT_LE(std::abs(inUse.center().y() - button.center().y()), 2);
    EXPECT_GT(inUse.left(), button.left());
    // The greyed label may overlap the other by at most half its height.
    EXPECT_GE(unused.top(), inUse.top() + inUse.height() / 2);
    return kCancel;
  });
  RunSimulationDialog(&owner, working);
}

INSTANTIATE_TEST_SUITE_P(Units, SimulationUnitTest,
                         ::testing::Values(UnitCase{UNIT_RADIANS, "радиан", true, false},
                                           UnitCase{UNIT_DEGREES, "градус", false, true}));

TEST_F(SimulationDialogTest, MethodAndErrorUnitAreChosenIndependently) {
  WriteData({{kt::INITIAL_COORDINATE, 0.25}, {kt::STATIC_ERROR, 2.5}});
  Then([](platform::TDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Параметры моделирования");
    EXPECT_EQ(EditText(d, 101), "0.25");
    EXPECT_EQ(EditText(d, 104), "2.5");
    EXPECT_EQ(EditText(d, 106), "0.5");
    EXPECT_EQ(EditText(d, 107), "0.005");
    EXPECT_EQ(Checked(d), "18");  // percent, Runge-Kutta 4-5
    Click(Button(d, 14003));      // Adams
    EXPECT_EQ(Checked(d), "13");
    // Only the first digit changes, from "13" to "23": the method chosen before must survive.
    Click(Button(d, 14002));  // the angle unit
    EXPECT_EQ(Checked(d), "23");
    Type(d, 103, "-1/4");
    return kOk;
  });
  EXPECT_EQ(RunSimulationDialog(&owner, working), kOk);
  const TransferKT stored = Stored();
  EXPECT_EQ(stored[kt::METHOD], METHOD_ADAMS);
  // Button 14002 stands for the control signal's angle unit, which this test leaves at its
  // default, so radians are stored.
  EXPECT_EQ(stored[kt::STATIC_ERROR_UNIT], UNIT_RADIANS);
  EXPECT_EQ(stored[kt::INITIAL_ACCELERATION], -0.25);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SimulationDialogTest, RefusedTimeGridComesBackWithTheUsersSettings) {
  Then([](platform::TDialog& d) {
    // Field 106 holds 0.5 by default. A step of 0.003 divides it into about 166.7 parts and is
    // refused; 0.004 gives exactly 125 and is accepted below.
    Type(d, 107, "0.003");
    Click(Button(d, 14005));  // Gear
    return kOk;
  });
  Then([](platform::TDialog& d) {
    EXPECT_EQ(EditText(d, 107), "0.003");
    EXPECT_EQ(Checked(d), "15");
    Type(d, 107, "0.004");
    return kOk;
  });
  EXPECT_EQ(RunSimulationDialog(&owner, working), kOk);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text, "Неправильно заданы временные границы или интервал времени");
  EXPECT_EQ(Stored()[kt::TIME_STEP], 0.004);
  EXPECT_EQ(Stored()[kt::METHOD], METHOD_GEAR);
}

}  // namespace
}  // namespace dialog_test
