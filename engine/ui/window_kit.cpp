/*
 * Builds the shared button row and keys of a window and carries its exports from click to file. A
 * click on an export button goes through AskAndExport, which asks for a path and calls the
 * window's own writer; a picture's writer can end in SavePng, directly or through SaveWidgetPng.
 * Failures travel back as false with a text in `error`, and AskAndExport alone shows them.
 */
#include "engine/ui/window_kit.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>
#include <string_view>

#include "data/file_io.h"
#include "engine/module_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/ui/chart_zoom.h"
#include "engine/ui/ui_texts.h"

namespace engine {

bool SavePng(const QImage& image, const QString& path, QString& error) {
  QByteArray png;
  QBuffer buffer(&png);
  // The order matters: each step runs only if the one before succeeded, so the target file is not
  // touched until the whole PNG is in memory. The view passed on borrows the bytes of `png`, which
  // outlives the call.
  if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") &&
      file_io::WriteWhole(QFile::encodeName(path).toStdString(),
                          std::string_view(png.constData(), static_cast<size_t>(png.size())),
                          WriteOptionsOf(FileKind::User)))
    return true;
  // A null image or a failed encoding ends here too, with the same text as a failed write.
  error = Q(kCannotWrite) + path;
  return false;
}

bool SaveWidgetPng(QWidget* widget, const QString& path, QString& error) {
  return SavePng(widget->grab().toImage(), path, error);
}

void AskAndExport(QWidget* window, const std::string& caption, const std::string& name,
                  const std::string& filter, const ExportWriter& write) {
  const QString path = QFileDialog::getSaveFileName(window, Q(caption), Q(name), Q(filter), nullptr,
                                                    QFileDialog::DontUseNativeDialog);
  // An empty path is how the dialog reports a cancel, so it is no error.
  if (path.isEmpty()) return;
  QString error;
  if (!write(path, error)) QMessageBox::critical(window, Q(kCaptionModule), error);
}

// The layout is made without a parent: the caller must put it into the window's layout, which also
// gives the buttons their owner.
ExportRowButtons MakeExportRow(QWidget* window, const ExportRow& row) {
  ExportRowButtons made;
  auto* buttons = new QHBoxLayout();
  made.Layout = buttons;
  if (row.Lead != nullptr) {
    // Stretch 1 against 0 for the others makes the lead take the spare width.
    buttons->addWidget(row.Lead, 1);
  } else {
    AddZoomHint(buttons);
  }
  for (QWidget* w : row.Extra) buttons->addWidget(w);
  auto* reset = new QPushButton(Q(kButtonResetZoom));
  QObject::connect(reset, &QPushButton::clicked, window, row.ResetZoom);
  buttons->addWidget(reset);
  auto addExport = [&](const std::string& caption, const std::string& name,
                       const std::string& filter, const ExportWriter& write) {
    auto* button = new QPushButton(Q(caption));
    // The captures are copies, since `row` may be gone by the time of a click; `window` as context
    // drops the connection when it is destroyed.
    QObject::connect(button, &QPushButton::clicked, window,
                     [=] { AskAndExport(window, caption, name, filter, write); });
    buttons->addWidget(button);
    return button;
  };
  // Without a name WriteCsv is not used and made.Csv stays null, so callers must check it.
  if (!row.CsvName.empty())
    made.Csv = addExport(kButtonExportCsv, row.CsvName, kCsvFilter, row.WriteCsv);
  made.Png = addExport(kButtonExportPng, row.PngName, kPngFilter, row.WritePng);
  for (QWidget* w : row.BeforeClose) buttons->addWidget(w);
  auto* close = new QPushButton(Q(row.CloseText != nullptr ? *row.CloseText : kButtonClose));
  QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
  buttons->addWidget(close);
  made.Close = close;
  return made;
}

void AddWindowKeys(QWidget* window, std::function<void()> showHelp) {
  // The window is the parent of both shortcuts and deletes them with itself.
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated,
                   window, &QWidget::close);
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), window), &QShortcut::activated, window,
                   std::move(showHelp));
}

}  // namespace engine
