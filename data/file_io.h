// Files as wholes, for every part of the program and its helpers: a
// descriptor owned by an object, reading a file whole or in part, replacing a
// file's content in one step, and the kernel's advisory lock on a file.
//
// The regular-file rule: anything in a file's place that is not a plain file
// (a directory, a pipe, a device) counts as a file that cannot be opened, so
// that nothing is read oddly, nothing is written into a device and nothing
// waits for a writer or a reader that never comes.
//
// A replacement writes the new content to a temporary file beside the old
// one, flushes it to the disk and renames it over the old file: a crash, a
// kill or a full disk leaves the old content or the new one, never a mix and
// never an empty file. On any failure the temporary file is removed and the
// old file is untouched.
//
// No exceptions leave these functions; failures answer false with errno set.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace file_io {

// A file descriptor, closed with its owner.
class File {
 public:
  File() = default;
  explicit File(int fd) : fd_(fd) {}
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  explicit operator bool() const { return IsOpen(); }
  // Closes now; false when the close reports an error (a write that was
  // lost). Closing a file that is not open answers true.
  bool Close();

 private:
  int fd_ = -1;
};

// Opens an existing file for reading under the regular-file rule; a file that
// is missing, unreadable or no plain file gives a File that is not open.
File OpenForReading(const std::string& path);

// The size of an open file.
bool SizeOf(const File& file, uint64_t& size);

// Exactly `size` bytes from `offset`; false when the file ends before them.
bool ReadAt(const File& file, uint64_t offset, void* buffer, size_t size);

// Everything from the file's current position to its end, appended to `out`.
// False when a read fails (what came before stays in `out`), when there is
// no memory for the content (errno ENOMEM), or when the content would grow
// beyond `maxSize` bytes (errno EFBIG).
bool ReadAll(const File& file, std::string& out,
             size_t maxSize = std::numeric_limits<size_t>::max());

// The whole content of a file, under the regular-file rule.
bool ReadWhole(const std::string& path, std::string& out,
               size_t maxSize = std::numeric_limits<size_t>::max());

// Whether a file may be replaced: nothing stands at `path`, or a plain file
// that this process may write.
bool CanReplace(const std::string& path);

// One replacement of a file's content, written piece by piece and put in
// place by Commit. An object that ends without a successful Commit removes
// its temporary file and leaves the old file as it was.
class AtomicWrite {
 public:
  enum Failure { NONE, OPEN, WRITE, FLUSH, RENAME };
  // Only a file that may be written is replaced, as a write in place would
  // be refused; kReplaceReadOnly replaces a plain file all the same (as
  // deleting it and writing it anew would).
  enum Options : unsigned { kDefault = 0, kReplaceReadOnly = 1 };

  // Opens the temporary file beside `path` (or a symbolic link's target).
  // `temporary`, when given, is its name (in the same directory); a stale
  // file of that name is removed first. Otherwise a fresh hidden name is
  // used. A new file gets the mode 0666 less the umask, a replaced file keeps
  // its mode (and, where the process may, its owner and group).
  explicit AtomicWrite(const std::string& path, const std::string& temporary = "",
                       unsigned options = kDefault);
  ~AtomicWrite();
  AtomicWrite(const AtomicWrite&) = delete;
  AtomicWrite& operator=(const AtomicWrite&) = delete;

  // False when the temporary file could not be made: the file cannot be
  // written at all.
  bool IsOpen() const { return fd_.IsOpen(); }
  bool Write(const void* data, size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Flushes the new content to the disk, puts it in the old one's place and
  // flushes the directory. Answers true once the new content is in place.
  bool Commit();
  // What went wrong first; NONE while nothing has.
  Failure LastFailure() const { return failure_; }

 private:
  bool Fail(Failure failure);
  void Discard();

  std::string target_;
  std::string temporary_;
  std::string directory_;
  std::string name_;  // the path as the caller gave it, for the fault seam
  File fd_;
  uint64_t written_ = 0;
  Failure failure_ = NONE;
  bool committed_ = false;
};

// Replaces the whole content of `path` with `bytes` (AtomicWrite).
bool WriteWhole(const std::string& path, std::string_view bytes,
                unsigned options = AtomicWrite::kDefault);

// The fault seam of the tests: every AtomicWrite whose path, as given, ends
// with `Name` (every one for an empty name) fails as told, with errno set as
// the disk would set it. Cleared by ClearWriteFaults.
struct WriteFaults {
  std::string Name;
  int64_t FailAfterBytes = -1;  // the write that passes this many bytes fails (ENOSPC)
  bool FailFlush = false;       // the flush of the new content fails (EIO)
  bool FailRename = false;      // the rename over the old file fails (EIO)
};
void SetWriteFaults(const WriteFaults& faults);
void ClearWriteFaults();

// The kernel's advisory lock on a file, held until Release or the end of the
// object (or of the process, however it ends: a lock of a process that died
// is gone with it, whatever files it left).
class FileLock {
 public:
  enum Result {
    LOCKED,          // this object holds the lock now
    HELD_ELSEWHERE,  // another process (or another object) holds it
    NO_LOCK,         // the lock file cannot be made or locked here
  };

  FileLock() = default;
  ~FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on `path`, creating the file (empty) when missing. A lock
  // this object held before is released first.
  Result Acquire(const std::string& path);
  void Release() { fd_.Close(); }
  bool Held() const { return fd_.IsOpen(); }

 private:
  File fd_;
};

}  // namespace file_io
