/*
 * A single process-wide pointer, null at first, is called before std::exit, which still runs if it
 * returns.
 */
#include "platform/exit.h"

#include <cstdlib>
#include <utility>

namespace platform {
namespace {

ExitHandler handler = nullptr;

}  // namespace

void ExitProgram(int status) {
  if (handler != nullptr) handler(status);
  std::exit(status);
}

ExitHandler SetExitHandler(ExitHandler next) { return std::exchange(handler, next); }

}  // namespace platform
