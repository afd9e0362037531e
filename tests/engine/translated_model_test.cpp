// The model as the workbench's translator writes it for a given set of
// element parameters, read and assembled by the calculation module, has the
// drive's transfer functions worked out by hand from the element table:
// with G = K2·W3·K4, the balance at the acceleration ε is
//   ε (1 + K6 W5 G (K1 K11 K8/p² + K9 W13/p + K10 W11) + K6 (W5 K7 + f6)/p)
//     = K6 W5 G K1 r − K6 K8 md,    θ = K8 ε / p².
#include <gtest/gtest.h>

#include <complex>
#include <filesystem>

#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "engine/model/model_file.h"
#include "engine/model/system_builder.h"
#include "matlab/model_translator.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

using Complex = std::complex<double>;
using testing_support::ScratchDir;

void WriteData(const TransferKT& v) {
  std::vector<unsigned char> bytes(kHeaderTemplate, kHeaderTemplate + kHeaderSize);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(v.data());
  bytes.insert(bytes.end(), p, p + kImageSize);
  testing_support::WriteBytes("TORVIK.MAT", bytes);
}

// θ/r and θ/md of the drive at p, from the element parameters.
void DriveByHand(const TransferKT& v, Complex p, Complex& fromControl, Complex& fromTorque) {
  auto k = [&](int i) { return v[static_cast<size_t>(i)]; };
  auto lead = [&](int T) { return k(T) * p + 1.0; };
  Complex W3 = k(kt::K3) * lead(kt::T1) * lead(kt::T3) * lead(kt::T5) /
               (lead(kt::T2) * lead(kt::T4) * lead(kt::T6));
  Complex W5 = k(kt::K5) / lead(kt::T7);
  Complex W13 = lead(kt::T8) / lead(kt::T9);
  Complex W11 = lead(kt::T10) / lead(kt::T11);
  Complex G = k(kt::K2) * W3 * k(kt::K4);
  Complex K6 = k(kt::K5 + 1), K8 = k(kt::K8);
  Complex loop =
      1.0 +
      K6 * W5 * G *
          (k(kt::K1) * k(kt::K11) * K8 / (p * p) + k(kt::K9) * W13 / p + k(kt::K10) * W11) +
      K6 * (W5 * k(kt::K7) + k(kt::F6)) / p;
  fromControl = K8 / (p * p) * K6 * W5 * G * k(kt::K1) / loop;
  fromTorque = -K8 / (p * p) * K6 * K8 / loop;
}

TEST(TranslatedModel, TheAssembledDriveHasTheTransferOfItsElements) {
  ScratchDir dir;
  TransferKT v = DefaultTransferKT();
  // Every element in play: a series link with three lead-lag pairs, both
  // feedbacks and the main feedback closed.
  const double T[6] = {0.1, 0.01, 0.05, 0.02, 0.3, 0.6};
  for (int i = 0; i < 6; ++i) v[static_cast<size_t>(kt::T1 + i)] = T[i];
  v[kt::K3] = 0.5;
  v[kt::K9] = 0.2;
  v[kt::K10] = 0.001;
  v[kt::K11] = 1;
  v[kt::K2] = 3;
  WriteData(v);
  std::filesystem::create_directories("ADD");
  std::filesystem::copy_file(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M",
                             "ADD/TOR_STR.M");
  TranslationState state;
  ASSERT_EQ(Translate(state), TRANSLATE_OK) << TranslationMessage(Translate(state), state);

  Model model;
  std::string error;
  ASSERT_TRUE(ReadModelFile("ADD/TOR_STR.M", model, error)) << error;
  StateSpace s;
  ASSERT_TRUE(AssembleModel(model, s, error)) << error;
  // I1, I2, TF03 (3), TF05, TF11, TF13.
  EXPECT_EQ(s.Order(), 8);
  for (double w : {0.05, 0.7, 3.0, 20.0, 150.0, 2000.0}) {
    Complex p(0, w), control, torque;
    DriveByHand(v, p, control, torque);
    EXPECT_NEAR(std::abs(FrequencyResponse(s, p, 0) - control), 0, 1e-9 * std::abs(control))
        << "ω = " << w;
    EXPECT_NEAR(std::abs(FrequencyResponse(s, p, 1) - torque), 0, 1e-9 * std::abs(torque))
        << "ω = " << w;
  }
}

}  // namespace
}  // namespace engine
