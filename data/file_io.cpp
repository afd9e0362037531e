#include "data/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <sstream>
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
bool ResolveTarget(const std::string& path, std::string& target, bool& link) {
  struct stat status {};
  link = ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
  if (!link) {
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

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Opens the folder `directory`. A relative one is walked from the current
// directory one folder at a time without following a link (ELOOP for one);
// an absolute one, or with `followLinks`, is opened as the system finds it.
File OpenDirectory(const std::string& directory, bool followLinks) {
  if (followLinks || directory.empty() || directory[0] == '/')
    return File(::open(directory.empty() ? "." : directory.c_str(), kDirectoryFlags));
  File at(::open(".", kDirectoryFlags));
  size_t start = 0;
  while (at && start <= directory.size()) {
    size_t slash = directory.find('/', start);
    if (slash == std::string::npos) slash = directory.size();
    const std::string part = directory.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    File next(::openat(at.Get(), part.c_str(), kDirectoryFlags | O_NOFOLLOW));
    // A link opened so fails as no folder; it is told apart as a link.
    struct stat status {};
    if (!next && errno == ENOTDIR &&
        ::fstatat(at.Get(), part.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode))
      errno = ELOOP;
    at = std::move(next);
  }
  return at;
}

bool WritableDirectory(const File& directory) {
  return ::faccessat(directory.Get(), ".", W_OK | X_OK, AT_EACCESS) == 0;
}

// Where a replacement goes: the folder held open and the name in it, under
// the link rule. False with errno set when the file cannot be replaced
// there: ELOOP for a link, EISDIR or EINVAL for no plain file, EACCES for a
// read-only file (unless `replaceReadOnly`).
struct Place {
  File Directory;
  std::string Name;
  bool Exists = false;
  struct stat Old {};
};

bool FindPlace(const std::string& path, unsigned options, Place& place) {
  std::string target = path;
  bool link = false;
  const bool follow = (options & AtomicWrite::kFollowLink) != 0;
  if (follow && !ResolveTarget(path, target, link)) return false;
  std::string directory;
  SplitPath(target, directory, place.Name);
  if (place.Name.empty() || place.Name == "." || place.Name == "..") {
    errno = EISDIR;
    return false;
  }
  place.Directory = OpenDirectory(directory, follow);
  if (!place.Directory) return false;
  const int fd = place.Directory.Get();
  place.Exists = ::fstatat(fd, place.Name.c_str(), &place.Old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!place.Exists && errno != ENOENT) return false;
  if (place.Exists && S_ISLNK(place.Old.st_mode)) {
    errno = ELOOP;
    return false;
  }
  if (place.Exists && !S_ISREG(place.Old.st_mode)) {
    errno = NotPlainFile(place.Old.st_mode);
    return false;
  }
  // A read-only file is replaced only when asked, and never through a link.
  const bool readOnlyAllowed = (options & AtomicWrite::kReplaceReadOnly) != 0 && !link;
  if (place.Exists && !readOnlyAllowed &&
      ::faccessat(fd, place.Name.c_str(), W_OK, AT_EACCESS) != 0)
    return false;
  return true;
}

// When this process began, by the wall clock, to the second below.
std::time_t ProcessStart() {
  static const std::time_t start = [] {
    // The start in clock ticks after the boot, field 22 of /proc/self/stat;
    // the boot's time from /proc/stat. Where they cannot be read, the first
    // call's time, which follows the start.
    std::time_t now = std::time(nullptr);
    std::string stat, boot;
    if (!ReadWhole("/proc/self/stat", stat, 4096) || !ReadWhole("/proc/stat", boot, 1 << 20))
      return now;
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return now;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return now;
    const size_t at = boot.find("\nbtime ");
    if (at == std::string::npos) return now;
    const long long bootTime = std::atoll(boot.c_str() + at + 7);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (bootTime <= 0 || perSecond <= 0) return now;
    return static_cast<std::time_t>(bootTime + static_cast<long long>(ticks / perSecond));
  }();
  return start;
}

// A fresh hidden name beside the file: ".NAME.XXXXXXXX". The name part is
// cut so that the whole stays within a file name's limit.
std::string TemporaryName(const std::string& name, unsigned serial) {
  static unsigned counter = 0;
  unsigned long long stamp =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<unsigned long long>(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ull) ^
      serial;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%08llx", stamp & 0xFFFFFFFFull);
  return "." + name.substr(0, 200) + suffix;
}

struct FaultState {
  WriteFaults Faults;
  bool Active = false;
  int Skipped = 0;  // writes of the name passed unharmed so far
};

FaultState& Faults() {
  static FaultState state;
  return state;
}

// The faults that apply to a new write of `name`, or nullptr.
const WriteFaults* FaultsFor(const std::string& name) {
  FaultState& state = Faults();
  if (!state.Active) return nullptr;
  const std::string& suffix = state.Faults.Name;
  if (suffix.size() > name.size()) return nullptr;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return nullptr;
  if (state.Skipped < state.Faults.SkipWrites) {
    ++state.Skipped;
    return nullptr;
  }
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

LineReader::LineReader(const std::string& path, size_t maxLine, uint64_t maxSize)
    : file_(OpenForReading(path)), maxLine_(maxLine), maxSize_(maxSize) {
  good_ = file_.IsOpen();
}

bool LineReader::Fill() {
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(file_.Get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      good_ = false;
      return false;
    }
    if (n == 0) {
      ended_ = true;
      return false;
    }
    consumed_ += static_cast<uint64_t>(n);
    if (consumed_ > maxSize_) {
      good_ = false;
      tooLarge_ = true;
      errno = EFBIG;
      return false;
    }
    buffer_.erase(0, at_);
    at_ = 0;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }
}

bool LineReader::Next(std::string& line) {
  if (!good_) return false;
  for (;;) {
    const size_t end = buffer_.find('\n', at_);
    if (end != std::string::npos || (ended_ && at_ < buffer_.size())) {
      const size_t stop = end == std::string::npos ? buffer_.size() : end;
      line.assign(buffer_, at_, stop - at_);
      at_ = end == std::string::npos ? buffer_.size() : end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > maxLine_) break;
      return true;
    }
    if (buffer_.size() - at_ > maxLine_ + 1) break;
    if (ended_) return false;
    if (!Fill() && !good_) return false;
  }
  good_ = false;
  tooLarge_ = true;
  errno = EFBIG;
  return false;
}

bool CanReplace(const std::string& path, unsigned options) {
  Place place;
  return FindPlace(path, options, place) && WritableDirectory(place.Directory);
}

bool SyncDirectory(const std::string& path) {
  File directory(::open(path.c_str(), kDirectoryFlags));
  return directory && ::fsync(directory.Get()) == 0;
}

AtomicWrite::AtomicWrite(const std::string& path, const std::string& temporary, unsigned options)
    : name_(path), faults_(FaultsFor(path)), sync_((options & kRegenerable) == 0) {
  Place place;
  if (!FindPlace(path, options, place)) {
    Fail(OPEN);
    return;
  }
  directory_ = std::move(place.Directory);
  target_ = place.Name;
  const int at = directory_.Get();

  // The kernel applies the umask to 0666, as for any new file.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
  int fd = -1;
  std::string candidate;
  if (!temporary.empty()) {
    // The temporary's name, in the file's folder. A stale file of that name
    // (a run that ended early) goes first; a directory of that name stays
    // and makes the write fail.
    std::string ignored;
    SplitPath(temporary, ignored, candidate);
    struct stat stale {};
    if (::fstatat(at, candidate.c_str(), &stale, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISDIR(stale.st_mode))
      ::unlinkat(at, candidate.c_str(), 0);
    fd = ::openat(at, candidate.c_str(), kFlags, 0666);
  } else {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      candidate = TemporaryName(target_, attempt);
      fd = ::openat(at, candidate.c_str(), kFlags, 0666);
      if (fd >= 0 || errno != EEXIST) break;
    }
  }
  if (fd < 0) {
    Fail(OPEN);
    return;
  }
  fd_ = File(fd);
  temporary_ = candidate;
  if (place.Exists) {
    // The owner first: a change of owner clears the set-id bits of the mode.
    if (place.Old.st_uid != ::geteuid() || place.Old.st_gid != ::getegid())
      (void)!::fchown(fd, place.Old.st_uid, place.Old.st_gid);
    (void)!::fchmod(fd, place.Old.st_mode & 07777);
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
  if (!temporary_.empty() && !committed_ && directory_)
    ::unlinkat(directory_.Get(), temporary_.c_str(), 0);
  temporary_.clear();
}

bool AtomicWrite::Write(const void* data, size_t size) {
  if (failure_ != NONE || committed_) return false;
  if (!IsOpen()) return Fail(OPEN);
  size_t allowed = size;
  bool fault = false;
  if (const WriteFaults* faults = faults_;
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
  const WriteFaults* faults = faults_;
  if (faults != nullptr && faults->FailFlush) {
    errno = EIO;
    return Fail(FLUSH);
  }
  if ((sync_ && ::fsync(fd_.Get()) != 0) || !fd_.Close()) return Fail(FLUSH);
  if (faults != nullptr && faults->FailRename) {
    errno = EIO;
    return Fail(RENAME);
  }
  const int at = directory_.Get();
  if (::renameat(at, temporary_.c_str(), at, target_.c_str()) != 0) return Fail(RENAME);
  committed_ = true;
  temporary_.clear();
  // The rename itself reaches the disk with the directory. The new content
  // is in place already, so a directory that cannot be flushed (some file
  // systems refuse) does not make the write a failure.
  if (sync_) (void)::fsync(at);
  directory_.Close();
  return true;
}

bool WriteWhole(const std::string& path, std::string_view bytes, unsigned options) {
  AtomicWrite write(path, "", options);
  return write.Write(bytes) && write.Commit();
}

bool IsTemporaryName(std::string_view name) {
  constexpr size_t kSuffix = 9;  // "." and eight hexadecimal digits
  if (name.size() < 1 + 1 + kSuffix || name[0] != '.') return false;
  const std::string_view suffix = name.substr(name.size() - kSuffix);
  if (suffix[0] != '.') return false;
  for (char c : suffix.substr(1))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& extra) {
  File directory = OpenDirectory(folder, false);
  if (!directory) return 0;
  std::vector<std::pair<std::string, bool>> stale;  // name, a folder
  {
    const int fd = ::dup(directory.Get());
    if (fd < 0) return 0;
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
      ::close(fd);
      return 0;
    }
    while (const dirent* entry = ::readdir(listing)) {
      const std::string name = entry->d_name;
      const bool unfinished = name == ".new" || (name.size() == 11 && name.rfind(".new.", 0) == 0);
      bool named = false;
      for (const std::string& e : extra) named = named || e == name;
      struct stat status {};
      if (!(unfinished || named || IsTemporaryName(name)) ||
          ::fstatat(directory.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        continue;
      // Last changed before this process began: nobody that lives now is
      // writing it.
      if (status.st_mtime >= ProcessStart()) continue;
      if (S_ISDIR(status.st_mode) ? unfinished : !unfinished) stale.emplace_back(name, unfinished);
    }
    ::closedir(listing);
  }
  int removed = 0;
  for (const auto& [name, isFolder] : stale) {
    if (isFolder) {
      std::error_code ignored;
      const std::string path = folder + "/" + name;
      // No link below the folder is followed: remove_all removes links, not
      // what they point to.
      removed += std::filesystem::remove_all(path, ignored) > 0 ? 1 : 0;
    } else if (::unlinkat(directory.Get(), name.c_str(), 0) == 0) {
      ++removed;
    }
  }
  return removed;
}

void SetWriteFaults(const WriteFaults& faults) {
  Faults().Faults = faults;
  Faults().Active = true;
}

void ClearWriteFaults() { Faults() = FaultState{}; }

FileLock::Result FileLock::Acquire(const std::string& path, Mode mode) {
  Release();
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
  // What stands in the lock file's place is looked at first: a lock taken
  // on a link's target, or none at all for a folder, would not keep out a
  // second program that sees the same thing.
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    errno = S_ISLNK(status.st_mode) ? ELOOP : NotPlainFile(status.st_mode);
    return NOT_PLAIN;
  }
  File file(::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0666));
  // A lock file that may only be read still takes the lock.
  if (!file && (errno == EACCES || errno == EROFS))
    file = File(::open(path.c_str(), O_RDONLY | kFlags));
  if (!file) return errno == ELOOP || errno == EISDIR ? NOT_PLAIN : NO_LOCK;
  if (::fstat(file.Get(), &status) != 0) return NO_LOCK;
  if (!S_ISREG(status.st_mode)) {
    errno = NotPlainFile(status.st_mode);
    return NOT_PLAIN;
  }
  const int operation = (mode == kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  while (::flock(file.Get(), operation) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? HELD_ELSEWHERE : NO_LOCK;
  }
  fd_ = std::move(file);
  return LOCKED;
}

bool FileLock::Adopt(int fd, const std::string& path) {
  Release();
  struct stat mine {
  }, theirs{};
  if (fd < 0 || ::fstat(fd, &theirs) != 0 || !S_ISREG(theirs.st_mode) ||
      ::lstat(path.c_str(), &mine) != 0 || !S_ISREG(mine.st_mode) || mine.st_dev != theirs.st_dev ||
      mine.st_ino != theirs.st_ino)
    return false;
  // The lock belongs to the open file that both processes share: asking for
  // it again through that file answers at once, and keeps it exclusive.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return false;
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return false;
  ::close(fd);
  fd_ = File(own);
  return true;
}

bool FileLock::Share() {
  if (!fd_) return false;
  while (::flock(fd_.Get(), LOCK_SH | LOCK_NB) != 0)
    if (errno != EINTR) return false;
  return true;
}

}  // namespace file_io
