// TUMainWindow: the client window of the main frame. Every menu and
// accelerator command, the mouse clicks and key presses on the drawn scheme
// and the paint requests arrive here. Its creation handler loads the drawing
// settings and the scheme, binds the three data stores, reads the current
// form of description, takes the start-up backup and runs the calculation
// hand-off's start-up step, all before the frame is first shown.
#pragma once

#include <cstdint>
#include <string>

#include "matlab/start_command.h"
#include "platform/frame_window.h"

class TUMainWindow : public platform::TFrameWindow {
 public:
  // Fixes HelpPath: the current directory + "/TORVIK.HLP".
  TUMainWindow();

  int EvCreate() override;
  void Paint(platform::TDC& dc) override;
  bool EvCommand(int id) override;
  bool CommandEnable(platform::TCommandEnabler& enabler) override;
  void EvLButtonDown(platform::TPoint point) override;
  void EvLButtonDblClk(platform::TPoint point) override;
  // A right click on an element that may have a nonlinearity selects it and
  // opens the dialog of the nonlinear elements at it.
  void EvRButtonDown(platform::TPoint point) override;
  void EvKeyDown(int virtualKey) override;
  // The exit question; answers false for No, and ends the program otherwise.
  bool CanClose() override;
  // While the calculation module runs, its notice stands in the status line.
  void ShowWaitNotice(const std::string& text) override;

  // The result of the last signal, simulation or form dialog (1 OK,
  // 2 Cancel), overwritten by the Start command with its own codes.
  int32_t LastResult = 0;
  // The full name of the help file.
  std::string HelpPath;

  // The command handlers, in the order of the command table.
  void CmRestoreData();
  void CmShowScheme();
  void CmNonlinearities();
  // The model for Octave, MATLAB and Python into a folder the user picks.
  void CmExportModel();
  void CmLoadData();
  // An example of EXAMPLES/, loaded as by CmLoadData, with its form chosen.
  void CmOpenExample();
  void CmSaveData();
  void CmLeaveWithoutSaving();
  void CmExitAndSave();
  void CmSimulationParameters();
  void CmControlSignal();
  void CmDisturbanceSignal();
  void CmStart();
  void CmAnalysis();
  // The studies: their dialog, then the module as for Start with the
  // study's arguments.
  void CmRootLocus();
  void CmSweep();
  // The synthesis of the series correcting link: its dialog, the module as
  // for Start, then the values it hands back stored through the rules.
  void CmSynthesis();
  // Live tuning of up to four parameters: the module as for Start with its
  // tuning window, then the values it hands back stored through the rules.
  void CmTuning();
  // The lab report as a PDF.
  void CmReport();
  void CmStructuralScheme();
  void CmMatrices();
  void CmTransferFunction();
  void CmLinks();
  void CmZerosPoles();
  void CmOutputOptions();
  void CmAbout();
  void CmHelpContents();
  void CmHelpOnHelp();
  // F1: the help at the page about the main window.
  void CmHelpMainWindow();
  // The scale of the drawn scheme: one whole factor of the cell size more,
  // one less, or back to 1; at most what fits the screen.
  void CmZoomIn();
  void CmZoomOut();
  void CmZoomReset();

  // The largest scale at which the picture and the lines under it fit the
  // screen's working area, or ScaleLimit when that is set.
  int LargestScale() const;
  int ScaleLimit = 0;

  // What the status line under the scheme says now.
  std::string StatusLine() const;

 private:
  // Draws the highlight of the selected element on the client at once.
  void HighlightNow();
  // The status line under the scheme: the current form of description, or
  // the notice of a wait; drawn now, and again by every paint.
  void ShowFormLine();
  void DrawStatusLine(platform::TDC& dc) const;
  std::string waitNotice_;
  std::string scaleNotice_;  // why Ctrl++ did not scale, until the next command
  void OpenForm(int form);
  void RunStudy(int templateNumber);
  // The settings dialogs Start opens when the stored settings fail.
  StartDialogs SettingsDialogs();
};
