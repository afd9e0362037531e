// The run history of Start: RUNS/ in the program directory keeps the last
// kRunHistoryLimit runs, each in a folder of its own, numbered in the order
// of the runs (RUNS/000012): the table RESULT.CSV as Start wrote it and
// SETTINGS.TXT, the settings that produced it (the whole parameter vector,
// with the form and the method in words, and the rows of the nonlinear
// elements that were on; an entry without them is of a linear drive). Nothing is kept beyond the
// limit. A folder is written under a temporary name and renamed when whole, so a run cut short
// leaves no half entry; an entry damaged all the same is skipped with a message, never taken for a
// run.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/nonlinear_table.h"
#include "data/run_entries.h"
#include "data/transfer_kt.h"
#include "engine/calculation.h"

namespace engine {

constexpr int kRunHistoryLimit = run_entries::kLimit;

struct HistoryEntry {
  long long Number = 0;
  std::string Folder;  // "RUNS/000012"
  std::string When;    // the local time the run was kept, as written
  TransferKT Data{};
  NonlinearTable Table;  // the companion's table of the run (all NONE: linear)
};

// The table of a kept run, in the units it was written in (those of its
// Data's index 206).
struct HistoryCurves {
  std::vector<double> Time, Control;
  std::array<std::vector<double>, 3> Output;  // coordinate, velocity, acceleration
};

class RunHistory {
 public:
  explicit RunHistory(std::string folder);

  // Keeps the run as the newest entry and removes the oldest beyond the
  // limit; `number` gets the new entry's number. Answers false with the
  // reason when it could not be written (the history is then as before).
  // Runs that end at the same time, in processes of their own, each get an
  // entry of their own.
  bool Add(const Calculation& c, std::string& error, long long* number = nullptr);
  // Keeps the run whole as the pending entry (run_entries::kPendingName, in
  // place of an earlier one): a setting handed back with HANDBACK.TXT,
  // which becomes the newest entry only when the workbench has stored the
  // values (run_entries::AdoptPending) and is dropped when it has not.
  // False with the reason when it could not be written.
  bool AddPending(const Calculation& c, std::string& error);
  // The entries kept, newest first. A damaged entry is left out and its
  // message put in `damaged`.
  std::vector<HistoryEntry> List(std::vector<std::string>& damaged) const;
  // Reads an entry's table; false with the reason when it is damaged.
  bool Load(const HistoryEntry& entry, HistoryCurves& out, std::string& error) const;
  // Removes every entry but the one numbered `keep` (0: all of them).
  bool Clear(long long keep, std::string& error) const;
  // Removes the entry numbered `number` (a run that failed after it was
  // kept); true when it is gone.
  bool Remove(long long number) const;

  const std::string& Folder() const { return folder_; }

 private:
  class Written;

  std::string folder_;
};

// The local time as the histories keep it: "2027-01-04 10:15:00".
std::string HistoryLocalTime();

// What differs in the earlier run's settings from the present ones, each as
// the legend says it: "k11 = 2 вместо 1", "насыщение (4): b₊ = 2 вместо 1",
// "метод Эйлера вместо Рунге-Кутта 4-5", "форма: передаточная функция".
// Empty when nothing that shapes the curves differs. The nonlinear elements
// are compared on the places the forms have (a row the form does not apply
// shapes nothing); the overload without tables compares linear drives.
std::vector<std::string> RunDifferences(const TransferKT& earlier,
                                        const NonlinearTable& earlierTable,
                                        const TransferKT& current,
                                        const NonlinearTable& currentTable);
std::vector<std::string> RunDifferences(const TransferKT& earlier, const TransferKT& current);

// The legend of an earlier run drawn over the present one (its data and its
// nonlinear elements): "запуск 12, 10:15: k11 = 2 вместо 1" (without `time`:
// "запуск 12: k11 = 2 вместо 1"), at most three differences named.
std::string RunLegend(const HistoryEntry& earlier, const TransferKT& current,
                      const NonlinearTable& currentTable, bool time = true);

}  // namespace engine
