#include "engine/ui/module.h"

#include <QApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/calculation.h"
#include "engine/engine_texts.h"
#include "engine/report/result_files.h"
#include "engine/ui/results_window.h"

namespace engine {

namespace {

// A fault: on the error stream always; in batch mode also in RESULT.TXT,
// where the reader of a batch run looks, and otherwise in a message box. The
// flag stays 0.
int Fault(bool batch, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kCaptionModule.c_str(), message.c_str());
  if (batch) {
    std::string ignored;
    WriteTextFile(kResultTxtName, kCaptionModule + ": " + message + "\n", ignored);
  } else if (QApplication::instance() != nullptr) {
    QMessageBox::critical(nullptr, QString::fromStdString(kCaptionModule),
                          QString::fromStdString(message));
  }
  return 1;
}

// In batch mode the toolkit only draws a picture offscreen: its notes about
// the session (no runtime directory, no window manager) are no concern of
// the run. Its critical messages still go to the error stream.
void BatchMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

bool BatchMode(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--batch") == 0) return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  bool offscreen = platform != nullptr && std::strcmp(platform, "offscreen") == 0;
  bool none = (display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0);
  return offscreen || none;
}

int ModuleMain(int argc, char** argv) {
  bool batch = BatchMode(argc, argv);
  if (!WriteFlag(kFlagFileName, 0)) return Fault(batch, kCannotWrite + kFlagFileName);
  // The results of an earlier run go first: after a fault no table or
  // picture is left that could be taken for this run's.
  for (const std::string* name : {&kResultCsvName, &kResultTxtName, &kResultPngName})
    std::remove(name->c_str());

  // The window needs its application before anything can be reported; the
  // batch run starts Qt only for the picture, after the table is written.
  // A display that is named but cannot be opened (a stale DISPLAY) ends on
  // the offscreen platform, and the run goes on in batch mode rather than
  // waiting for a window nobody sees.
  std::unique_ptr<QApplication> app;
  if (!batch) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                     ? "xcb;offscreen"
                                     : "wayland;xcb;offscreen");
    app = std::make_unique<QApplication>(argc, argv);
    if (QGuiApplication::platformName() == "offscreen") batch = true;
    // The toolkit's own texts (the export dialogs, the boxes' buttons) in
    // Russian like the rest of the window, when the translations are there.
    auto* russian = new QTranslator(app.get());
    if (russian->load(QStringLiteral("qtbase_ru"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(russian);
  }

  Calculation c;
  std::string error;
  if (!RunCalculation(c, error)) return Fault(batch, error);
  if (!WriteCsv(kResultCsvName, c, error)) return Fault(batch, error);

  if (batch) {
    if (!WriteTextFile(kResultTxtName, FormatReport(c), error)) return Fault(batch, error);
    qInstallMessageHandler(BatchMessages);
    if (!app) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      app = std::make_unique<QApplication>(argc, argv);
    }
    QImage image = RenderChart(c, 1000, 600);
    if (!image.save(QString::fromStdString(kResultPngName), "PNG"))
      return Fault(batch, kCannotWrite + kResultPngName);
  } else {
    ResultsWindow window(c);
    window.show();
    app->exec();
  }
  if (!WriteFlag(kFlagFileName, 1)) return Fault(batch, kCannotWrite + kFlagFileName);
  return 0;
}

}  // namespace engine
