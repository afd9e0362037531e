// The earlier analyses beside the present one: a list with check boxes,
// newest first; a checked analysis is laid over the present one's ЛАЧХ,
// ЛФЧХ and closed loop in a colour of its own, its legend saying what
// differs ("анализ 3, 10:15: k3 = 0.1 вместо 1"). A damaged file is named
// and left out.
#pragma once

#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/study/analysis_history.h"

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace engine {

class AnalysisWindow;

class AnalysisHistoryPanel : public QWidget {
 public:
  // `present` is the entry the present analysis was kept as (0: not kept,
  // `notKept` saying why).
  AnalysisHistoryPanel(AnalysisWindow* window, AnalysisHistory history, const TransferKT& data,
                       long long present, const std::string& notKept, QWidget* parent = nullptr);

  QListWidget* List() const { return list_; }
  QStringList Messages() const { return messages_; }
  // The overlay's id in the window of a row, 0 while it is not drawn.
  int Drawn(int row) const;

 private:
  struct Row {
    AnalysisEntry Entry;
    int Overlay = 0;
  };
  void Toggled(QListWidgetItem* item);
  void Note(const std::string& message);

  AnalysisWindow* window_;
  AnalysisHistory history_;
  TransferKT data_;
  std::vector<Row> rows_;
  QStringList messages_;
  QListWidget* list_ = nullptr;
  QLabel* notes_ = nullptr;
};

}  // namespace engine
