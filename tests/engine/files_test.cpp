// The files the module reads: the data file (size, header, values) and the
// model file (a typo is reported with its line and what was expected).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "engine/model/mat_file.h"
#include "engine/model/model_file.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

using testing_support::ScratchDir;
using testing_support::WriteBytes;

// Builds a well-formed file in memory: the header template, then the default vector's raw bytes as
// this machine stores them. Later cases break a copy of it one edit at a time, so a refusal can be
// put down to that edit.
std::vector<unsigned char> DefaultFile() {
  std::vector<unsigned char> bytes(kHeaderTemplate, kHeaderTemplate + kHeaderSize);
  const TransferKT& v = DefaultTransferKT();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(v.data());
  bytes.insert(bytes.end(), p, p + kImageSize);
  return bytes;
}

TEST(DataFile, ReadsTheVector) {
  ScratchDir dir;
  WriteBytes("TORVIK.MAT", DefaultFile());
  // Zeroed first, so the equality below can only come from what was read.
  TransferKT v{};
  std::string error;
  ASSERT_TRUE(ReadTransferKT("TORVIK.MAT", v, error)) << error;
  EXPECT_EQ(v, DefaultTransferKT());
}

// Each edit breaks one thing. The first four change the size, and the message must give a byte
// count: 1726 when one byte is cut from the full 1727. The last three overwrite header bytes in
// place, so the size still fits and only a look at the header can refuse them. Bytes E8 03, for
// one, read as 1000 in little-endian order.
TEST(DataFile, RefusesWrongSizesAndHeaders) {
  struct Case {
    const char* Name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*Edit)(std::vector<unsigned char>&);
    const char* Fragment;
  } cases[] = {
      {"one byte short", [](std::vector<unsigned char>& b) { b.pop_back(); }, "занимает 1726 байт"},
      {"one byte long", [](std::vector<unsigned char>& b) { b.push_back(0); },
       "занимает 1728 байт"},
      {"much longer", [](std::vector<unsigned char>& b) { b.resize(5000); }, "занимает 5000 байт"},
      {"empty", [](std::vector<unsigned char>& b) { b.clear(); }, "1727"},
      {"211 columns", [](std::vector<unsigned char>& b) { b[8] = 211; }, "TransferKT"},
      {"big-endian type", [](std::vector<unsigned char>& b) { b[0] = 0xE8, b[1] = 0x03; },
       "TransferKT"},
      {"another name", [](std::vector<unsigned char>& b) { b[20] = 't'; }, "TransferKT"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    // A fresh copy for each case, so that edits do not add up.
    std::vector<unsigned char> bytes = DefaultFile();
    c.Edit(bytes);
    WriteBytes("TORVIK.MAT", bytes);
    TransferKT v{};
    std::string error;
    EXPECT_FALSE(ReadTransferKT("TORVIK.MAT", v, error)) << c.Name;
    EXPECT_NE(error.find(c.Fragment), std::string::npos) << c.Name << ": " << error;
    EXPECT_NE(error.find("TORVIK.MAT"), std::string::npos) << c.Name << ": " << error;
  }
  TransferKT v{};
  std::string error;
  EXPECT_FALSE(ReadTransferKT("MISSING.MAT", v, error));
  EXPECT_NE(error.find("MISSING.MAT"), std::string::npos);
}

// NaN passes in a root slot, where it marks a root that is absent. Infinity is refused even there,
// as the last check shows.
TEST(DataFile, NonFiniteParametersAreFaultsExceptAbsentRoots) {
  TransferKT v = DefaultTransferKT();
  std::string error;
  v[kt::ZEROS + 3] = NAN;  // an absent zero
  EXPECT_TRUE(CheckFinite(v, error));
  // The message names the index and what the parameter is.
  struct Case {
    // The expected texts count in two ways: a matrix element from one, so MATRIX_C + 2 is element
    // 3, and a coefficient by falling power, so offset 0 of the numerator is a15 and offset 15 of
    // the denominator is b0.
    int Index;
    const char* Text;
  } cases[] = {
      {kt::K2, "индекс 1 (коэффициент k2)"},
      {kt::T7, "индекс 17 (постоянная времени T7)"},
      {kt::TIME_STEP, "индекс 43 (шаг времени)"},
      {kt::NUMERATOR, "индекс 110 (числитель передаточной функции, коэффициент a15)"},
      {kt::DENOMINATOR + 15, "индекс 141 (знаменатель передаточной функции, коэффициент b0)"},
      {kt::MATRIX_C + 2, "индекс 95 (матрица C, элемент 3)"}};
  for (const Case& c : cases) {
    v = DefaultTransferKT();
    // Odd indices get infinity and even ones NaN. The table holds both parities, so both kinds of
    // bad number are tried.
    v[static_cast<size_t>(c.Index)] = c.Index % 2 ? INFINITY : NAN;
    EXPECT_FALSE(CheckFinite(v, error)) << c.Index;
    EXPECT_NE(error.find(c.Text), std::string::npos) << error;
  }
  v = DefaultTransferKT();
  v[kt::POLES] = INFINITY;
  EXPECT_FALSE(CheckFinite(v, error));
}

// Products bind tighter than sums: -1/1+2*3 is -1 + 6 = 5. Signs may repeat, but the whole text
// must be used up, so 0.5x fails, and so does a division by zero.
TEST(ModelFile, VectorElementsAreNumbersAndSimpleExpressions) {
  struct Case {
    const char* Text;
    bool Ok;
    double Value;
  } cases[] = {
      {"0.5", true, 0.5},     {"-1/0.2", true, -5},     {"1e-05", true, 1e-5},
      {"2.5E+3", true, 2500}, {"0.39/0.2", true, 1.95}, {"1*0.03/0.4", true, 0.075},
      {"-1/1+2*3", true, 5},  {"--2", true, 2},         {"1/0", false, 0},
      {"1e", false, 0},       {"0.5x", false, 0},       {"", false, 0},
      {"*2", false, 0},       {"1..2", false, 0},
  };
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(EvalVectorElement(c.Text, v), c.Ok) << "'" << c.Text << "'";
    if (c.Ok) {
      EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
    }
  }
}

// The typo cases below rely on these line numbers and exact spellings. The signals form a loop: S1
// makes e from r − y, TF01 turns e into u, and I1 turns u into y.
const char kModel[] =
    "% a small model\n"                                                                      // 1
    "model('m');\n"                                                                          // 2
    "input('r', 'control');   % the control\n"                                               // 3
    "output('y', 'coordinate');\n"                                                           // 4
    "junction('S1', 'e', '+r -y');\n"                                                        // 5
    "block('TF01', 'u', 'e', 'Zeros','[ -1/0.5]', 'Poles','[ -1/0.1 -2]', 'Gain','[3]');\n"  // 6
    "integrator('I1', 'y', 'u');\n";                                                         // 7

TEST(ModelFile, ParsesStatementsAndVectors) {
  Model m;
  std::string error;
  ASSERT_TRUE(ParseModel(kModel, "ADD/TOR_STR.M", m, error)) << error;
  EXPECT_EQ(m.Name, "m");
  // Only the junction, the block and the integrator count as statements here; the model, input and
  // output lines do not.
  ASSERT_EQ(m.Statements.size(), 3u);
  const ModelStatement& b = m.Statements[1];
  EXPECT_EQ(b.Type, ModelStatement::Block);
  EXPECT_EQ(b.Line, 6);
  // −1/0.5 is worked out to −2. The equal pole at −2 stays in the list below: parsing cancels
  // nothing.
  EXPECT_EQ(b.Zeros, (std::vector<double>{-2}));
  EXPECT_EQ(b.Poles, (std::vector<double>{-10, -2}));
  EXPECT_EQ(b.Gain, 3);
  ASSERT_EQ(m.Statements[0].In.size(), 2u);
  EXPECT_EQ(m.Statements[0].In[1].Sign, -1);
  EXPECT_EQ(m.Statements[0].In[1].Signal, "y");
}

TEST(ModelFile, ATypoIsReportedWithItsLine) {
  struct Case {
    const char* From;
    const char* To;
    int Line;
    const char* Fragment;
  } cases[] = {
      {"'[3]');", "'[3]')", 6, "';'"},
      {"block(", "blok(", 6, "block"},
      {"'Gain','[3]'", "'Gain','[3 4]'", 6, "коэффициент"},
      {"-1/0.1 ", "-1/0.1x ", 6, "вектор"},
      {"'Gain','[3]'", "'Gain','[-nan]'", 6, "TORVIK.MAT"},
      {"'Poles'", "'Pole'", 6, "'Poles'"},
      {"+r -y", "+r -z", 5, "'z'"},
      {"'I1', 'y'", "'I1', 'e'", 7, "'e'"},
      // One zero more than poles may be realised in the drive; two are not.
      {"'[ -1/0.5]', 'Poles','[ -1/0.1 -2]'", "'[ -1/0.5 -3 -4]', 'Poles','[ -2]'", 6, "полюсов"},
      {"'control'", "'contrl'", 3, "'control'"},
      {"'S1', 'e', '+r -y'", "'S1', 'e', 'r -y'", 5, "'+a -b'"},
      {"input('r'", "input(r'", 3, "апострофах"},
      {"model('m');\n", "", 2, "model"},  // the input is now line 2
  };
  for (const Case& c : cases) {
    std::string text = kModel;
    // Only the first occurrence is replaced, so From must be specific enough to hit the intended
    // line. The assertion catches a case left stale by a change to kModel.
    size_t at = text.find(c.From);
    ASSERT_NE(at, std::string::npos) << c.From;
    text.replace(at, std::strlen(c.From), c.To);
    Model m;
    std::string error;
    ASSERT_FALSE(ParseModel(text, "ADD/TOR_STR.M", m, error)) << c.To;
    std::string where = "ADD/TOR_STR.M, строка " + std::to_string(c.Line) + ": ожидалось: ";
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the file, line and "expected" prefix.
    EXPECT_EQ(error.rfind(where, 0), 0u) << c.To << ": " << error;
    EXPECT_NE(error.find(c.Fragment), std::string::npos) << c.To << ": " << error;
  }
}

TEST(ModelFile, AMissingFileIsNamed) {
  // Nothing is written to the scratch directory, so the model file cannot be found by its relative
  // path.
  ScratchDir dir;
  Model m;
  std::string error;
  EXPECT_FALSE(ReadModelFile("ADD/TOR_STR.M", m, error));
  EXPECT_NE(error.find("ADD/TOR_STR.M"), std::string::npos);
}

}  // namespace
}  // namespace engine
