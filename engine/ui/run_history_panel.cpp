#include "engine/ui/run_history_panel.h"

#include <QChart>
#include <QIcon>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "engine/lab_report/report_session.h"
#include "engine/model/run_settings.h"
#include "engine/module_texts.h"
#include "engine/report/plot_points.h"
#include "engine/report/report_texts.h"
#include "engine/study/study_texts.h"
#include "engine/ui/overlay_colours.h"
#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"

namespace engine {

namespace {

// The present plot's curves an earlier run is drawn over, by the start of
// their names: coordinate, velocity, acceleration.
const std::string* const kCurveNames[3] = {&kSeriesCoordinate, &kSeriesVelocity,
                                           &kSeriesAcceleration};
// An earlier run takes a colour of its own; its three curves are told
// apart as the present ones are by their axes, and by the line: solid for
// the coordinate, dashed for the velocity, dotted for the acceleration.
const Qt::PenStyle kCurveLines[3] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};

// Gives the first match in the chart's order of series, or nullptr when the plot lacks that curve;
// Draw then skips the output.
QLineSeries* PresentCurve(QChart* chart, int output) {
  const QString start = Q(*kCurveNames[output]);
  for (QAbstractSeries* s : chart->series()) {
    auto* line = qobject_cast<QLineSeries*>(s);
    if (line != nullptr && line->name().startsWith(start)) return line;
  }
  return nullptr;
}

int AngleUnitOf(const TransferKT& v) { return ReadRunSettings(v).AngleUnit; }

// The list's mark of a drawn run: a sample of its line.
QIcon LineSample(const QPen& pen) {
  QPixmap p(32, 12);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  QPen wider = pen;
  wider.setWidthF(2);
  painter.setPen(wider);
  painter.drawLine(0, 6, 32, 6);
  return QIcon(p);
}

}  // namespace

RunHistoryPanel::RunHistoryPanel(QChart* chart, const Calculation& present, RunHistory history,
                                 long long presentNumber, const std::string& notKept,
                                 QWidget* parent)
    : QWidget(parent),
      chart_(chart),
      present_(present),
      history_(std::move(history)),
      presentNumber_(presentNumber) {
  list_ = new QListWidget();
  list_->setWordWrap(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  notes_ = new QLabel();
  notes_->setWordWrap(true);
  notes_->setStyleSheet("color: #a00000");
  notes_->hide();
  clear_ = new QPushButton(Q(kButtonClearHistory));
  connect(clear_, &QPushButton::clicked, this, &RunHistoryPanel::AskClear);

  std::vector<std::string> damaged;
  for (HistoryEntry& e : history_.List(damaged)) {
    if (e.Number == presentNumber_) continue;
    auto* item = new QListWidgetItem(Q(RunLegend(e, present_.Data, present_.Table)), list_);
    std::string all;
    for (const std::string& d : RunDifferences(e.Data, e.Table, present_.Data, present_.Table))
      all += d + "\n";
    item->setToolTip(Q(e.When + "\n" + (all.empty() ? kDiffSame : all)));
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(Qt::Unchecked);
    rows_.push_back({std::move(e), {}});
  }
  if (rows_.empty()) list_->addItem(Q(kHistoryEmpty));
  for (const std::string& d : damaged) Note(d);
  if (!notKept.empty()) Note(kHistoryNotKept + notKept);
  connect(list_, &QListWidget::itemChanged, this, &RunHistoryPanel::Toggled);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(Q(kHistoryPanelTitle)));
  layout->addWidget(list_, 1);
  layout->addWidget(notes_);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(clear_);
  layout->addLayout(buttons);
}

const std::vector<QLineSeries*>& RunHistoryPanel::Drawn(int row) const {
  return rows_.at(static_cast<size_t>(row)).Series;
}

std::vector<long long> RunHistoryPanel::Checked() const {
  std::vector<long long> numbers;
  for (const Row& row : rows_)
    if (!row.Series.empty()) numbers.push_back(row.Entry.Number);
  return numbers;
}

void RunHistoryPanel::Note(const std::string& message) {
  messages_ << Q(message);
  notes_->setText(messages_.join("\n"));
  notes_->show();
}

void RunHistoryPanel::Toggled(QListWidgetItem* item) {
  int index = list_->row(item);
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  Row& row = rows_[static_cast<size_t>(index)];
  if (item->checkState() == Qt::Checked) {
    if (row.Series.empty()) Draw(row, index);
    if (row.Series.empty()) {
      // The table could not be read: the entry is of no use.
      QSignalBlocker block(list_);
      item->setCheckState(Qt::Unchecked);
      item->setFlags(Qt::NoItemFlags);
    }
  } else {
    Remove(row);
  }
  // The workbench's report shows the runs drawn when the window closed.
  std::vector<std::string> numbers;
  for (long long n : Checked()) numbers.push_back(std::to_string(n));
  NoteInReportSession(CurrentSession(), "overlay", numbers);
}

void RunHistoryPanel::Draw(Row& row, int index) {
  HistoryCurves curves;
  std::string error;
  if (!history_.Load(row.Entry, curves, error)) {
    Note(error);
    QMessageBox::warning(this, Q(kCaptionModule), Q(error));
    return;
  }
  // The earlier table is in its own unit of angle; drawn in the present one.
  const double scale =
      UnitScale(AngleUnitOf(row.Entry.Data)) / UnitScale(AngleUnitOf(present_.Data));
  bool legend = true;
  for (int k = 0; k < 3; ++k) {
    QLineSeries* base = PresentCurve(chart_, k);
    if (base == nullptr) continue;
    const std::vector<double>& y = curves.Output[static_cast<size_t>(k)];
    auto* s = new QLineSeries();
    QPen pen(OverlayColour(index), 1.6);
    pen.setStyle(kCurveLines[k]);
    s->setPen(pen);
    s->setName(Q(RunLegend(row.Entry, present_.Data, present_.Table, false)));
    // The cursor reads it beside the present curves, by the curve's name.
    s->setObjectName(kOverlaySeries);
    s->setProperty(kOverlayCurve, Q(*kCurveNames[k]));
    QList<QPointF> points;
    for (size_t i : PlotIndices(y)) points.append(QPointF(curves.Time[i], y[i] * scale));
    s->replace(points);
    chart_->addSeries(s);
    for (QAbstractAxis* axis : base->attachedAxes()) {
      s->attachAxis(axis);
      // Widened so the earlier run is seen whole.
      auto* value = qobject_cast<QValueAxis*>(axis);
      if (value == nullptr || points.isEmpty()) continue;
      double lo = value->min(), hi = value->max();
      for (const QPointF& p : points) {
        double v = axis->orientation() == Qt::Horizontal ? p.x() : p.y();
        if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
      }
      value->setRange(lo, hi);
    }
    if (!legend)
      for (QLegendMarker* m : chart_->legend()->markers(s)) m->setVisible(false);
    legend = false;
    row.Series.push_back(s);
  }
  if (!row.Series.empty()) {
    // An item's icon is a change of the item too: not a check to answer.
    QSignalBlocker block(list_);
    list_->item(index)->setIcon(LineSample(row.Series.front()->pen()));
  }
}

// Finds the index from the row's address, so `row` must be an element of rows_, not a copy.
void RunHistoryPanel::Remove(Row& row) {
  int index = static_cast<int>(&row - rows_.data());
  if (QListWidgetItem* item = list_->item(index); item != nullptr && !row.Series.empty()) {
    QSignalBlocker block(list_);
    item->setIcon(QIcon());
  }
  for (QLineSeries* s : row.Series) {
    // removeSeries hands ownership back, hence the delete.
    chart_->removeSeries(s);
    delete s;
  }
  row.Series.clear();
}

void RunHistoryPanel::AskClear() {
  if (QMessageBox::question(this, Q(kCaptionModule), Q(kHistoryClearQuestion),
                            QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) != QMessageBox::Yes)
    return;
  ClearHistory();
}

void RunHistoryPanel::ClearHistory() {
  // Done before rows_ and list_ are emptied: rows_ holds the pointers to the series, and Remove
  // still looks up the items.
  for (Row& row : rows_) Remove(row);
  rows_.clear();
  {
    QSignalBlocker block(list_);
    list_->clear();
    list_->addItem(Q(kHistoryEmpty));
  }
  std::string error;
  if (!history_.Clear(presentNumber_, error)) {
    Note(error);
    QMessageBox::critical(this, Q(kCaptionModule), Q(error));
  }
}

}  // namespace engine
