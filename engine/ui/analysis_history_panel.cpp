/*
 * Lists the earlier analyses with check boxes and lays the checked ones over the window's curves.
 * The constructor fills list_ and rows_ in step, so a list row's index finds its entry, and
 * Toggled relies on that. Toggled loads the curves when a box is checked, keeps the overlay's id
 * in the row and gives that id back to the window when the box is cleared. Faults gather in the
 * label under the list.
 */
#include "engine/ui/analysis_history_panel.h"

#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "engine/study/analysis_history_texts.h"
#include "engine/ui/analysis_window.h"
#include "engine/ui/overlay_colours.h"
#include "engine/ui/window_kit.h"

namespace engine {

namespace {

QIcon Sample(const QColor& colour) {
  QPixmap p(32, 12);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setPen(QPen(colour, 2));
  painter.drawLine(0, 6, 32, 6);
  return QIcon(p);
}

}  // namespace

AnalysisHistoryPanel::AnalysisHistoryPanel(AnalysisWindow* window, AnalysisHistory history,
                                           const TransferKT& presentData, long long present,
                                           const std::string& notKept, QWidget* parent)
    : QWidget(parent), window_(window), history_(std::move(history)), data_(presentData) {
  list_ = new QListWidget();
  list_->setWordWrap(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  notes_ = new QLabel();
  notes_->setWordWrap(true);
  notes_->setStyleSheet("color: #a00000");
  notes_->hide();
  std::vector<std::string> damaged;
  for (AnalysisEntry& e : history_.List(damaged)) {
    if (e.Number == present) continue;
    // The legend is made before the entry is moved into rows_ below; after the move `e` no longer
    // holds its data.
    auto* item = new QListWidgetItem(Q(AnalysisLegend(e, data_)), list_);
    item->setToolTip(Q(e.When));
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(Qt::Unchecked);
    rows_.push_back({std::move(e), 0});
  }
  // This placeholder has no entry in rows_, so Toggled's range test passes over it.
  if (rows_.empty()) list_->addItem(Q(kAnalysesEmpty));
  for (const std::string& d : damaged) Note(d);
  if (!notKept.empty()) Note(notKept);
  // Connected once the list is filled, so that setting the items up doesn't call Toggled.
  connect(list_, &QListWidget::itemChanged, this, &AnalysisHistoryPanel::Toggled);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(Q(kAnalysesPanelTitle));
  title->setWordWrap(true);
  layout->addWidget(title);
  layout->addWidget(list_, 1);
  layout->addWidget(notes_);
}

// A row out of range throws std::out_of_range; a negative one turns into a huge index and throws
// as well.
int AnalysisHistoryPanel::Drawn(int row) const {
  return rows_.at(static_cast<size_t>(row)).Overlay;
}

void AnalysisHistoryPanel::Note(const std::string& message) {
  messages_ << Q(message);
  notes_->setText(messages_.join("\n"));
  notes_->show();
}

void AnalysisHistoryPanel::Toggled(QListWidgetItem* item) {
  const int index = list_->row(item);
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  Row& row = rows_[static_cast<size_t>(index)];
  // The icon, check state and flags set below would each emit itemChanged and enter this method
  // again.
  QSignalBlocker block(list_);
  if (item->checkState() != Qt::Checked) {
    if (row.Overlay != 0) window_->RemoveOverlay(row.Overlay);
    row.Overlay = 0;
    item->setIcon(QIcon());
    return;
  }
  if (row.Overlay != 0) return;
  AnalysisCurves curves;
  std::string error;
  if (!history_.Load(row.Entry, curves, error)) {
    // An entry that can't be loaded is unchecked and disabled, so it can't be tried again in this
    // panel.
    Note(error);
    item->setCheckState(Qt::Unchecked);
    item->setFlags(Qt::NoItemFlags);
    return;
  }
  // The colour follows the row, so an analysis cleared and checked again comes back in the same
  // one.
  const QColor colour = OverlayColour(index);
  row.Overlay = window_->AddOverlay(curves, colour, AnalysisLegend(row.Entry, data_, false));
  item->setIcon(Sample(colour));
}

}  // namespace engine
