#include "data/run_entries.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "data/file_io.h"
#include "data/run_entries_texts.h"

namespace run_entries {

namespace fs = std::filesystem;
using namespace run_entries_texts;

namespace {

// Entry folders are numbered with at least six digits and as many more as
// the number needs: the numbering never runs out (a 64-bit count), and a
// name has one spelling.
constexpr size_t kNumberDigits = 6;
constexpr size_t kMostDigits = 18;
// A hidden folder of one writer's own, ".new." and six characters
// (mkdtemp), which the start-up clears when its writer died.
const std::string kTemporaryPattern = ".new.XXXXXX";
// Writers that end at once may race for the same numbers; each try takes
// the next free one, so this many tries are never needed in practice.
constexpr int kClaimTries = 1000;
// SETTINGS.TXT holds 212 short lines.
constexpr size_t kSettingsLimit = 64 * 1024;

std::string Reason(const std::string& path, const std::string& why) { return path + ": " + why; }

// The settings' first line made to end in the entry's number.
bool Number(const fs::path& settings, long long number, std::string& error) {
  std::string text;
  if (!file_io::ReadWhole(settings.string(), text, kSettingsLimit)) {
    error = Reason(settings.string(), kCannotRead);
    return false;
  }
  const size_t end = std::min(text.find('\n'), text.size());
  size_t digits = end;
  while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') --digits;
  if (digits == end) {
    error = Reason(settings.string(), kNotSettings);
    return false;
  }
  const std::string name = FolderName(number);
  if (text.compare(digits, end - digits, name) == 0) return true;
  text.replace(digits, end - digits, name);
  if (!file_io::WriteWhole(settings.string(), text)) {
    error = Reason(settings.string(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

std::string FolderName(long long number) {
  char name[24];
  std::snprintf(name, sizeof name, "%0*lld", static_cast<int>(kNumberDigits), number);
  return name;
}

long long FolderNumber(const std::string& name) {
  if (name.size() < kNumberDigits || name.size() > kMostDigits) return 0;
  if (name.size() > kNumberDigits && name[0] == '0') return 0;
  long long n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::vector<long long> Numbers(const std::string& folder) {
  std::vector<long long> numbers;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    long long n = FolderNumber(it->path().filename().string());
    if (n > 0 && it->is_directory(ec)) numbers.push_back(n);
  }
  std::sort(numbers.rbegin(), numbers.rend());
  return numbers;
}

bool MakeTemporary(const std::string& folder, std::string& path, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  path = (fs::path(folder) / kTemporaryPattern).string();
  if (::mkdtemp(path.data()) != nullptr) return true;
  error = Reason(path, std::strerror(errno));
  return false;
}

bool Remove(const std::string& folder, const std::string& name) {
  std::string pattern = (fs::path(folder) / kTemporaryPattern).string();
  std::error_code ec;
  const fs::path entry = fs::path(folder) / name;
  // A removal cut short leaves an unfinished folder for the next start to
  // clear, not a damaged entry.
  if (::mkdtemp(pattern.data()) == nullptr) {
    fs::remove_all(entry, ec);
    return !ec;
  }
  // The entry takes the empty folder's place.
  if (::rename(entry.c_str(), pattern.c_str()) != 0) {
    const bool gone = errno == ENOENT;
    fs::remove(pattern, ec);
    if (gone) return true;
    fs::remove_all(entry, ec);
    return !ec;
  }
  fs::remove_all(pattern, ec);
  return !ec;
}

bool Claim(const std::string& folder, const std::string& temporary, long long& number,
           std::string& error) {
  const fs::path settings = fs::path(temporary) / kSettingsName;
  std::vector<long long> numbers = Numbers(folder);
  long long next = (numbers.empty() ? 0 : numbers.front()) + 1;
  // The number is claimed by the rename itself: a folder of that name with
  // anything in it makes the rename fail. A whole entry appears at once or
  // not at all.
  for (int attempt = 0;; ++attempt) {
    if (!Number(settings, next, error)) return false;
    const fs::path entry = fs::path(folder) / FolderName(next);
    if (::rename(temporary.c_str(), entry.c_str()) == 0) break;
    const int reason = errno;
    if ((reason != EEXIST && reason != ENOTEMPTY && reason != ENOTDIR && reason != EISDIR) ||
        attempt + 1 >= kClaimTries) {
      error = Reason(entry.string(), std::strerror(reason));
      return false;
    }
    numbers = Numbers(folder);
    next = std::max(next, numbers.empty() ? 0 : numbers.front()) + 1;
  }
  file_io::SyncDirectory(folder);
  number = next;
  // Nothing beyond the limit: the oldest go, damaged or not.
  numbers = Numbers(folder);
  for (size_t i = kLimit; i < numbers.size(); ++i) Remove(folder, FolderName(numbers[i]));
  return true;
}

bool MakePending(const std::string& folder, const std::string& temporary, std::string& error) {
  DropPending(folder);
  const fs::path pending = fs::path(folder) / kPendingName;
  if (::rename(temporary.c_str(), pending.c_str()) == 0) {
    file_io::SyncDirectory(folder);
    return true;
  }
  error = Reason(pending.string(), std::strerror(errno));
  return false;
}

bool AdoptPending(const std::string& folder, long long& number, std::string& error) {
  number = 0;
  const fs::path pending = fs::path(folder) / kPendingName;
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(pending, ec))) return true;
  return Claim(folder, pending.string(), number, error);
}

void DropPending(const std::string& folder) {
  std::error_code ec;
  const fs::path pending = fs::path(folder) / kPendingName;
  if (fs::exists(fs::symlink_status(pending, ec))) Remove(folder, kPendingName);
}

}  // namespace run_entries
