// What every window of the module has the same way: the row of buttons under
// its plot (the zoom hint, the reset of the zoom, the exports of the table
// and the picture, Close), the question for an export's file name and the
// box that shows a failed export, the export of a picture through the same
// one-step replacement as every other file the module writes, and the keys:
// Esc closes the window, F1 shows the workbench's help at the window's page.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <string>

class QHBoxLayout;
class QImage;
class QPushButton;
class QWidget;

namespace engine {

// A text of the module as the toolkit's string.
inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// Writes the export to `path`; false with the reason the user is shown.
using ExportWriter = std::function<bool(const QString& path, QString& error)>;

// The image as a PNG file, encoded in memory and replacing the file in one
// step: a write that fails leaves no file of its own, and the old file as it
// was. False with the reason.
bool SavePng(const QImage& image, const QString& path, QString& error);

// What `widget` shows, as SavePng saves it.
bool SaveWidgetPng(QWidget* widget, const QString& path, QString& error);

// Asks for the file to export to, offering `name` with `filter` (the
// toolkit's own dialog: a desktop's native one may wait for a desktop
// service that a plain X session does not have, and never show), and writes
// it; a failure is shown in a box over `window` with its reason. Nothing is
// written when the user cancels.
void AskAndExport(QWidget* window, const std::string& caption, const std::string& name,
                  const std::string& filter, const ExportWriter& write);

// The buttons under a window's plot, in this order: `Lead` (a line of the
// window's own that takes the room left; without it the hint of how to
// zoom), `Extra`, «Исходный масштаб», «Сохранить CSV...» when the window
// exports a table, «Сохранить PNG...», `BeforeClose` and «Закрыть».
struct ExportRow {
  std::function<void()> ResetZoom;
  std::string CsvName;  // the table's offered file name; empty: no table
  ExportWriter WriteCsv;
  std::string PngName;  // the picture's offered file name
  ExportWriter WritePng;
  QWidget* Lead = nullptr;
  QList<QWidget*> Extra;
  QList<QWidget*> BeforeClose;
  const std::string* CloseText = nullptr;  // the Close button's text; «Закрыть» without
};
struct ExportRowButtons {
  QHBoxLayout* Layout = nullptr;
  QPushButton* Csv = nullptr;  // nullptr without a table
  QPushButton* Png = nullptr;
  QPushButton* Close = nullptr;
};
ExportRowButtons MakeExportRow(QWidget* window, const ExportRow& row);

// Esc closes `window` as its Close button does; F1 calls `showHelp`, which
// shows the help at the window's page (ShowHelpPage).
void AddWindowKeys(QWidget* window, std::function<void()> showHelp);

}  // namespace engine
