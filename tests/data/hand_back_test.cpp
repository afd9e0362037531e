// The hand-back file: values read back to the bit, the names and values the
// reader refuses (with the line), comments and line ends it lets pass, a
// missing file told from a bad one, and a write that fails leaving the old
// file.
#include "data/hand_back.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_faults.h"

namespace {

using testing_support::ReadText;
using testing_support::WriteText;

// Takes named parameter values through their text file and back: Write or a raw text lays the file
// down, Read or Parse turns it into values, and names, indices, bits and messages are compared.
// The form passed to the reader decides which names it accepts and which index each one gets.
// Messages are matched by their wording, so a reworded one has to be changed here too. The
// fixture's scratch directory lets the tests use the bare file name.
class HandBackTest : public ::testing::Test {
 protected:
  testing_support::ScratchDir dir;
};

TEST_F(HandBackTest, EveryDoubleReadsBackToTheBit) {
  // Values whose shortest text is long, tiny, huge, negative or a subnormal.
  const double values[] = {0.45,
                           1.0 / 3,
                           0.1 + 0.2,
                           1e-05,
                           -2.5,
                           6.02214076e23,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           std::nextafter(0.9, 1.0),
                           0.0};
  // Paired with the values by position, so both arrays must grow together. The names stay distinct
  // because the writer refuses a repeated one.
  const char* names[] = {"k3", "T1", "T2", "T3", "f6", "k2", "T4", "T5", "T6", "k11"};
  std::vector<hand_back::Value> written;
  // The index goes in as -1; the reader works it out from the name and the form, which the checks
  // on kt::K3, kt::T1 and kt::F6 rely on.
  for (size_t i = 0; i < std::size(values); ++i) written.push_back({names[i], -1, values[i]});
  std::string error;
  ASSERT_TRUE(hand_back::Write(hand_back::kFileName, written, error)) << error;

  std::vector<hand_back::Value> read;
  ASSERT_EQ(hand_back::Read(hand_back::kFileName, SF_SCHEME, read, error),
            hand_back::ReadResult::OK)
      << error;
  // Must stop the test on a mismatch, since the loop indexes written and values by the size of
  // read.
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].Name, written[i].Name);
    // Compared as bits because == would let -0.0 pass for 0.0.
    EXPECT_EQ(std::bit_cast<uint64_t>(read[i].Value), std::bit_cast<uint64_t>(values[i]))
        << read[i].Name << " = " << hand_back::ShortestText(values[i]);
  }
  EXPECT_EQ(read[0].Index, kt::K3);
  EXPECT_EQ(read[1].Index, kt::T1);
  EXPECT_EQ(read[4].Index, kt::F6);
  // Shortest: no digit more than the double needs.
  EXPECT_EQ(hand_back::ShortestText(0.45), "0.45");
  // The sum is not the double nearest to 0.3, so "0.3" would read back as a different value; all
  // 17 digits are needed.
  EXPECT_EQ(hand_back::ShortestText(0.1 + 0.2), "0.30000000000000004");
  // Ten characters are the whole first line with its line end: values are written in the order
  // given, with no header before them.
  EXPECT_EQ(ReadText(hand_back::kFileName).substr(0, 10), "k3 = 0.45\n");
}

TEST_F(HandBackTest, CommentsBlanksCaseAndLineEndsSayNothing) {
  std::vector<hand_back::Value> v;
  std::string error;
  ASSERT_TRUE(hand_back::Parse("# proposed values\r\n\r\n  K3\t=\t0.5  \r\nt2=0.25\n\n   \n",
                               SF_SCHEME, v, error))
      << error;
  ASSERT_EQ(v.size(), 2u);
  // The name comes back in the table's spelling, not the file's: K3 becomes k3, and t2 becomes T2.
  EXPECT_EQ(v[0].Name, "k3");
  EXPECT_EQ(v[0].Value, 0.5);
  EXPECT_EQ(v[1].Name, "T2");
  EXPECT_EQ(v[1].Index, kt::T2);
  // v still holds two values here, so the empty result shows that Parse clears its output. An
  // empty text is a success with no values.
  ASSERT_TRUE(hand_back::Parse("", SF_SCHEME, v, error));
  EXPECT_TRUE(v.empty());
}

TEST_F(HandBackTest, TheGainOfEveryOtherFormIsRead) {
  // K of the links and of the zeros and poles is their entry; of the
  // matrices and of the transfer function a factor of W(s), no entry.
  const struct {
    int Form, Index;
  } cases[] = {
      {SF_MATRICES, -1}, {SF_TRANSFER, -1}, {SF_LINKS, kt::LINKS_K}, {SF_ZEROS_POLES, kt::ZP_K}};
  for (const auto& c : cases) {
    std::vector<hand_back::Value> v;
    std::string error;
    ASSERT_TRUE(hand_back::Parse("k = 2.5\n", c.Form, v, error)) << error;
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Name, "K");
    EXPECT_EQ(v[0].Index, c.Index);
    EXPECT_EQ(v[0].Value, 2.5);
    // Names are compared without regard to case, so k repeats K, and the message gives the second
    // one's line.
    EXPECT_FALSE(hand_back::Parse("K = 2\nk = 3\n", c.Form, v, error));
    EXPECT_EQ(error, "строка 2: параметр «K» назван второй раз");
  }
}

// A text the reader refuses, for the form, with the fault it names.
struct BadCase {
  const char* Name;
  const char* Text;
  int Form;
  // Only the beginning of the expected message; whatever the reader adds after it is not compared.
  const char* Fault;
};

const BadCase kBadCases[] = {
    {"NoEquals", "k3 = 0.5\nT1 0.2\n", SF_SCHEME,
     "строка 2: нет знака «=» между именем параметра и значением"},
    {"UnknownName", "k12 = 1\n", SF_SCHEME, "строка 1: неизвестный параметр «k12»"},
    {"EmptyName", "= 1\n", SF_SCHEME, "строка 1: неизвестный параметр «»"},
    // Names of other forms: the links' T20 and the gain K are none of the scheme's.
    {"LinksTimeOnTheScheme", "T20 = 1\n", SF_SCHEME,
     "строка 1: параметр «T20» не входит в текущую форму описания"},
    {"GainOnTheScheme", "# c\nK = 2\n", SF_SCHEME,
     "строка 2: параметр «K» не входит в текущую форму описания"},
    {"NotANumber", "T1 = nan\n", SF_SCHEME,
     "строка 1: значение параметра «T1» не является конечным числом"},
    {"Infinite", "T1 = inf\n", SF_SCHEME,
     "строка 1: значение параметра «T1» не является конечным числом"},
    {"BeyondTheDoubles", "T1 = 1e999\n", SF_SCHEME,
     "строка 1: значение параметра «T1» не является конечным числом"},
    {"TrailingText", "T1 = 0.5s\n", SF_SCHEME,
     "строка 1: значение параметра «T1» не является конечным числом"},
    {"CommaDecimal", "T1 = 0,5\n", SF_SCHEME,
     "строка 1: значение параметра «T1» не является конечным числом"},
    {"NoValue", "T1 =\n", SF_SCHEME,
     "строка 1: значение параметра «T1» не является конечным числом"},
    {"Twice", "k3 = 0.5\nT1 = 1\nK3 = 0.6\n", SF_SCHEME,
     "строка 3: параметр «k3» назван второй раз"},
};

class HandBackBadTest : public HandBackTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(HandBackBadTest, IsRefusedWithItsLineAndNothingIsRead) {
  const BadCase& c = GetParam();
  WriteText(hand_back::kFileName, c.Text);
  // Starts with a value in it, so the final check proves that a refused file drops old values as
  // well as the good lines before the bad one.
  std::vector<hand_back::Value> v{{"k1", 0, 1.0}};
  std::string error;
  EXPECT_EQ(hand_back::Read(hand_back::kFileName, c.Form, v, error), hand_back::ReadResult::BAD);
  EXPECT_EQ(error.substr(0, std::string(c.Fault).size()), c.Fault) << error;
  EXPECT_TRUE(v.empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, HandBackBadTest, ::testing::ValuesIn(kBadCases),
                         testing_support::CaseName());

TEST_F(HandBackTest, NulInsideTheFileIsNoText) {
  // The zero byte follows a well-formed line, so a reader that stopped at it would wrongly accept
  // the file.
  testing_support::WriteBytes(hand_back::kFileName, {'k', '3', '=', '1', '\n', 0, '\n'});
  std::vector<hand_back::Value> v;
  std::string error;
  EXPECT_EQ(hand_back::Read(hand_back::kFileName, SF_SCHEME, v, error), hand_back::ReadResult::BAD);
  EXPECT_EQ(error, "файл содержит не текст");
}

TEST_F(HandBackTest, AMissingFileIsNoProposalAndAnOddOneIsBad) {
  std::vector<hand_back::Value> v;
  std::string error;
  EXPECT_EQ(hand_back::Read(hand_back::kFileName, SF_SCHEME, v, error),
            hand_back::ReadResult::ABSENT);

  // Something stands under the name but cannot be read as a file, which must give BAD and not
  // ABSENT.
  std::filesystem::create_directory(hand_back::kFileName);
  EXPECT_EQ(hand_back::Read(hand_back::kFileName, SF_SCHEME, v, error), hand_back::ReadResult::BAD);
  EXPECT_EQ(error, "файл не удаётся прочитать");
  // The folder has to go before a file can be written under the same name.
  std::filesystem::remove(hand_back::kFileName);

  // A file of any size is not taken in whole.
  WriteText(hand_back::kFileName, std::string(hand_back::kMaxFileSize + 1, '#'));
  // One byte over the limit, and all of it a single comment, so nothing but the size can cause the
  // refusal.
  EXPECT_EQ(hand_back::Read(hand_back::kFileName, SF_SCHEME, v, error), hand_back::ReadResult::BAD);
  EXPECT_EQ(error, "файл больше 64 КБ");
}

TEST_F(HandBackTest, TheWriterRefusesWhatTheReaderWould) {
  std::string error;
  WriteText(hand_back::kFileName, "k3 = 0.5\n");
  EXPECT_FALSE(hand_back::Write(hand_back::kFileName, {{"k3", -1, NAN}}, error));
  EXPECT_EQ(error, "значение параметра «k3» не является конечным числом");
  EXPECT_FALSE(hand_back::Write(hand_back::kFileName, {{"q7", -1, 1}}, error));
  EXPECT_EQ(error, "неизвестный параметр «q7»");
  // Differs only in case, which the writer counts as the same name, just as the reader does.
  EXPECT_FALSE(hand_back::Write(hand_back::kFileName, {{"T1", -1, 1}, {"t1", -1, 2}}, error));
  EXPECT_EQ(error, "параметр «T1» назван второй раз");
  // Nothing refused is written.
  EXPECT_EQ(ReadText(hand_back::kFileName), "k3 = 0.5\n");
}

TEST_F(HandBackTest, AFailedWriteLeavesTheOldFileWhole) {
  WriteText(hand_back::kFileName, "k3 = 0.5\n");
  file_io::WriteFaults faults;
  faults.Name = hand_back::kFileName;
  // The value written below is valid, so the failure can come only from the last step, when the
  // new content is to take the old file's place.
  faults.FailRename = true;
  testing_support::ScopedWriteFaults scoped(faults);
  std::string error;
  EXPECT_FALSE(hand_back::Write(hand_back::kFileName, {{"k3", -1, 0.25}}, error));
  // rfind from position 0 succeeds only if the message starts with this text; the rest is left
  // open.
  EXPECT_EQ(error.rfind("Не удаётся записать файл HANDBACK.TXT", 0), 0u) << error;
  EXPECT_EQ(ReadText(hand_back::kFileName), "k3 = 0.5\n");
  // The old file is the sole entry, so the failed write has also removed its temporary one.
  EXPECT_EQ(testing_support::EntriesOf(), std::vector<std::string>{hand_back::kFileName});
}

}  // namespace
