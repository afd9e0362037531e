// The file utility: the plain-file rule of reading, the replacement of a
// file (its content, its mode, a link kept a link, failures that leave the
// old file and no temporary one) and the kernel's lock.
#include "data/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EntriesOf;
using testing_support::ReadText;
using testing_support::WriteText;

// Runs the reading, replacing and locking calls of file_io on real files named by relative paths,
// and judges each call by its result and by what it leaves in the directory. Replacement tests
// compare content, mode and the list of entries before and after, so a stray temporary file shows
// up as an extra name. The fault tests derive from this fixture and repeat one write for each kind
// of disk fault. The lock test also starts a child process, because only a killed holder can show
// that the lock does not outlive it.
class FileIoTest : public ::testing::Test {
 protected:
  testing_support::ScratchDir dir;
};

// stat follows links, so for a link this is the target's mode. The mask 07777 drops the file type
// and keeps the permission bits with setuid, setgid and sticky. If stat fails, the zeroed struct
// makes the answer 0 and the test carries on with a recorded failure.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST_F(FileIoTest, OnlyAPlainFileIsRead) {
  WriteText("plain", "abc");
  fs::create_directory("folder");
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  // Reading /dev/zero never comes to an end, so it has to be refused by its type. Both links show
  // that the type of the target decides, not that of the link.
  fs::create_symlink("/dev/zero", "device");
  fs::create_symlink("plain", "link");

  // Old content in the string shows that a read replaces it and does not append to it.
  std::string text = "stale";
  EXPECT_TRUE(file_io::ReadWhole("plain", text));
  EXPECT_EQ(text, "abc");
  EXPECT_TRUE(file_io::ReadWhole("link", text));
  EXPECT_EQ(text, "abc");
  const struct {
    const char* Name;
    int Errno;
  } refused[] = {{"missing", ENOENT}, {"folder", EISDIR}, {"pipe", EINVAL}, {"device", EINVAL}};
  for (const auto& r : refused) {
    // The pipe has no writer: a read that waited for one would hang here.
    EXPECT_FALSE(file_io::OpenForReading(r.Name).IsOpen()) << r.Name;
    // On the first round the string still holds "abc" from the link, so the empty check below
    // proves that a failed read clears it.
    EXPECT_FALSE(file_io::ReadWhole(r.Name, text)) << r.Name;
    EXPECT_EQ(errno, r.Errno) << r.Name;
    EXPECT_TRUE(text.empty()) << r.Name;
  }
}

TEST_F(FileIoTest, PartialReadsAndTheSizeLimit) {
  WriteText("plain", "0123456789");
  file_io::File f = file_io::OpenForReading("plain");
  char buffer[4];
  // Offset 6 and length 4 cover bytes 6 to 9, the last of ten. From offset 7 just three bytes
  // remain, and a short read counts as a failure.
  ASSERT_TRUE(file_io::ReadAt(f, 6, buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_FALSE(file_io::ReadAt(f, 7, buffer, 4)) << "the file ends before the fourth byte";
  uint64_t size = 0;
  ASSERT_TRUE(file_io::SizeOf(f, size));
  EXPECT_EQ(size, 10u);

  std::string text;
  // The limit is inclusive: ten bytes pass a limit of 10 and fail a limit of 9.
  EXPECT_TRUE(file_io::ReadWhole("plain", text, 10));
  EXPECT_FALSE(file_io::ReadWhole("plain", text, 9));
  EXPECT_EQ(errno, EFBIG);
}

// Sets the umask for a test's scope.
class ScopedUmask {
 public:
  // umask sets the new mask and returns the one it replaces, so this single call also saves the
  // value for the destructor. The mask belongs to the whole process and would otherwise leak into
  // later tests.
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

TEST_F(FileIoTest, ReplacementKeepsTheMode) {
  ScopedUmask mask(027);
  ASSERT_TRUE(file_io::WriteWhole("new", "first"));
  EXPECT_EQ(ReadText("new"), "first");
  EXPECT_EQ(ModeOf("new"), 0640u) << "0666 less the umask";

  fs::permissions("new", static_cast<fs::perms>(0604));
  ASSERT_TRUE(file_io::WriteWhole("new", "second"));
  EXPECT_EQ(ReadText("new"), "second");
  EXPECT_EQ(ModeOf("new"), 0604u);
  for (unsigned options : {file_io::AtomicWrite::kRegenerable, file_io::AtomicWrite::kFollowLink}) {
    ASSERT_TRUE(file_io::WriteWhole("new", "third", options));
    EXPECT_EQ(ReadText("new"), "third");
    EXPECT_EQ(ModeOf("new"), 0604u);
  }
  EXPECT_EQ(EntriesOf(), std::vector<std::string>{"new"}) << "nothing is left beside the file";
}

// Below the program's folder nothing is written through a link: not a link
// in the file's place (even to a read-only file, which the defaults would
// otherwise replace), not a folder on the way that is a link. The link and
// what it points to stay as they were. A file the user picked is written
// through its link, which stays a link.
TEST_F(FileIoTest, NoWriteGoesThroughALinkBelowTheFolder) {
  fs::create_directory("elsewhere");
  WriteText("elsewhere/target", "old");
  WriteText("elsewhere/readonly", "old");
  fs::permissions("elsewhere/readonly", fs::perms::owner_read);
  fs::create_symlink("elsewhere/target", "link");
  fs::create_symlink("elsewhere/readonly", "readonly-link");
  fs::create_symlink("elsewhere/missing", "dangling");
  fs::create_symlink("elsewhere", "ADD");
  fs::create_directory("real");
  fs::create_symlink("../elsewhere", "real/inner");
  const std::vector<std::string> entries = EntriesOf();
  const struct {
    const char* Path;
    unsigned Options;
  } refused[] = {
      {"link", file_io::AtomicWrite::kDefault},
      {"link", file_io::AtomicWrite::kRegenerable},
      {"readonly-link", file_io::AtomicWrite::kReplaceReadOnly},
      {"dangling", file_io::AtomicWrite::kReplaceReadOnly},
      {"ADD/target", file_io::AtomicWrite::kDefault},
      {"ADD/new", file_io::AtomicWrite::kDefault},
      {"./ADD/target", file_io::AtomicWrite::kReplaceReadOnly},
      {"real/inner/target", file_io::AtomicWrite::kDefault},
  };
  for (const auto& r : refused) {
    file_io::AtomicWrite write(r.Path, "", r.Options);
    EXPECT_FALSE(write.IsOpen()) << r.Path;
    EXPECT_EQ(errno, ELOOP) << r.Path;
    EXPECT_FALSE(write.Write("new") || write.Commit()) << r.Path;
    EXPECT_FALSE(file_io::CanReplace(r.Path, r.Options)) << r.Path;
  }
  // The translator's named temporary goes beside the file, in the same folder.
  file_io::AtomicWrite named("ADD/target", "ADD/target.new",
                             file_io::AtomicWrite::kReplaceReadOnly);
  EXPECT_FALSE(named.IsOpen());
  EXPECT_EQ(ReadText("elsewhere/target"), "old");
  EXPECT_EQ(ReadText("elsewhere/readonly"), "old");
  EXPECT_EQ(EntriesOf(), entries);

  // The user's own choice: through the link, which stays.
  ASSERT_TRUE(file_io::CanReplace("link", file_io::AtomicWrite::kFollowLink));
  ASSERT_TRUE(file_io::WriteWhole("link", "through the link", file_io::AtomicWrite::kFollowLink));
  EXPECT_TRUE(fs::is_symlink("link"));
  EXPECT_EQ(ReadText("elsewhere/target"), "through the link");
  ASSERT_TRUE(file_io::WriteWhole("ADD/target", "picked", file_io::AtomicWrite::kFollowLink));
  EXPECT_EQ(ReadText("elsewhere/target"), "picked");
  // A folder that is really one, reached by a relative path, is written into.
  ASSERT_TRUE(file_io::WriteWhole("real/file", "in a real folder"));
  EXPECT_EQ(ReadText("real/file"), "in a real folder");
}

TEST_F(FileIoTest, APieceByPieceWriteIsSeenOnlyWhenCommitted) {
  WriteText("file", "old");
  {
    // This object goes out of scope without Commit, so its destructor has to remove the temporary
    // file.
    file_io::AtomicWrite write("file");
    ASSERT_TRUE(write.IsOpen());
    ASSERT_TRUE(write.Write("new "));
    ASSERT_TRUE(write.Write("content"));
    EXPECT_EQ(ReadText("file"), "old");
    EXPECT_EQ(EntriesOf().size(), 2u) << "the temporary file beside the old one";
  }
  EXPECT_EQ(ReadText("file"), "old") << "an abandoned write changes nothing";
  EXPECT_EQ(EntriesOf(), std::vector<std::string>{"file"});

  file_io::AtomicWrite write("file");
  ASSERT_TRUE(write.Write("new content"));
  ASSERT_TRUE(write.Commit());
  EXPECT_EQ(ReadText("file"), "new content");
  // The second object is still alive here, so Commit itself must have used up the temporary file.
  EXPECT_EQ(EntriesOf(), std::vector<std::string>{"file"});
}

TEST_F(FileIoTest, WhatIsNoPlainFileIsNotReplaced) {
  fs::create_directory("folder");
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  fs::create_symlink("/dev/null", "device");
  fs::create_symlink("nowhere/file", "dangling");
  const std::vector<std::string> entries = EntriesOf();
  for (const char* name : {"folder", "pipe", "device", "dangling", "no-such-folder/file"}) {
    // A refused open leaves an object that can still be called: Write and Commit answer false, and
    // LastFailure stays OPEN instead of moving on to a later step.
    file_io::AtomicWrite write(name);
    EXPECT_FALSE(write.IsOpen()) << name;
    EXPECT_FALSE(write.Write("x")) << name;
    EXPECT_FALSE(write.Commit()) << name;
    EXPECT_EQ(write.LastFailure(), file_io::AtomicWrite::OPEN) << name;
    EXPECT_FALSE(file_io::CanReplace(name)) << name;
  }
  EXPECT_TRUE(fs::is_fifo("pipe"));
  EXPECT_TRUE(fs::is_symlink("device"));
  EXPECT_EQ(EntriesOf(), entries);
  // A missing file can be replaced as long as its directory exists, unlike "no-such-folder/file"
  // above.
  EXPECT_TRUE(file_io::CanReplace("missing"));
}

// Without write permission a file stays as it is unless told otherwise.
// (The superuser may write any file, so the check has nothing to refuse.)
TEST_F(FileIoTest, AReadOnlyFileIsReplacedOnlyWhenAsked) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write a read-only file";
  WriteText("file", "old");
  fs::permissions("file", fs::perms::owner_read);
  EXPECT_FALSE(file_io::CanReplace("file"));
  EXPECT_FALSE(file_io::WriteWhole("file", "new"));
  EXPECT_EQ(ReadText("file"), "old");
  EXPECT_TRUE(file_io::WriteWhole("file", "new", file_io::AtomicWrite::kReplaceReadOnly));
  EXPECT_EQ(ReadText("file"), "new");
  // The flag lets the write through, yet the old mode is still carried over, so the new file is
  // read-only too.
  EXPECT_EQ(ModeOf("file"), 0400u);
}

class WriteFaultTest : public FileIoTest,
                       public ::testing::WithParamInterface<testing_support::FaultKind> {};

TEST_P(WriteFaultTest, LeavesTheOldFileAndNoTemporaryOne) {
  const testing_support::FaultKind& fault = GetParam();
  const std::string old(5000, 'o');
  WriteText("file", old);
  WriteText("other", "other");
  {
    testing_support::ScopedWriteFaults faults(fault.For("file"));
    file_io::AtomicWrite write("file");
    ASSERT_TRUE(write.IsOpen());
    // The fault may strike in either piece or not until Commit, so the test asserts just that the
    // chain as a whole fails; LastFailure then names the step.
    bool written = write.Write(std::string(3000, 'n')) && write.Write(std::string(3000, 'n'));
    EXPECT_FALSE(written && write.Commit());
    file_io::AtomicWrite::Failure expected = fault.FailRename  ? file_io::AtomicWrite::RENAME
                                             : fault.FailFlush ? file_io::AtomicWrite::FLUSH
                                                               : file_io::AtomicWrite::WRITE;
    EXPECT_EQ(write.LastFailure(), expected);
    // A FailAfterBytes of zero or more is a byte limit and gives ENOSPC; a negative one means no
    // limit, and the flush or rename fault gives EIO. Cleaning up after the failure must not
    // overwrite errno.
    EXPECT_EQ(errno, fault.FailAfterBytes >= 0 ? ENOSPC : EIO);
    EXPECT_EQ(ReadText("file"), old);
    // The write object still exists, so the temporary file is removed at the failure and not left
    // to the destructor.
    EXPECT_EQ(EntriesOf(), (std::vector<std::string>{"file", "other"}));

    // The seam touches only the file it names.
    EXPECT_TRUE(file_io::WriteWhole("other", "changed"));
  }
  EXPECT_EQ(ReadText("other"), "changed");
  EXPECT_TRUE(file_io::WriteWhole("file", "new"));
  EXPECT_EQ(ReadText("file"), "new");
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest, ::testing::ValuesIn(testing_support::kFaultKinds),
                         testing_support::CaseName());

// A child that takes the lock and waits to be killed.
pid_t HoldLockInChild(const char* path) {
  // The pipe makes the parent wait for the child's answer. Without it the parent could try the
  // lock before the child has taken it.
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    file_io::FileLock lock;
    char byte = lock.Acquire(path) == file_io::FileLock::LOCKED ? 'L' : 'N';
    (void)!::write(ready[1], &byte, 1);
    // The child must never return from here, or it would run the rest of the tests as a second
    // copy.
    for (;;) ::pause();
  }
  char byte = 0;
  (void)!::read(ready[0], &byte, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  // On success the caller owns the child and must kill it and wait for it.
  if (byte == 'L') return pid;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

TEST_F(FileIoTest, TheLockIsTheKernelsAndDiesWithItsHolder) {
  file_io::FileLock mine;
  ASSERT_EQ(mine.Acquire("TORVIK.LCK"), file_io::FileLock::LOCKED);
  file_io::FileLock second;
  EXPECT_EQ(second.Acquire("TORVIK.LCK"), file_io::FileLock::HELD_ELSEWHERE);
  EXPECT_FALSE(second.Held());
  // Taking it again releases the object's own lock first.
  EXPECT_EQ(mine.Acquire("TORVIK.LCK"), file_io::FileLock::LOCKED);
  mine.Release();

  pid_t holder = HoldLockInChild("TORVIK.LCK");
  ASSERT_GT(holder, 0);
  EXPECT_EQ(mine.Acquire("TORVIK.LCK"), file_io::FileLock::HELD_ELSEWHERE);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ASSERT_TRUE(fs::exists("TORVIK.LCK")) << "the dead holder's file stays";
  EXPECT_EQ(mine.Acquire("TORVIK.LCK"), file_io::FileLock::LOCKED);
  EXPECT_EQ(fs::file_size("TORVIK.LCK"), 0u);

  EXPECT_EQ(second.Acquire("no-such-folder/TORVIK.LCK"), file_io::FileLock::NO_LOCK);
}

// A lock file that is no plain file takes no lock, and says so: a lock on a
// link's target, or none at all, would let a second program in unseen.
TEST_F(FileIoTest, ALockFileThatIsNoPlainFileIsRefused) {
  WriteText("target", "");
  fs::create_directory("folder");
  fs::create_symlink("target", "link");
  fs::create_symlink("nowhere", "dangling");
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  for (const char* name : {"folder", "link", "dangling", "pipe"}) {
    file_io::FileLock lock;
    EXPECT_EQ(lock.Acquire(name), file_io::FileLock::NOT_PLAIN) << name;
    EXPECT_EQ(lock.Acquire(name, file_io::FileLock::kShared), file_io::FileLock::NOT_PLAIN) << name;
    EXPECT_FALSE(lock.Held()) << name;
  }
  EXPECT_FALSE(fs::exists("nowhere")) << "the dangling link's target is not made";
}

// Shared holders keep out an exclusive one and admit each other; an
// exclusive holder made shared admits them too.
TEST_F(FileIoTest, SharedAndExclusiveHolders) {
  file_io::FileLock a, b, c;
  ASSERT_EQ(a.Acquire("TORVIK.LCK", file_io::FileLock::kShared), file_io::FileLock::LOCKED);
  EXPECT_EQ(b.Acquire("TORVIK.LCK", file_io::FileLock::kShared), file_io::FileLock::LOCKED);
  EXPECT_EQ(c.Acquire("TORVIK.LCK"), file_io::FileLock::HELD_ELSEWHERE);
  a.Release();
  b.Release();
  ASSERT_EQ(c.Acquire("TORVIK.LCK"), file_io::FileLock::LOCKED);
  EXPECT_EQ(a.Acquire("TORVIK.LCK", file_io::FileLock::kShared), file_io::FileLock::HELD_ELSEWHERE);
  ASSERT_TRUE(c.Share());
  EXPECT_EQ(a.Acquire("TORVIK.LCK", file_io::FileLock::kShared), file_io::FileLock::LOCKED);
}

// A lock handed to a child through an inherited descriptor is held by the
// child too: it outlives the parent that took it, and ends with the child.
TEST_F(FileIoTest, AnInheritedLockOutlivesItsTaker) {
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t taker = ::fork();
  if (taker == 0) {
    file_io::FileLock lock;
    if (lock.Acquire("TORVIK.LCK") != file_io::FileLock::LOCKED) ::_exit(1);
    const int inherited = ::dup(lock.Descriptor());  // without close-on-exec
    pid_t child = ::fork();
    if (child == 0) {
      file_io::FileLock adopted;
      char byte = adopted.Adopt(inherited, "TORVIK.LCK") ? 'A' : 'N';
      (void)!::write(ready[1], &byte, 1);
      (void)!::read(release[0], &byte, 1);
      ::_exit(0);
    }
    ::_exit(0);  // the taker dies at once, the child holds on
  }
  ::waitpid(taker, nullptr, 0);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'A');
  file_io::FileLock mine;
  EXPECT_EQ(mine.Acquire("TORVIK.LCK"), file_io::FileLock::HELD_ELSEWHERE);
  EXPECT_EQ(mine.Acquire("TORVIK.LCK", file_io::FileLock::kShared),
            file_io::FileLock::HELD_ELSEWHERE);
  (void)!::write(release[1], "x", 1);
  // The child ends; the lock goes with it.
  bool free = false;
  for (int i = 0; i < 200 && !free; ++i) {
    free = mine.Acquire("TORVIK.LCK") == file_io::FileLock::LOCKED;
    if (!free) ::usleep(10000);
  }
  EXPECT_TRUE(free);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);

  // A descriptor of another file, or none, is no lock.
  WriteText("other", "");
  file_io::File other(::open("other", O_RDONLY));
  file_io::FileLock adopted;
  EXPECT_FALSE(adopted.Adopt(other.Get(), "TORVIK.LCK"));
  EXPECT_FALSE(adopted.Adopt(-1, "TORVIK.LCK"));
  EXPECT_FALSE(adopted.Held());
}

// Lines within their bounds, and a file beyond them refused without
// reading more than the bounds.
TEST_F(FileIoTest, LinesAreReadWithinBounds) {
  WriteText("lines", "first\r\nsecond\n\nlast");
  file_io::LineReader in("lines", 6, 100);
  std::string line;
  std::vector<std::string> lines;
  while (in.Next(line)) lines.push_back(line);
  EXPECT_TRUE(in.Good());
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "", "last"}));

  file_io::LineReader narrow("lines", 5, 100);
  ASSERT_TRUE(narrow.Next(line));
  EXPECT_FALSE(narrow.Next(line)) << "a line of six characters";
  EXPECT_TRUE(narrow.TooLarge());

  WriteText("long", std::string(300000, 'x'));
  file_io::LineReader unended("long", 1000, 1u << 30);
  EXPECT_FALSE(unended.Next(line)) << "a line without an end, beyond the line's bound";
  EXPECT_TRUE(unended.TooLarge());
  file_io::LineReader big("long", 1u << 20, 1000);
  EXPECT_FALSE(big.Next(line));
  EXPECT_TRUE(big.TooLarge());

  fs::create_directory("folder");
  file_io::LineReader folder("folder", 10, 10);
  EXPECT_FALSE(folder.IsOpen());
  EXPECT_FALSE(folder.Next(line));
}

// What killed writes left is removed when it is older than this process;
// what is not a leftover, or is newer, stays.
TEST_F(FileIoTest, StaleTemporariesAreRemoved) {
  const std::vector<std::string> leftovers = {".TORVIK.MAT.0123abcd", ".RESULT.CSV.ffffffff",
                                              "ADD.STRN"};
  for (const std::string& name : leftovers) WriteText(name, "half");
  fs::create_directories(".new.Ab3xYz/inner");
  fs::create_directory(".new");
  const std::vector<std::string> kept = {
      ".TORVIK.MAT.0123ABCD",  ".x.0123abc", "TORVIK.MAT", ".hidden", ".0123abcd",
      ".RESULT.CSV.0123abcd.x"};
  for (const std::string& name : kept) WriteText(name, "mine");
  fs::create_directory(".new.fold");             // not the history's pattern
  fs::create_directory(".TORVIK.MAT.00000000");  // a folder of a temporary's name
  WriteText("fresh", "");
  fs::rename("fresh", ".fresh.00000001");
  // All but the fresh one date from before this process.
  const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  for (const std::string& name : EntriesOf()) {
    if (name == ".fresh.00000001") continue;
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), old, AT_SYMLINK_NOFOLLOW), 0) << name;
  }

  EXPECT_EQ(file_io::RemoveStaleTemporaries(".", {"ADD.STRN"}), 5);
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {".new.fold", ".TORVIK.MAT.00000000", ".fresh.00000001"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(EntriesOf(), expected);
  EXPECT_EQ(file_io::RemoveStaleTemporaries("no-such-folder"), 0);
}

}  // namespace
