// Test support: turns ExitProgram into an exception for the life of the
// object, so a test can run code that ends the program and check the status.
//
//   platform::ExitCatcher exit;
//   EXPECT_THROW(loader.Load(...), platform::ProgramEnded);
#pragma once

#include "platform/exit.h"

namespace platform {

struct ProgramEnded {
  int Status;
};

class ExitCatcher {
 public:
  ExitCatcher() : previous_(SetExitHandler(&Throw)) {}
  ~ExitCatcher() { SetExitHandler(previous_); }
  ExitCatcher(const ExitCatcher&) = delete;
  ExitCatcher& operator=(const ExitCatcher&) = delete;

 private:
  [[noreturn]] static void Throw(int status) { throw ProgramEnded{status}; }
  ExitHandler previous_;
};

}  // namespace platform
