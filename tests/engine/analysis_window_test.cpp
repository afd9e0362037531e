// The analysis window on the offscreen platform: a tab for each
// characteristic, the margins drawn where the loop has them and not where the
// main feedback is off, the frequency axis in rad/s or Hz, and the exports.
#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QImage>
#include <QLegend>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QValueAxis>
#include <QXYSeries>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/closed_loop_texts.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/model/drive_model.h"
#include "engine/model/model_file.h"
#include "engine/report/analysis_files.h"
#include "engine/report/analysis_report.h"
#include "engine/report/text_format.h"
#include "engine/ui/analysis_window.h"
#include "engine/ui/closed_loop_page.h"
#include "engine/ui/equal_scales.h"
#include "engine/ui/ui_texts.h"
#include "tests/engine/export_checks.h"
#include "tests/engine/loop_fixture.h"
#include "tests/engine/tick_checks.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

using testing_support::ReadText;
using testing_support::ScratchDir;

LoopAnalysis Analyse(const TransferKT& v, const Model* model) { return AnalyseData(v, model); }

// The shipped drive with the main feedback's gain K11.
LoopAnalysis Drive(double k11) {
  Model model;
  std::string error;
  EXPECT_TRUE(
      ReadModelFile(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", model, error))
      << error;
  for (ModelStatement& s : model.Statements)
    if (s.Name == "TF14") s.Gain = k11;
  return Analyse(DefaultTransferKT(), &model);
}

// A transfer function, highest coefficients first; by default
// W = (s + 2)/(s (0.001 s⁴ + 0.013 s³ + 0.132 s² + 1.12 s + 1)).
LoopAnalysis TransferFunction(std::vector<double> num = {1, 2},
                              std::vector<double> den = {0.001, 0.013, 0.132, 1.12, 1, 0}) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_TRANSFER;
  for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
  for (size_t i = 0; i < num.size(); ++i) v[kt::NUMERATOR + 16 - num.size() + i] = num[i];
  for (size_t i = 0; i < den.size(); ++i) v[kt::DENOMINATOR + 16 - den.size() + i] = den[i];
  return Analyse(v, nullptr);
}

QStringList SeriesNames(QChartView* view) {
  QStringList names;
  for (QAbstractSeries* s : view->chart()->series()) names << s->name();
  return names;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The points of the series of that name, −1 without one.
int Points(QChartView* view, const std::string& name) {
  for (QAbstractSeries* s : view->chart()->series())
    if (s->name() == Q(name)) return static_cast<int>(static_cast<QXYSeries*>(s)->count());
  return -1;
}

TEST(AnalysisWindow, HasATabForEachCharacteristicAndDrawsTheMargins) {
  for (bool scheme : {true, false}) {
    LoopAnalysis a = scheme ? Drive(1) : TransferFunction();
    AnalysisWindow window(a);
    QTabWidget* tabs = window.Tabs();
    ASSERT_EQ(tabs->count(), 6);
    const std::string titles[] = {kTabBode,  kTabNyquist, kTabMikhailov,
                                  kTabRoots, kTabHurwitz, kTabClosedLoop};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tabs->tabText(i), Q(titles[i]));
    QList<QChartView*> views = window.Views();
    ASSERT_EQ(views.size(), 5);
    for (QChartView* v : views) EXPECT_FALSE(v->chart()->series().isEmpty());
    QStringList magnitude = SeriesNames(views[0]), phase = SeriesNames(views[1]);
    EXPECT_TRUE(magnitude.contains(Q(kSeriesLach)));
    EXPECT_TRUE(magnitude.contains(Q(kSeriesAsymptote)));
    // The asymptote is drawn over the exact ЛАЧХ, not hidden under it.
    EXPECT_GT(magnitude.indexOf(Q(kSeriesAsymptote)), magnitude.indexOf(Q(kSeriesLach)));
    EXPECT_TRUE(magnitude.contains(Q(kSeriesGainMargin)));
    EXPECT_TRUE(phase.contains(Q(kSeriesPhaseMargin)));
    EXPECT_TRUE(SeriesNames(views[2]).contains(Q(kSeriesCritical)));
    // Every root on the map.
    EXPECT_EQ(Points(views[4], kSeriesClosedPoles), static_cast<int>(a.ClosedPoles.size()));
    EXPECT_EQ(Points(views[4], kSeriesOpenPoles), static_cast<int>(a.Loop.Poles.size()));
    EXPECT_EQ(Points(views[4], kSeriesOpenZeros), static_cast<int>(a.Loop.Zeros.size()));
  }
}

// Every linear axis of the window, the ЛФЧХ's degrees and the closed loop's
// too, labels the tick at zero 0 whatever range a zoom leaves.
TEST(AnalysisWindow, TheTickAtZeroIsLabelledZero) {
  LoopAnalysis a = TransferFunction();
  AnalysisWindow window(a);
  for (QChartView* view : window.Views()) ExpectRoundTicksAboutZero(view, "analysis");
  ExpectRoundTicksAboutZero(window.ClosedPage()->AmplitudeView(), "closed loop");
  ExpectRoundTicksAboutZero(window.ClosedPage()->TimeView(), "closed loop");
}

TEST(AnalysisWindow, WithoutTheMainFeedbackShowsTheForwardPathWithoutMargins) {
  LoopAnalysis a = Drive(0);
  AnalysisWindow window(a);
  QList<QChartView*> views = window.Views();
  EXPECT_FALSE(SeriesNames(views[0]).contains(Q(kSeriesGainMargin)));
  EXPECT_FALSE(SeriesNames(views[1]).contains(Q(kSeriesPhaseMargin)));
  EXPECT_TRUE(SeriesNames(views[0]).contains(Q(kSeriesLach)));
  EXPECT_TRUE(SeriesNames(views[4]).contains(Q(kSeriesForwardPoles)));
}

TEST(AnalysisWindow, TheFrequencyAxisInHertz) {
  LoopAnalysis a = Drive(1);
  AnalysisWindow window(a);
  auto axis = [&](int view) {
    return qobject_cast<QLogValueAxis*>(window.Views()[view]->chart()->axes(Qt::Horizontal)[0]);
  };
  ASSERT_NE(axis(0), nullptr);
  EXPECT_DOUBLE_EQ(axis(0)->max(), a.Frequency.Omega.back());
  window.SetHertz(true);
  for (int view : {0, 1}) {
    EXPECT_EQ(axis(view)->titleText(), Q(kAxisHertz));
    EXPECT_NEAR(axis(view)->max(), a.Frequency.Omega.back() / (2 * std::numbers::pi),
                1e-12 * a.Frequency.Omega.back());
  }
  // A zoom of one characteristic's frequencies moves the other's.
  axis(0)->setRange(1, 10);
  EXPECT_DOUBLE_EQ(axis(1)->min(), 1);
  EXPECT_DOUBLE_EQ(axis(1)->max(), 10);
  window.ResetZoom();
}

// A constant W, and W ≡ 0: characteristics without a curve, criteria of a
// polynomial of degree 0.
TEST(AnalysisWindow, ShowsALoopWithoutDynamics) {
  for (LoopAnalysis a : {TransferFunction({5}, {1}), TransferFunction({0}, {1, 1})}) {
    AnalysisWindow window(a);
    window.show();
    for (int i = 0; i < window.Tabs()->count(); ++i) {
      window.Tabs()->setCurrentIndex(i);
      EXPECT_FALSE(window.Tabs()->currentWidget()->grab().isNull()) << i;
    }
  }
}

// As in the results window: F1 shows the help at the analysis page, Esc
// closes the window.
TEST(AnalysisWindow, EscClosesAndF1ShowsTheHelpAtTheAnalysis) {
  ScratchDir dir;
  testing_support::WriteText(
      "TORVIK.HLP", "<html><body><p>top</p><h2><a name=\"analysis\"></a>A</h2></body></html>");
  LoopAnalysis a = TransferFunction();
  AnalysisWindow window(a);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_F1);
  ASSERT_NE(window.Help(), nullptr);
  EXPECT_EQ(window.Help()->source().fragment(), "analysis");
  EXPECT_TRUE(window.Help()->toPlainText().contains("A"));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST(AnalysisWindow, ExportsTheTableAndTheShownTab) {
  ScratchDir dir;
  LoopAnalysis a = TransferFunction();
  AnalysisWindow window(a);
  window.show();
  QString error;
  ASSERT_TRUE(window.ExportCsv("out.csv", error)) << error.toStdString();
  EXPECT_EQ(ReadText("out.csv"), FreqCsv(a));
  for (int i = 0; i < window.Tabs()->count(); ++i) {
    window.Tabs()->setCurrentIndex(i);
    ASSERT_TRUE(window.ExportPng("tab.png", error));
    EXPECT_FALSE(QImage("tab.png").isNull()) << i;
  }
  EXPECT_FALSE(window.ExportPng("no/such/dir/out.png", error));
  EXPECT_FALSE(window.ExportCsv("no/such/dir/out.csv", error));
}

TEST(AnalysisWindow, AFailedExportLeavesTheOldFile) {
  ScratchDir dir;
  LoopAnalysis a = TransferFunction();
  AnalysisWindow window(a);
  window.show();
  ExpectFailedExportsLeaveTheOldFile(
      [&](const QString& path, QString& error) { return window.ExportCsv(path, error); }, ".csv");
  ExpectFailedExportsLeaveTheOldFile(
      [&](const QString& path, QString& error) { return window.ExportPng(path, error); }, ".png");
}

// The closed loop's tab: A(ω) with its peak M at ωр and the bandwidth's
// mark at ωп where the analysis puts them, h(t) and w(t) below; for
// ωn²/(s² + 2ζωn s + ωn²) with ωn = 10, ζ = 0.3: M = 1/(2ζ√(1 − ζ²)).
TEST(AnalysisWindow, TheClosedLoopTabMarksThePeakAndTheBandwidth) {
  LoopAnalysis a = TransferFunction({100}, {1, 6, 0});
  AnalysisWindow window(a);
  ClosedLoopPage* page = window.ClosedPage();
  ASSERT_NE(page, nullptr);
  const double m = 1 / (2 * 0.3 * std::sqrt(1 - 0.09));
  ASSERT_NEAR(a.Closed.ResonancePeak, m, 1e-9);
  QPointF peak(NAN, NAN);
  double bandwidth = NAN;
  for (QAbstractSeries* s : page->AmplitudeView()->chart()->series()) {
    auto* xy = static_cast<QXYSeries*>(s);
    if (s->name().startsWith(Q(kSeriesResonance))) peak = xy->at(0);
    if (s->name().startsWith(Q(kSeriesBandwidth))) bandwidth = xy->at(1).x();
  }
  EXPECT_NEAR(peak.x(), a.Closed.ResonanceFrequency, 1e-12);
  EXPECT_NEAR(peak.y(), m, 1e-9);
  EXPECT_NEAR(bandwidth, a.Closed.Bandwidth, 1e-12);
  QStringList names;
  for (QAbstractSeries* s : page->TimeView()->chart()->series()) names << s->name();
  EXPECT_TRUE(names.contains(Q(kSeriesTransient)));
  EXPECT_TRUE(names.contains(Q(kSeriesWeight)));
  EXPECT_NE(FormatAnalysis(a).find("показатель колебательности M = max A(ω)/A(0) = " + Num(m)),
            std::string::npos)
      << FormatAnalysis(a);
}

// The number after `key` in `text` (as the reading writes it).
double After(const QString& text, const QString& key) {
  const qsizetype at = text.indexOf(key);
  if (at < 0) return NAN;
  QString rest = text.mid(at + key.size());
  rest.replace("−", "-");
  bool ok = false;
  const double v = rest.section(QChar(' '), 0, 0)
                       .remove(QChar(','))
                       .remove(QChar(':'))
                       .remove(QString("°"))
                       .toDouble(&ok);
  return ok ? v : NAN;
}

// Under the mouse every characteristic reads its nearest point: W = 100/(s² + 10s)
// gives L = 20 lg(100/(ω√(ω² + 100))), φ = −90° − atan(ω/10) and
// W(jω) = 100/(−ω² + 10jω), written out; its closed poles −5 ± 8.66j have
// ζ = 0.5, ωn = 10; A(ω) of the closed loop 100/|100 − ω² + 10jω|.
TEST(AnalysisWindow, EveryCharacteristicReadsTheValuesUnderTheMouse) {
  LoopAnalysis a = TransferFunction({100}, {1, 10, 0});
  AnalysisWindow window(a);
  window.resize(1000, 700);
  window.show();
  for (int tab = 0; tab < window.Tabs()->count(); ++tab) {
    window.Tabs()->setCurrentIndex(tab);
    QCoreApplication::processEvents();
  }
  for (double wanted : {0.7, 3.0, 42.0}) {
    for (int view : {0, 1}) {
      const QString text = window.ReadingAt(view, QPointF(wanted, 0));
      const double w = After(text, "ω = ");
      ASSERT_NEAR(w, wanted, 0.05 * wanted) << text.toStdString();
      const double db = 20 * std::log10(100 / (w * std::hypot(w, 10)));
      EXPECT_NEAR(After(text, "L = "), db, 1e-4 * (1 + std::abs(db))) << text.toStdString();
      const double phase = -90 - std::atan(w / 10) * 180 / std::numbers::pi;
      EXPECT_NEAR(After(text, "φ = "), phase, 1e-3) << text.toStdString();
    }
  }
  window.Tabs()->setCurrentIndex(1);
  QCoreApplication::processEvents();
  const std::complex<double> at = 100.0 / std::complex<double>(-4, 20);  // ω = 2
  const QString nyquist = window.ReadingAt(2, QPointF(at.real(), at.imag()));
  const double w = After(nyquist, "ω = ");
  const std::complex<double> exact = 100.0 / std::complex<double>(-w * w, 10 * w);
  EXPECT_NEAR(w, 2, 0.2) << nyquist.toStdString();
  EXPECT_NEAR(After(nyquist, "Re W = "), exact.real(), 1e-4 * std::abs(exact))
      << nyquist.toStdString();
  EXPECT_NEAR(After(nyquist, "Im W = "), exact.imag(), 1e-4 * std::abs(exact));

  window.Tabs()->setCurrentIndex(3);
  QCoreApplication::processEvents();
  const QString root = window.ReadingAt(4, QPointF(-5, 8.66));
  EXPECT_TRUE(root.startsWith("полюс замкнутой системы -5 + 8.66025j")) << root.toStdString();
  EXPECT_NEAR(After(root, "ζ = "), 0.5, 1e-6) << root.toStdString();
  EXPECT_NEAR(After(root, "ωn = "), 10, 1e-5);
  // Far from every root nothing is read.
  EXPECT_EQ(window.ReadingAt(4, QPointF(-1, 0.5)), QString());
}

// The АФЧХ and the roots' map keep equal scales, the unit circle a circle,
// through a resize and a zoom.
TEST(AnalysisWindow, ThePlanesKeepEqualScalesThroughResizeAndZoom) {
  LoopAnalysis a = TransferFunction();
  AnalysisWindow window(a);
  window.resize(1100, 700);
  window.show();
  for (int view : {2, 4}) {
    window.Tabs()->setCurrentIndex(view == 2 ? 1 : 3);
    QChartView* plane = window.Views()[view];
    auto equal = [&](const char* when) {
      // The layout and the range it brings settle in a few rounds.
      for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
      const double across = PixelsPerUnitAcross(plane), up = PixelsPerUnitUp(plane);
      EXPECT_GT(across, 0) << when;
      EXPECT_NEAR(across, up, 1e-6 * across) << view << " " << when;
    };
    equal("shown");
    window.resize(760, 560);
    equal("resized");
    auto* x = qobject_cast<QValueAxis*>(plane->chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(x, nullptr);
    x->setRange(-1.3, -0.7);
    equal("zoomed");
    plane->chart()->zoomIn(QRectF(plane->chart()->plotArea().topLeft(), QSizeF(40, 200)));
    equal("rubber band");
    window.resize(1100, 700);
  }
}

// The exported picture carries the margins under the tab: W = 3/(s(s + 1)(s + 2))
// crosses −180° at ω = √2 with |W| = 1/2, a gain margin of 20 lg 2 dB; its
// phase margin 90° − atan ωс − atan(ωс/2) where ωс√(1 + ωс²)√(4 + ωс²) = 3.
TEST(AnalysisWindow, TheExportedPictureCarriesTheMargins) {
  ScratchDir dir;
  LoopAnalysis a = TransferFunction({3}, {1, 3, 2, 0});
  AnalysisWindow window(a);
  window.resize(1000, 700);
  window.show();
  const QString figures = window.PictureFigures().join("\n");
  EXPECT_TRUE(figures.contains(Q("Запас по амплитуде " + Num(20 * std::log10(2.0)) +
                                 " дБ на ω = " + Num(std::sqrt(2.0)) + " рад/с")))
      << figures.toStdString();
  double lo = 0.1, hi = 3;
  for (int i = 0; i < 100; ++i) {
    const double w = (lo + hi) / 2;
    (w * std::sqrt(1 + w * w) * std::sqrt(4 + w * w) < 3 ? lo : hi) = w;
  }
  const double pm = 90 - (std::atan(lo) + std::atan(lo / 2)) * 180 / std::numbers::pi;
  const qsizetype at = figures.indexOf("Запас по фазе ");
  ASSERT_GE(at, 0) << figures.toStdString();
  EXPECT_NEAR(figures.mid(at + 14).section(QChar(0xb0), 0, 0).toDouble(), pm, 1e-3);
  QString error;
  ASSERT_TRUE(window.ExportPng("tab.png", error)) << error.toStdString();
  EXPECT_GT(QImage("tab.png").height(), window.Tabs()->currentWidget()->height());
}

// The asymptote's corners are open squares, apart from its dashes in the
// legend, and the gain margin's ends are marks of a fixed size, seen at any
// scale: for 3/(s(s + 1)(s + 2)) at ω = √2, from −20 lg 2 dB to 0.
TEST(AnalysisWindow, TheCornersAndTheGainMarginHaveMarksOfTheirOwn) {
  LoopAnalysis a = TransferFunction({3}, {1, 3, 2, 0});
  AnalysisWindow window(a);
  QChart* magnitude = window.Views()[0]->chart();
  EXPECT_EQ(magnitude->legend()->markerShape(), QLegend::MarkerShapeFromSeries);
  bool corners = false, ends = false;
  for (QAbstractSeries* s : magnitude->series()) {
    auto* scatter = qobject_cast<QScatterSeries*>(s);
    if (scatter == nullptr) continue;
    if (s->name() == Q(kSeriesCorners)) {
      corners = scatter->markerShape() == QScatterSeries::MarkerShapeRectangle;
    } else if (scatter->markerShape() == QScatterSeries::MarkerShapeTriangle &&
               scatter->count() == 2) {
      ends = std::abs(scatter->at(0).x() - std::sqrt(2.0)) < 1e-6 &&
             std::abs(scatter->at(0).y() + 20 * std::log10(2.0)) < 1e-6 && scatter->at(1).y() == 0;
    }
  }
  EXPECT_TRUE(corners);
  EXPECT_TRUE(ends);
}

}  // namespace
}  // namespace engine
