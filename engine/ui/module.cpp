#include "engine/ui/module.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <memory>

#include "engine/module_course.h"
#include "engine/module_texts.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/window_kit.h"

namespace engine {

namespace {

// In batch mode a fault goes where the task's faults go; with a window it is
// shown in a box.
struct WindowContext : TaskContext {
  int Fault(const std::string& message) const override;
  int Refuse(const std::string& refusal) const override;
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
void StartToolkit(TaskContext& context, int& argc, char** argv,
                  std::unique_ptr<QApplication>& app) {
  if (context.Batch) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                   ? "xcb;offscreen"
                                   : "wayland;xcb;offscreen");
  app = std::make_unique<QApplication>(argc, argv);
  NumbersInCNotation();
  if (QGuiApplication::platformName() == "offscreen") context.Batch = true;
  // The toolkit's own texts (the export dialogs, the boxes' buttons) in
  // Russian like the rest of the window, when the translations are there.
  auto* russian = new QTranslator(app.get());
  if (russian->load(QStringLiteral("qtbase_ru"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(russian);
}

int WindowContext::Fault(const std::string& message) const {
  if (Batch) return TaskContext::Fault(message);
  DiscardRunResults();
  std::fprintf(stderr, "%s: %s\n", kCaptionModule.c_str(), message.c_str());
  if (QApplication::instance() != nullptr) {
    QMessageBox box(QMessageBox::Critical, Q(kCaptionModule), Q(message), QMessageBox::Ok);
    KeepAboveWorkbench(&box);
    box.exec();
  }
  return 1;
}

int WindowContext::Refuse(const std::string& refusal) const {
  if (Batch) return TaskContext::Refuse(refusal);
  QMessageBox box(QMessageBox::Warning, Q(kCaptionModule), Q(refusal), QMessageBox::Close);
  KeepAboveWorkbench(&box);
  box.exec();
  return kStatusRefused;
}

}  // namespace

int ModuleMain(int argc, char** argv) {
  WindowContext context;
  const ModuleTask& task = TaskOf(argc, argv, context.Arguments);
  context.Batch = BatchMode(argc, argv);
  context.FaultFile = FaultFileOf(task);
  std::unique_ptr<QApplication> app;
  ModuleWindows windows;
  // START.FLG 0 goes first, before the toolkit can fail to start.
  return RunCourse(
      task,
      [&] {
        StartToolkit(context, argc, argv, app);
        return context.Batch ? task.Batch(context) : (windows.*task.Window)(context);
      },
      [&](const std::string& message) { return context.Fault(message); });
}

}  // namespace engine
