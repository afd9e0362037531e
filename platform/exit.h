// Ending the process from inside a handler.
//
// ExitProgram ends the process at once through std::exit: global objects are
// destroyed, no window is closed first and nothing is written. Tests replace
// the ending with a handler that throws (see exit_catcher.h), so that the code
// after the fatal report can be checked without losing the test process.
#pragma once

namespace platform {

[[noreturn]] void ExitProgram(int status);

// A handler must not return. Answers the handler it replaces.
using ExitHandler = void (*)(int status);
ExitHandler SetExitHandler(ExitHandler handler);

}  // namespace platform
