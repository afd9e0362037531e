/*
 * Asks for the report's settings and then makes the report. MakeLabReport fills the dialog from
 * the remembered settings and the request, runs it, stores the accepted settings, gathers the
 * material and writes the files, in that order. A cancelled dialog returns before anything is
 * stored or written. The outcome is told in a box after the wait cursor is taken off.
 */
#include "engine/ui/report_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/lab_report/lab_report_texts.h"
#include "engine/module_texts.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/window_kit.h"

namespace engine {

ReportDialog::ReportDialog(const ReportSettings& settings, const std::string& file, bool svg,
                           QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(Q(kReportDialogTitle));
  student_ = new QLineEdit(Q(settings.Student));
  group_ = new QLineEdit(Q(settings.Group));
  file_ = new QLineEdit(Q(file));
  file_->setMinimumWidth(320);
  svg_ = new QCheckBox(Q(kReportDialogSvg));
  svg_->setChecked(svg);
  auto* browse = new QPushButton(Q(kReportDialogBrowse));
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString path =
        QFileDialog::getSaveFileName(this, Q(kReportDialogTitle), file_->text(), Q(kPdfFilter),
                                     nullptr, QFileDialog::DontUseNativeDialog);
    // An empty path means the question was cancelled, and the name already in the field is kept.
    if (!path.isEmpty()) file_->setText(path);
  });
  auto* fileRow = new QHBoxLayout();
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(browse);
  auto* form = new QFormLayout();
  form->addRow(Q(kReportDialogStudent), student_);
  form->addRow(Q(kReportDialogGroup), group_);
  form->addRow(Q(kReportDialogFile), fileRow);
  auto* note = new QLabel(Q(kReportDialogNote));
  note->setWordWrap(true);
  auto* buttons = new QDialogButtonBox();
  write_ = buttons->addButton(Q(kReportDialogWrite), QDialogButtonBox::AcceptRole);
  buttons->addButton(Q(kReportDialogCancel), QDialogButtonBox::RejectRole);
  write_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(svg_);
  layout->addWidget(note);
  layout->addWidget(buttons);
}

// Texts are trimmed, so a file field holding only spaces comes back empty and MakeLabReport puts
// the default path in its place.
ReportSettings ReportDialog::Settings() const {
  ReportSettings s;
  s.Student = student_->text().trimmed().toStdString();
  s.Group = group_->text().trimmed().toStdString();
  s.File = file_->text().trimmed().toStdString();
  s.Svg = svg_->isChecked();
  return s;
}

bool MakeLabReport(QWidget* parent, ReportMaterial& material, const ReportSession& session,
                   const ReportRequest& request, const DialogRunner& run) {
  const ReportSettings remembered = ReadReportSettings();
  // The SVG box starts checked if either the request or the remembered settings ask for it; the
  // user can still clear it.
  ReportDialog dialog(remembered, ReportPath(request, remembered), request.Svg || remembered.Svg,
                      parent);
  // Only a dialog without a parent needs this; one with a parent already stays above that window.
  if (parent == nullptr) KeepAboveWorkbench(&dialog);
  const int answer = run ? run(dialog) : dialog.exec();
  if (answer != QDialog::Accepted) return false;
  ReportSettings settings = dialog.Settings();
  // Falls back to the path that an empty request and empty settings give, not to the remembered
  // file, which the user has just cleared from the field.
  if (settings.File.empty()) settings.File = ReportPath(ReportRequest(), ReportSettings());
  auto tell = [&](QMessageBox::Icon icon, const std::string& text) {
    QMessageBox box(icon, Q(kCaptionModule), Q(text), QMessageBox::Ok, parent);
    if (parent == nullptr) KeepAboveWorkbench(&box);
    if (run) return;  // a test reads what was written instead
    box.exec();
  };
  std::string error;
  // A settings file that cannot be written costs the next report its
  // offer, not this report.
  WriteReportSettings(settings, error);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LabReportFiles files;
  const bool gathered = GatherReport(session, false, material, error);
  // Takes the wait cursor off before the box opens, so that the user does not answer it under a
  // busy cursor.
  auto fault = [&](const std::string& message) {
    QApplication::restoreOverrideCursor();
    tell(QMessageBox::Critical, message);
  };
  // A copy, so that the file chosen in the dialog replaces the requested one without touching the
  // caller's request.
  ReportRequest asked = request;
  asked.Pdf = settings.File;
  // When gathering fails nothing is written, and the error shown below is the one from gathering.
  const bool written = gathered && WriteLabReport(ReportInputs(material, settings, asked, fault),
                                                  settings.File, settings.Svg, files, error);
  QApplication::restoreOverrideCursor();
  if (!written) {
    tell(QMessageBox::Critical, error);
    return false;
  }
  tell(QMessageBox::Information, ReportSummary(files));
  return true;
}

// The window is the connection's context, so make is no longer called once the window is gone. The
// button has no parent until the caller puts it in a layout.
QPushButton* ReportButton(QWidget* window, std::function<void()> make) {
  auto* button = new QPushButton(Q(kButtonReport));
  QObject::connect(button, &QPushButton::clicked, window, std::move(make));
  return button;
}

}  // namespace engine
