// The marks of the nonlinear elements on a real canvas: they stand in the
// cells of their elements' markers, which the picture file itself says, and
// change nothing else; none for a linear drive. The actual-scheme window
// draws them too and opens the dialog of the nonlinear elements on a right
// click at an element.
#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/nonlinear_table.h"
#include "dialogs/nonlinear_dialog.h"
#include "platform/canvas_dc.h"
#include "platform/dialog.h"
#include "platform/frame_window.h"
#include "platform/message_box_script.h"
#include "scheme/data_file.h"
#include "scheme/show_ss_window.h"
#include "scheme/str_shema_form.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// The cell (column, row) of marker ".N" in the picture file as it lies on
// the disk: the dot's place in its line.
std::pair<int, int> MarkerCell(int number) {
  const std::string text = testing_support::ReadText(fs::path(TORVIK_RUNTIME_DIR) / "STRSHEMA.VIK");
  const std::string marker = "." + std::to_string(number);
  int row = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    for (size_t at = line.find(marker); at != std::string::npos; at = line.find(marker, at + 1)) {
      const char next = at + marker.size() < line.size() ? line[at + marker.size()] : ' ';
      if (next < '0' || next > '9') return {static_cast<int>(at), row};
    }
    ++row;
    start = end + 1;
  }
  ADD_FAILURE() << "no marker " << marker;
  return {0, 0};
}

class NonlinearMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"SSFORM.INI", "STRSHEMA.VIK"})
      fs::copy_file(fs::path(TORVIK_RUNTIME_DIR) / name, name);
    std::vector<unsigned char> bytes(kHeaderTemplate, kHeaderTemplate + kHeaderSize);
    bytes.resize(kDataFileSize);
    std::memcpy(bytes.data() + kHeaderSize, DefaultTransferKT().data(), kImageSize);
    testing_support::WriteBytes("TORVIK.MAT", bytes);
    working.Init("TORVIK.MAT", &owner);
    settings.Load("SSFORM.INI", &owner);
    scheme.Load("STRSHEMA.VIK", &owner, settings);
  }

  QImage Drawn(const NonlinearTable* table) {
    QImage canvas(800, 320, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    platform::TCanvasDC dc(canvas);
    scheme.DrawPicture(dc, StrShemaForm::STORED);
    if (table != nullptr) scheme.DrawNonlinearMarks(dc, *table);
    return canvas;
  }

  // The pixels of a marker's cells: as wide as the marker's two characters.
  QRect MarkerPixels(int number) const {
    const auto [column, row] = MarkerCell(number);
    return QRect(settings.dxputss + column * settings.mxrectangless, row * settings.istring,
                 2 * settings.mxrectangless, settings.istring);
  }

  testing_support::ScratchDir dir;
  platform::MessageBoxScript boxes;
  platform::TWindow owner;
  SS_DATA_DISK working;
  DATA_FILE settings;
  StrShemaForm scheme;
};

TEST_F(NonlinearMarksTest, MarksStandInTheMarkersCellsAndNowhereElse) {
  NonlinearTable table;
  table.Rows[nl::POWER_AMPLIFIER] = {nl::SATURATION, {1, -1}};
  table.Rows[nl::GEARBOX] = {nl::BACKLASH, {0.01}};
  table.Rows[nl::FRICTION] = {nl::DRY_FRICTION, {0.1, 0.2}};
  table.Rows[nl::ERROR_CHANNEL] = {nl::IDEAL_RELAY, {1}};  // no block of its own
  const QImage plain = Drawn(nullptr);
  const QImage marked = Drawn(&table);
  const std::vector<QRect> cells = {MarkerPixels(4), MarkerPixels(7), MarkerPixels(8)};
  std::vector<int> red(cells.size(), 0);
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      if (plain.pixel(x, y) == marked.pixel(x, y)) continue;
      size_t in = cells.size();
      for (size_t k = 0; k < cells.size(); ++k)
        if (cells[k].contains(x, y)) in = k;
      ASSERT_LT(in, cells.size()) << "a pixel changed at " << x << "," << y;
      EXPECT_EQ(marked.pixel(x, y) & 0xFFFFFFu, 0xFF0000u);
      // The cells were blank: the marks draw on white.
      EXPECT_EQ(plain.pixel(x, y) & 0xFFFFFFu, 0xFFFFFFu);
      ++red[in];
    }
  }
  for (size_t k = 0; k < cells.size(); ++k) EXPECT_GE(red[k], 12) << "mark " << k;
}

TEST_F(NonlinearMarksTest, ALinearDriveHasNoMarks) {
  EXPECT_TRUE(Drawn(nullptr) == Drawn(std::make_unique<NonlinearTable>().get()));
}

TEST_F(NonlinearMarksTest, MarksOfOneKindLookAlikeWhateverTheValues) {
  NonlinearTable small, large;
  small.Rows[nl::SENSING] = {nl::DEAD_ZONE, {0.001}};
  large.Rows[nl::SENSING] = {nl::DEAD_ZONE, {50}};
  const QImage a = Drawn(&small), b = Drawn(&large);
  EXPECT_TRUE(a == b);
  NonlinearTable relay;
  relay.Rows[nl::SENSING] = {nl::IDEAL_RELAY, {1}};
  EXPECT_FALSE(Drawn(&relay).copy(MarkerPixels(1)) == a.copy(MarkerPixels(1)));
}

TEST_F(NonlinearMarksTest, TheActualSchemeShowsMarksAndOpensTheDialogOnARightClick) {
  NonlinearTable table;
  table.Rows[nl::MOTOR] = {nl::SATURATION, {2, -2}};
  std::string error;
  ASSERT_EQ(WriteNonlinearTable("TORVIK.NL", table, error), 1);
  platform::TFrameWindow main(nullptr, "TORVIK");
  main.Attr.W = 800;
  main.Attr.H = 600;
  ASSERT_TRUE(main.Create());
  auto* window = new TShowSS_Window(&main, scheme, working);
  ASSERT_TRUE(window->Create());
  QImage canvas(638, 400, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    platform::TCanvasDC dc(canvas);
    window->Paint(dc);
  }
  // Red under the tint: FF0000 AND A6CAF0.
  int tintedRed = 0;
  const QRect cells = MarkerPixels(5);
  for (int y = cells.top(); y <= cells.bottom(); ++y)
    for (int x = cells.left(); x <= cells.right(); ++x)
      tintedRed += (canvas.pixel(x, y) & 0xFFFFFFu) == 0xA60000u;
  EXPECT_GE(tintedRed, 12);

  std::vector<int> shown;
  auto previous = platform::TDialog::SetDriver([&shown](platform::TDialog& d) {
    shown.push_back(dynamic_cast<TNonlinearDialog&>(d).Place());
    return int{platform::IDCANCEL};
  });
  auto middle = [this](int element) {
    const ElementRect px = scheme.PixelRect(element);
    return platform::TPoint{(px.Left + px.Right) / 2, (px.Top + px.Bottom) / 2};
  };
  const int selected = scheme.Selected;
  window->EvRButtonDown(middle(6));  // the gearbox
  window->EvRButtonDown(middle(7));  // the friction element
  window->EvRButtonDown(middle(5));  // the reduced inertia: no nonlinearity there
  window->EvRButtonDown({1, 1});     // no element
  platform::TDialog::SetDriver(previous);
  EXPECT_EQ(shown, (std::vector<int>{nl::GEARBOX, nl::FRICTION}));
  EXPECT_EQ(scheme.Selected, selected);  // the main window's selection stays
  window->EvCommand(105);
}

}  // namespace
