/*
 * Keeps the state and helpers the harnesses share. The folder's path lives in one process-wide
 * string, which makes entering it a one-time step and tells the exit handler what to remove.
 * Failed checks abort, so the process dies at the input that caused them.
 */
#include "tests/fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz_support {

namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

void RemoveFolder() {
  std::error_code ignored;
  if (!Folder().empty()) std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

void EnterScratchFolder() {
  // This first call constructs the static string before atexit below, so the string outlives the
  // handler that reads it.
  if (!Folder().empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "torvik-fuzz.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
    std::perror("torvik fuzz: no scratch folder");
    std::abort();
  }
  Folder() = pattern;
  std::atexit(RemoveFolder);
}

std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

std::vector<std::string> Pieces(const uint8_t* data, size_t size, char separator) {
  // Starts with one empty piece, so empty input gives one piece and "a\n\nb" cut at '\n' gives
  // "a", "" and "b".
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == separator)
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "torvik fuzz: %s\n", what);
  std::abort();
}

bool HoldsNonFinite(std::string_view text) {
  bool found = false;
  size_t line = 0;
  // Adding to i, not subtracting from the size, keeps texts under three characters from wrapping
  // around.
  for (size_t i = 0; i + 3 <= text.size(); ++i) {
    if (text[i] == '\n') line = i + 1;
    const auto lower = [&](size_t k) {
      return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + k])));
    };
    const char a = lower(0), b = lower(1), c = lower(2);
    // Matches inside words too: "info" counts.
    if ((a == 'i' && b == 'n' && c == 'f') || (a == 'n' && b == 'a' && c == 'n')) {
      const size_t end = text.find('\n', i);
      const std::string_view shown =
          text.substr(line, end == std::string_view::npos ? end : end - line);
      std::fprintf(stderr, "  %.*s\n", static_cast<int>(shown.size()), shown.data());
      found = true;
      // Resumes past this line, so each is printed once.
      i = end == std::string_view::npos ? text.size() : end;
      line = i + 1;
    }
  }
  return found;
}

}  // namespace fuzz_support
