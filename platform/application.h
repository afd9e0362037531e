// The application object: builds the main window and runs the message loop.
#pragma once

#include <memory>
#include <string>

namespace platform {

class TFrameWindow;

// Records the command line the process was started with, before the
// application runs (the window layer's application needs it).
void SetCommandLine(int argc, char** argv);

// Whether a display is available for the window layer.
bool DisplayAvailable();

// Makes Spawn's wait modal: while the child runs, the windows keep
// repainting but swallow every input event and refuse to close. The
// application installs it; tests may install it on their own.
void InstallModalWaitPump();

// What the wait says when it swallows a key press or a click (a menu, the
// scheme): shown beside the mouse, where the child's window does not hide
// it; an empty text says nothing.
void SetWaitNotice(const std::string& text);

// Loads the toolkit's Russian texts (message-box buttons, file dialogs), if
// the translations are installed.
void InstallRussianToolkitTexts();

// The application makes the QApplication unless one exists already, shows
// message boxes on the screen unless a handler answers them already, and
// makes Spawn's wait modal.
class TApplication {
 public:
  TApplication();
  virtual ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Instance initialisation (InitMainWindow, then Create and Show of the main
  // window), then the message loop. Answers the loop's result, or 1 when
  // there is no main window or its creation was refused.
  int Run();

  // Builds the main window and hands it over with SetMainWindow.
  virtual void InitMainWindow() = 0;
  void SetMainWindow(TFrameWindow* frame);  // owned by the application
  TFrameWindow* GetMainWindow() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
