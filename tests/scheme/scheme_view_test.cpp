// The windows of the scheme on the offscreen platform: the element dialogs
// with their load-show-accept loop, the actual-scheme window's attributes,
// tint and closing, and the highlight on a real canvas.
#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/element_names.h"
#include "data/ss_data_disk.h"
#include "dialogs/dialog_openers.h"
#include "dialogs/ss_dialog.h"
#include "platform/canvas_dc.h"
#include "platform/dialog.h"
#include "platform/frame_window.h"
#include "platform/message_box_script.h"
#include "platform/resource.h"
#include "resources/resources.h"
#include "rules/transfer_records.h"
#include "scheme/data_file.h"
#include "scheme/show_ss_window.h"
#include "scheme/str_shema_form.h"
#include "tests/scheme/scheme_test_support.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Lays the file out as the header template followed by the raw image of the values, which is what
// ReadDataFile undoes. Bytes not covered by the two copies stay zero.
void WriteDataFile(const TransferKT& v) {
  std::vector<unsigned char> bytes(kDataFileSize);
  std::memcpy(bytes.data(), kHeaderTemplate, kHeaderSize);
  std::memcpy(bytes.data() + kHeaderSize, v.data(), kImageSize);
  testing_support::WriteBytes("TORVIK.MAT", bytes);
}

// Takes the values straight from the disk, past the working object, so a test sees what was really
// stored. The file must hold the header and the whole image, since the length is not checked here.
TransferKT ReadDataFile() {
  std::vector<unsigned char> bytes = testing_support::ReadBytes("TORVIK.MAT");
  TransferKT v{};
  std::memcpy(v.data(), bytes.data() + kHeaderSize, kImageSize);
  return v;
}

// Gives null when no control has the id or the one that has it is not an edit. The steps below use
// the result at once, so they may only ask for ids the dialog has.
platform::TEdit* EditOf(platform::TDialog& dialog, int id) {
  for (platform::TControl* c : dialog.Controls()) {
    if (c->GetId() == id) return dynamic_cast<platform::TEdit*>(c);
  }
  return nullptr;
}

// Each test starts from the shipped settings and picture and a data file of default values. The
// order in SetUp matters: the files must exist before they are loaded, and the scheme takes the
// settings already read.
class SchemeWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(TORVIK_RUNTIME_DIR) / "SSFORM.INI", "SSFORM.INI");
    fs::copy_file(fs::path(TORVIK_RUNTIME_DIR) / "STRSHEMA.VIK", "STRSHEMA.VIK");
    WriteDataFile(DefaultTransferKT());
    working.Init("TORVIK.MAT", &owner);
    settings.Load("SSFORM.INI", &owner);
    scheme.Load("STRSHEMA.VIK", &owner, settings);
  }
  // The driver set by Drive holds a pointer to this fixture, so it must be replaced before the
  // fixture goes away.
  void TearDown() override { platform::TDialog::SetDriver(previous); }
  // The user's part in each showing, in order.
  void Drive(std::vector<platform::TDialog::Driver> steps) {
    previous =
        platform::TDialog::SetDriver([this, steps = std::move(steps)](platform::TDialog& dialog) {
          size_t at = static_cast<size_t>(showings++);
          // A surplus showing is counted and fails the test, and the cancel lets the accept loop
          // finish instead of showing the dialog forever.
          if (at >= steps.size()) {
            ADD_FAILURE() << "the dialog came back once too often";
            return int{platform::IDCANCEL};
          }
          return steps[at](dialog);
        });
  }

  testing_support::ScratchDir dir;
  platform::MessageBoxScript boxes;
  platform::TWindow owner;
  SS_DATA_DISK working;
  DATA_FILE settings;
  StrShemaForm scheme;
  platform::TDialog::Driver previous;
  int showings = 0;
};

TEST_F(SchemeWindows, EachElementDialogHasItsFieldsAndCaption) {
  // The number of edits of each element, with ids running from 151: element 2 has seven, 151 to
  // 157. Elements count from 0 but their dialog templates from 1, hence element + 1 below.
  const int fields[14] = {1, 1, 7, 1, 2, 1, 1, 1, 1, 1, 2, 1, 2, 1};
  for (int element = 0; element < 14; ++element) {
    TSSDialog dialog(&owner, element + 1, element);
    std::vector<int> ids;
    for (platform::TControl* c : dialog.Controls()) ids.push_back(c->GetId());
    std::vector<int> expected;
    for (int i = 0; i < fields[element]; ++i) expected.push_back(151 + i);
    EXPECT_EQ(ids, expected) << "element " << element;
    EXPECT_EQ(dialog.GetCaption(), kElementNames[element]);
    EXPECT_EQ(dialog.TransferBuffer, &ParamTransfer);
    const platform::DialogTemplate* t = platform::FindDialog(element + 1);
    ASSERT_NE(t, nullptr);
    // The control objects made by the dialog need an edit of the same id in the template, so both
    // sides are checked.
    for (int id : expected) {
      bool found = false;
      for (const platform::ControlTemplate& c : t->Controls) {
        found = found || (c.Id == id && c.Kind == platform::ControlKind::Edit);
      }
      EXPECT_TRUE(found) << "template " << element + 1 << " lacks edit " << id;
    }
  }
}

// The first text lacks its closing bracket and is refused, which must bring the dialog back with
// both texts as typed and not with the stored 0.39 and 0.2. After the correction 2*(3+1) is stored
// as 8, and the 0.25 typed in the first showing is stored with it.
TEST_F(SchemeWindows, RefusedValuesComeBackAsTypedThenAreStored) {
  scheme.Selected = 4;  // the motor: K5 and T7
  Drive({
      [](platform::TDialog& d) {
        EXPECT_EQ(EditOf(d, 151)->GetText(), "0.39");
        EXPECT_EQ(EditOf(d, 152)->GetText(), "0.2");
        EditOf(d, 151)->SetText("2*(3");
        EditOf(d, 152)->SetText("0.25");
        return int{platform::IDOK};
      },
      [](platform::TDialog& d) {
        EXPECT_EQ(EditOf(d, 151)->GetText(), "2*(3");
        EXPECT_EQ(EditOf(d, 152)->GetText(), "0.25");
        EditOf(d, 151)->SetText("2*(3+1)");
        return int{platform::IDOK};
      },
  });
  scheme.OpenSelected(&owner, working);
  EXPECT_EQ(showings, 2);
  EXPECT_FALSE(boxes.Shown().empty());  // the interpreter said why
  const TransferKT stored = ReadDataFile();
  EXPECT_EQ(stored[kt::K5], 8);
  // An exact comparison is fine here, as 0.25 has an exact binary form.
  EXPECT_EQ(stored[kt::T7], 0.25);
}

TEST_F(SchemeWindows, CancelAfterARefusalStoresNothing) {
  Drive({
      [](platform::TDialog& d) {
        EditOf(d, 151)->SetText("abc");
        return int{platform::IDOK};
      },
      [](platform::TDialog& d) {
        // A valid value, so only the cancel can be the reason that the file keeps its default.
        EditOf(d, 151)->SetText("7");
        return int{platform::IDCANCEL};
      },
  });
  RunElementDialog(&owner, working, 0);
  EXPECT_EQ(showings, 2);
  EXPECT_EQ(ReadDataFile()[kt::K1], DefaultTransferKT()[kt::K1]);
}

TEST_F(SchemeWindows, NoDialogForAnElementOutsideTheScheme) {
  // With no steps given, any showing at all is a failure. The elements -1 and 14 lie just outside
  // the valid range of 0 to 13.
  Drive({});
  for (int element : {-1, 14}) RunElementDialog(&owner, working, element);
  scheme.Selected = 14;
  scheme.OpenSelected(&owner, working);
  EXPECT_EQ(showings, 0);
}

TEST_F(SchemeWindows, ActualSchemeWindowIsTintedAndClosesOnEscape) {
  platform::TFrameWindow main(nullptr, "TORVIK");
  main.Attr.W = 800;
  main.Attr.H = 600;
  ASSERT_TRUE(main.Create());
  auto* window = new TShowSS_Window(&main, scheme, working);
  EXPECT_EQ(window->Attr.Style, 0x90C80000u);
  EXPECT_EQ(window->Attr.W, 638);
  EXPECT_EQ(window->Attr.H, 400);
  EXPECT_EQ(window->Attr.AccelTable, 2);
  // Centred across the screen, but never left of it: a width of 1024 gives 193, and a screen
  // narrower than 638 gives 0.
  EXPECT_EQ(window->Attr.X, std::max(0, (platform::FullScreenClientWidth() - 638) / 2));
  ASSERT_TRUE(window->Create());
  EXPECT_EQ(window->GetCaption(), "Структурная схема в натуре");
  EXPECT_EQ(main.NumChildren(), 1);

  QImage canvas(638, 400, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    platform::TCanvasDC dc(canvas);
    window->Paint(dc);
  }
  // The ground takes the tint; the ink of the picture stays black.
  EXPECT_EQ(canvas.pixel(630, 390) & 0xFFFFFFu, 0xA6CAF0u);
  int black = 0, other = 0;
  // Only the rows of the picture are scanned. Their number must stay within the 400 rows of the
  // canvas, because reading a pixel outside the image is not valid.
  for (int y = 0; y < scheme.LineCount * settings.istring; ++y) {
    for (int x = 0; x < 638; ++x) {
      const uint32_t p = canvas.pixel(x, y) & 0xFFFFFFu;
      if (p == 0) {
        ++black;
      } else if (p != 0xA6CAF0u) {
        ++other;
      }
    }
  }
  EXPECT_GT(black, 1000);
  EXPECT_LT(other, black);  // anti-aliased edges of the letters only

  // Command 104 is accepted and leaves the window open, while 105 takes it from its parent. The
  // window pointer is not used after that.
  EXPECT_TRUE(window->EvCommand(104));
  EXPECT_EQ(main.NumChildren(), 1);
  EXPECT_TRUE(window->EvCommand(105));
  EXPECT_EQ(main.NumChildren(), 0);
}

TEST_F(SchemeWindows, HighlightDrawnTwiceRestoresTheCanvas) {
  QImage canvas(800, 320, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  platform::TCanvasDC dc(canvas);
  scheme.DrawPicture(dc, StrShemaForm::STORED);
  const QImage plain = canvas.copy();
  scheme.Highlight(dc);
  const QImage first = canvas.copy();
  const ElementRect px = scheme.PixelRect(0);
  // QRect takes a width and a height, so the right and bottom edges are turned into differences.
  const QRect inside(px.Left, px.Top, px.Right - px.Left, px.Bottom - px.Top);
  EXPECT_FALSE(canvas.copy(inside) == plain.copy(inside));
  // Step gets no device context, so the Highlight after it must both take the mark off element 0
  // and draw the new one.
  scheme.Step('+');
  scheme.Highlight(dc);
  EXPECT_TRUE(canvas.copy(inside) == plain.copy(inside));
  scheme.Step('-');
  scheme.Highlight(dc);
  // Compares the whole canvas, so a trace left by the mark of the other element would show as
  // well.
  EXPECT_TRUE(canvas == first);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt needs the application object before any window is made, and it has to outlive all the
  // tests.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Registered before the tests run, because they look up dialog templates by number.
  RegisterResources();
  return RUN_ALL_TESTS();
}
