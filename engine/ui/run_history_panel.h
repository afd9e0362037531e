// The earlier runs beside the results of Start: a list with check boxes,
// newest first; a checked run is drawn over the present one in a lighter
// line, its legend saying what differs ("k11 = 2 вместо 1"). A damaged
// entry is named and left out. The button clears the history, after a
// question, all but the present run.
#pragma once

#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

#include "engine/calculation.h"
#include "engine/study/run_history.h"

class QChart;
class QLabel;
class QLineSeries;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace engine {

class RunHistoryPanel : public QWidget {
  Q_OBJECT
 public:
  // `chart` is the results' plot; `presentNumber` the entry the present
  // run was kept as (0 when it could not be kept, `notKept` saying why).
  RunHistoryPanel(QChart* chart, const Calculation& present, RunHistory history,
                  long long presentNumber, const std::string& notKept, QWidget* parent = nullptr);

  QListWidget* List() const { return list_; }
  QPushButton* ClearButton() const { return clear_; }
  // The messages shown: damaged entries, a run not kept, a table that
  // could not be read.
  QStringList Messages() const { return messages_; }
  // The series drawn for the earlier run of a row (empty while unchecked).
  const std::vector<QLineSeries*>& Drawn(int row) const;

  // The numbers of the earlier runs drawn now, in the list's order.
  std::vector<long long> Checked() const;

  // Clears the history without asking (the button asks first).
  void ClearHistory();

 private:
  struct Row {
    HistoryEntry Entry;
    std::vector<QLineSeries*> Series;
  };
  void Toggled(QListWidgetItem* item);
  void Draw(Row& row, int index);
  void Remove(Row& row);
  void AskClear();
  void Note(const std::string& message);

  QChart* chart_;
  const Calculation& present_;
  RunHistory history_;
  long long presentNumber_;
  std::vector<Row> rows_;
  QStringList messages_;
  QListWidget* list_ = nullptr;
  QLabel* notes_ = nullptr;
  QPushButton* clear_ = nullptr;
};

}  // namespace engine
