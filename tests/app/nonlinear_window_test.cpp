// The nonlinear elements in the main window, in a scratch copy of the program
// directory, offscreen: the menu item after «&Показать», the dialog it opens
// at the selected element (the error channel in forms 2–5), a right click
// opening it at the element while a double click keeps the element's own
// dialog, the marks drawn after a change, the status line, and the start-up
// backup of the companion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/torvik_app.h"
#include "app/u_main_window.h"
#include "data/nonlinear_table.h"
#include "dialogs/nonlinear_dialog.h"
#include "platform/dialog.h"
#include "platform/frame_window.h"
#include "platform/message_box_script.h"
#include "platform/resource.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "tests/support/data_files.h"
#include "tests/support/frame_driver.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::IDCANCEL;
using platform::IDOK;
using testing_support::DataFile;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr int kDataPopup = 0;  // "&Данные"

NonlinearTable Read(const char* path) {
  NonlinearTable table;
  bool missing = true;
  std::string error;
  EXPECT_EQ(ReadNonlinearTable(path, table, missing, error), 1) << error;
  EXPECT_FALSE(missing) << path;
  return table;
}

class NonlinearWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::CopyProgramDir(TORVIK_PROGRAM_DIR, dir.Path());
    for (const char* name : {"TORVIKTM.MAT", "TORVIK.NL", "TORVIKTM.NL", "START.FLG", "matlabrc.m"})
      fs::remove(name);
    WriteBytes("TORVIK.MAT", DataFile(1, 42));
  }
  void TearDown() override {
    platform::TDialog::SetDriver(previous);
    frame.reset();
    client.reset();
    Scheme.Release();
  }
  void Start() {
    client = std::make_unique<TUMainWindow>();
    frame = MakeMainFrame(client.get());
    ASSERT_TRUE(frame->Create());
  }
  // Each showing of a dialog: its template and, for the nonlinear elements',
  // the place it shows; `act` plays the user.
  void Drive(std::function<int(platform::TDialog&)> act) {
    previous = platform::TDialog::SetDriver([this, act](platform::TDialog& d) {
      opened.push_back(d.GetResId());
      if (auto* n = dynamic_cast<TNonlinearDialog*>(&d)) places.push_back(n->Place());
      return act(d);
    });
  }
  static platform::TPoint Centre(int element) {
    const ElementRect r = Scheme.PixelRect(element);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Red pixels of the client's canvas in the cells where element `element`'s
  // mark stands.
  int RedInMark(int element) {
    frame->Show();
    QApplication::processEvents();
    client->UpdateWindow();
    const QImage& image = client->Canvas();
    const PixelBox box = Scheme.MarkBox(element);
    int red = 0;
    for (int y = box.Top; y < box.Top + box.Height; ++y)
      for (int x = box.Left; x < box.Left + box.Width; ++x)
        red += (image.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u;
    return red;
  }

  testing_support::ScratchDir dir;
  platform::MessageBoxScript boxes;
  std::unique_ptr<TUMainWindow> client;
  std::unique_ptr<platform::TFrameWindow> frame;
  platform::TDialog::Driver previous;
  std::vector<int> opened, places;
};

TEST_F(NonlinearWindowTest, TheItemFollowsShowInTheDataPopup) {
  const std::vector<platform::MenuItem>& items = platform::FindMenu(1)->Popups[kDataPopup].Items;
  size_t show = 0;
  while (show < items.size() && items[show].Command != cmd::SHOW_SCHEME) ++show;
  ASSERT_LT(show + 1, items.size());
  EXPECT_STREQ(items[show + 1].Text, "&Нелинейности…");
  EXPECT_EQ(items[show + 1].Command, cmd::NONLINEARITIES);
}

TEST_F(NonlinearWindowTest, TheCommandOpensAtTheSelectedElementAndTheMarkFollows) {
  Start();
  Scheme.Selected = 3;  // the power amplifier
  EXPECT_EQ(RedInMark(3), 0);
  Drive([](platform::TDialog& d) {
    auto& n = dynamic_cast<TNonlinearDialog&>(d);
    n.TypeButtons[PlaceTypeSlot(nl::POWER_AMPLIFIER) + 1]->Click();  // saturation
    n.Edits[nl::POWER_AMPLIFIER][0]->SetText("12");
    n.Edits[nl::POWER_AMPLIFIER][1]->SetText("-12");
    return IDOK;
  });
  ASSERT_TRUE(platform::SendCommand(*frame, cmd::NONLINEARITIES));
  EXPECT_EQ(places, std::vector<int>{nl::POWER_AMPLIFIER});
  const NonlinearTable t = Read("TORVIK.NL");
  EXPECT_EQ(t.Rows[nl::POWER_AMPLIFIER].Type, nl::SATURATION);
  EXPECT_EQ(t.Rows[nl::POWER_AMPLIFIER].P[0], 12);
  EXPECT_GE(RedInMark(3), 12);
  EXPECT_EQ(client->StatusLine(), "Форма описания: структурная схема; Нелинейности: насыщение (4)");
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(1, 42));

  // In the other forms the error channel, which the status line names there
  // only when it is on.
  SpecForm = SF_TRANSFER;
  EXPECT_EQ(client->StatusLine(), "Форма описания: передаточная функция");
  Drive([](platform::TDialog&) { return IDCANCEL; });
  platform::SendCommand(*frame, cmd::NONLINEARITIES);
  EXPECT_EQ(places.back(), nl::ERROR_CHANNEL);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(NonlinearWindowTest, ARightClickOpensItAtTheElementADoubleClickTheElementsOwn) {
  Start();
  Drive([](platform::TDialog&) { return IDCANCEL; });
  QWidget* canvas = client->Widget();
  ASSERT_NE(canvas, nullptr);
  const int scale = client->Scale();
  auto at = [scale](platform::TPoint p) { return QPoint(p.x * scale, p.y * scale); };

  QTest::mouseClick(canvas, Qt::RightButton, {}, at(Centre(6)));  // the gearbox
  EXPECT_EQ(Scheme.Selected, 6);
  QTest::mouseClick(canvas, Qt::RightButton, {}, at(Centre(5)));  // no nonlinearity there
  QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(2, 2));   // no element
  EXPECT_EQ(Scheme.Selected, 6);
  QTest::mouseDClick(canvas, Qt::LeftButton, {}, at(Centre(7)));  // the friction element
  EXPECT_EQ(opened, (std::vector<int>{30, 8}));
  EXPECT_EQ(places, std::vector<int>{nl::GEARBOX});
}

TEST_F(NonlinearWindowTest, StartUpBacksUpTheCompanionBesideTheData) {
  NonlinearTable t;
  t.Rows[nl::GEARBOX] = {nl::BACKLASH, {0.02}};
  std::string error;
  ASSERT_EQ(WriteNonlinearTable("TORVIK.NL", t, error), 1);
  WriteBytes("TORVIKTM.NL", std::vector<unsigned char>(414, 1));  // a stale backup
  Start();
  EXPECT_EQ(ReadBytes("TORVIKTM.NL"), ReadBytes("TORVIK.NL"));
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), DataFile(1, 42));
  EXPECT_EQ(client->StatusLine(), "Форма описания: структурная схема; Нелинейности: люфт (7)");
  EXPECT_GE(RedInMark(6), 12);
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  RegisterResources();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
