/*
 * Starts a program with posix_spawn and collects its end with waitpid, which answers for a child
 * only once. Running() and Kill() both collect it, so they share ended_ and status_: whichever
 * gets there first records the end, and later calls leave the pid alone.
 */
#include "tests/install/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

namespace install_test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& dir,
                           const std::filesystem::path& errorFile) {
  // argv will hold bare pointers into these strings, so the vector is complete before the first
  // pointer is taken.
  std::vector<std::string> argStore = {program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore = environment;
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child runs these actions in order, so a relative errorFile is created inside dir.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Running() {
  if (pid_ <= 0 || ended_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    ended_ = true;
    status_ = status;
    return false;
  }
  return true;
}

bool ChildProcess::WaitForEnd(std::chrono::milliseconds patience) {
  auto until = std::chrono::steady_clock::now() + patience;
  // The child is asked before the clock: one that has already ended counts as ended even with zero
  // patience.
  while (Running()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return pid_ > 0;
}

int ChildProcess::ExitStatus() const {
  // A child that calls exit(3) gives 3; one ended by a signal, such as SIGKILL from Kill(), gives
  // -1.
  return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void ChildProcess::Kill() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, &status_, 0);
  ended_ = true;
}

int RunToEnd(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::string>& environment, const std::filesystem::path& dir,
             const std::filesystem::path& errorFile, std::chrono::milliseconds patience) {
  ChildProcess child(program, args, environment, dir, errorFile);
  // On a timeout the return destroys child, whose destructor kills it.
  if (!child.Started() || !child.WaitForEnd(patience)) return -1;
  return child.ExitStatus();
}

}  // namespace install_test
