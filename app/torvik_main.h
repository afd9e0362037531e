// The workbench's main routine, shared by the program and by the scripted
// build the end-to-end tests run.
#pragma once

namespace platform {
class TFrameWindow;
}

// Called once the main frame exists, before it is created.
using FrameHook = void (*)(platform::TFrameWindow* frame);

// Records the command line, refuses to start without a display (saying so on
// stderr, answering 1), then runs the application and, when its message loop
// ends by itself, releases the scheme and the stores and answers 0.
int TorvikMain(int argc, char** argv, FrameHook hook);
