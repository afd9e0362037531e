/*
 * Shows a synthesis result as frequency and step response charts in two tabs, beside a table of
 * three parameter sets and a text report. The constructor fills the table and the report once,
 * since they do not depend on the user's choice. The radio buttons lead to Choose, which records
 * the choice and calls RebuildFrequency; that builds new charts from the result and the chosen
 * set, then points the legends at them. The window keeps a reference to the result and reads it
 * again on each rebuild and on Apply, so the result must outlive the window.
 */
#include "engine/ui/synthesis_window.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>

#include "data/hand_back.h"
#include "engine/analysis/frequency_response.h"
#include "engine/design/design_texts.h"
#include "engine/design/synthesis_report.h"
#include "engine/module_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/ui/chart_zoom.h"
#include "engine/ui/help_page.h"
#include "engine/ui/legend_flow.h"
#include "engine/ui/round_ticks.h"
#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"
#include "engine/ui/window_size.h"

namespace engine {

namespace {

using namespace design_texts;

// The colours keep a meaning across the charts: blue is the uncorrected loop, orange the desired
// line and the construction, green the corrected loop and the refinement.
const QColor kBlue(0x1f, 0x77, 0xb4), kOrange(0xff, 0x7f, 0x0e), kGreen(0x2c, 0xa0, 0x2c),
    kRed(0xd6, 0x27, 0x28), kPurple(0x94, 0x67, 0xbd), kGrey(0x7f, 0x7f, 0x7f);
const QColor kMetCell(0xdd, 0xf4, 0xdd), kNotMetCell(0xf8, 0xd7, 0xd7);

// Points of the frequency characteristics.
constexpr int kFrequencies = 1200;

// A plot of this window, small enough for the window to fit a projector.
QChartView* NewView() {
  // The empty chart is a placeholder, so RebuildFrequency finds an old chart to delete on its
  // first run too, and Choose can tell by its lack of series that nothing is drawn yet.
  auto* view = new ZoomingChartView(new QChart());
  view->setMinimumSize(240, 140);
  return view;
}

QPen Pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, width);
  pen.setStyle(style);
  return pen;
}

// A line on the chart's axes; without a name it stays out of the legend.
void Line(QChart* chart, const QList<QPointF>& points, const std::string& name, const QPen& pen,
          QAbstractAxis* x, QAbstractAxis* y) {
  // The order matters: a series can be attached to an axis only once both belong to the chart, and
  // its legend markers exist only after addSeries. The chart takes ownership of the series.
  auto* s = new QLineSeries();
  s->setPen(pen);
  s->replace(points);
  chart->addSeries(s);
  s->attachAxis(x);
  s->attachAxis(y);
  if (name.empty())
    for (QLegendMarker* m : chart->legend()->markers(s)) m->setVisible(false);
  else
    s->setName(Q(name));
}

QChart* NewChart(const std::string& title) {
  auto* chart = new QChart();
  chart->setTitle(Q(title));
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

// Adds an axis with 5 % of the span as padding at both ends. Equal bounds are first moved apart by
// one each way, so 0 to 0 becomes -1 to 1 and is shown as -1.1 to 1.1. The chart owns the returned
// axis.
QValueAxis* ValueAxis(QChart* chart, const std::string& title, Qt::Alignment side, double lo,
                      double hi, bool degrees = false) {
  if (!(hi > lo)) lo -= 1, hi += 1;
  const double pad = 0.05 * (hi - lo);
  QValueAxis* axis = NewRoundAxis(chart, degrees);
  axis->setTitleText(Q(title));
  axis->setRange(lo - pad, hi + pad);
  chart->addAxis(axis, side);
  return axis;
}

// The frequencies: two decades on both sides of every corner the plot
// shows, logarithmically spaced.
std::vector<double> Frequencies(const SynthesisResult& r) {
  // The crossover seeds the list, so it is never empty and the results of minmax_element can be
  // dereferenced. Both proposed sets contribute whichever one is chosen, which keeps the frequency
  // range the same when the user switches between them.
  std::vector<double> corners{r.Desired.Crossover};
  for (const Asymptote* a : {&r.Uncorrected, &r.Desired.Lines})
    for (const Corner& c : a->Corners) corners.push_back(c.Frequency);
  // A time constant T has its corner at 1/T; zero entries have no corner and would divide by zero.
  for (const ProposedSet* s : {&r.Construction, &r.Refined})
    for (double t : s->Values.T)
      if (t > 0) corners.push_back(1 / t);
  const auto [lo, hi] = std::minmax_element(corners.begin(), corners.end());
  // With corners from 1 to 100 the exponents run from -2 to 4, that is from 0.01 to 10000. The
  // corners must be positive for the logarithm.
  const double from = std::log10(*lo) - 2, to = std::log10(*hi) + 2;
  std::vector<double> w;
  // Dividing by the count less one puts the last point exactly on the upper end of the range.
  for (int i = 0; i < kFrequencies; ++i)
    w.push_back(std::pow(10.0, from + (to - from) * i / (kFrequencies - 1)));
  return w;
}

// A curve waiting to be drawn. The curves are gathered before the axes are made, because the
// vertical range depends on their points. An empty name keeps a curve out of the legend.
struct Curve {
  std::string Name;
  QPen Style;
  QList<QPointF> Points;
};

// Draws the curves over a logarithmic frequency axis with a dashed reference line at the given
// level. The frequencies must be ascending and positive, since the first and the last become the
// axis range.
QChart* FrequencyChart(const std::string& title, const std::string& axis,
                       const std::vector<double>& w, std::vector<Curve> curves, double level,
                       bool degrees) {
  QChart* chart = NewChart(title);
  auto* x = new QLogValueAxis();
  x->setBase(10);
  x->setLabelFormat("%g");
  x->setMinorTickCount(8);
  x->setTitleText(Q(kAxisOmega));
  x->setRange(w.front(), w.back());
  chart->addAxis(x, Qt::AlignBottom);
  // Starting from the level keeps the reference line in view even when the curves lie wholly on
  // one side of it. Infinite or undefined values do not stretch the range.
  double lo = level, hi = level;
  for (const Curve& c : curves)
    for (const QPointF& p : c.Points)
      if (std::isfinite(p.y())) lo = std::min(lo, p.y()), hi = std::max(hi, p.y());
  QValueAxis* y = ValueAxis(chart, axis, Qt::AlignLeft, lo, hi, degrees);
  // The reference line is added before the curves, so they are drawn over it. It gets a legend
  // entry on the phase chart but none on the magnitude chart.
  Line(chart, {QPointF(w.front(), level), QPointF(w.back(), level)}, degrees ? kSeriesMinus180 : "",
       Pen(kGrey, 1, Qt::DashLine), x, y);
  for (const Curve& c : curves) Line(chart, c.Points, c.Name, c.Style, x, y);
  return chart;
}

// The function is evaluated here and not stored, so callers may pass lambdas that capture their
// locals by reference.
QList<QPointF> Sampled(const std::vector<double>& w, const std::function<double(double)>& f) {
  QList<QPointF> points;
  for (double x : w) points.append(QPointF(x, f(x)));
  return points;
}

QChart* MagnitudeChart(const SynthesisResult& r, const ProposedSet& set) {
  const std::vector<double> w = Frequencies(r);
  // The desired ЛАЧХ is straight between its corners.
  QList<QPointF> desired;
  // The two ends and the corners between them are enough to draw the line. The strict comparisons
  // below keep a corner that falls on an end from being added twice. The corners are taken as
  // stored, so they have to be in ascending order or the line would run back on itself.
  desired.append(QPointF(w.front(), r.Desired.Lines.At(w.front())));
  for (const Corner& c : r.Desired.Lines.Corners)
    if (c.Frequency > w.front() && c.Frequency < w.back())
      desired.append(QPointF(c.Frequency, r.Desired.Lines.At(c.Frequency)));
  desired.append(QPointF(w.back(), r.Desired.Lines.At(w.back())));
  const Zpk link = LinkZpk(set.Values);
  // The reference level is 0 dB, so the crossing of a loop's curve with the dashed line is its
  // crossover.
  return FrequencyChart(kChartLach, kAxisMagnitude, w,
                        {{kSeriesUncorrected, Pen(kBlue, 2),
                          Sampled(w, [&](double x) { return MagnitudeDb(r.UncorrectedLoop, x); })},
                         {kSeriesDesired, Pen(kOrange, 2, Qt::DashLine), desired},
                         {kSeriesCorrected, Pen(kGreen, 2.5),
                          Sampled(w, [&](double x) { return MagnitudeDb(set.Figures.Loop, x); })},
                         {kSeriesLink, Pen(kPurple, 1.5),
                          Sampled(w, [&](double x) { return MagnitudeDb(link, x); })}},
                        0, false);
}

// Uses the same frequencies as MagnitudeChart, so the two charts start with equal ranges, which
// the linked zoom in RebuildFrequency builds on. The desired line has no phase curve here.
QChart* PhaseChart(const SynthesisResult& r, const ProposedSet& set) {
  const std::vector<double> w = Frequencies(r);
  const Zpk link = LinkZpk(set.Values);
  return FrequencyChart(
      kChartLfch, kAxisPhase, w,
      {{kSeriesUncorrected, Pen(kBlue, 2),
        Sampled(w, [&](double x) { return PhaseDeg(r.UncorrectedLoop, x); })},
       {kSeriesCorrected, Pen(kGreen, 2.5),
        Sampled(w, [&](double x) { return PhaseDeg(set.Figures.Loop, x); })},
       {kSeriesLink, Pen(kPurple, 1.5), Sampled(w, [&](double x) { return PhaseDeg(link, x); })}},
      -180, true);
}

// Draws the three step responses with the limits from the request. The chosen set must be the
// result's own member and not a copy, because its curve is recognised by address and drawn
// thicker.
QChart* StepsChart(const SynthesisResult& r, const ProposedSet& chosen) {
  QChart* chart = NewChart(kChartSteps);
  // The steady value that scales the limits comes from the chosen set, or from the loop before
  // correction when the chosen one has none, or is 1 when neither is defined.
  const double final = chosen.Figures.Step.Defined     ? chosen.Figures.Step.Final
                       : r.Before.Figures.Step.Defined ? r.Before.Figures.Step.Final
                                                       : 1;
  // The overshoot is in percent: a steady value of 2 with 20 % allowed puts the limit at 2.4.
  const double sigma = final * (1 + r.Request.Overshoot / 100);
  // The view holds the requirements and the responses, an unstable one up
  // to three times the steady value.
  double lo = std::min(0.0, final), hi = std::max(sigma, final * 1.05);
  std::vector<Curve> curves;
  const struct {
    const ProposedSet* Set;
    const std::string* Name;
    QColor Colour;
  } sets[] = {{&r.Before, &kSeriesBefore, kGrey},
              {&r.Construction, &kSeriesConstruction, kOrange},
              {&r.Refined, &kSeriesRefined, kGreen}};
  for (const auto& s : sets) {
    Curve c{*s.Name, Pen(s.Colour, s.Set == &chosen ? 2.5 : 1.5), {}};
    const DesignFigures& f = s.Set->Figures;
    for (size_t i = 0; i < f.Time.size(); ++i) {
      // The absolute value keeps the lower bound below the upper one for a negative steady value,
      // as std::clamp requires. With a steady value of 2 a diverging response is cut at -6 and 6.
      const double y = std::clamp(f.Response[i], -3 * std::abs(final), 3 * std::abs(final));
      c.Points.append(QPointF(f.Time[i], y));
      lo = std::min(lo, y), hi = std::max(hi, y);
    }
    curves.push_back(c);
  }
  QValueAxis* x = ValueAxis(chart, kAxisTime, Qt::AlignBottom, 0, r.Horizon);
  // Sets the range again to drop the padding ValueAxis added, so time starts exactly at 0 and ends
  // at the horizon.
  x->setRange(0, r.Horizon);
  QValueAxis* y = ValueAxis(chart, kAxisResponse, Qt::AlignLeft, lo, hi);
  // The limit lines run far past the horizon, so they still cross the whole plot when the view is
  // zoomed out.
  const double far = 100 * r.Horizon;
  Line(chart, {QPointF(-far, sigma), QPointF(far, sigma)}, kSeriesOvershootLimit,
       Pen(kRed, 1, Qt::DashLine), x, y);
  // The two edges of the settling tube are separate lines, but only the upper one has a name, so
  // the legend shows the tube once.
  for (double side : {-1.0, 1.0})
    Line(chart,
         {QPointF(-far, final * (1 + side * kSettlingBand)),
          QPointF(far, final * (1 + side * kSettlingBand))},
         side > 0 ? kSeriesTube : "", Pen(kGrey, 1, Qt::DashLine), x, y);
  // The vertical line reaches ten spans beyond the responses above and below, for the same reason
  // as the horizontal limits.
  const double tp = r.Request.Settling, span = hi - lo;
  Line(chart, {QPointF(tp, lo - 10 * span), QPointF(tp, hi + 10 * span)}, kSeriesSettlingLimit,
       Pen(kRed, 1, Qt::DashDotLine), x, y);
  for (const Curve& c : curves) Line(chart, c.Points, c.Name, c.Style, x, y);
  return chart;
}

// Leaving out the editable flag makes the cell read-only, while its text can still be selected.
QTableWidgetItem* Cell(const std::string& text) {
  auto* item = new QTableWidgetItem(Q(text));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// Undefined and infinite values are turned into words before Num sees them; the minus sign is put
// on by hand for negative infinity.
std::string Figure(double v) {
  if (std::isnan(v)) return kNone;
  if (std::isinf(v)) return v > 0 ? kInfinite : "−" + kInfinite;
  return Num(v);
}

// Describes the rows as data first and then fills the cells in one loop. The order of the sets
// here must match the first three column headers set below; the fourth column holds the
// requirement.
void FillTable(QTableWidget* table, const SynthesisResult& r) {
  const ProposedSet* sets[] = {&r.Before, &r.Construction, &r.Refined};
  std::vector<int> shown{0, 1, 2, 3, 4, 5, 6};
  // Slot 7 is listed for the scheme form alone.
  if (r.Form == SF_SCHEME) shown.push_back(7);
  struct Row {
    std::string Name;
    std::function<std::string(const ProposedSet&)> Value;
    std::function<bool(const ProposedSet&)> Met;  // null for a row without a requirement
    std::string Wanted;
  };
  std::vector<Row> rows;
  // The slot is captured by value because the lambda runs later, when the loop variable is gone.
  for (int slot : shown)
    rows.push_back({SynthesisResult::SlotName(r.Form, slot),
                    [slot](const ProposedSet& s) { return Num(SlotOf(s.Values, slot)); }, nullptr,
                    ""});
  // Stability is tested first, so an unstable loop reads as unstable whatever its figures hold.
  // For a stable loop NaN means that the response did not settle.
  auto step = [](double v, const ProposedSet& s) {
    return !s.Figures.Stable ? kUnstable : std::isnan(v) ? kNotSettled : Figure(v);
  };
  rows.push_back({kRowOvershoot, [&](const ProposedSet& s) { return step(s.Figures.Overshoot, s); },
                  [](const ProposedSet& s) { return s.OvershootMet; },
                  kAtMost + Num(r.Request.Overshoot)});
  rows.push_back({kRowSettling, [&](const ProposedSet& s) { return step(s.Figures.Settling, s); },
                  [](const ProposedSet& s) { return s.SettlingMet; },
                  kAtMost + Num(r.Request.Settling)});
  // Without a required gain the last column shows the mark for no value; the colour of the cells
  // still follows QualityMet.
  rows.push_back({kRowQuality, [](const ProposedSet& s) { return Figure(s.Figures.Quality); },
                  [](const ProposedSet& s) { return s.QualityMet; },
                  std::isnan(r.Accuracy.Gain) ? kNone : kAtLeast + Num(r.Accuracy.Gain)});
  rows.push_back(
      {kRowPhase, [](const ProposedSet& s) { return Figure(s.Figures.PhaseMargin); }, nullptr, ""});
  rows.push_back({kRowGainMargin, [](const ProposedSet& s) { return Figure(s.Figures.GainMargin); },
                  nullptr, ""});
  rows.push_back({kRowMet, [](const ProposedSet& s) { return s.Met ? kMet : kNotMet; },
                  [](const ProposedSet& s) { return s.Met; }, ""});

  table->setColumnCount(4);
  table->setRowCount(static_cast<int>(rows.size()));
  table->setHorizontalHeaderLabels(
      {Q(kTableBefore), Q(kTableConstruction), Q(kTableRefined), Q(kTableRequired)});
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const Row& row = rows[static_cast<size_t>(i)];
    table->setVerticalHeaderItem(i, new QTableWidgetItem(Q(row.Name)));
    for (int j = 0; j < 3; ++j) {
      QTableWidgetItem* item = Cell(row.Value(*sets[j]));
      // Rows without a requirement have a null Met and keep the plain background.
      if (row.Met) item->setBackground(row.Met(*sets[j]) ? kMetCell : kNotMetCell);
      table->setItem(i, j, item);
    }
    table->setItem(i, 3, Cell(row.Wanted));
  }
  table->setWordWrap(false);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(true);
  table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

}  // namespace

// The reference is stored and not copied. ModuleWindows::Synthesis keeps the result in a local
// variable until its event loop returns, which satisfies this.
SynthesisWindow::SynthesisWindow(const SynthesisResult& r, QWidget* parent)
    : QWidget(parent), r_(r) {
  setWindowTitle(Q(kSynthesisWindowTitle));
  tabs_ = new QTabWidget();
  magnitude_ = NewView();
  phase_ = NewView();
  steps_ = NewView();
  // Their legends under them wrap, whole at any width.
  QList<LegendFlow*> bodeLegends;
  tabs_->addTab(PlotsWithLegends({magnitude_, phase_}, &bodeLegends), Q(kTabBode));
  // The legends are expected in the order in which the views were passed: magnitude, then phase.
  magnitudeLegend_ = bodeLegends[0];
  phaseLegend_ = bodeLegends[1];
  tabs_->addTab(PlotWithLegend(steps_, &stepsLegend_), Q(kTabSteps));

  table_ = new QTableWidget();
  FillTable(table_, r);
  auto* report = new QPlainTextEdit(Q(SynthesisText(r)));
  report->setReadOnly(true);
  report->setLineWrapMode(QPlainTextEdit::NoWrap);
  report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* side = new QSplitter(Qt::Vertical);
  side->addWidget(table_);
  side->addWidget(report);
  side->setMinimumWidth(240);

  const bool scheme = r.Form == SF_SCHEME;
  auto* choice = new QHBoxLayout();
  choice->addWidget(new QLabel(Q(scheme ? kChosenSet : kShownSet)));
  refined_ = new QRadioButton(Q(kSeriesRefined));
  built_ = new QRadioButton(Q(kSeriesConstruction));
  auto* group = new QButtonGroup(this);
  group->addButton(refined_);
  group->addButton(built_);
  // Checked before the signal is connected, so this does not start a rebuild while the window is
  // half built; RebuildFrequency is called once at the end of the constructor.
  refined_->setChecked(true);
  choice->addWidget(refined_);
  choice->addWidget(built_);
  choice->addStretch(1);
  // One connection serves both buttons: the group is exclusive, so checking the other button
  // unchecks this one and calls Choose(false).
  connect(refined_, &QRadioButton::toggled, this, [this](bool on) { Choose(on); });

  ExportRow row;
  row.ResetZoom = [this] { ResetZoom(); };
  row.PngName = kSynthesisPngName;
  row.WritePng = [this](const QString& path, QString& error) { return ExportPng(path, error); };
  // In other forms the button is not created and apply_ stays null, so users of ApplyButton must
  // check it.
  if (scheme) {
    apply_ = new QPushButton(Q(kButtonApply));
    connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
    row.BeforeClose = {apply_};
  }
  QHBoxLayout* buttons = MakeExportRow(this, row).Layout;
  AddWindowKeys(this, [this] { ShowHelp(); });

  auto* top = new QSplitter(Qt::Horizontal);
  top->addWidget(tabs_);
  top->addWidget(side);
  top->setStretchFactor(0, 3);
  top->setStretchFactor(1, 2);
  top->setSizes({760, 520});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(top, 1);
  layout->addLayout(choice);
  layout->addLayout(buttons);
  // Must come after the views and the legends exist, since it uses them all.
  RebuildFrequency();
  ResizeWithinScreen(this, 1280, 760);
}

QList<QChartView*> SynthesisWindow::Views() const { return {magnitude_, phase_, steps_}; }

// Called both by the radio buttons and directly by code, and brings the buttons, the stored choice
// and the charts into agreement.
void SynthesisWindow::Choose(bool refined) {
  // Checking the other button emits toggled, which enters this method again. On Choose(false) from
  // code the inner call stores the choice and rebuilds; the outer one then finds nothing changed
  // and returns, so the charts are built once.
  if (refined_->isChecked() != refined) (refined ? refined_ : built_)->setChecked(true);
  if (refinedChosen_ == refined && magnitude_->chart()->series().size() > 0) return;
  refinedChosen_ = refined;
  RebuildFrequency();
}

// Replaces the charts of all three views for the chosen set. Any zoom is lost, because the new
// charts start with their full ranges.
void SynthesisWindow::RebuildFrequency() {
  const ProposedSet& set = refinedChosen_ ? r_.Refined : r_.Construction;
  for (QChartView* view : Views()) {
    QChart* old = view->chart();
    view->setChart(view == magnitude_ ? MagnitudeChart(r_, set)
                   : view == phase_   ? PhaseChart(r_, set)
                                      : StepsChart(r_, set));
    // setChart hands the ownership of the previous chart back to the caller, so it has to be
    // deleted here, after the view has let go of it. Its series and axes go with it.
    delete old;
  }
  magnitudeLegend_->SetChart(magnitude_->chart());
  phaseLegend_->SetChart(phase_->chart());
  stepsLegend_->SetChart(steps_->chart());
  // The two characteristics share the frequency range: a zoom of one moves
  // the other.
  auto* mx = qobject_cast<QLogValueAxis*>(magnitude_->chart()->axes(Qt::Horizontal).value(0));
  auto* px = qobject_cast<QLogValueAxis*>(phase_->chart()->axes(Qt::Horizontal).value(0));
  // Without both axes the charts still show, but their zooms are not linked.
  if (mx == nullptr || px == nullptr) return;
  // The two connections do not call each other endlessly, because setting an unchanged range emits
  // no signal. They vanish with the old axes, so rebuilding does not pile them up.
  connect(mx, &QLogValueAxis::rangeChanged, px, [px](qreal lo, qreal hi) { px->setRange(lo, hi); });
  connect(px, &QLogValueAxis::rangeChanged, mx, [mx](qreal lo, qreal hi) { mx->setRange(lo, hi); });
}

// Takes the set by the same test as RebuildFrequency, so what is handed back is what the charts
// show. The window closes only after the write has succeeded; on failure the user can try again or
// choose the other set.
bool SynthesisWindow::Apply() {
  const ProposedSet& set = refinedChosen_ ? r_.Refined : r_.Construction;
  std::vector<hand_back::Value> values;
  for (const NamedValue& v : HandBackValues(r_, set)) values.push_back({v.Name, -1, v.Value});
  std::string error;
  if (!hand_back::Write(hand_back::kFileName, values, error)) {
    QMessageBox::critical(this, Q(kCaptionModule), Q(kHandBackFailed + error));
    return false;
  }
  close();
  return true;
}

void SynthesisWindow::ShowHelp() { ShowHelpPage(this, help_, kHelpSynthesisPage); }

// Resets the charts of both tabs, including the one that is hidden.
void SynthesisWindow::ResetZoom() {
  for (QChartView* view : Views()) view->chart()->zoomReset();
}

// Takes the whole page of the current tab, so the frequency tab gives both of its plots in one
// picture.
bool SynthesisWindow::ExportPng(const QString& path, QString& error) const {
  return SaveWidgetPng(tabs_->currentWidget(), path, error);
}

}  // namespace engine
