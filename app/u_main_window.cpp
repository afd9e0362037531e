#include "app/u_main_window.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/app_texts.h"
#include "app/data_file_commands.h"
#include "app/example_command.h"
#include "app/globals.h"
#include "app/lab_commands.h"
#include "data/file_io.h"
#include "data/nonlinear_store.h"
#include "data/program_lock.h"
#include "dialogs/dialog_openers.h"
#include "dialogs/nonlinear_dialog.h"
#include "dialogs/study_dialog.h"
#include "dialogs/synthesis_dialog.h"
#include "matlab/hand_back_command.h"
#include "matlab/matlab_startup.h"
#include "matlab/matlab_texts.h"
#include "matlab/start_command.h"
#include "platform/application.h"
#include "platform/exit.h"
#include "platform/help.h"
#include "platform/keys.h"
#include "resources/command_ids.h"
#include "rules/study_rules.h"
#include "scheme/show_ss_window.h"

namespace {

using platform::TCommandEnabler;
using platform::TDC;

// The font of the selection mark's name: "System", everything else at the
// system's choice, normal weight.
platform::TFontSpec SystemFont() {
  platform::TFontSpec font;
  font.Face = "System";
  font.Weight = 400;
  font.CharSet = 1;
  return font;
}

// Draws the highlight of the selected element in the System font.
void DrawHighlight(TDC& dc) {
  dc.SelectFont(SystemFont());
  Scheme.Highlight(dc);
  dc.RestoreFont();
}

struct Command {
  int Id;
  void (TUMainWindow::*Handler)();
};

// The client's command table. 11855 (F6) is given by the accelerators but
// has no entry, so it does nothing.
const Command kCommands[] = {
    {cmd::RESTORE_DATA, &TUMainWindow::CmRestoreData},
    {cmd::SHOW_SCHEME, &TUMainWindow::CmShowScheme},
    {cmd::NONLINEARITIES, &TUMainWindow::CmNonlinearities},
    {cmd::EXPORT_MODEL, &TUMainWindow::CmExportModel},
    {cmd::LOAD_DATA, &TUMainWindow::CmLoadData},
    {cmd::OPEN_EXAMPLE, &TUMainWindow::CmOpenExample},
    {cmd::SAVE_DATA, &TUMainWindow::CmSaveData},
    {cmd::LEAVE_WITHOUT_SAVING, &TUMainWindow::CmLeaveWithoutSaving},
    {cmd::EXIT_AND_SAVE, &TUMainWindow::CmExitAndSave},
    {cmd::SIMULATION_PARAMETERS, &TUMainWindow::CmSimulationParameters},
    {cmd::CONTROL_SIGNAL, &TUMainWindow::CmControlSignal},
    {cmd::DISTURBANCE_SIGNAL, &TUMainWindow::CmDisturbanceSignal},
    {cmd::START, &TUMainWindow::CmStart},
    {cmd::ANALYSIS, &TUMainWindow::CmAnalysis},
    {cmd::ROOT_LOCUS, &TUMainWindow::CmRootLocus},
    {cmd::SWEEP, &TUMainWindow::CmSweep},
    {cmd::SYNTHESIS, &TUMainWindow::CmSynthesis},
    {cmd::TUNING, &TUMainWindow::CmTuning},
    {cmd::REPORT, &TUMainWindow::CmReport},
    {cmd::FORM_SCHEME, &TUMainWindow::CmStructuralScheme},
    {cmd::FORM_MATRICES, &TUMainWindow::CmMatrices},
    {cmd::FORM_TRANSFER, &TUMainWindow::CmTransferFunction},
    {cmd::FORM_LINKS, &TUMainWindow::CmLinks},
    {cmd::FORM_ZEROS_POLES, &TUMainWindow::CmZerosPoles},
    {cmd::OUTPUT_OPTIONS, &TUMainWindow::CmOutputOptions},
    {cmd::ABOUT, &TUMainWindow::CmAbout},
    {cmd::HELP_CONTENTS, &TUMainWindow::CmHelpContents},
    {cmd::HELP_ON_HELP, &TUMainWindow::CmHelpOnHelp},
    {cmd::HELP_MAIN_WINDOW, &TUMainWindow::CmHelpMainWindow},
    {cmd::ZOOM_IN, &TUMainWindow::CmZoomIn},
    {cmd::ZOOM_OUT, &TUMainWindow::CmZoomOut},
    {cmd::ZOOM_RESET, &TUMainWindow::CmZoomReset},
};

// The status line stands under the element's name, which is written at
// (20, 300); the picture and both lines fit above kNameBottom.
constexpr int kStatusY = 322;
constexpr int kNameBottom = 342;
// The menu bar and the status line take this much of the working area.
constexpr int kFrameRows = 60;
constexpr int kMostScale = 8;

// The templates of the signal dialogs.
constexpr int kControlSignalTemplate = 15;
constexpr int kDisturbanceSignalTemplate = 16;

}  // namespace

TUMainWindow::TUMainWindow() : TFrameWindow(nullptr, std::string()) {
  std::error_code error;
  std::filesystem::path directory = std::filesystem::current_path(error);
  // Without a current directory the bare name is the best the viewer can be
  // given; it then reports that it cannot read the file.
  HelpPath = error ? kHelpFileName : (directory / kHelpFileName).string();
}

int TUMainWindow::EvCreate() {
  // One workbench per program directory: a second one would write the same
  // data files and model under the first. It says so and ends before it has
  // read or written anything. The lock is the kernel's, so one left by a
  // workbench that died does not count; where no lock can be had at all (a
  // read-only directory) the workbench runs without it.
  // Held from here to the end of the process, and shared with the module
  // it starts. A lock file that is a link or a folder would let a second
  // workbench in unseen: it is refused as well.
  switch (program_lock::Lock().Acquire(program_lock::kFileName)) {
    case file_io::FileLock::HELD_ELSEWHERE:
      MessageBox(kAlreadyRunning, kShellCaption, platform::MB_ICONINFORMATION | platform::MB_OK);
      platform::ExitProgram(0);
      break;
    case file_io::FileLock::NOT_PLAIN:
      MessageBox(kLockNotPlain, kShellCaption, platform::MB_ICONERROR | platform::MB_OK);
      platform::ExitProgram(0);
      break;
    case file_io::FileLock::LOCKED:
      // Alone in the folder: what killed writes left there is nobody's.
      program_lock::RemoveLeftovers();
      break;
    case file_io::FileLock::NO_LOCK:
      break;
  }
  DrawingSettings.Load("SSFORM.INI", this);
  Scheme.Load("STRSHEMA.VIK", this, DrawingSettings);
  WorkingStore.Init("TORVIK.MAT", this);
  BackupStore.Init("TORVIKTM.MAT", this);
  UserStore.Init("?", this);
  WorkingStore.FormSlot(XFER_LOAD, SpecForm, 0);
  // From here on the backup holds the data as they were at this start.
  TakeStartupBackup(this, WorkingStore, BackupStore);
  MatlabStartup(this);
  ShowFormLine();
  return 0;
}

void TUMainWindow::ShowFormLine() {
  platform::TClientDC dc(*this);
  DrawStatusLine(dc);
}

std::string TUMainWindow::StatusLine() const {
  if (!waitNotice_.empty()) return waitNotice_;
  if (!scaleNotice_.empty()) return scaleNotice_;
  if (SpecForm < SF_SCHEME || SpecForm > SF_ZEROS_POLES) return {};
  std::string line = kFormLine + kFormNames[SpecForm - SF_SCHEME];
  // The nonlinearities that act in this form, as the working companion holds them.
  const std::string nonlinear =
      NonlinearSummary(PeekNonlinear(CompanionName(WorkingStore.GetFileName())), SpecForm);
  if (!nonlinear.empty()) line += "; " + nonlinear;
  return line;
}

void TUMainWindow::DrawStatusLine(TDC& dc) const {
  const std::string line = StatusLine();
  dc.SelectFont(SystemFont());
  dc.TextOut(20, kStatusY, std::string(149, ' '));
  dc.TextOut(20, kStatusY, line);
  dc.RestoreFont();
}

// The status line may lie under the module's window: the notice stands in
// the frame's title too, and answers a key or a click that the wait ignores.
void TUMainWindow::ShowWaitNotice(const std::string& text) {
  waitNotice_ = text;
  ShowFormLine();
  SetCaptionNote(text);
  platform::SetWaitNotice(text);
}

void TUMainWindow::Paint(TDC& dc) {
  Scheme.DrawPicture(dc, StrShemaForm::STORED);
  Scheme.DrawNonlinearMarks(dc, PeekNonlinear(CompanionName(WorkingStore.GetFileName())));
  DrawHighlight(dc);
  DrawStatusLine(dc);
}

bool TUMainWindow::EvCommand(int id) {
  for (const Command& command : kCommands) {
    if (command.Id == id) {
      scaleNotice_.clear();
      (this->*command.Handler)();
      // Any command may have changed the form (a form dialog, even one
      // cancelled; the restoration of the defaults; Start's read-back), and
      // the data-file commands and the dialog of the nonlinear elements what
      // the marks beside the blocks show.
      ShowFormLine();
      Invalidate();
      return true;
    }
  }
  return false;
}

bool TUMainWindow::CommandEnable(TCommandEnabler& enabler) {
  if (enabler.Id == cmd::SHOW_SCHEME) {
    // Only one actual-scheme window at a time.
    enabler.Enable(NumChildren() == 0);
    return true;
  }
  if (enabler.Id >= cmd::FORM_SCHEME && enabler.Id <= cmd::FORM_ZEROS_POLES) {
    enabler.SetCheck(SpecForm == enabler.Id - cmd::FORM_SCHEME + 1);
    // This is how the form chosen last reaches the working file before Start
    // reads it back: every query writes it, whatever the item.
    WorkingStore.FormSlot(XFER_STORE, SpecForm, 0);
    return true;
  }
  return false;
}

void TUMainWindow::EvLButtonDown(platform::TPoint point) {
  if (Scheme.HitTest({point.x, point.y})) HighlightNow();
}

void TUMainWindow::EvLButtonDblClk(platform::TPoint point) {
  if (Scheme.HitTest({point.x, point.y})) Scheme.OpenSelected(this, WorkingStore);
}

void TUMainWindow::EvRButtonDown(platform::TPoint point) {
  if (nl::PlaceOfElement(Scheme.ElementAt({point.x, point.y})) < 0) return;
  Scheme.HitTest({point.x, point.y});
  HighlightNow();
  RunNonlinearDialog(this, WorkingStore, nl::PlaceOfElement(Scheme.Selected));
  Invalidate();
}

void TUMainWindow::EvKeyDown(int virtualKey) {
  switch (virtualKey) {
    case platform::VK_RIGHT:
    case platform::VK_NUMPAD6:
      Scheme.Step('+');
      HighlightNow();
      break;
    case platform::VK_LEFT:
    case platform::VK_NUMPAD4:
      Scheme.Step('-');
      HighlightNow();
      break;
    case platform::VK_RETURN:
      Scheme.OpenSelected(this, WorkingStore);
      break;
    default:
      break;
  }
}

bool TUMainWindow::CanClose() { return ConfirmExit(this); }

void TUMainWindow::HighlightNow() {
  platform::TClientDC dc(*this);
  DrawHighlight(dc);
}

void TUMainWindow::CmRestoreData() { RestoreDefaultData(this, WorkingStore); }

void TUMainWindow::CmShowScheme() {
  // The window layer owns the child and destroys it when it closes.
  (new TShowSS_Window(this, Scheme, WorkingStore))->Create();
}

void TUMainWindow::CmNonlinearities() {
  RunNonlinearDialog(this, WorkingStore, MenuPlace(SpecForm, Scheme.Selected));
}

void TUMainWindow::CmExportModel() {
  ExportModelCommand(this, WorkingStore, DrawingSettings.spawnpwait, LastResult, SettingsDialogs());
}

void TUMainWindow::CmLoadData() { LoadDataFile(this, UserStore, WorkingStore); }

void TUMainWindow::CmOpenExample() { OpenExample(this, UserStore, WorkingStore, SpecForm); }

void TUMainWindow::CmSaveData() { SaveDataFile(this, WorkingStore, UserStore); }

void TUMainWindow::CmLeaveWithoutSaving() { LeaveWithoutKeeping(this, BackupStore, WorkingStore); }

void TUMainWindow::CmExitAndSave() { ConfirmExit(this); }

void TUMainWindow::CmSimulationParameters() {
  LastResult = RunSimulationDialog(this, WorkingStore);
}

void TUMainWindow::CmControlSignal() {
  LastResult = RunSignalDialog(this, WorkingStore, kControlSignalTemplate);
}

void TUMainWindow::CmDisturbanceSignal() {
  LastResult = RunSignalDialog(this, WorkingStore, kDisturbanceSignalTemplate);
}

void TUMainWindow::CmStart() {
  StartCommand(this, WorkingStore, DrawingSettings.spawnpwait, LastResult, SettingsDialogs());
}

// The analysis of the loop: Start's steps, then the module's task named on
// its command line.
void TUMainWindow::CmAnalysis() {
  StartCommand(this, WorkingStore, DrawingSettings.spawnpwait, LastResult, SettingsDialogs(),
               {"--analysis"});
}

StartDialogs TUMainWindow::SettingsDialogs() {
  StartDialogs dialogs;
  dialogs.Signal = [this](int templateNumber) {
    return RunSignalDialog(this, WorkingStore, templateNumber);
  };
  dialogs.Simulation = [this] { return RunSimulationDialog(this, WorkingStore); };
  return dialogs;
}

void TUMainWindow::CmRootLocus() { RunStudy(kLocusTemplate); }

void TUMainWindow::CmSweep() { RunStudy(kSweepTemplate); }

// The synthesis: its dialog, then the module as for Start; the values its
// window hands back are stored through the element rules.
void TUMainWindow::CmSynthesis() {
  WorkingStore.FormSlot(XFER_LOAD, SpecForm, 0);
  std::vector<std::string> moduleArgs;
  LastResult = RunSynthesisDialog(this, WorkingStore, moduleArgs);
  if (LastResult != platform::IDOK) return;
  RunWithHandBack(this, WorkingStore, moduleArgs, [this](const std::vector<std::string>& args) {
    StartCommand(this, WorkingStore, DrawingSettings.spawnpwait, LastResult, SettingsDialogs(),
                 args);
  });
}

// Live tuning: the module as for Start with its tuning window; the values
// its «Сохранить» hands back are stored through the rules.
void TUMainWindow::CmTuning() {
  WorkingStore.FormSlot(XFER_LOAD, SpecForm, 0);
  RunWithHandBack(this, WorkingStore, {matlab_texts::kTuneArgument},
                  [this](const std::vector<std::string>& args) {
                    StartCommand(this, WorkingStore, DrawingSettings.spawnpwait, LastResult,
                                 SettingsDialogs(), args);
                  });
}

void TUMainWindow::RunStudy(int templateNumber) {
  // The study's parameter belongs to the form the working file holds.
  WorkingStore.FormSlot(XFER_LOAD, SpecForm, 0);
  std::vector<std::string> moduleArgs;
  LastResult = RunStudyDialog(this, WorkingStore, templateNumber, moduleArgs);
  if (LastResult != platform::IDOK) return;
  StartCommand(this, WorkingStore, DrawingSettings.spawnpwait, LastResult, SettingsDialogs(),
               moduleArgs);
}

void TUMainWindow::CmReport() {
  ReportCommand(this, WorkingStore, UserStore, DrawingSettings.spawnpwait, LastResult,
                SettingsDialogs());
}

void TUMainWindow::CmStructuralScheme() { SpecForm = SF_SCHEME; }

void TUMainWindow::CmMatrices() { OpenForm(SF_MATRICES); }

void TUMainWindow::CmTransferFunction() { OpenForm(SF_TRANSFER); }

void TUMainWindow::CmLinks() { OpenForm(SF_LINKS); }

void TUMainWindow::CmZerosPoles() { OpenForm(SF_ZEROS_POLES); }

void TUMainWindow::OpenForm(int form) { LastResult = OpenFormDialog(this, WorkingStore, form); }

void TUMainWindow::CmOutputOptions() { RunOutputOptions(this, WorkingStore); }

void TUMainWindow::CmAbout() { RunAboutBox(this); }

void TUMainWindow::CmHelpContents() { platform::WinHelp(this, HelpPath, platform::HELP_CONTENTS); }

void TUMainWindow::CmHelpOnHelp() { platform::WinHelp(this, HelpPath, platform::HELP_HELPONHELP); }

void TUMainWindow::CmHelpMainWindow() {
  platform::WinHelp(this, HelpPath, platform::HELP_CONTENTS, kMainWindowHelpPage);
}

int TUMainWindow::LargestScale() const {
  if (ScaleLimit > 0) return ScaleLimit;
  int columns = 0;
  for (const std::string& line : Scheme.Lines)
    columns = std::max(columns, static_cast<int>(line.size()));
  const int width = DrawingSettings.dxputss + columns * DrawingSettings.mxrectangless;
  const int height = std::max(Scheme.LineCount * DrawingSettings.istring, kNameBottom);
  if (width <= 0 || height <= 0) return 1;
  const int across = platform::FullScreenClientWidth() / width;
  const int down = (platform::FullScreenClientHeight() - kFrameRows) / height;
  return std::clamp(std::min(across, down), 1, kMostScale);
}

void TUMainWindow::CmZoomIn() {
  if (Scale() >= LargestScale()) {
    scaleNotice_ = kScaleLimitBefore + std::to_string(platform::FullScreenClientWidth()) + " × " +
                   std::to_string(platform::FullScreenClientHeight()) + kScaleLimitAfter;
    return;
  }
  SetScale(Scale() + 1);
}

void TUMainWindow::CmZoomOut() { SetScale(Scale() - 1); }

void TUMainWindow::CmZoomReset() { SetScale(1); }
