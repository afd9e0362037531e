// The file utility: the plain-file rule of reading, the replacement of a
// file (its content, its mode, a link kept a link, failures that leave the
// old file and no temporary one) and the kernel's lock.
#include "data/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST_F(FileIoTest, ReplacementKeepsTheModeAndTheLink) {
  ScopedUmask mask(027);
  ASSERT_TRUE(file_io::WriteWhole("new", "first"));
  EXPECT_EQ(ReadText("new"), "first");
  // The mask 027 clears group write and all bits for others: 0666 & ~027 = 0640.
  EXPECT_EQ(ModeOf("new"), 0640u) << "0666 less the umask";

  // A newly created file could not have this mode under the mask, since 0604 & ~027 is 0600.
  // Finding 0604 afterwards means the old file's mode was applied explicitly.
  fs::permissions("new", static_cast<fs::perms>(0604));
  ASSERT_TRUE(file_io::WriteWhole("new", "second"));
  EXPECT_EQ(ReadText("new"), "second");
  EXPECT_EQ(ModeOf("new"), 0604u);

  fs::create_directory("elsewhere");
  WriteText("elsewhere/target", "old");
  // A rename onto the name "link" itself would turn the link into a plain file, so the replacement
  // has to happen at the target, here in another directory.
  fs::create_symlink("elsewhere/target", "link");
  ASSERT_TRUE(file_io::WriteWhole("link", "through the link"));
  EXPECT_TRUE(fs::is_symlink("link"));
  EXPECT_EQ(ReadText("elsewhere/target"), "through the link");

  // Nothing is left beside the files.
  EXPECT_EQ(EntriesOf(),
            (std::vector<std::string>{"elsewhere", "elsewhere/target", "link", "new"}));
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
  // A second object in the same process is refused as well, so the lock is held per object and not
  // shared across the process.
  EXPECT_EQ(second.Acquire("TORVIK.LCK"), file_io::FileLock::HELD_ELSEWHERE);
  EXPECT_FALSE(second.Held());
  // Taking it again releases the object's own lock first.
  EXPECT_EQ(mine.Acquire("TORVIK.LCK"), file_io::FileLock::LOCKED);
  // The lock must be free before the child starts, or the child's own Acquire would fail.
  mine.Release();

  pid_t holder = HoldLockInChild("TORVIK.LCK");
  ASSERT_GT(holder, 0);
  EXPECT_EQ(mine.Acquire("TORVIK.LCK"), file_io::FileLock::HELD_ELSEWHERE);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ASSERT_TRUE(fs::exists("TORVIK.LCK")) << "the dead holder's file stays";
  // waitpid has returned, so the child is gone and the kernel has dropped its lock. The file's
  // existence alone does not count as a lock.
  EXPECT_EQ(mine.Acquire("TORVIK.LCK"), file_io::FileLock::LOCKED);
  EXPECT_EQ(fs::file_size("TORVIK.LCK"), 0u);

  fs::create_directory("folder");
  // NO_LOCK means the lock file could not be used at all, which a caller can tell apart from
  // another holder.
  EXPECT_EQ(second.Acquire("folder"), file_io::FileLock::NO_LOCK);
  EXPECT_EQ(second.Acquire("no-such-folder/TORVIK.LCK"), file_io::FileLock::NO_LOCK);
}

}  // namespace
