#include "data/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>

namespace file_io {

namespace {

// Keeps errno across the clean-up that follows a failure.
class SavedErrno {
 public:
  SavedErrno() : value_(errno) {}
  ~SavedErrno() { errno = value_; }
  SavedErrno(const SavedErrno&) = delete;
  SavedErrno& operator=(const SavedErrno&) = delete;

 private:
  int value_;
};

// The errno of something in a file's place that is not a plain file.
int NotPlainFile(mode_t mode) { return S_ISDIR(mode) ? EISDIR : EINVAL; }

// The file a path names: a symbolic link is followed to its target, so the
// link stays a link when the file is replaced. False for a dangling link.
bool ResolveTarget(const std::string& path, std::string& target) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
    target = path;
    return true;
  }
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return false;
  target = real;
  std::free(real);
  return true;
}

void SplitPath(const std::string& path, std::string& directory, std::string& name) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    directory = ".";
    name = path;
  } else {
    directory = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

bool WritableDirectory(const std::string& directory) {
  return ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// A fresh hidden name beside the file: ".NAME.XXXXXXXX". The name part is
// cut so that the whole stays within a file name's limit.
std::string TemporaryName(const std::string& directory, const std::string& name, unsigned serial) {
  static unsigned counter = 0;
  unsigned long long stamp =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<unsigned long long>(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ull) ^
      serial;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%08llx", stamp & 0xFFFFFFFFull);
  std::string base = "." + name.substr(0, 200) + suffix;
  return directory == "." ? base : directory + "/" + base;
}

struct FaultState {
  WriteFaults Faults;
  bool Active = false;
};

FaultState& Faults() {
  static FaultState state;
  return state;
}

// The faults that apply to a write of `name`, or nullptr.
const WriteFaults* FaultsFor(const std::string& name) {
  const FaultState& state = Faults();
  if (!state.Active) return nullptr;
  const std::string& suffix = state.Faults.Name;
  if (suffix.size() > name.size()) return nullptr;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return nullptr;
  return &state.Faults;
}

}  // namespace

File::~File() {
  SavedErrno keep;
  Close();
}

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool File::Close() {
  if (fd_ < 0) return true;
  int fd = std::exchange(fd_, -1);
  // Linux releases the descriptor even when close reports an error, so it
  // is not retried.
  return ::close(fd) == 0;
}

File OpenForReading(const std::string& path) {
  // A device is not even opened: opening one may already do something.
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    errno = NotPlainFile(status.st_mode);
    return File();
  }
  // Without waiting, in case a pipe took the file's place meanwhile.
  File file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file) return File();
  if (::fstat(file.Get(), &status) != 0) return File();
  if (!S_ISREG(status.st_mode)) {
    errno = NotPlainFile(status.st_mode);
    return File();
  }
  int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
  return file;
}

bool SizeOf(const File& file, uint64_t& size) {
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return false;
  size = static_cast<uint64_t>(status.st_size);
  return true;
}

bool ReadAt(const File& file, uint64_t offset, void* buffer, size_t size) {
  auto* to = static_cast<char*>(buffer);
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::pread(file.Get(), to + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = 0;
      return false;
    }
    got += static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(const File& file, std::string& out, size_t maxSize) {
  try {
    uint64_t size = 0;
    if (SizeOf(file, size) && size <= maxSize) out.reserve(out.size() + static_cast<size_t>(size));
    size_t start = out.size();
    char buffer[65536];
    for (;;) {
      ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      if (out.size() - start + static_cast<size_t>(n) > maxSize) {
        errno = EFBIG;
        return false;
      }
      out.append(buffer, static_cast<size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  } catch (const std::length_error&) {
    errno = ENOMEM;
    return false;
  }
}

bool ReadWhole(const std::string& path, std::string& out, size_t maxSize) {
  out.clear();
  File file = OpenForReading(path);
  return file && ReadAll(file, out, maxSize);
}

bool CanReplace(const std::string& path) {
  std::string target;
  if (!ResolveTarget(path, target)) return false;
  std::string directory, name;
  SplitPath(target, directory, name);
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return errno == ENOENT && WritableDirectory(directory);
  return S_ISREG(status.st_mode) && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 &&
         WritableDirectory(directory);
}

AtomicWrite::AtomicWrite(const std::string& path, const std::string& temporary, unsigned options)
    : name_(path) {
  if (!ResolveTarget(path, target_)) {
    Fail(OPEN);
    return;
  }
  struct stat old {};
  bool exists = ::stat(target_.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) {
    Fail(OPEN);
    return;
  }
  if (exists && !S_ISREG(old.st_mode)) {
    errno = NotPlainFile(old.st_mode);
    Fail(OPEN);
    return;
  }
  if (exists && (options & kReplaceReadOnly) == 0 &&
      ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    Fail(OPEN);
    return;
  }
  SplitPath(target_, directory_, temporary_);
  std::string name = temporary_;
  temporary_.clear();

  // The kernel applies the umask to 0666, as for any new file.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
  int fd = -1;
  std::string candidate;
  if (!temporary.empty()) {
    // A stale temporary file of a run that ended early goes first; a
    // directory of that name stays and makes the write fail.
    struct stat stale {};
    if (::lstat(temporary.c_str(), &stale) == 0 && !S_ISDIR(stale.st_mode))
      ::unlink(temporary.c_str());
    candidate = temporary;
    fd = ::open(candidate.c_str(), kFlags, 0666);
  } else {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      candidate = TemporaryName(directory_, name, attempt);
      fd = ::open(candidate.c_str(), kFlags, 0666);
      if (fd >= 0 || errno != EEXIST) break;
    }
  }
  if (fd < 0) {
    Fail(OPEN);
    return;
  }
  fd_ = File(fd);
  temporary_ = candidate;
  if (exists) {
    // The owner first: a change of owner clears the set-id bits of the mode.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
      (void)!::fchown(fd, old.st_uid, old.st_gid);
    (void)!::fchmod(fd, old.st_mode & 07777);
  }
}

AtomicWrite::~AtomicWrite() {
  SavedErrno keep;
  if (!committed_) Discard();
}

bool AtomicWrite::Fail(Failure failure) {
  SavedErrno keep;
  if (failure_ == NONE) failure_ = failure;
  Discard();
  return false;
}

void AtomicWrite::Discard() {
  fd_.Close();
  if (!temporary_.empty() && !committed_) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool AtomicWrite::Write(const void* data, size_t size) {
  if (failure_ != NONE || committed_) return false;
  if (!IsOpen()) return Fail(OPEN);
  size_t allowed = size;
  bool fault = false;
  if (const WriteFaults* faults = FaultsFor(name_);
      faults != nullptr && faults->FailAfterBytes >= 0 &&
      written_ + size > static_cast<uint64_t>(faults->FailAfterBytes)) {
    uint64_t limit = static_cast<uint64_t>(faults->FailAfterBytes);
    allowed = written_ >= limit ? 0 : static_cast<size_t>(limit - written_);
    fault = true;
  }
  const auto* from = static_cast<const char*>(data);
  size_t done = 0;
  while (done < allowed) {
    ssize_t n = ::write(fd_.Get(), from + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(WRITE);
    done += static_cast<size_t>(n);
  }
  written_ += done;
  if (fault) {
    errno = ENOSPC;
    return Fail(WRITE);
  }
  return true;
}

bool AtomicWrite::Commit() {
  if (committed_) return true;
  if (failure_ != NONE) return false;
  if (!IsOpen()) return Fail(OPEN);
  const WriteFaults* faults = FaultsFor(name_);
  if (faults != nullptr && faults->FailFlush) {
    errno = EIO;
    return Fail(FLUSH);
  }
  if (::fsync(fd_.Get()) != 0 || !fd_.Close()) return Fail(FLUSH);
  if (faults != nullptr && faults->FailRename) {
    errno = EIO;
    return Fail(RENAME);
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(RENAME);
  committed_ = true;
  temporary_.clear();
  // The rename itself reaches the disk with the directory. The new content
  // is in place already, so a directory that cannot be flushed (some file
  // systems refuse) does not make the write a failure.
  File directory(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory) (void)::fsync(directory.Get());
  return true;
}

bool WriteWhole(const std::string& path, std::string_view bytes, unsigned options) {
  AtomicWrite write(path, "", options);
  return write.Write(bytes) && write.Commit();
}

void SetWriteFaults(const WriteFaults& faults) {
  Faults().Faults = faults;
  Faults().Active = true;
}

void ClearWriteFaults() { Faults() = FaultState{}; }

FileLock::Result FileLock::Acquire(const std::string& path) {
  Release();
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
  File file(::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0666));
  // A lock file that may only be read still takes the lock.
  if (!file && (errno == EACCES || errno == EROFS))
    file = File(::open(path.c_str(), O_RDONLY | kFlags));
  if (!file) return NO_LOCK;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return NO_LOCK;
  while (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? HELD_ELSEWHERE : NO_LOCK;
  }
  fd_ = std::move(file);
  return LOCKED;
}

}  // namespace file_io
