/*
 * Starts a child with posix_spawn, then either waits for its status or leaves it to a detached
 * thread that collects it. The argument and environment arrays hold pointers into strings that
 * must outlive the spawn call. A wait looks at the shared pump on each round: with one set it
 * polls and runs the pump between polls, otherwise it blocks in waitpid.
 */
#include "platform/spawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

extern char** environ;

namespace platform {
namespace {

std::function<void()>& Pump() {
  static std::function<void()> pump;
  return pump;
}

// An exit with code 3 gives 3; a child killed by SIGKILL (9) gives 128 + 9 = 137.
int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 128;
}

// Waits for the child; with a pump installed the wait polls so the pump runs.
int WaitFor(pid_t child, int* errNo) {
  int waitStatus = 0;
  for (;;) {
    // WNOHANG makes waitpid answer 0 while the child still runs, and only that result reaches the
    // pump call below, so an empty pump is not called.
    pid_t done = waitpid(child, &waitStatus, Pump() ? WNOHANG : 0);
    if (done == child) return StatusOf(waitStatus);
    if (done < 0) {
      // A signal handled by this process can interrupt the wait; the child is still there, so wait
      // again.
      if (errno == EINTR) continue;
      *errNo = errno;
      return -1;
    }
    Pump()();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// This process's environment with `extra` laid over it.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> entries;
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string entry(*e);
    bool replaced = false;
    // Whole names are compared: an extra "A=1" drops an inherited "A=0" but keeps "AB=0".
    for (const std::string& own : extra) replaced = replaced || nameOf(own) == nameOf(entry);
    if (!replaced) entries.push_back(entry);
  }
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

// Collects the status of a child nobody waits for, so that it does not stay
// behind as a zombie once it ends.
void ReapWhenItEnds(pid_t child) {
  // The thread outlives this call, so it takes the pid by value; waiting for that pid alone leaves
  // other children's statuses untouched.
  std::thread([child] {
    int waitStatus = 0;
    while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

int Spawn(int mode, const std::string& path, const std::vector<std::string>& args, int* errNo,
          const std::vector<std::string>& environment, const std::vector<int>& inherited) {
  int ignored = 0;
  if (errNo == nullptr) errNo = &ignored;
  if (mode != P_WAIT && mode != P_NOWAIT) {
    *errNo = EINVAL;
    return -1;
  }
  std::string program = path.find('/') == std::string::npos ? "./" + path : path;
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  // Without arguments the child still gets an argv[0]: the path as the caller gave it, without the
  // added "./".
  if (argv.empty()) argv.push_back(const_cast<char*>(path.c_str()));
  argv.push_back(nullptr);

  std::vector<std::string> childEnvironment;
  std::vector<char*> envp;
  char** env = environ;
  if (!environment.empty()) {
    childEnvironment = ChildEnvironment(environment);
    // Pointers are taken once the vector is complete, since growing it could move the strings.
    for (std::string& entry : childEnvironment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    env = envp.data();
  }

  // A descriptor duplicated onto itself loses its close-on-exec flag in the
  // child only.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : inherited) posix_spawn_file_actions_adddup2(&actions, fd, fd);
  pid_t child = 0;
  int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), env);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so errno is not read here.
  if (error != 0) {
    *errNo = error;
    return -1;
  }
  if (mode == P_NOWAIT) {
    ReapWhenItEnds(child);
    return static_cast<int>(child);
  }
  return WaitFor(child, errNo);
}

void SetWaitPump(std::function<void()> pump) { Pump() = std::move(pump); }

}  // namespace platform
