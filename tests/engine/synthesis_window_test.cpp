// The synthesis window on the offscreen platform: the curves it draws (the
// corrected ЛАЧХ of the rebuilt drive against the uncorrected one plus the
// link's own), the requirements on the step plot, the table's marks, and
// «Применить»: the chosen set handed back to the bit, the window closed; in
// forms 2–5 no «Применить», the link as a transfer function instead.
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <cmath>
#include <filesystem>
#include <limits>

#include "data/hand_back.h"
#include "data/transfer_kt.h"
#include "engine/analysis/frequency_response.h"
#include "engine/design/design_texts.h"
#include "engine/design/synthesis.h"
#include "engine/model/model_file.h"
#include "engine/study/element_blocks.h"
#include "engine/ui/synthesis_window.h"
#include "tests/engine/export_checks.h"
#include "tests/engine/tick_checks.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

using namespace design_texts;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Finds a curve by its displayed name, the first match winning, and returns null when the chart
// has none, so a test can check presence as well as values. The cast is unchecked: the name must
// belong to a line series.
QLineSeries* Series(QChartView* view, const std::string& name) {
  for (QAbstractSeries* s : view->chart()->series())
    if (s->name() == Q(name)) return static_cast<QLineSeries*>(s);
  return nullptr;
}

// Synthesis for the shipped drive with its main loop closed. K11 is set before v goes to both
// SetElementBlocks and RunSynthesis, so the model and the vector describe the same drive. The
// checks are EXPECT because ASSERT needs a void function; after a failure the result is still
// returned.
SynthesisResult DriveSynthesis(const SynthesisRequest& q) {
  TransferKT v = DefaultTransferKT();
  v[kt::K11] = 1;
  Model m;
  std::string error;
  EXPECT_TRUE(ReadModelFile(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", m, error));
  SetElementBlocks(v, m);
  SynthesisResult r;
  EXPECT_TRUE(RunSynthesis(v, &m, q, r, error)) << error;
  return r;
}

TEST(SynthesisWindow, DrawsTheCorrectedLoopAsTheUncorrectedOneWithTheLink) {
  SynthesisRequest q;
  q.Overshoot = 20;
  q.Settling = 0.3;  // k3 sets the gain: the link is all the correction
  const SynthesisResult r = DriveSynthesis(q);
  SynthesisWindow window(r);
  for (bool refined : {true, false}) {
    // The curves are looked up again after each choice, so no pointer from the previous set is
    // used. The last pass leaves the construction chosen for the step plot checks below.
    window.Choose(refined);
    const ProposedSet& set = refined ? r.Refined : r.Construction;
    QLineSeries* corrected = Series(window.Views()[0], kSeriesCorrected);
    QLineSeries* uncorrected = Series(window.Views()[0], kSeriesUncorrected);
    QLineSeries* link = Series(window.Views()[0], kSeriesLink);
    ASSERT_TRUE(corrected && uncorrected && link);
    // The comparison goes by index, so the curves must have equally many points.
    ASSERT_EQ(corrected->count(), uncorrected->count());
    // The drive has no inner feedback: in decibels the corrected loop of the
    // rebuilt model is the uncorrected one plus the link.
    for (int i = 0; i < corrected->count(); i += 37) {
      const double w = corrected->at(i).x();
      EXPECT_NEAR(corrected->at(i).y(), uncorrected->at(i).y() + link->at(i).y(), 1e-6) << w;
    }
    EXPECT_NE(Series(window.Views()[0], kSeriesDesired), nullptr);
    // The link's own ЛАЧХ starts at 20 lg k3.
    EXPECT_NEAR(link->at(0).y(), 20 * std::log10(set.Values.Gain), 1e-3);
  }
  // The step plot: the three responses and the requirements.
  for (const std::string* name : {&kSeriesBefore, &kSeriesConstruction, &kSeriesRefined,
                                  &kSeriesOvershootLimit, &kSeriesTube, &kSeriesSettlingLimit})
    EXPECT_NE(Series(window.Views()[2], *name), nullptr) << *name;
  QLineSeries* sigma = Series(window.Views()[2], kSeriesOvershootLimit);
  // An overshoot of 20 % puts the limit at 1 + 20/100 = 1.2 of the construction's final value: a
  // response settling at 1 has its limit at 1.2.
  EXPECT_NEAR(sigma->at(0).y(), r.Construction.Figures.Step.Final * 1.2, 1e-12);
  QLineSeries* tp = Series(window.Views()[2], kSeriesSettlingLimit);
  EXPECT_EQ(tp->at(0).x(), 0.3);
}

TEST(SynthesisWindow, TheTickAtZeroIsLabelledZero) {
  SynthesisRequest q;
  q.Overshoot = 20;
  q.Settling = 0.3;
  SynthesisWindow window(DriveSynthesis(q));
  for (QChartView* view : window.Views()) ExpectRoundTicksAboutZero(view, "synthesis");
}

TEST(SynthesisWindow, MarksEachFigureMetOrNot) {
  SynthesisRequest q;
  q.Overshoot = 20;
  q.Settling = 0.3;
  q.Quality = 50;  // beyond k3's reach: not met by any set
  const SynthesisResult r = DriveSynthesis(q);
  // The red cells and the verdict below are expected only while this quality stays out of reach.
  ASSERT_FALSE(r.Refined.QualityMet);
  SynthesisWindow window(r);
  QTableWidget* t = window.Table();
  // The row is found by its header, so rows may be reordered; -1 means it was not found.
  int quality = -1;
  for (int i = 0; i < t->rowCount(); ++i)
    if (t->verticalHeaderItem(i)->text() == Q(kRowQuality)) quality = i;
  ASSERT_GE(quality, 0);
  // Columns 0 to 2 all miss the quality of 50 and get the red background; column 3 states the
  // requirement itself.
  for (int j = 0; j < 3; ++j)
    EXPECT_EQ(t->item(quality, j)->background().color(), QColor(0xf8, 0xd7, 0xd7)) << j;
  EXPECT_EQ(t->item(quality, 3)->text(), Q(kAtLeast + "50"));
  EXPECT_EQ(t->item(t->rowCount() - 1, 2)->text(), Q(kNotMet));
}

TEST(SynthesisWindow, ApplyHandsTheChosenSetBackAndCloses) {
  // Declared before the windows, so it is destroyed after them.
  testing_support::ScratchDir dir;
  SynthesisRequest q;
  q.Overshoot = 20;
  q.Settling = 0.3;
  q.Quality = 50;
  q.Gain = GainChoice::K2;
  const SynthesisResult r = DriveSynthesis(q);
  for (bool refined : {false, true}) {
    SynthesisWindow window(r);
    // Shown first, so that the invisible window after the click proves it was closed.
    window.show();
    window.Choose(refined);
    ASSERT_NE(window.ApplyButton(), nullptr);
    QTest::mouseClick(window.ApplyButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    std::vector<hand_back::Value> values;
    std::string error;
    ASSERT_EQ(hand_back::Read(hand_back::kFileName, SF_SCHEME, values, error),
              hand_back::ReadResult::OK)
        << error;
    const LinkValues& set = (refined ? r.Refined : r.Construction).Values;
    // The order in the file is the gain, the time constants, then k2, so n time constants give n +
    // 2 values. Both passes read the same file name, so the size check also fails if the second
    // set is appended to the first.
    std::vector<double> expected{set.Gain};
    expected.insert(expected.end(), set.T.begin(), set.T.end());
    expected.push_back(set.K2);  // k2 carries the gain here
    ASSERT_EQ(values.size(), expected.size());
    // Compared exactly: the numbers must survive writing and reading without loss of digits.
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i].Value, expected[i]) << i;
    EXPECT_EQ(values.back().Name, "k2");
  }
}

TEST(SynthesisWindow, InTheOtherFormsTheLinkIsShownNotApplied) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  v[kt::ZP_K] = 5000;
  // With no zeros this is W(s) = 5000 / (s (s + 2)(s + 100)), whose velocity gain is 5000 /
  // (2·100) = 25.
  const double poles[] = {0, -2, -100};
  for (int i = 0; i < 15; ++i) {
    // NaN marks an empty slot; 0 cannot, being a real pole at the origin here.
    v[static_cast<size_t>(kt::ZEROS + i)] = std::numeric_limits<double>::quiet_NaN();
    v[static_cast<size_t>(kt::POLES + i)] =
        i < 3 ? poles[i] : std::numeric_limits<double>::quiet_NaN();
  }
  SynthesisRequest q;
  q.Overshoot = 30;
  q.Settling = 0.5;
  SynthesisResult r;
  std::string error;
  ASSERT_TRUE(RunSynthesis(v, nullptr, q, r, error)) << error;
  SynthesisWindow window(r);
  EXPECT_EQ(window.ApplyButton(), nullptr);
  bool shown = false;
  // Searching by property finds the text in whatever widget holds it. An object without plainText
  // yields an empty string, and both phrases must stand in the same widget.
  for (QObject* o : window.findChildren<QObject*>()) {
    const QString text = o->property("plainText").toString();
    shown |= text.contains(Q(kLinkFunction)) && text.contains(Q(kInSeries));
  }
  EXPECT_TRUE(shown);
}

TEST(SynthesisWindow, EscClosesAndF1ShowsItsHelpPage) {
  SynthesisRequest q;
  q.Overshoot = 20;
  q.Settling = 0.3;
  const SynthesisResult r = DriveSynthesis(q);
  testing_support::ScratchDir dir;
  // The anchor must carry the name F1 asks for, as the fragment is compared below.
  testing_support::WriteText(
      "TORVIK.HLP", "<html><body><p>top</p><h2><a name=\"synthesis\"></a>S</h2></body></html>");
  SynthesisWindow window(r);
  window.show();
  window.activateWindow();
  // Activation is asynchronous, so the key is sent only once the window has become active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_F1);
  ASSERT_NE(window.Help(), nullptr);
  EXPECT_EQ(window.Help()->source().fragment(), Q(kHelpSynthesisPage));
  // Opening the help may move activation away, so the window takes it back before Esc.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST(SynthesisWindow, AFailedExportLeavesTheOldFile) {
  SynthesisRequest q;
  q.Overshoot = 20;
  q.Settling = 0.3;
  const SynthesisResult r = DriveSynthesis(q);
  testing_support::ScratchDir dir;
  SynthesisWindow window(r);
  window.show();
  // The lambda fits ExportPng to the shared check, which supplies the path and receives the error;
  // the window is captured by reference and outlives the call.
  ExpectFailedExportsLeaveTheOldFile(
      [&](const QString& path, QString& error) { return window.ExportPng(path, error); }, ".png");
}

}  // namespace
}  // namespace engine
