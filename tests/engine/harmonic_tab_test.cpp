// The analysis window's tab «Гармоническая линеаризация» on the offscreen
// platform: an ideal relay ±c in the error channel of W = K/(s(Ts + 1)²),
// whose cycle at ω* = 1/T, A* = 2cKT/π lies where the АФЧХ meets −1/N(A) at
// −KT/2; the logarithmic form's levels −20 lg|N(A*)| and −180° − arg N(A*)
// meet the ЛАЧХ and the ЛФЧХ at ω*; Popov's line passes through
// (−1/k_P, j0). The window's zoom reset, exported picture and help reach
// the tab; with two elements, or an element no loop passes through, it
// shows only why.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTextBrowser>
#include <QValueAxis>
#include <cmath>
#include <numbers>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/model/drive_model.h"
#include "engine/nonlinear/harmonic_linearisation.h"
#include "engine/nonlinear/self_oscillation_texts.h"
#include "engine/ui/analysis_window.h"
#include "engine/ui/harmonic_tab.h"
#include "engine/ui/window_kit.h"
#include "tests/engine/harmonic_fixtures.h"
#include "tests/engine/loop_fixture.h"
#include "tests/engine/shipped_model.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

constexpr double kK = kRelayK, kT = kRelayT, kC = kRelayC;

QXYSeries* Named(QChartView* view, const std::string& name) {
  for (QAbstractSeries* s : view->chart()->series())
    if (s->name().startsWith(Q(name))) return qobject_cast<QXYSeries*>(s);
  return nullptr;
}

// The value of a line of points at x, linear between its points.
double At(const QXYSeries* s, double x) {
  const QList<QPointF> p = s->points();
  for (qsizetype i = 1; i < p.size(); ++i)
    if ((p[i - 1].x() - x) * (p[i].x() - x) <= 0)
      return p[i - 1].y() +
             (p[i].y() - p[i - 1].y()) * (x - p[i - 1].x()) / (p[i].x() - p[i - 1].x());
  return NAN;
}

TEST(HarmonicTab, TheCycleWhereTheCurvesMeetInBothForms) {
  testing_support::ScratchDir dir;
  testing_support::WriteText("TORVIK.HLP",
                             "<html><body><h2><a name=\"harmonic\"></a>H</h2></body></html>");
  const LoopAnalysis a = AnalyseData(RelayLoop(), nullptr);
  const HarmonicLinearisation h = AnalyseHarmonic(RelayLoop(), nullptr, Relay());
  ASSERT_EQ(h.Status, HarmonicLinearisation::State::Analysed);
  AnalysisWindow window(a);
  auto* tab = new HarmonicTab(h);
  window.AddPage(
      tab, Q(kTabHarmonic),
      {[tab] { tab->ResetZoom(); }, [tab] { return tab->Figures(); }, kHelpHarmonicPage});
  window.show();
  QTabWidget* tabs = window.Tabs();
  tabs->setCurrentWidget(tab);
  QApplication::processEvents();
  EXPECT_EQ(tabs->tabText(tabs->count() - 1), Q(kTabHarmonic));
  ASSERT_EQ(tab->Pages()->count(), 3);
  ASSERT_EQ(tab->Views().size(), 4);

  // Goldfarb's plane: the stable cycle's mark at −KT/2 on the real axis.
  QChartView* goldfarb = tab->Views()[0];
  QXYSeries* cycle = Named(goldfarb, kSeriesCycleStable);
  ASSERT_NE(cycle, nullptr);
  ASSERT_EQ(cycle->count(), 1);
  EXPECT_NEAR(cycle->at(0).x(), -kK * kT / 2, 1e-9);
  EXPECT_NEAR(cycle->at(0).y(), 0, 1e-9);
  EXPECT_NE(Named(goldfarb, kSeriesWl), nullptr);
  // The curve −1/N(A) = −πA/(4c) runs along the negative real axis; its
  // marks are at round amplitudes.
  QXYSeries* marks = Named(goldfarb, kSeriesMarks);
  ASSERT_NE(marks, nullptr);
  ASSERT_GT(marks->count(), 1);
  for (const QPointF& p : marks->points()) {
    const double amplitude = -4 * kC * p.x() / std::numbers::pi;
    const double mantissa = amplitude / std::pow(10.0, std::floor(std::log10(amplitude)));
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                std::abs(mantissa - 5) < 1e-9)
        << amplitude;
  }
  // On a projector's 800 x 600 the texts beside the cycle and the marks
  // stand clear of each other, the cycle's shown, and the axes are labelled
  // by round numbers, the origin by "0" (not by a sum of steps, −5.55e−17).
  window.resize(800, 600);
  QApplication::processEvents();
  QApplication::processEvents();
  std::vector<QRectF> shown;
  bool cycleShown = false;
  for (QGraphicsItem* item : goldfarb->chart()->childItems()) {
    auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
    if (text == nullptr || !text->isVisible()) continue;
    const QRectF box = text->mapRectToScene(text->boundingRect());
    for (const QRectF& r : shown) EXPECT_FALSE(r.intersects(box)) << text->text().toStdString();
    shown.push_back(box);
    cycleShown = cycleShown || text->text() == Q("A = 0.95493, ω = 10 рад/с");
  }
  EXPECT_GT(shown.size(), 1u);
  EXPECT_TRUE(cycleShown);
  for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
    auto* axis = qobject_cast<QCategoryAxis*>(goldfarb->chart()->axes(o).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_TRUE(axis->categoriesLabels().contains(Q("0")));
    for (const QString& label : axis->categoriesLabels())
      EXPECT_FALSE(label.contains('e')) << label.toStdString();
  }

  // The reading under the mouse at the cycle names it; along the real axis
  // away from the АФЧХ, the curve's amplitude there.
  EXPECT_EQ(tab->ReadingAt(0, cycle->at(0)),
            Q("автоколебания: A = 0.95493, ω = 10 рад/с: устойчивые"));
  const QString reading = tab->ReadingAt(0, QPointF(-0.62, 0));
  EXPECT_TRUE(reading.startsWith(Q(kReadCurve))) << reading.toStdString();
  const double amplitude = reading.mid(Q(kReadCurve).size()).section(':', 0, 0).toDouble();
  EXPECT_NEAR(amplitude, 0.62 * 4 * kC / std::numbers::pi, 0.05);

  // The logarithmic form: the ЛАЧХ at ω* is the level −20 lg N(A*) = −20 lg 2,
  // the ЛФЧХ there −180° (arg N = 0).
  QChartView* magnitude = tab->Views()[1];
  QChartView* phase = tab->Views()[2];
  QXYSeries* lach = Named(magnitude, kSeriesWlLach);
  QXYSeries* level = Named(magnitude, kSeriesLevel);
  ASSERT_NE(lach, nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_NEAR(level->at(0).y(), -20 * std::log10(2.0), 1e-9);
  EXPECT_NEAR(At(lach, 1 / kT), level->at(0).y(), 0.01);
  QXYSeries* lfch = Named(phase, kSeriesWlLfch);
  QXYSeries* phaseLevel = Named(phase, kSeriesPhaseLevel);
  ASSERT_NE(phaseLevel, nullptr);
  EXPECT_NEAR(phaseLevel->at(0).y(), -180, 1e-9);
  EXPECT_NEAR(At(lfch, 1 / kT), -180, 0.1);

  // Popov's line through (−1/k_P, j0), k_P = 2/(KT).
  QChartView* popov = tab->Views()[3];
  QXYSeries* point = Named(popov, kSeriesPopovPoint);
  ASSERT_NE(point, nullptr);
  EXPECT_NEAR(point->at(0).x(), -kK * kT / 2, 1e-6);
  QXYSeries* line = Named(popov, kSeriesPopovLine);
  ASSERT_NE(line, nullptr);
  const QPointF p0 = line->at(0), p1 = line->at(1);
  EXPECT_NEAR(p0.x() + (p1.x() - p0.x()) * (0 - p0.y()) / (p1.y() - p0.y()), -kK * kT / 2, 1e-6);

  // The window's exported picture carries the tab's figures while it is
  // shown; its zoom reset and F1 reach the tab.
  const QStringList figures = window.PictureFigures();
  ASSERT_FALSE(figures.isEmpty());
  EXPECT_TRUE(figures.front().startsWith(Q("автоколебания: A = 0.95493")))
      << figures.front().toStdString();
  auto* x = qobject_cast<QValueAxis*>(goldfarb->chart()->axes(Qt::Horizontal).value(0));
  const double before = x->max();
  goldfarb->chart()->zoom(3);
  EXPECT_NE(x->max(), before);
  window.ResetZoom();
  EXPECT_NEAR(x->max(), before, 1e-12 * std::abs(before) + 1e-12);
  window.ShowHelp();
  ASSERT_NE(window.Help(), nullptr);
  EXPECT_EQ(window.Help()->source().fragment(), Q(kHelpHarmonicPage));
  // The shipped help has the page.
  EXPECT_NE(testing_support::ReadText(std::string(TORVIK_SOURCE_DIR) + "/runtime/TORVIK.HLP")
                .find("<a name=\"" + kHelpHarmonicPage + "\"></a>"),
            std::string::npos);
}

TEST(HarmonicTab, TwoElementsOrNoLoopShowOnlyWhy) {
  const Model model = ShippedModel();
  const HarmonicLinearisation h = AnalyseHarmonic(SchemeData(), &model, SaturationAndBacklash());
  HarmonicTab tab(h);
  EXPECT_TRUE(tab.Views().isEmpty());
  EXPECT_EQ(tab.Pages(), nullptr);
  const QList<QPlainTextEdit*> texts = tab.findChildren<QPlainTextEdit*>();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts.front()->toPlainText().contains(Q("насыщение (b₊ = 110 В, b₋ = -110 В)")));
  EXPECT_TRUE(texts.front()->toPlainText().contains(Q("люфт (b = 0.01 рад), редуктор (7)")));

  // An element whose output does not come back to its input (the main
  // feedback open): no plane without a curve to draw, the reason alone.
  TransferKT open = SchemeData();
  open[kt::K11] = 0;
  NonlinearTable amplifier;
  amplifier.Rows[nl::POWER_AMPLIFIER] = {nl::SATURATION, {110, -110, 0, 0}};
  const HarmonicLinearisation none = AnalyseHarmonic(open, &model, amplifier);
  ASSERT_EQ(none.Status, HarmonicLinearisation::State::Analysed) << none.Fault;
  HarmonicTab alone(none);
  EXPECT_EQ(alone.Pages(), nullptr);
  const QList<QPlainTextEdit*> reason = alone.findChildren<QPlainTextEdit*>();
  ASSERT_EQ(reason.size(), 1);
  EXPECT_TRUE(reason.front()->toPlainText().contains(Q(kHarmonicNoFeedback)));
}

}  // namespace
}  // namespace engine
