// Starting a child program, in the manner of the run-time's spawn call.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

enum : int { P_WAIT = 0, P_NOWAIT = 1 };

// Starts the program `path` (a bare name is looked up in the current
// directory, as ./NAME) with `args` as its argument vector (args[0] is the
// program's own name). With P_WAIT it waits for the child and answers its exit
// status, or 128 + the signal that killed it; with P_NOWAIT it answers at once
// with the child's process id, and the child's status is collected when it
// ends (it is not the caller's to wait for). A start that fails answers -1 and sets *errNo
// to the error number (E2BIG, EINVAL, ENOENT, ENOEXEC, ENOMEM or another);
// any mode other than P_WAIT and P_NOWAIT fails with EINVAL. The child gets
// this process's environment with `environment` ("NAME=value" entries) laid
// over it: an entry replaces the variable of its name. The descriptors in
// `inherited` stay open in the child under their numbers (every other one
// opened close-on-exec is closed).
int Spawn(int mode, const std::string& path, const std::vector<std::string>& args, int* errNo,
          const std::vector<std::string>& environment = {}, const std::vector<int>& inherited = {});

// While Spawn waits it calls the pump every few milliseconds, so the window
// layer can keep repainting without taking input. No pump: a plain wait.
void SetWaitPump(std::function<void()> pump);

}  // namespace platform
