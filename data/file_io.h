// Files as wholes, for every part of the program and its helpers: a
// descriptor owned by an object, reading a file whole, in part or line by
// line within a bound, replacing a file's content in one step, and the
// kernel's advisory lock on a file.
//
// The regular-file rule: anything in a file's place that is not a plain file
// (a directory, a pipe, a device) counts as a file that cannot be opened, so
// that nothing is read oddly, nothing is written into a device and nothing
// waits for a writer or a reader that never comes.
//
// A replacement writes the new content to a temporary file beside the old
// one and renames it over the old file: a crash, a kill or a full disk
// leaves the old content or the new one, never a mix and never an empty
// file. On any failure the temporary file is removed and the old file is
// untouched. What the user made is flushed to the disk before the rename
// (and the directory after it), so that it outlives a power cut too; a
// result that the next run makes again is not.
//
// The link rule: the program's own files are addressed relative to its
// folder (the current directory, however it was reached), and below it no
// symbolic link is written through: a link in a file's place, or a folder
// on its path that is a link, makes the write fail (errno ELOOP), and the
// file the link points to stays as it was. Only a file the user picked in a
// dialog is written through a link, as the user named it.
//
// No exceptions leave these functions; failures answer false with errno set.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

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

// Reads a plain file line by line within bounds: no line longer than
// `maxLine` bytes, no more than `maxSize` bytes in all, so that a file of
// the wrong kind costs no more memory than the bounds.
class LineReader {
 public:
  LineReader(const std::string& path, size_t maxLine, uint64_t maxSize);
  bool IsOpen() const { return file_.IsOpen(); }
  // The next line, without its '\n' and a '\r' before it; false at the end
  // of the file, after a read that failed, or at a bound (errno EFBIG, and
  // TooLarge() true).
  bool Next(std::string& line);
  bool TooLarge() const { return tooLarge_; }
  // False after a read that failed or a bound.
  bool Good() const { return good_; }

 private:
  bool Fill();

  File file_;
  size_t maxLine_;
  uint64_t maxSize_;
  uint64_t consumed_ = 0;
  std::string buffer_;
  size_t at_ = 0;
  bool ended_ = false;
  bool good_ = true;
  bool tooLarge_ = false;
};

// Whether a file may be replaced: nothing stands at `path`, or a plain file
// that this process may write (under the link rule, as AtomicWrite with the
// same options).
bool CanReplace(const std::string& path, unsigned options = 0);

// Flushes a directory's entries (a rename or a new file in it) to the disk;
// false where the file system refuses.
bool SyncDirectory(const std::string& path);

struct WriteFaults;

// One replacement of a file's content, written piece by piece and put in
// place by Commit. An object that ends without a successful Commit removes
// its temporary file and leaves the old file as it was.
class AtomicWrite {
 public:
  enum Failure { NONE, OPEN, WRITE, FLUSH, RENAME };
  enum Options : unsigned {
    kDefault = 0,
    // Only a file that may be written is replaced, as a write in place would
    // be refused; this replaces a plain file all the same (as deleting it
    // and writing it anew would). Never through a link.
    kReplaceReadOnly = 1,
    // A file the user picked: a link in its place is followed, and its
    // target replaced (the link stays a link).
    kFollowLink = 2,
    // A result that is made anew by the next run: the rename alone keeps
    // the old content or the new one after a crash of the program; nothing
    // is flushed to the disk.
    kRegenerable = 4,
  };

  // Opens the temporary file beside `path` (under the link rule; with
  // kFollowLink beside a link's target). `temporary`, when given, is its
  // name (in the same directory); a stale file of that name is removed
  // first. Otherwise a fresh hidden name is used: "." + the name + "." and
  // eight hexadecimal digits. A new file gets the mode 0666 less the umask,
  // a replaced file keeps its mode (and, where the process may, its owner
  // and group).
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
  // Flushes the new content to the disk (unless kRegenerable), puts it in
  // the old one's place and flushes the directory. Answers true once the new
  // content is in place.
  bool Commit();
  // What went wrong first; NONE while nothing has.
  Failure LastFailure() const { return failure_; }

 private:
  bool Fail(Failure failure);
  void Discard();

  File directory_;         // the folder of the file, held open
  std::string target_;     // the file's name in it
  std::string temporary_;  // the temporary file's name in it
  std::string name_;       // the path as the caller gave it, for the fault seam
  const WriteFaults* faults_;
  File fd_;
  bool sync_ = true;
  uint64_t written_ = 0;
  Failure failure_ = NONE;
  bool committed_ = false;
};

// Replaces the whole content of `path` with `bytes` (AtomicWrite).
bool WriteWhole(const std::string& path, std::string_view bytes,
                unsigned options = AtomicWrite::kDefault);

// Whether a name is that of an AtomicWrite's temporary file: "." + a name +
// "." and eight hexadecimal digits.
bool IsTemporaryName(std::string_view name);

// Removes from `folder` (not below it) what replacements and the run
// history left when their process was killed: temporary files, the run
// history's unfinished entries (".new", ".new." and six characters) and
// the named `extra` files, each only when it was last changed before this
// process began. Only to be called while no other process can be writing
// there (the program folder's lock held alone). Answers how many went.
int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& extra = {});

// The fault seam of the tests: every AtomicWrite whose path, as given, ends
// with `Name` (every one for an empty name) fails as told, with errno set as
// the disk would set it. Cleared by ClearWriteFaults.
struct WriteFaults {
  std::string Name;
  int64_t FailAfterBytes = -1;  // the write that passes this many bytes fails (ENOSPC)
  bool FailFlush = false;       // the flush of the new content fails (EIO)
  bool FailRename = false;      // the rename over the old file fails (EIO)
  int SkipWrites = 0;           // this many writes of the name pass unharmed first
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
    NOT_PLAIN,       // a link, a folder or another thing that is no plain file is in its place
  };
  // An exclusive lock keeps out every other holder; shared ones keep out
  // only an exclusive one.
  enum Mode { kExclusive, kShared };

  FileLock() = default;
  ~FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on `path`, creating the file (empty) when missing; a
  // link in its place is not followed. A lock this object held before is
  // released first.
  Result Acquire(const std::string& path, Mode mode = kExclusive);
  // Takes over a descriptor inherited from the process that started this
  // one and holds the lock on `path`: true when `fd` is open on that file
  // and its lock is (now) held through it. The lock is then shared with
  // that process: it lasts while either of them lives.
  bool Adopt(int fd, const std::string& path);
  // Makes a held exclusive lock a shared one.
  bool Share();
  void Release() { fd_.Close(); }
  bool Held() const { return fd_.IsOpen(); }
  // The descriptor through which the lock is held (-1 when none), for a
  // child process to inherit.
  int Descriptor() const { return fd_.Get(); }

 private:
  File fd_;
};

}  // namespace file_io
