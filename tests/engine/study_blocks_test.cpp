// The element blocks a study sets from the parameters equal, to the last
// bit, those of the model the workbench's translator writes for the same
// parameters; so a run of a series at a value is the run Start makes with
// that value entered.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "engine/model/model_file.h"
#include "engine/study/element_blocks.h"
#include "engine/study/study.h"
#include "engine/study/sweep.h"
#include "matlab/model_translator.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

using testing_support::ScratchDir;

const std::string kShipped = std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M";

void WriteData(const TransferKT& v) {
  std::vector<unsigned char> bytes(kDataFileSize);
  std::memcpy(bytes.data(), kHeaderTemplate, kHeaderSize);
  std::memcpy(bytes.data() + kHeaderSize, v.data(), kImageSize);
  testing_support::WriteBytes("TORVIK.MAT", bytes);
}

// The model the translator writes for `v`, read back.
Model Translated(const TransferKT& v) {
  WriteData(v);
  std::filesystem::create_directories("ADD");
  std::filesystem::copy_file(kShipped, "ADD/TOR_STR.M",
                             std::filesystem::copy_options::overwrite_existing);
  TranslationState state;
  int code = Translate(state);
  EXPECT_EQ(code, TRANSLATE_OK) << TranslationMessage(code, state);
  Model m;
  std::string error;
  EXPECT_TRUE(ReadModelFile("ADD/TOR_STR.M", m, error)) << error;
  return m;
}

Model Shipped() {
  Model m;
  std::string error;
  EXPECT_TRUE(ReadModelFile(kShipped, m, error)) << error;
  return m;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameBlocks(const Model& expected, const Model& actual, const std::string& what) {
  ASSERT_EQ(expected.Statements.size(), actual.Statements.size());
  for (size_t i = 0; i < expected.Statements.size(); ++i) {
    const ModelStatement &e = expected.Statements[i], &a = actual.Statements[i];
    SCOPED_TRACE(what + ", " + e.Name);
    EXPECT_TRUE(SameBits(e.Gain, a.Gain)) << e.Gain << " " << a.Gain;
    ASSERT_EQ(e.Zeros.size(), a.Zeros.size());
    ASSERT_EQ(e.Poles.size(), a.Poles.size());
    for (size_t k = 0; k < e.Zeros.size(); ++k) EXPECT_TRUE(SameBits(e.Zeros[k], a.Zeros[k]));
    for (size_t k = 0; k < e.Poles.size(); ++k) EXPECT_TRUE(SameBits(e.Poles[k], a.Poles[k]));
  }
}

TEST(StudyBlocks, EqualTheTranslatorsToTheLastBit) {
  ScratchDir dir;
  struct Case {
    const char* Name;
    void (*Set)(TransferKT&);
  };
  const Case cases[] = {
      {"default", [](TransferKT&) {}},
      {"every link in play, values with more than 15 digits",
       [](TransferKT& v) {
         const double T[6] = {1.0 / 3, 0.01, 0.05, 2.0 / 7, 1e-5, 0.6};
         for (int i = 0; i < 6; ++i) v[static_cast<size_t>(kt::T1 + i)] = T[i];
         v[kt::K3] = 0.7;
         v[kt::K5] = 0.123456789012345678;
         v[kt::T7] = 0.3;
         v[kt::T8] = 1.0 / 7;
         v[kt::T9] = 0.4;
         v[kt::T10] = 123456.789012345;
         v[kt::T11] = 3e-7;
         v[kt::K9] = 10.0 / 3;
         v[kt::K10] = 1e-20;
         v[kt::K11] = 1;
         v[kt::F6] = -0.25;
       }},
      {"zero gains and a zero motor time constant",
       [](TransferKT& v) {
         v[kt::K7] = 0;
         v[kt::K8] = 0;
         v[kt::T7] = 0;
         v[kt::K2] = -0.0;
       }},
  };
  for (const Case& c : cases) {
    TransferKT v = DefaultTransferKT();
    c.Set(v);
    Model mine = Shipped();
    SetElementBlocks(v, mine);
    ExpectSameBlocks(Translated(v), mine, c.Name);
  }
  // One parameter changed on a translated model: only its blocks change,
  // and they become those of the model translated with the new value.
  TransferKT v = DefaultTransferKT();
  Model base = Translated(v);
  for (int index : {kt::K8, kt::T7, kt::T2, kt::T10, kt::F6}) {
    TransferKT w = v;
    w[static_cast<size_t>(index)] = 0.0123456789012345678;
    Model mine = base;
    SetElementBlocks(w, mine, index);
    ExpectSameBlocks(Translated(w), mine, "index " + std::to_string(index));
  }
}

// A run of a series at K11 = 1.5 is the run of the module on the data with
// K11 = 1.5 and the model the translator wrote for it.
TEST(StudyBlocks, ARunOfASeriesIsTheRunOfStart) {
  ScratchDir dir;
  TransferKT v = DefaultTransferKT();
  v[kt::METHOD] = METHOD_RK45;
  v[kt::K11] = 1;
  Model model = Translated(v);
  Study study;
  std::string error;
  ASSERT_TRUE(study.Init(v, &model, "k11", error)) << error;
  SweepResult sweep;
  ASSERT_TRUE(RunSweep(study, {0.5, 1.5}, sweep, nullptr, error)) << error;

  TransferKT w = v;
  w[kt::K11] = 1.5;
  Model translated = Translated(w);
  Calculation start;
  ASSERT_TRUE(RunCalculation(w, &translated, start, error)) << error;
  ASSERT_TRUE(sweep.Runs[1].Ok) << sweep.Runs[1].Error;
  EXPECT_EQ(sweep.Runs[1].Coordinate, start.Result.Output[0]);
  EXPECT_EQ(sweep.Runs[1].Step.Overshoot, start.Figures.Step.Overshoot);
  EXPECT_EQ(sweep.Time, start.Result.Time);
}

}  // namespace
}  // namespace engine
