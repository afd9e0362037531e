/*
 * Runs dialogs without a user: the fixture writes a working file from the default vector, opens it
 * and installs a driver that answers each showing with the next queued step. Steps reach controls
 * by id through the helpers below; reading or typing text in a missing control fails the test.
 * WriteData and Stored go to the file itself, so a test sees what a dialog saved. The file is
 * written before working.Init opens it, and the driver found at the start is put back at the end.
 */
#include "tests/dialogs/dialog_test_support.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <cstring>
#include <vector>

namespace dialog_test {

namespace {

constexpr const char* kWorkingFile = "TORVIK.MAT";

template <typename T>
T* Control(platform::TDialog& dialog, int id) {
  for (platform::TControl* c : dialog.Controls()) {
    if (c->GetId() != id) continue;
    // A control with the right id but another type does not end the search; null means that no
    // control matches both.
    if (auto* typed = dynamic_cast<T*>(c)) return typed;
  }
  return nullptr;
}

}  // namespace

DialogTest::DialogTest() {
  WriteData();
  working.Init(kWorkingFile, &owner);
  SpecForm = 1;
  previous_ = platform::TDialog::SetDriver([this](platform::TDialog& dialog) {
    ++showings_;
    if (steps_.empty()) {
      ADD_FAILURE() << "dialog " << dialog.GetResId() << " shown once more than expected";
      return kCancel;
    }
    // The step leaves the queue before it runs, so it may queue further steps, and AllStepsTaken
    // already counts it as taken.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    return step(dialog);
  });
}

DialogTest::~DialogTest() { platform::TDialog::SetDriver(previous_); }

void DialogTest::WriteData(std::initializer_list<std::pair<int, double>> changes) {
  TransferKT image = DefaultTransferKT();
  for (const auto& [index, value] : changes) image[static_cast<size_t>(index)] = value;
  std::vector<unsigned char> bytes(kHeaderTemplate, kHeaderTemplate + kHeaderSize);
  // The bytes that resize adds are zero, so whatever lies past the image is blank.
  bytes.resize(kDataFileSize);
  std::memcpy(bytes.data() + kHeaderSize, image.data(), kImageSize);
  testing_support::WriteBytes(kWorkingFile, bytes);
}

TransferKT DialogTest::Stored() const {
  const std::vector<unsigned char> bytes = testing_support::ReadBytes(kWorkingFile);
  TransferKT image{};
  if (bytes.size() != static_cast<size_t>(kDataFileSize)) {
    ADD_FAILURE() << "the working file has " << bytes.size() << " bytes";
    return image;
  }
  std::memcpy(image.data(), bytes.data() + kHeaderSize, kImageSize);
  return image;
}

std::string DialogTest::FileBytes() const { return testing_support::ReadText(kWorkingFile); }

platform::TEdit* Edit(platform::TDialog& dialog, int id) {
  return Control<platform::TEdit>(dialog, id);
}

platform::TCheckBox* Button(platform::TDialog& dialog, int id) {
  return Control<platform::TCheckBox>(dialog, id);
}

std::string EditText(platform::TDialog& dialog, int id) {
  platform::TEdit* edit = Edit(dialog, id);
  if (edit == nullptr) {
    ADD_FAILURE() << "no edit " << id;
    return {};
  }
  return edit->GetText();
}

void Type(platform::TDialog& dialog, int id, const std::string& text) {
  platform::TEdit* edit = Edit(dialog, id);
  if (edit == nullptr) {
    ADD_FAILURE() << "no edit " << id;
    return;
  }
  edit->SetText(text);
}

QString ItemText(platform::TDialog& dialog, int id) {
  QWidget* w = dialog.GetItem(id);
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
  ADD_FAILURE() << "no text control " << id;
  return {};
}

void Settle() { QCoreApplication::processEvents(); }

void Click(platform::TCheckBox* button) {
  ASSERT_NE(button, nullptr);
  button->Click();
  Settle();
}

}  // namespace dialog_test
