// Writers of a history that keep their entries at the same moment, each in a
// process of its own, while a reader lists the history all the while: for
// the checks that every entry gets a number of its own and none is ever seen
// half written.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Starts `processes` writers at once; writer p keeps `each` entries, the
// k-th told its tag 100·p + k + 1 (for the entry's data to carry) and
// answering the number it got, or −1 when the entry was not kept. `list`
// lists the history in this process meanwhile and answers the damaged
// entries' messages, which go to `seenDamaged`. Answers the tag of each
// number; a writer whose entry was not kept, and a number claimed twice,
// fail the test.
inline std::map<long long, long long> WritersAtOnce(
    int processes, int each, const std::function<long long(long long tag)>& keep,
    const std::function<std::vector<std::string>()>& list, std::vector<std::string>& seenDamaged) {
  std::map<long long, long long> tagOf;
  int go[2], told[2];
  if (::pipe(go) != 0 || ::pipe(told) != 0) {
    ADD_FAILURE() << "no pipe";
    return tagOf;
  }
  std::vector<pid_t> children;
  for (int p = 0; p < processes; ++p) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      char byte = 0;
      (void)!::read(go[0], &byte, 1);
      for (int k = 0; k < each; ++k) {
        const long long tag = 100LL * p + k + 1;
        long long message[2] = {keep(tag), tag};
        (void)!::write(told[1], message, sizeof message);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  std::atomic<bool> done = false;
  std::thread reader([&] {
    while (!done) {
      const std::vector<std::string> damaged = list();
      seenDamaged.insert(seenDamaged.end(), damaged.begin(), damaged.end());
    }
  });
  EXPECT_EQ(::write(go[1], std::string(static_cast<size_t>(processes), 'g').data(),
                    static_cast<size_t>(processes)),
            processes);
  for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
  done = true;
  reader.join();
  for (int i = 0; i < processes * each; ++i) {
    long long message[2];
    if (::read(told[0], message, sizeof message) != static_cast<ssize_t>(sizeof message)) {
      ADD_FAILURE() << "a writer did not tell what it kept";
      break;
    }
    EXPECT_GT(message[0], 0) << "entry " << message[1] << " was not kept";
    EXPECT_TRUE(tagOf.emplace(message[0], message[1]).second)
        << "number " << message[0] << " claimed twice";
  }
  for (int fd : {go[0], go[1], told[0], told[1]}) ::close(fd);
  return tagOf;
}

}  // namespace testing_support
