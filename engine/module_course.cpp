#include "engine/module_course.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "data/module_hand_off.h"
#include "data/program_lock.h"

#include "engine/file_texts.h"
#include "engine/module_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"

namespace engine {

bool BatchMode(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--batch") == 0) return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  bool offscreen = platform != nullptr && std::strcmp(platform, "offscreen") == 0;
  bool none = (display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0);
  return offscreen || none;
}

namespace {

constexpr int kSharedTries = 100;

struct Course {
  const ModuleTask* Task = nullptr;
  std::vector<std::function<void()>> Undo;
};

Course& ThisCourse() {
  static Course course;
  return course;
}

// Whether the lock held is on the TORVIK.LCK of the present folder.
bool HeldHere() {
  const file_io::FileLock& lock = program_lock::Lock();
  struct stat held {
  }, here{};
  return lock.Held() && ::fstat(lock.Descriptor(), &held) == 0 &&
         ::lstat(program_lock::kFileName.c_str(), &here) == 0 && held.st_dev == here.st_dev &&
         held.st_ino == here.st_ino;
}

}  // namespace

int BatchFault(const std::string& faultFile, const std::string& message) {
  DiscardRunResults();
  std::fprintf(stderr, "%s: %s\n", kCaptionModule.c_str(), message.c_str());
  std::string ignored;
  if (!faultFile.empty()) WriteTextFile(faultFile, kCaptionModule + ": " + message + "\n", ignored);
  return 1;
}

bool HoldProgramLock(std::string& error) {
  if (HeldHere()) return true;
  file_io::FileLock& lock = program_lock::Lock();
  if (const char* inherited = std::getenv(kLockVariable); inherited != nullptr && *inherited) {
    int fd = -1;
    const char* end = inherited + std::strlen(inherited);
    if (std::from_chars(inherited, end, fd).ptr == end && lock.Adopt(fd, program_lock::kFileName))
      return true;
  }
  // Alone for a moment: no other process of the program is writing here, so
  // what killed writes left is nobody's. Then shared, beside other modules
  // run alone.
  file_io::FileLock::Result result = lock.Acquire(program_lock::kFileName);
  if (result == file_io::FileLock::LOCKED) {
    program_lock::RemoveLeftovers();
    if (lock.Share()) return true;
    result = file_io::FileLock::HELD_ELSEWHERE;
  }
  // Another module run alone holds it alone for as long as its clearing
  // takes: a few tries bridge that; a workbench holds it for good.
  for (int tries = 0; result == file_io::FileLock::HELD_ELSEWHERE && tries < kSharedTries;
       ++tries) {
    if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    result = lock.Acquire(program_lock::kFileName, file_io::FileLock::kShared);
  }
  switch (result) {
    case file_io::FileLock::LOCKED:
    case file_io::FileLock::NO_LOCK:
      return true;
    case file_io::FileLock::NOT_PLAIN:
      error = kLockNotPlain;
      return false;
    case file_io::FileLock::HELD_ELSEWHERE:
      break;
  }
  error = kLockHeld;
  return false;
}

void PassLockOn() {
  const file_io::FileLock& lock = program_lock::Lock();
  if (!lock.Held()) {
    ::unsetenv(kLockVariable);
    return;
  }
  const int fd = lock.Descriptor();
  if (::fcntl(fd, F_SETFD, 0) != 0) return;
  ::setenv(kLockVariable, std::to_string(fd).c_str(), 1);
}

void OnRunFailure(std::function<void()> undo) { ThisCourse().Undo.push_back(std::move(undo)); }

void DiscardRunResults() {
  Course& course = ThisCourse();
  if (course.Task != nullptr)
    for (const std::string* name : course.Task->Results)
      if (name != nullptr) std::remove(name->c_str());
  std::vector<std::function<void()>> undo;
  undo.swap(course.Undo);
  for (auto& u : undo) u();
}

int RunCourse(const ModuleTask& which, const std::function<int()>& task,
              const std::function<int(const std::string&)>& fault) {
  std::string busy;
  if (!HoldProgramLock(busy)) {
    // Another program's files: none is touched, the flag included.
    std::fprintf(stderr, "%s: %s\n", kCaptionModule.c_str(), busy.c_str());
    return 1;
  }
  Course& course = ThisCourse();
  course.Task = &which;
  course.Undo.clear();
  if (!WriteFlag(kFlagFileName, 0)) {
    // The flag of an earlier normal run must not outlive this one: a flag
    // that is missing reads as 0 too; nor its results, which would look
    // like this run's.
    std::remove(kFlagFileName.c_str());
    return fault(CannotWrite(kFlagFileName));
  }
  const int status = task();
  if (status != 0 && status != kStatusRefused) return status;
  if (!WriteFlag(kFlagFileName, 1)) return fault(CannotWrite(kFlagFileName));
  course.Undo.clear();
  return status;
}

}  // namespace engine
