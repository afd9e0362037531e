// The companion file of the nonlinear elements: the check of a row, the
// round trip, the file as matio reads it, and each kind of damage reported
// by name.
#include "data/nonlinear_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numbers>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/matio_reader.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_faults.h"

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// A NaN makes every ordering comparison false, so a check that only refuses when a limit is >= 0
// would let it through. Both values need a finiteness test of their own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Parameters left out become zero, which matters to the check: a nonzero value in a slot the type
// does not use is refused, as the unused_parameter_set case shows.
NonlinearElement Row(int type, double p1 = 0, double p2 = 0, double p3 = 0, double p4 = 0) {
  NonlinearElement e;
  e.Type = type;
  e.P[0] = p1;
  e.P[1] = p2;
  e.P[2] = p3;
  e.P[3] = p4;
  return e;
}

// Every place on, with values that print badly in decimal and a subnormal,
// so that a round trip through text or floats would show.
NonlinearTable FullTable() {
  // Each row must pass the check for its own place, because one refused row stops the whole table
  // from being written and every test that starts from this table would fail at its first step.
  NonlinearTable t;
  t.Rows[nl::SENSING] = Row(nl::SATURATION, 0.1, -1.0 / 3);
  t.Rows[nl::AMPLIFIER] = Row(nl::DEAD_ZONE, 4.9e-324);
  t.Rows[nl::CORRECTING] = Row(nl::SATURATION_DEAD_ZONE, 0.7, 2.0 / 3);
  // The saturation level must lie strictly above the zone, so 0.7 and its neighbouring double are
  // the closest pair the check accepts. Rounding either value on the way to the file would make
  // them equal or reverse them.
  t.Rows[nl::CORRECTING].P[1] = 0.7000000000000001;  // the next double above a
  t.Rows[nl::POWER_AMPLIFIER] = Row(nl::IDEAL_RELAY, 1e300);
  t.Rows[nl::MOTOR] = Row(nl::RELAY_HYSTERESIS, 0.05, 27);
  t.Rows[nl::GEARBOX] = Row(nl::BACKLASH, std::numbers::pi / 180);
  // Equal moments sit on the edge of the friction rule: Ms may equal the first parameter but may
  // not fall below it.
  t.Rows[nl::FRICTION] = Row(nl::DRY_FRICTION, 0.2, 0.2);
  t.Rows[nl::ERROR_CHANNEL] = Row(nl::RELAY_DEAD_ZONE, 0.01, 12.5);
  return t;
}

// --- The check of a row -----------------------------------------------------

struct CheckCase {
  const char* Name;
  int place;
  NonlinearElement row;
  int field;  // the refused field, or kAccepted
};
// Parameter fields are numbered from 0 and -1 stands for a refusal of the type or place itself, so
// 99 cannot be mistaken for either.
constexpr int kAccepted = 99;

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

// The outputs start with values no refusal should leave behind. A check that returns false without
// setting the field would still show 42. On acceptance neither output is examined; the reason is
// only printed if the check refused unexpectedly.
TEST_P(CheckTest, AcceptsOrNamesTheField) {
  const CheckCase& c = GetParam();
  int field = 42;
  std::string reason = "stale";
  bool ok = CheckNonlinearElement(c.place, c.row, field, reason);
  if (c.field == kAccepted) {
    EXPECT_TRUE(ok) << reason;
  } else {
    ASSERT_FALSE(ok);
    EXPECT_EQ(field, c.field);
    EXPECT_FALSE(reason.empty());
  }
}

// Many cases come in pairs around a limit. For saturation with a dead zone, (1, 3) passes while
// (1, 1) names field 1, since the level has to exceed the zone. Dry friction is the one type here
// whose parameters may be zero. A type that does not belong to its place gives -1 even when its
// parameters would be fine elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Rows, CheckTest,
    ::testing::Values(
        CheckCase{"none", nl::MOTOR, Row(nl::NONE), kAccepted},
        CheckCase{"unsymmetric_saturation", nl::SENSING, Row(nl::SATURATION, 2, -0.5), kAccepted},
        CheckCase{"upper_limit_zero", nl::SENSING, Row(nl::SATURATION, 0, -1), 0},
        CheckCase{"lower_limit_positive", nl::AMPLIFIER, Row(nl::SATURATION, 1, 1), 1},
        CheckCase{"lower_limit_zero", nl::AMPLIFIER, Row(nl::SATURATION, 1, 0), 1},
        CheckCase{"dead_zone_zero", nl::CORRECTING, Row(nl::DEAD_ZONE, 0), 0},
        CheckCase{"saturation_with_zone", nl::MOTOR, Row(nl::SATURATION_DEAD_ZONE, 1, 3),
                  kAccepted},
        CheckCase{"saturation_level_inside_zone", nl::MOTOR, Row(nl::SATURATION_DEAD_ZONE, 1, 1),
                  1},
        CheckCase{"relay_level_negative", nl::POWER_AMPLIFIER, Row(nl::IDEAL_RELAY, -1), 0},
        CheckCase{"relay_zone_level_zero", nl::POWER_AMPLIFIER, Row(nl::RELAY_DEAD_ZONE, 1, 0), 1},
        CheckCase{"hysteresis_zero", nl::ERROR_CHANNEL, Row(nl::RELAY_HYSTERESIS, 0, 1), 0},
        CheckCase{"relay_in_error_channel", nl::ERROR_CHANNEL, Row(nl::RELAY_HYSTERESIS, 0.1, 1),
                  kAccepted},
        CheckCase{"backlash", nl::GEARBOX, Row(nl::BACKLASH, 0.01), kAccepted},
        CheckCase{"backlash_zero", nl::GEARBOX, Row(nl::BACKLASH, 0), 0},
        CheckCase{"backlash_in_amplifier", nl::AMPLIFIER, Row(nl::BACKLASH, 0.01), -1},
        CheckCase{"saturation_in_gearbox", nl::GEARBOX, Row(nl::SATURATION, 1, -1), -1},
        CheckCase{"friction_zero", nl::FRICTION, Row(nl::DRY_FRICTION, 0, 0), kAccepted},
        CheckCase{"stiction_below_coulomb", nl::FRICTION, Row(nl::DRY_FRICTION, 0.3, 0.2), 1},
        CheckCase{"coulomb_negative", nl::FRICTION, Row(nl::DRY_FRICTION, -0.1, 0.2), 0},
        CheckCase{"friction_in_motor", nl::MOTOR, Row(nl::DRY_FRICTION, 0.1, 0.2), -1},
        CheckCase{"relay_in_friction", nl::FRICTION, Row(nl::IDEAL_RELAY, 1), -1},
        CheckCase{"unknown_type", nl::SENSING, Row(9), -1},
        CheckCase{"negative_type", nl::SENSING, Row(-1), -1},
        CheckCase{"unknown_place", nl::kPlaces, Row(nl::NONE), -1},
        CheckCase{"not_finite", nl::SENSING, Row(nl::SATURATION, kInf, -1), 0},
        CheckCase{"nan", nl::SENSING, Row(nl::SATURATION, 1, kNaN), 1},
        CheckCase{"unused_parameter_set", nl::SENSING, Row(nl::DEAD_ZONE, 1, 0, 5), 2},
        CheckCase{"parameter_without_type", nl::SENSING, Row(nl::NONE, 1), 0}),
    testing_support::CaseName());

// The field number steers the program, but the text has to tell the user which value is meant. For
// an unused slot there is no parameter name to quote, so index 3 is reported by its one-based
// label p4.
TEST(NonlinearCheck, ReasonsNameTheField) {
  int field = 0;
  std::string reason;
  CheckNonlinearElement(nl::SENSING, Row(nl::SATURATION, 0, -1), field, reason);
  EXPECT_NE(reason.find("Верхний предел"), std::string::npos) << reason;
  CheckNonlinearElement(nl::FRICTION, Row(nl::DRY_FRICTION, 0.3, 0.2), field, reason);
  EXPECT_NE(reason.find("Ms"), std::string::npos) << reason;
  CheckNonlinearElement(nl::MOTOR, Row(nl::BACKLASH, 0.1), field, reason);
  EXPECT_NE(reason.find("Люфт"), std::string::npos) << reason;
  CheckNonlinearElement(nl::SENSING, Row(nl::DEAD_ZONE, 1, 0, 0, 2), field, reason);
  EXPECT_NE(reason.find("p4"), std::string::npos) << reason;
}

// --- Names and places -----------------------------------------------------------

TEST(NonlinearNames, CompanionReplacesTheLastExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"TORVIK.MAT", "TORVIK.NL"},
      {"TORVIKTM.MAT", "TORVIKTM.NL"},
      {"EXAMPLES/LAB1.MAT", "EXAMPLES/LAB1.NL"},
      {"a.b/lab", "a.b/lab.NL"},
      {"/home/s/lab.tar.mat", "/home/s/lab.tar.NL"},
      {"lab.", "lab.NL"},
      {"lab", "lab.NL"},
  };
  for (const auto& [data, companion] : cases) EXPECT_EQ(CompanionName(data), companion) << data;
}

// The numbering skips element 5, so from the gearbox on the element is the place plus one. The
// error channel belongs to no element and gives -1, which is why the way back is only tried for
// nonnegative elements.
TEST(NonlinearNames, PlacesAndElementsCorrespond) {
  const int elements[nl::kPlaces] = {0, 1, 2, 3, 4, 6, 7, -1};
  for (int place = 0; place < nl::kPlaces; ++place) {
    EXPECT_EQ(nl::ElementOfPlace(place), elements[place]);
    if (elements[place] >= 0) {
      EXPECT_EQ(nl::PlaceOfElement(elements[place]), place);
    }
  }
  for (int element : {5, 8, 9, 13, -1, 14}) EXPECT_EQ(nl::PlaceOfElement(element), -1);
}

// --- Reading and writing ---------------------------------------------------------

class NonlinearFileTest : public ::testing::Test {
 protected:
  testing_support::ScratchDir dir;
};

TEST_F(NonlinearFileTest, RoundTripKeepsEveryBit) {
  NonlinearTable written = FullTable();
  // Negative zero compares equal to zero, so the row is still accepted. Only the memcmp below can
  // tell whether its sign bit survived; EXPECT_EQ on the doubles would not notice its loss.
  written.Rows[nl::SENSING].P[2] = -0.0;  // an unused zero with its sign
  std::string error;
  ASSERT_EQ(WriteNonlinearTable("TORVIK.NL", written, error), 1) << error;
  EXPECT_EQ(std::filesystem::file_size("TORVIK.NL"), static_cast<uintmax_t>(nl::kFileSize));

  NonlinearTable read;
  // Starts as true so that the reader has to clear it for a file that exists.
  bool missing = true;
  ASSERT_EQ(ReadNonlinearTable("TORVIK.NL", read, missing, error), 1) << error;
  EXPECT_FALSE(missing);
  EXPECT_TRUE(read.AnyOn());
  for (int r = 0; r < nl::kPlaces; ++r) {
    EXPECT_EQ(read.Rows[r].Type, written.Rows[r].Type) << r;
    EXPECT_EQ(std::memcmp(read.Rows[r].P, written.Rows[r].P, sizeof read.Rows[r].P), 0) << r;
  }
}

// An independent reader proves that the layout is a real MAT matrix and not just something our own
// reader and writer agree on.
TEST_F(NonlinearFileTest, MatioReadsOneRealEightBySixMatrix) {
  const NonlinearTable t = FullTable();
  std::string error;
  ASSERT_EQ(WriteNonlinearTable("LAB1.NL", t, error), 1) << error;
  std::vector<double> m = testing_support::MatrixByMatio("LAB1.NL", "Nonlinear", 8, 6);
  ASSERT_EQ(m.size(), 48u);
  // MAT matrices are stored by columns: row 6, column 2 is element 2 * 8 + 6 = 22. The size is
  // asserted first because this access has no bounds check.
  auto at = [&m](int r, int c) { return m[static_cast<size_t>(c * 8 + r)]; };
  for (int r = 0; r < nl::kPlaces; ++r) {
    EXPECT_EQ(at(r, 0), t.Rows[r].Type) << r;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(at(r, i + 1), t.Rows[r].P[i]) << r << "," << i;
    // The sixth column carries no parameter and must be written as zero, since the reader refuses
    // a file with anything else there.
    EXPECT_EQ(at(r, 5), 0) << r;
  }
}

// Absence is a success, not an error: the result is 1 and the missing flag alone tells it from a
// file with no element on. Both the full table and the stale error text must be cleared.
TEST_F(NonlinearFileTest, MissingFileIsALinearDrive) {
  NonlinearTable t = FullTable();
  bool missing = false;
  std::string error = "stale";
  EXPECT_EQ(ReadNonlinearTable("TORVIK.NL", t, missing, error), 1);
  EXPECT_TRUE(missing);
  EXPECT_TRUE(error.empty());
  EXPECT_FALSE(t.AnyOn());
}

// Existing but unreadable is kept apart from missing. Treating a directory as absent would
// silently turn the drive linear.
TEST_F(NonlinearFileTest, SomethingElseInItsPlaceIsReported) {
  std::filesystem::create_directory("TORVIK.NL");
  NonlinearTable t = FullTable();
  bool missing = true;
  std::string error;
  EXPECT_EQ(ReadNonlinearTable("TORVIK.NL", t, missing, error), 0);
  EXPECT_FALSE(missing);
  EXPECT_NE(error.find("TORVIK.NL"), std::string::npos) << error;
  EXPECT_FALSE(t.AnyOn());
}

// A valid file with one change.
using Bytes = std::vector<unsigned char>;
// The header is five 32-bit words: type, rows, columns, imaginary flag and name length, at indices
// 0 to 4.
void SetWord(Bytes& b, size_t index, int32_t word) { std::memcpy(&b[4 * index], &word, 4); }
// Values begin at byte 30, after the 20 header bytes and the ten of "Nonlinear" with its
// terminating zero. Row and column count from 0, so row 6, column 2 lies at 30 + 8 * 22 = 206.
// That offset is not a multiple of 8, hence memcpy.
void SetValue(Bytes& b, int row, int column, double v) {
  std::memcpy(&b[30 + 8 * static_cast<size_t>(column * 8 + row)], &v, 8);
}

struct DamageCase {
  const char* Name;
  void (*damage)(Bytes&);
  const char* says;  // a piece of the report
};

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  testing_support::ScratchDir dir;
};

TEST_P(DamagedFileTest, IsReportedByNameAndReadAsNone) {
  std::string error;
  ASSERT_EQ(WriteNonlinearTable("LAB1.NL", FullTable(), error), 1) << error;
  Bytes bytes = ReadBytes("LAB1.NL");
  GetParam().damage(bytes);
  WriteBytes("LAB1.NL", bytes);

  // A full table going in shows that a failed read empties it, so a caller that ignores the result
  // does not keep rows from an earlier file.
  NonlinearTable t = FullTable();
  bool missing = true;
  EXPECT_EQ(ReadNonlinearTable("LAB1.NL", t, missing, error), 0);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(t.AnyOn());
  // rfind with position 0 matches only at the start, so the report must open with the file's name.
  EXPECT_EQ(error.rfind("Файл нелинейностей LAB1.NL", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamageCase{"empty", [](Bytes& b) { b.clear(); }, "размер"},
        DamageCase{"truncated", [](Bytes& b) { b.resize(b.size() - 8); }, "размер"},
        DamageCase{"longer", [](Bytes& b) { b.push_back(0); }, "размер"},
        DamageCase{"much_longer", [](Bytes& b) { b.resize(100000, 0); }, "размер"},
        DamageCase{"header_garbage", [](Bytes& b) { SetWord(b, 0, 0x4d41544c); }, "заголовок"},
        DamageCase{"single_precision", [](Bytes& b) { SetWord(b, 0, 10); }, "double"},
        DamageCase{"big_endian", [](Bytes& b) { SetWord(b, 0, 1000); }, "double"},
        DamageCase{"text_matrix", [](Bytes& b) { SetWord(b, 0, 1); }, "double"},
        DamageCase{"complex", [](Bytes& b) { SetWord(b, 3, 1); }, "double"},
        DamageCase{"transposed",
                   [](Bytes& b) {
                     // A 6 by 8 matrix has the same 48 values and the same file size, so only
                     // these two header words give the change away.
                     SetWord(b, 1, 6);
                     SetWord(b, 2, 8);
                   },
                   "8 × 6"},
        DamageCase{"one_row", [](Bytes& b) { SetWord(b, 1, 1); }, "8 × 6"},
        DamageCase{"other_name", [](Bytes& b) { b[20] = 'n'; }, "Nonlinear"},
        DamageCase{"name_length", [](Bytes& b) { SetWord(b, 4, 9); }, "Nonlinear"},
        DamageCase{"type_in_wrong_place", [](Bytes& b) { SetValue(b, 0, 0, nl::BACKLASH); },
                   "строка 1 (Чувствительный элемент)"},
        DamageCase{"fractional_type", [](Bytes& b) { SetValue(b, 3, 0, 1.5); }, "строка 4"},
        DamageCase{"refused_parameter", [](Bytes& b) { SetValue(b, 6, 2, 0.1); },
                   "строка 7 (Трение): Момент трогания Ms"},
        DamageCase{"unused_parameter", [](Bytes& b) { SetValue(b, 5, 3, 1); }, "p3"},
        DamageCase{"sixth_column", [](Bytes& b) { SetValue(b, 7, 5, 1); }, "столбец 6"}),
    testing_support::CaseName());

// The motor's lower limit of 1 is not negative, so its row is refused. The check has to come
// before the file is created; the report counts rows from one, making place 4 row 5.
TEST_F(NonlinearFileTest, RefusedTableIsNotWritten) {
  NonlinearTable t = FullTable();
  t.Rows[nl::MOTOR] = Row(nl::SATURATION, 1, 1);
  std::string error;
  EXPECT_EQ(WriteNonlinearTable("TORVIK.NL", t, error), 0);
  EXPECT_NE(error.find("TORVIK.NL"), std::string::npos);
  EXPECT_NE(error.find("строка 5 (Двигатель)"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists("TORVIK.NL"));
}

// The empty table differs from the one on disk, so a write that went through in part or in full
// would change the bytes.
TEST_F(NonlinearFileTest, FailedWriteLeavesTheOldFile) {
  std::string error;
  ASSERT_EQ(WriteNonlinearTable("TORVIK.NL", FullTable(), error), 1);
  const Bytes before = ReadBytes("TORVIK.NL");
  {
    // The faults last only for this block, so the reads below see the disk as it is.
    testing_support::ScopedWriteFaults faults({"TORVIK.NL", 100, false, false});
    EXPECT_EQ(WriteNonlinearTable("TORVIK.NL", NonlinearTable{}, error), 0);
  }
  EXPECT_NE(error.find("TORVIK.NL"), std::string::npos);
  EXPECT_EQ(ReadBytes("TORVIK.NL"), before);
  // A single entry means the failed attempt left no temporary file beside the old one.
  EXPECT_EQ(testing_support::EntriesOf(), std::vector<std::string>{"TORVIK.NL"});
}

}  // namespace
