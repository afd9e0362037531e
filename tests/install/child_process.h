// A child process of the install tests: a program started with an
// environment of the test's own making (nothing of the test's is inherited),
// in a directory of the test's choice, its error stream written to a file.
// A child still running when the object goes is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace install_test {

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& environment, const std::filesystem::path& dir,
               const std::filesystem::path& errorFile);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running();
  // False when it is still running after `patience`.
  bool WaitForEnd(std::chrono::milliseconds patience);
  // The exit status of a child that ended by itself, -1 otherwise.
  int ExitStatus() const;
  void Kill();

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// Runs the program to its end (at most `patience`); answers its exit status,
// -1 when it did not end by itself.
int RunToEnd(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::string>& environment, const std::filesystem::path& dir,
             const std::filesystem::path& errorFile,
             std::chrono::milliseconds patience = std::chrono::seconds(60));

}  // namespace install_test
