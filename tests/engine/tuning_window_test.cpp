// The tuning window on the offscreen platform, started as the module starts
// it (the data and the model files of a scratch program directory): what it
// draws and writes against the drive's equations worked out in the test
// (the response, σ, tр, tп, the static error, the margins, the poles, a
// hovered point's ζ and ωn), the latest value winning with no older frame
// drawn after a newer one, an unstable setting drawn without a box, a pole
// dragged along its path, the ranges kept within the rules, «Сохранить»
// handing the changed values back and recording the run, «Отменить» and
// Esc handing nothing back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <filesystem>
#include <fstream>

#include "data/hand_back.h"
#include "engine/study/run_history.h"
#include "engine/study/study_texts.h"
#include "engine/tuning/tuning_report.h"
#include "engine/tuning/tuning_texts.h"
#include "engine/ui/tuning_plot.h"
#include "engine/ui/tuning_window.h"
#include "tests/engine/export_checks.h"
#include "tests/engine/tuning_references.h"
#include "tests/support/data_files.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

using namespace tuning_references;
using namespace tuning_texts;
namespace fs = std::filesystem;

// The program directory: the data file and the model as Start leaves them.
class TuningWindowTest : public ::testing::Test {
 protected:
  TuningStart Start(const TransferKT& v, const std::vector<std::string>& args) {
    testing_support::WriteBytes("TORVIK.MAT", testing_support::DataFileOf(v));
    fs::create_directories("ADD");
    fs::copy_file(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", "ADD/TOR_STR.M",
                  fs::copy_options::overwrite_existing);
    TuningStart start;
    std::string error;
    EXPECT_TRUE(PrepareTuning(args, start, error)) << error;
    return start;
  }
  testing_support::ScratchDir dir;
};

// Waits until the frame asked for last is drawn.
bool Settled(const TuningWindow& w) {
  return QTest::qWaitFor([&] { return w.DrawnFrame() == w.RequestedFrame(); }, 20000);
}

bool PathsOf(const TuningWindow& w, int row) {
  return QTest::qWaitFor([&] { return w.Paths().Ok && w.Paths().Row == row; }, 20000);
}

const PlotSeries* Series(const TuningPlot* plot, const std::string& legend) {
  for (const PlotSeries& s : plot->Content().Series)
    if (s.Legend == QString::fromStdString(legend)) return &s;
  return nullptr;
}

// The figures under the plots as plain text, and a number after a name in
// it ("σ = 15.6 %": 15.6).
QString Plain(const QLabel* label) {
  return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}
double After(const QString& text, const std::string& name) {
  const QRegularExpression number(QRegularExpression::escape(QString::fromStdString(name)) +
                                  "([-+0-9.eE]+)");
  const QRegularExpressionMatch m = number.match(text);
  EXPECT_TRUE(m.hasMatch()) << name << " in " << text.toStdString();
  return m.hasMatch() ? m.captured(1).toDouble() : NAN;
}

TEST_F(TuningWindowTest, EverythingDrawnIsWhatTheDrivesEquationsGive) {
  TuningStart start = Start(DefaultTransferKT(), {"k11=1"});
  TuningWindow window(std::move(start));
  window.show();
  ASSERT_TRUE(window.AddRow("k1"));
  window.SetValue(1, 5);
  ASSERT_TRUE(Settled(window));
  const TuningFrame& f = window.Shown();
  ASSERT_EQ(f.Values.size(), 2u);

  TransferKT v = DefaultTransferKT();
  v[kt::K11] = 1;
  v[kt::K1] = 5;
  const double horizon = window.Options().Horizon;
  EXPECT_DOUBLE_EQ(horizon, 0.5);  // the stored grid's, under a step
  const ExactStep exact(DriveEquations(v), window.Options().Amplitude);
  // The curve drawn is the response at its points.
  const PlotSeries* tuned = Series(window.StepPlot(), kLegendTuned);
  ASSERT_NE(tuned, nullptr);
  ASSERT_EQ(tuned->Points.size(), 2000u);
  for (size_t k : {size_t{3}, size_t{500}, size_t{1999}})
    EXPECT_NEAR(tuned->Points[k].y(), exact.Y(tuned->Points[k].x()), 1e-9);
  // The stored setting beside it: K11 = 0, the open chain's response.
  TransferKT stored = DefaultTransferKT();
  const ExactStep open(DriveEquations(stored), window.Options().Amplitude);
  const PlotSeries* thin = Series(window.StepPlot(), kLegendStored);
  ASSERT_NE(thin, nullptr);
  EXPECT_LT(thin->Pen.widthF(), tuned->Pen.widthF());
  for (size_t k : {size_t{100}, size_t{1999}})
    EXPECT_NEAR(thin->Points[k].y(), open.Y(thin->Points[k].x()), 1e-9 * (1 + thin->Points[k].y()));

  // The figures as the window writes them (6 significant digits).
  const Figures x = FiguresOf(exact, horizon, 0.05 * window.Options().Amplitude);
  const QString text = Plain(window.Figures());
  EXPECT_NEAR(After(text, kFigureOvershoot), x.Overshoot, 1e-5 * x.Overshoot);
  EXPECT_NEAR(After(text, kFigureRise), x.Rise, 1e-5 * x.Rise);
  EXPECT_NEAR(After(text, kFigurePeak), x.PeakTime, 1e-5 * x.PeakTime);
  EXPECT_NEAR(After(text, kFigureSettling), x.Settling, 1e-5 * x.Settling);
  EXPECT_NEAR(After(text, kFigureError), x.EndError, 1e-5 * std::abs(x.EndError) + 1e-12);
  const DirectMargins m =
      MarginsOf([&](double w) { return DriveLoopAt(v, w); }, f.Omega.front(), f.Omega.back());
  EXPECT_NEAR(After(text, kFigureGainMargin), m.GainMargin, 1e-5 * std::abs(m.GainMargin));
  EXPECT_NEAR(After(text, kFigurePhaseMargin), m.PhaseMargin, 1e-5 * std::abs(m.PhaseMargin));
  EXPECT_NEAR(After(text, kFigureCrossover), m.Crossover, 1e-5 * m.Crossover);
  EXPECT_NEAR(After(text, kFigurePhaseCrossover), m.PhaseCrossover, 1e-5 * m.PhaseCrossover);
  EXPECT_TRUE(text.contains(QString::fromStdString(kStable)));

  // The poles marked bold are the equations' eigenvalues.
  std::vector<Complex> marked;
  for (const PlotMark& mark : window.PolePlot()->Content().Marks)
    if (mark.Shape == PlotMarkShape::Cross) marked.emplace_back(mark.At.x(), mark.At.y());
  ExpectSamePoles(marked, EquationPoles(v), 1e-9);
  // The margins drawn where they are: Δφ at ωср up from −180°.
  bool phaseSegment = false;
  for (const PlotSeries& s : window.PhasePlot()->Content().Series)
    if (s.Points.size() == 2 && std::abs(s.Points[0].x() - m.Crossover) < 1e-6 * m.Crossover &&
        std::abs(s.Points[0].y() + 180) < 1e-12)
      phaseSegment = std::abs(s.Points[1].y() - (-180 + m.PhaseMargin)) < 1e-6;
  EXPECT_TRUE(phaseSegment);
}

// The required σ and tп shade where the response must not go: beyond the
// steady value by σ, and outside the ±5 % band from tп on (towards −∞ for a
// negative step); the figures say whether each is met, as the exact
// response's figures are.
TEST_F(TuningWindowTest, TheRequirementsShadeWhereTheResponseMustNotGoAndMarkTheFigures) {
  for (double sign : {1.0, -1.0}) {
    TransferKT v = DefaultTransferKT();
    v[kt::STEP_AMPLITUDE] *= sign;
    TuningWindow window(Start(v, {"k11=1", "k1=5"}));
    window.show();
    ASSERT_TRUE(Settled(window));
    v[kt::K11] = 1;
    v[kt::K1] = 5;
    const double amplitude = window.Options().Amplitude;
    ASSERT_EQ(amplitude, v[kt::STEP_AMPLITUDE]);
    const ExactStep exact(DriveEquations(v), amplitude);
    const double band = 0.05 * std::abs(amplitude);
    // The figures of the response turned positive.
    const Figures x = FiguresOf(ExactStep(DriveEquations(v), std::abs(amplitude)),
                                window.Options().Horizon, band);
    ASSERT_GT(x.Overshoot, 1);
    ASSERT_TRUE(std::isfinite(x.Settling));
    EXPECT_TRUE(window.StepPlot()->Content().Regions.empty());
    // Either side of the exact figures: both met, then neither; at 0.8 σ the
    // overshoot allowed lies within the band.
    for (double factor : {1.2, 0.8}) {
      SCOPED_TRACE(testing::Message() << "sign " << sign << ", factor " << factor);
      const double sigma = factor * x.Overshoot, settling = factor * x.Settling;
      window.OvershootEdit()->setText(QString::number(sigma, 'g', 17));
      window.SettlingEdit()->setText(QString::number(settling, 'g', 17));
      window.Requirements()->setChecked(true);
      emit window.SettlingEdit()->editingFinished();
      // Each region by its leftmost corner and its extent, turned positive.
      struct Extent {
        double Left = INFINITY, Low = INFINITY, High = -INFINITY;
      };
      std::vector<Extent> regions;
      for (const PlotRegion& r : window.StepPlot()->Content().Regions) {
        Extent e;
        for (QPointF p : r.Polygon) {
          e.Left = std::min(e.Left, p.x());
          e.Low = std::min(e.Low, sign * p.y());
          e.High = std::max(e.High, sign * p.y());
        }
        regions.push_back(e);
      }
      const double final = std::abs(exact.final), top = final * (1 + sigma / 100);
      const bool between = top > final + band;
      EXPECT_EQ(between, factor > 1);
      ASSERT_EQ(regions.size(), between ? 3u : 2u);
      EXPECT_LT(regions[0].Left, 0);
      EXPECT_NEAR(regions[0].Low, top, 1e-9 * top);
      if (between) {
        EXPECT_NEAR(regions[1].Left, settling, 1e-12);
        EXPECT_NEAR(regions[1].Low, final + band, 1e-9);
        EXPECT_NEAR(regions[1].High, top, 1e-9 * top);
      }
      EXPECT_NEAR(regions.back().Left, settling, 1e-12);
      EXPECT_NEAR(regions.back().High, final - band, 1e-9);
      EXPECT_LT(regions.back().Low, -1e6);
      const QString text = Plain(window.Figures());
      const QString mark = QString::fromStdString(factor > 1 ? kMet : kNotMet);
      const QString other = QString::fromStdString(factor > 1 ? kNotMet : kMet);
      EXPECT_EQ(text.count(mark), 2) << text.toStdString();
      EXPECT_EQ(text.count(other), 0) << text.toStdString();
    }
    window.Requirements()->setChecked(false);
    EXPECT_TRUE(window.StepPlot()->Content().Regions.empty());
    EXPECT_FALSE(Plain(window.Figures()).contains(QString::fromStdString(kMet)));
  }
}

TEST_F(TuningWindowTest, TheLatestValueWinsAndNoOlderFrameIsDrawnAfterANewerOne) {
  TuningStart start = Start(DefaultTransferKT(), {"k11=1"});
  TuningWindow window(std::move(start));
  window.show();
  ASSERT_TRUE(window.AddRow("k1"));
  std::vector<qint64> drawn;
  QObject::connect(&window, &TuningWindow::FrameDrawn,
                   [&](qint64 sequence) { drawn.push_back(sequence); });
  // A drag: 300 positions of the slider, the events handled now and then
  // as a busy window would.
  QSlider* slider = window.Row(1).Slider;
  for (int i = 0; i < 300; ++i) {
    slider->setValue(200 + 2 * i);
    if (i % 25 == 0) QApplication::processEvents();
  }
  const double last = window.RowValue(1).Value;
  ASSERT_TRUE(Settled(window));
  ASSERT_FALSE(drawn.empty());
  for (size_t i = 1; i < drawn.size(); ++i) EXPECT_GT(drawn[i], drawn[i - 1]);
  EXPECT_EQ(drawn.back(), window.RequestedFrame());
  EXPECT_LT(drawn.size(), 300u);  // the values superseded were never drawn
  // What is drawn is the last value's frame.
  ASSERT_EQ(window.Shown().Values.size(), 2u);
  EXPECT_EQ(window.Shown().Values[1].Value, last);
  EXPECT_EQ(window.Shown().Values[1].Value, window.Row(1).Value->value());
}

TEST_F(TuningWindowTest, AnUnstableSettingIsDrawnAndSaidSoWithoutABox) {
  TuningStart start = Start(DefaultTransferKT(), {"k11=1", "k1=40"});
  TuningWindow window(std::move(start));
  window.show();
  ASSERT_TRUE(Settled(window));
  TransferKT v = DefaultTransferKT();
  v[kt::K11] = 1;
  v[kt::K1] = 40;
  const std::vector<Complex> poles = EquationPoles(v);
  const int right = static_cast<int>(
      std::count_if(poles.begin(), poles.end(), [](Complex p) { return p.real() > 0; }));
  ASSERT_GT(right, 0);
  const QString said = QString::fromStdString(kUnstable + std::to_string(right));
  EXPECT_TRUE(Plain(window.Figures()).contains(said));
  bool noted = false;
  for (const PlotNote& n : window.StepPlot()->Content().Notes) noted |= n.Text.contains(said);
  EXPECT_TRUE(noted);
  // Poles right of the axis in red, the others not.
  for (const PlotMark& mark : window.PolePlot()->Content().Marks) {
    if (mark.Shape != PlotMarkShape::Cross) continue;
    EXPECT_EQ(mark.Colour == QColor(0xd6, 0x27, 0x28), mark.At.x() > 0);
  }
  // The growing response is drawn, within the plot's clipped range.
  const PlotSeries* tuned = Series(window.StepPlot(), kLegendTuned);
  ASSERT_NE(tuned, nullptr);
  double largest = 0;
  for (QPointF p : tuned->Points) largest = std::max(largest, std::abs(p.y()));
  EXPECT_GT(largest, window.StepPlot()->Shown().Y1);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible());
  }
}

TEST_F(TuningWindowTest, SaveHandsBackTheChangedValuesAndRecordsTheKeptRun) {
  TransferKT v = DefaultTransferKT();
  v[kt::METHOD] = METHOD_LINSIM;
  TuningStart start = Start(v, {"k11=1"});
  TuningWindow window(std::move(start));
  window.show();
  ASSERT_TRUE(window.AddRow("k1"));
  ASSERT_TRUE(window.AddRow("T7"));  // left as stored: not handed back
  window.SetValue(1, 3);
  ASSERT_TRUE(Settled(window));
  ASSERT_TRUE(window.SaveButton()->isEnabled());
  QTest::mouseClick(window.SaveButton(), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  std::vector<hand_back::Value> back;
  std::string error;
  ASSERT_EQ(hand_back::Read(hand_back::kFileName, SF_SCHEME, back, error),
            hand_back::ReadResult::OK)
      << error;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Name, "k11");
  EXPECT_EQ(back[0].Value, 1);
  EXPECT_EQ(back[1].Name, "k1");
  EXPECT_EQ(back[1].Value, 3);
  // The kept setting, run as Start runs it, waits beside the hand-back and
  // is no entry until the workbench has stored the values.
  std::vector<std::string> damaged;
  EXPECT_TRUE(RunHistory(kRunsFolder).List(damaged).empty());
  EXPECT_TRUE(damaged.empty());
  long long number = 0;
  ASSERT_TRUE(run_entries::AdoptPending(kRunsFolder, number, error)) << error;
  EXPECT_EQ(number, 1);
  const std::vector<HistoryEntry> runs = RunHistory(kRunsFolder).List(damaged);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Data[kt::K1], 3);
  EXPECT_EQ(runs[0].Data[kt::K11], 1);
  EXPECT_EQ(runs[0].Data[kt::T7], v[kt::T7]);
}

TEST_F(TuningWindowTest, CancelEscAndASettingTheRulesRefuseHandBackNothing) {
  {
    TuningWindow window(Start(DefaultTransferKT(), {"k1=3"}));
    window.show();
    QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
  }
  {
    TuningWindow window(Start(DefaultTransferKT(), {"k1=3"}));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
  }
  {
    // A forcing factor of the series link without a lag: the rules would
    // refuse it, the window says which value and offers no «Сохранить».
    TuningWindow window(Start(DefaultTransferKT(), {"T1=0.05"}));
    window.show();
    ASSERT_TRUE(Settled(window));
    EXPECT_FALSE(window.SaveButton()->isEnabled());
    EXPECT_TRUE(Plain(window.Figures()).contains("T1 = 0.05"));
    EXPECT_FALSE(window.Save());
  }
  {
    // The same value given just before «Сохранить», its frame not drawn
    // yet: the values as they stand are checked, not the frame shown.
    TuningWindow window(Start(DefaultTransferKT(), {"k1=3"}));
    window.show();
    ASSERT_TRUE(Settled(window));
    ASSERT_TRUE(window.AddRow("T1"));
    window.SetValue(1, 0.05);
    EXPECT_FALSE(window.Save());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.Notice()->text().contains("T1 = 0.05"))
        << window.Notice()->text().toStdString();
  }
  EXPECT_FALSE(fs::exists(hand_back::kFileName));
  EXPECT_FALSE(fs::exists(kRunsFolder));
}

// Sends a mouse event with the left button held from a press on.
void Mouse(QWidget* w, QEvent::Type type, QPointF at, bool held) {
  QMouseEvent e(type, at, w->mapToGlobal(at),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST_F(TuningWindowTest, APoleDraggedAlongItsPathSetsTheParameter) {
  TuningWindow window(Start(DefaultTransferKT(), {"k11=1", "k1=5"}));
  window.resize(1100, 800);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(Settled(window));
  ASSERT_TRUE(PathsOf(window, 1));
  TuningPlot* plot = window.PolePlot();
  // The pole of the oscillating pair above the axis, and its branch.
  Complex pole;
  for (Complex p : window.Shown().Poles)
    if (p.imag() > 0) pole = p;
  ASSERT_GT(pole.imag(), 0);
  const PolePaths& paths = window.Paths();
  int branch = -1;
  size_t at = 0;
  double nearest = INFINITY;
  for (size_t b = 0; b < paths.Branches.size(); ++b)
    for (size_t i = 0; i < paths.Branches[b].Points.size(); ++i)
      if (std::abs(paths.Branches[b].Points[i].Pole - pole) < nearest) {
        nearest = std::abs(paths.Branches[b].Points[i].Pole - pole);
        branch = static_cast<int>(b);
        at = i;
      }
  ASSERT_GE(branch, 0);
  // A point of the path further on (a larger k1), where the drag ends.
  const std::vector<LocusPoint>& path = paths.Branches[static_cast<size_t>(branch)].Points;
  const LocusPoint target = path[std::min(path.size() - 1, at + path.size() / 6)];
  ASSERT_GT(target.Value, 5);
  const QPointF from = plot->ToPixel({pole.real(), pole.imag()});
  const QPointF to = plot->ToPixel({target.Pole.real(), target.Pole.imag()});
  Mouse(plot, QEvent::MouseButtonPress, from, true);
  for (int step = 1; step <= 8; ++step)
    Mouse(plot, QEvent::MouseMove, from + (to - from) * (step / 8.0), true);
  Mouse(plot, QEvent::MouseButtonRelease, to, false);
  EXPECT_NEAR(window.RowValue(1).Value, target.Value, 1e-3 * target.Value);
  ASSERT_TRUE(Settled(window));
  // The loop at the value the drag set has a pole where the drag ended.
  TransferKT v = DefaultTransferKT();
  v[kt::K11] = 1;
  v[kt::K1] = window.RowValue(1).Value;
  double off = INFINITY;
  for (Complex p : EquationPoles(v)) off = std::min(off, std::abs(p - target.Pole));
  EXPECT_LT(off, 1e-2 * std::abs(target.Pole));
}

TEST_F(TuningWindowTest, APointOfAPathHoveredShowsTheValueDampingAndNaturalFrequency) {
  TuningWindow window(Start(DefaultTransferKT(), {"k11=1", "k1=5"}));
  window.resize(1100, 800);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(PathsOf(window, 1));
  const LocusBranch& b = window.Paths().Branches.front();
  const LocusPoint point = b.Points[b.Points.size() / 3];
  const QPointF pixel = window.PolePlot()->ToPixel({point.Pole.real(), point.Pole.imag()});
  Mouse(window.PolePlot(), QEvent::MouseMove, pixel, false);
  const QString hover = window.HoverText();
  ASSERT_FALSE(hover.isEmpty());
  const double value = After(hover, "k1 = ");
  EXPECT_NEAR(value, point.Value, 1e-5 * point.Value);
  // The loop's pole at that value, its ζ and ωn, from the equations.
  TransferKT v = DefaultTransferKT();
  v[kt::K11] = 1;
  v[kt::K1] = point.Value;
  Complex exact;
  double off = INFINITY;
  for (Complex p : EquationPoles(v))
    if (std::abs(p - point.Pole) < off) off = std::abs(p - point.Pole), exact = p;
  EXPECT_NEAR(After(hover, "ζ = "), -exact.real() / std::abs(exact), 1e-5);
  EXPECT_NEAR(After(hover, "ωn = "), std::abs(exact), 1e-5 * std::abs(exact));
  // Far from every path nothing is shown.
  Mouse(window.PolePlot(), QEvent::MouseMove, QPointF(2, 2), false);
  EXPECT_TRUE(window.HoverText().isEmpty());
}

TEST_F(TuningWindowTest, RangesAreKeptWithinTheRulesLimits) {
  TuningWindow window(Start(DefaultTransferKT(), {"k3=0.5"}));
  window.show();
  const TuningRowControls& c = window.Row(0);
  // k3 not below 0.1 (no correcting link): the range is moved in, and said.
  c.From->setText("0.01");
  c.To->setText("5");
  emit c.From->editingFinished();
  EXPECT_DOUBLE_EQ(window.RowRange(0).From, 0.1);
  EXPECT_DOUBLE_EQ(window.RowRange(0).To, 5);
  EXPECT_TRUE(window.Notice()->text().contains("≥ 0.1"));
  // A logarithmic scale from 0 is refused; the range stays.
  c.From->setText("0");
  c.Scale->setCurrentIndex(1);
  emit c.Scale->activated(1);
  EXPECT_EQ(window.Notice()->text(), QString::fromStdString(kLogNeedsPositive));
  EXPECT_DOUBLE_EQ(window.RowRange(0).From, 0.1);
  // The slider's ends are the range's.
  c.Slider->setValue(0);
  EXPECT_DOUBLE_EQ(window.RowValue(0).Value, 0.1);
  c.Slider->setValue(kSliderSteps);
  EXPECT_DOUBLE_EQ(window.RowValue(0).Value, 5);
  // A second row at most four; a parameter once.
  EXPECT_FALSE(window.AddRow("k3"));
  EXPECT_TRUE(window.AddRow());
  EXPECT_TRUE(window.AddRow());
  EXPECT_TRUE(window.AddRow());
  EXPECT_FALSE(window.AddRow());
  EXPECT_EQ(window.RowCount(), 4);
  window.RemoveRow(1);
  EXPECT_EQ(window.RowCount(), 3);
}

TEST_F(TuningWindowTest, TheGainOfZerosAndPolesIsTheOneParameterFromOne) {
  TransferKT v = testing_support::ZerosPolesVector(4, {-2}, {-1, -3, -5});
  TuningWindow window(Start(v, {}));
  window.show();
  ASSERT_EQ(window.RowCount(), 1);
  EXPECT_EQ(window.RowValue(0).Parameter.Name, "K");
  EXPECT_GE(window.RowRange(0).From, 1.0);
  EXPECT_FALSE(window.AddRow());
  ASSERT_TRUE(Settled(window));
  // The closed loop's steady value K·2/(15 + 2K) for a step of 1.
  window.SetValue(0, 10);
  ASSERT_TRUE(Settled(window));
  ASSERT_TRUE(window.Shown().Figures.Step.Defined);
  EXPECT_NEAR(window.Shown().Figures.Step.Final, 20.0 / 35, 1e-12);
}

TEST_F(TuningWindowTest, FitsTheScreenAndShowsItsHelpPage) {
  // The help that ships has the page, and the menu's table names the command.
  const std::string shipped =
      testing_support::ReadText(std::string(TORVIK_SOURCE_DIR) + "/runtime/TORVIK.HLP");
  EXPECT_NE(shipped.find("<a name=\"" + kHelpTuningPage + "\"></a>"), std::string::npos);
  EXPECT_NE(shipped.find("<tr><td>Подбор параметров…</td><td>Alt+T</td>"), std::string::npos);
  testing_support::WriteText(
      "TORVIK.HLP", "<html><body><p>top</p><h2><a name=\"tuning\"></a>T</h2></body></html>");
  // Within the screen; with four rows on a projector's 800 x 600 too, the
  // buttons on it.
  TuningWindow window(Start(DefaultTransferKT(), {}));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(window.width(), screen.width());
  EXPECT_LE(window.height(), screen.height());
  for (int row = 1; row < 4; ++row) ASSERT_TRUE(window.AddRow());
  window.resize(800, 600);
  QApplication::processEvents();
  EXPECT_EQ(window.size(), QSize(800, 600));
  for (QWidget* button :
       {static_cast<QWidget*>(window.SaveButton()), static_cast<QWidget*>(window.CancelButton())}) {
    const QRect at(button->mapTo(&window, QPoint(0, 0)), button->size());
    EXPECT_TRUE(window.rect().contains(at)) << at.y() << " of " << window.height();
  }
  // Every vertical axis' title runs within its plot's height, however short
  // the plots are.
  for (TuningPlot* plot : window.findChildren<TuningPlot*>()) {
    const int length = QFontMetrics(plot->YTitleFont()).horizontalAdvance(plot->YTitle());
    EXPECT_LE(length, plot->PlotRect().height()) << plot->YTitle().toStdString();
  }
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_F1);
  ASSERT_NE(window.Help(), nullptr);
  EXPECT_EQ(window.Help()->source().fragment(), QString::fromStdString(kHelpTuningPage));
}

// A plot at its least height (a projector's screen with a window manager's
// title bar leaves the step response no more) keeps its vertical title
// whole: smaller, never cut; a title that fits keeps the widget's font.
TEST_F(TuningWindowTest, AShortPlotsVerticalTitleIsMadeSmallerNotCut) {
  TuningPlot plot;
  plot.SetTitles("t", "t, с", QString::fromStdString(kAxisResponse));
  plot.resize(300, kPlotLeastHeight);
  const double height = plot.PlotRect().height();
  QFont bold = plot.font();
  bold.setBold(true);
  ASSERT_GT(QFontMetrics(bold).horizontalAdvance(plot.YTitle()), height);
  EXPECT_LE(QFontMetrics(plot.YTitleFont()).horizontalAdvance(plot.YTitle()), height);
  plot.resize(300, 400);
  EXPECT_EQ(plot.YTitleFont(), bold);
}

TEST_F(TuningWindowTest, ExportsTheResponsesAndThePictureInOneStep) {
  TuningWindow window(Start(DefaultTransferKT(), {"k11=1", "k1=3"}));
  window.show();
  ASSERT_TRUE(Settled(window));
  QString error;
  ASSERT_TRUE(window.ExportCsv("T.CSV", error)) << error.toStdString();
  EXPECT_EQ(testing_support::ReadText("T.CSV"), TuningCsv(window.StoredFrame(), window.Shown()));
  ASSERT_TRUE(window.ExportPng("T.PNG", error)) << error.toStdString();
  EXPECT_FALSE(QImage("T.PNG").isNull());
  ExpectFailedExportsLeaveTheOldFile(
      [&](const QString& path, QString& e) { return window.ExportPng(path, e); }, ".png");
  ExpectFailedExportsLeaveTheOldFile(
      [&](const QString& path, QString& e) { return window.ExportCsv(path, e); }, ".csv");
}

}  // namespace
}  // namespace engine
