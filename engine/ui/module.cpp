#include "engine/ui/module.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/module_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/ui/parent_window.h"

namespace engine {

namespace {

// The tasks by the flag that names them; no flag is the run of Start.
struct TaskEntry {
  const char* Flag;
  ModuleTask Run;
};
const TaskEntry kTasks[] = {
    {nullptr, ResultsTask},  {kAnalysisFlag, AnalysisTask},   {kLocusFlag, LocusTask},
    {kSweepFlag, SweepTask}, {kSynthesisFlag, SynthesisTask},
};

// The toolkit takes the locale of the environment, numbers included: a
// Russian one would write 0,5 into RESULT.CSV, whose fields are separated by
// commas, and into every report. The module's numbers are written in C
// notation whatever the language of its texts.
void NumbersInCNotation() { std::setlocale(LC_NUMERIC, "C"); }

// The window needs its application before anything can be reported; the
// batch run starts Qt only where it draws, after the tables are written.
// A display that is named but cannot be opened (a stale DISPLAY) ends on
// the offscreen platform, and the run goes on in batch mode rather than
// waiting for a window nobody sees.
void StartToolkit(ModuleContext& context) {
  if (context.Batch) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                   ? "xcb;offscreen"
                                   : "wayland;xcb;offscreen");
  context.App = std::make_unique<QApplication>(context.argc, context.argv);
  NumbersInCNotation();
  if (QGuiApplication::platformName() == "offscreen") context.Batch = true;
  // The toolkit's own texts (the export dialogs, the boxes' buttons) in
  // Russian like the rest of the window, when the translations are there.
  auto* russian = new QTranslator(context.App.get());
  if (russian->load(QStringLiteral("qtbase_ru"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(russian);
}

}  // namespace

int ModuleContext::Fault(const std::string& message) const {
  if (Batch) return BatchFault(FaultFile, message);
  std::fprintf(stderr, "%s: %s\n", kCaptionModule.c_str(), message.c_str());
  if (QApplication::instance() != nullptr) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(kCaptionModule),
                    QString::fromStdString(message), QMessageBox::Ok);
    KeepAboveWorkbench(&box);
    box.exec();
  }
  return 1;
}

int ModuleMain(int argc, char** argv) {
  ModuleContext context;
  context.Batch = BatchMode(argc, argv);
  context.argc = argc;
  context.argv = argv;
  context.FaultFile = kResultTxtName;
  ModuleTask task = kTasks[0].Run;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--batch") == 0) continue;
    for (const TaskEntry& entry : kTasks) {
      if (entry.Flag != nullptr && std::strcmp(argv[i], entry.Flag) == 0) {
        task = entry.Run;
        context.Arguments.assign(argv + i + 1, argv + argc);
        i = argc;
        break;
      }
    }
  }
  // START.FLG 0 goes first, before the toolkit can fail to start.
  return RunCourse(
      [&] {
        StartToolkit(context);
        return task(context);
      },
      [&](const std::string& message) { return context.Fault(message); });
}

}  // namespace engine
