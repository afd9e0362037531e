// Support of the dialog tests: a scratch program directory with a working
// data file, message boxes answered from a script, and a driver that plays
// the user's part each time a dialog executes.
#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "platform/dialog.h"
#include "platform/message_box_script.h"
#include "tests/support/scratch_dir.h"

namespace dialog_test {

// The modal results, as ints.
constexpr int kOk = platform::IDOK;
constexpr int kCancel = platform::IDCANCEL;

// What the user does in one showing of a dialog; answers kOk or kCancel.
using Step = std::function<int(platform::TDialog& dialog)>;

class DialogTest : public ::testing::Test {
 protected:
  DialogTest();
  ~DialogTest() override;

  // Writes the default vector with `changes` into the working file.
  void WriteData(std::initializer_list<std::pair<int, double>> changes = {});
  // The vector as the working file holds it now.
  TransferKT Stored() const;
  std::string FileBytes() const;

  // The showings to come, in order. A showing beyond the last step fails
  // the test and cancels, so a dialog that keeps coming back ends.
  void Then(Step step) { steps_.push_back(std::move(step)); }
  int Showings() const { return showings_; }
  bool AllStepsTaken() const { return steps_.empty(); }

  testing_support::ScratchDir scratch;
  platform::MessageBoxScript boxes;
  platform::TWindow owner;
  SS_DATA_DISK working;

 private:
  std::deque<Step> steps_;
  int showings_ = 0;
  platform::TDialog::Driver previous_;
};

// Controls of a running dialog, by id.
platform::TEdit* Edit(platform::TDialog& dialog, int id);
platform::TCheckBox* Button(platform::TDialog& dialog, int id);
std::string EditText(platform::TDialog& dialog, int id);
void Type(platform::TDialog& dialog, int id, const std::string& text);
// The text a template control shows (label, button, group box).
QString ItemText(platform::TDialog& dialog, int id);
// A click as the user makes it, and whatever it posts handled.
void Click(platform::TCheckBox* button);
void Settle();

}  // namespace dialog_test
