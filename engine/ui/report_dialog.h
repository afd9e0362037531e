// The lab report's dialog: the student's name and group, the report's file
// (with a question for another) and whether each plot goes to an SVG file
// beside it; what it was last given is remembered (REPORT.INI) and offered
// again. The report is written when the dialog is left with its button, and
// the user is told where it went, or why it could not be written.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "engine/lab_report/report_settings.h"
#include "engine/report_run.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace engine {

class ReportDialog : public QDialog {
  Q_OBJECT
 public:
  ReportDialog(const ReportSettings& settings, const std::string& file, bool svg,
               QWidget* parent = nullptr);

  // What the dialog holds now.
  ReportSettings Settings() const;

  QLineEdit* Student() const { return student_; }
  QLineEdit* Group() const { return group_; }
  QLineEdit* File() const { return file_; }
  QCheckBox* Svg() const { return svg_; }
  QPushButton* Write() const { return write_; }

 private:
  QLineEdit* student_ = nullptr;
  QLineEdit* group_ = nullptr;
  QLineEdit* file_ = nullptr;
  QCheckBox* svg_ = nullptr;
  QPushButton* write_ = nullptr;
};

// The dialog's course from a window of the module (or alone): the dialog is
// run by `run` (ReportDialog::exec, or a test's stand-in); when accepted the
// settings are remembered, `material`'s parts not made yet are made, the
// report written and a box says where. Answers whether a report was written.
using DialogRunner = std::function<int(ReportDialog& dialog)>;
bool MakeLabReport(QWidget* parent, ReportMaterial& material, const ReportSession& session,
                   const ReportRequest& request, const DialogRunner& run = {});

// The «Отчёт PDF…» button of a window's row.
QPushButton* ReportButton(QWidget* window, std::function<void()> make);

}  // namespace engine
