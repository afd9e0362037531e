// The dialog of the nonlinear elements: what it shows of the working
// companion, what it stores, its refusals with the keyboard in the refused
// field, the parameters following the type, and the drawing of the
// characteristic following what is typed.
#include "dialogs/nonlinear_dialog.h"

#include <QImage>
#include <QLabel>
#include <algorithm>
#include <filesystem>
#include <string>

#include "data/nonlinear_table.h"
#include "data/nonlinear_texts.h"
#include "rules/rules_texts.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/support/case_name.h"

namespace dialog_test {
namespace {

namespace fs = std::filesystem;

// Ids of the template: the place buttons, a place's type buttons and its
// two parameter edits.
int PlaceId(int place) { return 14201 + place; }
int TypeId(int place, int button) { return 14301 + 10 * place + button; }
int EditId(int place, int parameter) { return 11201 + 2 * place + parameter; }

TNonlinearDialog& Nonlinear(platform::TDialog& d) { return dynamic_cast<TNonlinearDialog&>(d); }

NonlinearTable StoredTable() {
  NonlinearTable table;
  bool missing = true;
  std::string error;
  EXPECT_EQ(ReadNonlinearTable("TORVIK.NL", table, missing, error), 1) << error;
  EXPECT_FALSE(missing);
  return table;
}

class NonlinearDialogTest : public DialogTest {
 protected:
  static int FocusedEdit(platform::TDialog& d) {
    QWidget* focus = d.Widget()->focusWidget();
    for (platform::TControl* control : d.Controls())
      if (control->Widget() != nullptr && control->Widget() == focus) return control->GetId();
    return 0;
  }
};

TEST_F(NonlinearDialogTest, StoresTheChosenTypesAndValuesBesideTheDataFile) {
  const std::string data = FileBytes();
  Then([](platform::TDialog& d) {
    EXPECT_EQ(Nonlinear(d).Place(), nl::SENSING);
    Click(Button(d, PlaceId(nl::POWER_AMPLIFIER)));
    Click(Button(d, TypeId(nl::POWER_AMPLIFIER, 1)));  // saturation
    Type(d, EditId(nl::POWER_AMPLIFIER, 0), "2*5");
    Type(d, EditId(nl::POWER_AMPLIFIER, 1), "-8");
    Click(Button(d, PlaceId(nl::GEARBOX)));
    Click(Button(d, TypeId(nl::GEARBOX, 1)));  // backlash
    Type(d, EditId(nl::GEARBOX, 0), "0.02");
    return kOk;
  });
  EXPECT_EQ(RunNonlinearDialog(&owner, working, nl::SENSING), kOk);

  const NonlinearTable t = StoredTable();
  for (int p = 0; p < nl::kPlaces; ++p) {
    const NonlinearElement& row = t.Rows[p];
    if (p == nl::POWER_AMPLIFIER) {
      EXPECT_EQ(row.Type, nl::SATURATION);
      EXPECT_EQ(row.P[0], 10);
      EXPECT_EQ(row.P[1], -8);
    } else if (p == nl::GEARBOX) {
      EXPECT_EQ(row.Type, nl::BACKLASH);
      EXPECT_EQ(row.P[0], 0.02);
    } else {
      EXPECT_EQ(row.Type, nl::NONE) << p;
    }
  }
  EXPECT_EQ(FileBytes(), data);  // the data file is never written here
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(NonlinearDialogTest, OpensAtThePlaceShowingTheCompanion) {
  NonlinearTable t;
  t.Rows[nl::MOTOR] = {nl::RELAY_HYSTERESIS, {0.05, 27}};
  t.Rows[nl::FRICTION] = {nl::DRY_FRICTION, {0.1, 0.3}};
  std::string error;
  ASSERT_EQ(WriteNonlinearTable("TORVIK.NL", t, error), 1);
  const std::string before = testing_support::ReadText("TORVIK.NL");
  Then([](platform::TDialog& d) {
    TNonlinearDialog& n = Nonlinear(d);
    EXPECT_EQ(n.Place(), nl::FRICTION);
    EXPECT_EQ(n.TypeAt(nl::FRICTION), nl::DRY_FRICTION);
    EXPECT_EQ(EditText(d, EditId(nl::FRICTION, 0)), "0.1");
    EXPECT_EQ(EditText(d, EditId(nl::FRICTION, 1)), "0.3");
    EXPECT_EQ(ItemText(d, 12211).toStdString(), "Момент сухого трения Mc, Н·м");
    // Only the shown place's buttons and edits are there to use.
    EXPECT_TRUE(d.IsItemVisible(TypeId(nl::FRICTION, 1)));
    EXPECT_FALSE(d.IsItemVisible(TypeId(nl::MOTOR, 6)));
    EXPECT_FALSE(d.IsItemVisible(EditId(nl::MOTOR, 0)));
    Click(Button(d, PlaceId(nl::MOTOR)));
    EXPECT_TRUE(d.IsItemVisible(TypeId(nl::MOTOR, 6)));
    EXPECT_FALSE(d.IsItemVisible(TypeId(nl::FRICTION, 1)));
    EXPECT_EQ(n.TypeAt(nl::MOTOR), nl::RELAY_HYSTERESIS);
    EXPECT_EQ(EditText(d, EditId(nl::MOTOR, 1)), "27");
    EXPECT_EQ(n.TypeAt(nl::SENSING), nl::NONE);
    return kCancel;
  });
  EXPECT_EQ(RunNonlinearDialog(&owner, working, nl::FRICTION), kCancel);
  EXPECT_EQ(testing_support::ReadText("TORVIK.NL"), before);
}

TEST_F(NonlinearDialogTest, ADamagedCompanionIsReportedAndShownAsNone) {
  testing_support::WriteText("TORVIK.NL", "garbage");
  Then([](platform::TDialog& d) {
    for (int p = 0; p < nl::kPlaces; ++p) EXPECT_EQ(Nonlinear(d).TypeAt(p), nl::NONE);
    return kCancel;
  });
  RunNonlinearDialog(&owner, working, nl::SENSING);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text.rfind(nl::kNlFile + "TORVIK.NL", 0), 0u);
  EXPECT_EQ(testing_support::ReadText("TORVIK.NL"), "garbage");
}

TEST_F(NonlinearDialogTest, ParametersFollowTheChosenType) {
  Then([](platform::TDialog& d) {
    const int p = nl::AMPLIFIER;
    Click(Button(d, PlaceId(p)));
    EXPECT_FALSE(d.IsItemVisible(EditId(p, 0)));
    Click(Button(d, TypeId(p, 2)));  // dead zone: one parameter, the usual value
    EXPECT_TRUE(d.IsItemVisible(EditId(p, 0)));
    EXPECT_FALSE(d.IsItemVisible(EditId(p, 1)));
    EXPECT_EQ(EditText(d, EditId(p, 0)), "0.1");
    EXPECT_EQ(ItemText(d, 12211).toStdString(), "Полуширина зоны a, В");
    EXPECT_EQ(ItemText(d, 12212).toStdString(), "");
    Type(d, EditId(p, 0), "0.25");
    Click(Button(d, TypeId(p, 5)));  // relay with dead zone: a kept, c filled in
    EXPECT_EQ(EditText(d, EditId(p, 0)), "0.25");
    EXPECT_EQ(EditText(d, EditId(p, 1)), "1");
    EXPECT_EQ(ItemText(d, 12212).toStdString(), "Уровень реле c, В");
    Click(Button(d, TypeId(p, 0)));  // none
    EXPECT_FALSE(d.IsItemVisible(EditId(p, 0)));
    EXPECT_FALSE(d.IsItemVisible(EditId(p, 1)));
    return kOk;
  });
  RunNonlinearDialog(&owner, working, nl::SENSING);
  // No place on: no companion at all.
  EXPECT_FALSE(fs::exists("TORVIK.NL"));
}

struct Refusal {
  const char* Name;
  int Place, Button;
  const char *P1, *P2;
  int Parameter;        // the refused field of the place
  const char* Caption;  // the box's
  std::string Says;     // a piece of its text
};

class NonlinearRefusalTest : public NonlinearDialogTest,
                             public ::testing::WithParamInterface<Refusal> {};

TEST_P(NonlinearRefusalTest, NamesTheFieldAndComesBackInIt) {
  const Refusal& r = GetParam();
  Then([&r](platform::TDialog& d) {
    Click(Button(d, PlaceId(r.Place)));
    Click(Button(d, TypeId(r.Place, r.Button)));
    Type(d, EditId(r.Place, 0), r.P1);
    if (r.P2 != nullptr) Type(d, EditId(r.Place, 1), r.P2);
    // Another place shown when OK is pressed: the refusal brings its own back.
    Click(Button(d, PlaceId(r.Place == nl::SENSING ? nl::MOTOR : nl::SENSING)));
    return kOk;
  });
  Then([&r](platform::TDialog& d) {
    EXPECT_EQ(Nonlinear(d).Place(), r.Place);
    EXPECT_EQ(FocusedEdit(d), EditId(r.Place, r.Parameter));
    EXPECT_EQ(EditText(d, EditId(r.Place, 0)), r.P1);
    return kCancel;
  });
  EXPECT_EQ(RunNonlinearDialog(&owner, working, nl::SENSING), kCancel);
  EXPECT_TRUE(AllStepsTaken());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Caption, r.Caption);
  EXPECT_NE(boxes.Shown()[0].Text.find(r.Says), std::string::npos) << boxes.Shown()[0].Text;
  EXPECT_FALSE(fs::exists("TORVIK.NL"));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NonlinearRefusalTest,
    ::testing::Values(
        Refusal{"limit_not_positive", nl::POWER_AMPLIFIER, 1, "0", "-1", 0,
                kCaptionInputError.c_str(),
                "Усилитель мощности (4): Параметр «Верхний предел b₊, В» должен быть больше 0"},
        Refusal{"lower_limit_positive", nl::SENSING, 1, "1", "0.5", 1, kCaptionInputError.c_str(),
                "Параметр «Нижний предел b₋, В» должен быть меньше 0"},
        Refusal{"saturation_inside_dead_zone", nl::AMPLIFIER, 3, "0.5", "0.5", 1,
                kCaptionInputError.c_str(), nl::kSaturationInsideDeadZone},
        Refusal{"stiction_below_coulomb", nl::FRICTION, 1, "0.3", "0.2", 1,
                kCaptionInputError.c_str(), "Трение (8): " + nl::kStictionBelowCoulomb},
        Refusal{"gap_not_positive", nl::GEARBOX, 1, "-0.01", nullptr, 0, kCaptionInputError.c_str(),
                "Редуктор (7): Параметр «Полуширина зазора b, рад»"},
        Refusal{"loop_not_positive", nl::ERROR_CHANNEL, 6, "0", "1", 0, kCaptionInputError.c_str(),
                "Канал ошибки: Параметр «Полуширина петли h, рад»"},
        Refusal{"not_a_number", nl::MOTOR, 4, "2*(", nullptr, 0, kCaptionInterpreter.c_str(), ""}),
    testing_support::CaseName());

// The drawing: the saturation's two levels stand above and below the x axis
// in the ratio of the limits, and follow a limit as it is typed.
TEST_F(NonlinearDialogTest, TheDrawingShowsTheLimitsAsTyped) {
  constexpr QRgb kNavy = 0xFF000080, kGrey = 0xFF808080;
  // The row of the x axis (the row with most grey inside the frame) and the
  // highest navy pixel in a column.
  auto axisRow = [](const QImage& image) {
    int best = -1, most = 0;
    for (int y = 1; y + 1 < image.height(); ++y) {
      int grey = 0;
      for (int x = 1; x + 1 < image.width(); ++x) grey += image.pixel(x, y) == kGrey;
      if (grey > most) most = grey, best = y;
    }
    return best;
  };
  auto curveRow = [](const QImage& image, int x) {
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) == kNavy) return y;
    return -1;
  };
  auto ratio = [&](const QImage& image) {
    const int axis = axisRow(image);
    const int left = curveRow(image, 25), right = curveRow(image, image.width() - 25);
    EXPECT_GT(axis, 0);
    EXPECT_GT(left, axis);
    EXPECT_LT(right, axis);
    return double(axis - right) / double(left - axis);
  };
  Then([&](platform::TDialog& d) {
    TNonlinearDialog& n = Nonlinear(d);
    const int p = nl::POWER_AMPLIFIER;
    Click(Button(d, PlaceId(p)));
    Click(Button(d, TypeId(p, 1)));
    Type(d, EditId(p, 0), "2");
    Type(d, EditId(p, 1), "-1");
    const QImage first = n.Drawing->Picture();
    EXPECT_EQ(first.size(), d.GetItem(12300)->size());
    EXPECT_NEAR(ratio(first), 2, 0.15);
    Type(d, EditId(p, 0), "4");
    EXPECT_NEAR(ratio(n.Drawing->Picture()), 4, 0.3);
    // A value that is no number leaves the axes without a graph.
    Type(d, EditId(p, 0), "4*");
    EXPECT_EQ(curveRow(n.Drawing->Picture(), 25), -1);
    return kCancel;
  });
  RunNonlinearDialog(&owner, working, nl::SENSING);
}

TEST(NonlinearMenuPlace, OpensAtTheSelectedElementOrTheErrorChannel) {
  EXPECT_EQ(MenuPlace(SF_SCHEME, 3), nl::POWER_AMPLIFIER);
  EXPECT_EQ(MenuPlace(SF_SCHEME, 6), nl::GEARBOX);
  EXPECT_EQ(MenuPlace(SF_SCHEME, 11), nl::SENSING);  // the tachogenerator has none
  for (int form = SF_MATRICES; form <= SF_ZEROS_POLES; ++form)
    EXPECT_EQ(MenuPlace(form, 3), nl::ERROR_CHANNEL);
}

}  // namespace
}  // namespace dialog_test
