// Every write of the data stores replaces the file in one step: a write that
// fails on the disk (full at once or midway, flush or rename refused) leaves
// the old file byte for byte, no temporary file, and the store's report; a
// rewrite killed at any moment leaves the old image or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "data/ss_data_disk.h"
#include "platform/message_box_script.h"
#include "tests/support/data_files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DataFile;
using testing_support::EntriesOf;
using testing_support::FaultKind;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using Bytes = std::vector<unsigned char>;

struct Stores {
  Stores() {
    working.Init("TORVIK.MAT", &owner);
    backup.Init("TORVIKTM.MAT", &owner);
    user.Init("LAB.MAT", &owner);
  }
  platform::TWindow owner;
  SS_DATA_DISK working, backup, user;
};

// One write of a store: the file it replaces, and the operation, which must
// answer 0.
struct StoreWrite {
  const char* Name;
  const char* File;
  std::function<int(Stores&)> Run;
};

void PrintTo(const StoreWrite& write, std::ostream* os) { *os << write.Name; }

const StoreWrite kStoreWrites[] = {
    {"DialogWritesTheWorkingFile", "TORVIK.MAT",
     [](Stores& s) {
       if (s.working.OpenExchange() == 0 || s.working.ReadImage() == 0) return -1;
       s.working.Image[kt::K1] = 42;
       int written = s.working.WriteImage();
       s.working.CloseExchange();
       return written;
     }},
    {"FormSlot", "TORVIK.MAT",
     [](Stores& s) {
       uint8_t form = 4;
       return s.working.FormSlot(XFER_STORE, form, 0);
     }},
    {"RestoreDefaults", "TORVIK.MAT",
     [](Stores& s) { return s.working.RestoreDefaults("TORVIK.MAT"); }},
    {"StartUpBackup", "TORVIKTM.MAT",
     [](Stores& s) { return s.working.CopyData(s.backup, COPY_BACKUP); }},
    {"LoadIntoTheWorkingFile", "TORVIK.MAT",
     [](Stores& s) { return s.user.CopyData(s.working, COPY_LOAD); }},
    {"SaveToTheUsersFile", "LAB.MAT",
     [](Stores& s) { return s.working.CopyData(s.user, COPY_SAVE); }},
    {"BackToTheStartUpData", "TORVIK.MAT",
     [](Stores& s) { return s.backup.CopyData(s.working, COPY_BACKUP); }},
};

class StoreWriteFaultTest : public ::testing::TestWithParam<std::tuple<StoreWrite, FaultKind>> {
 protected:
  testing_support::ScratchDir dir;
  platform::MessageBoxScript boxes;
};

TEST_P(StoreWriteFaultTest, LeavesTheOldFileAndReportsTheFailure) {
  const auto& [write, fault] = GetParam();
  WriteBytes("TORVIK.MAT", DataFile(2, 11));
  WriteBytes("TORVIKTM.MAT", DataFile(3, 22));
  WriteBytes("LAB.MAT", DataFile(5, 33));
  const Bytes old = ReadBytes(write.File);
  const std::vector<std::string> entries = EntriesOf();
  SpecForm = 2;

  Stores stores;
  {
    testing_support::ScopedWriteFaults faults(fault.For(write.File));
    EXPECT_EQ(write.Run(stores), 0);
  }
  EXPECT_EQ(ReadBytes(write.File), old);
  EXPECT_EQ(EntriesOf(), entries) << "no temporary file is left";
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text, std::string("Не удалось записать файл данных ") + write.File);
  EXPECT_EQ(boxes.Shown()[0].Caption, "TORVIK");
  EXPECT_EQ(boxes.Shown()[0].Icon(), platform::MB_ICONERROR);
  EXPECT_EQ(SpecForm, 2) << "no restoration reported as done";

  // Without the fault the same write goes through.
  boxes.Clear();
  EXPECT_EQ(write.Run(stores), 1);
  EXPECT_NE(ReadBytes(write.File), old);
  EXPECT_EQ(EntriesOf(), entries);
}

INSTANTIATE_TEST_SUITE_P(Writes, StoreWriteFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kStoreWrites),
                                            ::testing::ValuesIn(testing_support::kFaultKinds)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).Name) + "_" +
                                  std::get<1>(test.param).Name;
                         });

// The form slot is rewritten whole, every other byte as it was, also in a
// file of another size; a file that already holds the form is not written.
TEST(FormSlotWrite, RewritesTheWholeFileWithTheEightBytes) {
  testing_support::ScratchDir dir;
  platform::MessageBoxScript boxes;
  Stores stores;
  double three = 3.0;
  for (size_t size : {size_t{kDataFileSize}, size_t{kDataFileSize} + 5, size_t{100}}) {
    SCOPED_TRACE(size);
    Bytes file = DataFile(1, 7);
    file.resize(size, 0xAB);
    WriteBytes("TORVIK.MAT", file);
    Bytes expected = file;
    if (expected.size() < kFormSlotOffset + 8) expected.resize(kFormSlotOffset + 8, 0);
    std::memcpy(expected.data() + kFormSlotOffset, &three, 8);
    uint8_t form = 3;
    EXPECT_EQ(stores.working.FormSlot(XFER_STORE, form, 0), 1);
    EXPECT_EQ(ReadBytes("TORVIK.MAT"), expected);
  }
  EXPECT_TRUE(boxes.Shown().empty());

  auto time = fs::last_write_time("TORVIK.MAT");
  {
    testing_support::ScopedWriteFaults faults({"TORVIK.MAT", 0, false, false});
    uint8_t form = 3;
    EXPECT_EQ(stores.working.FormSlot(XFER_STORE, form, 0), 1);
  }
  EXPECT_EQ(fs::last_write_time("TORVIK.MAT"), time);
  EXPECT_TRUE(boxes.Shown().empty());
}

// Kills a child at its end of scope, whatever the test did meanwhile.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

// A child rewrites the working file through the exchange steps of the
// dialogs, alternating two images, until it is killed at a random moment.
// Each time the file is one of the two images, whole.
TEST(DataFileCrash, AKilledRewriteLeavesTheOldImageOrTheNew) {
  testing_support::ScratchDir dir;
  const Bytes first = DataFile(2, 1.5);
  const Bytes second = DataFile(4, -2.5);
  WriteBytes("TORVIK.MAT", first);
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> pause(0, 20000);
  // How often a round ended with the file changed: how loaded the machine is
  // decides how many rewrites a round finishes, but some rounds finish one.
  int changed = 0;
  Bytes before = first;
  for (int round = 0; round < 60; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      platform::TWindow owner;
      SS_DATA_DISK working;
      working.Init("TORVIK.MAT", &owner);
      for (;;) {
        if (working.OpenExchange() == 0 || working.ReadImage() == 0) ::_exit(1);
        // Each rewrite turns the file into the other image.
        bool isFirst =
            std::memcmp(working.Image.data(), first.data() + kHeaderSize, kImageSize) == 0;
        const Bytes& image = isFirst ? second : first;
        std::memcpy(working.Image.data(), image.data() + kHeaderSize, kImageSize);
        if (working.WriteImage() == 0) ::_exit(1);
        working.CloseExchange();
      }
    }
    Child child(pid);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    child.Kill();

    Bytes now = ReadBytes("TORVIK.MAT");
    ASSERT_TRUE(now == first || now == second)
        << "round " << round << ": " << now.size() << " bytes of neither image";
    if (now != before) ++changed;
    before = now;
    // A temporary file the kill cut short is all that may lie beside it.
    for (const std::string& name : EntriesOf()) {
      if (name == "TORVIK.MAT") continue;
      ASSERT_EQ(name.rfind(".TORVIK.MAT.", 0), 0u) << name;
      fs::remove(name);
    }
  }
  EXPECT_GT(changed, 0) << "the child never finished a rewrite";
}

}  // namespace
