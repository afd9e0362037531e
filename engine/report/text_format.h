// Small helpers that turn numbers into the texts of the calculation module:
// printf-style formatting into a std::string, the short number format of the
// report, and the report's lines.
#pragma once

#include <cstdio>
#include <string>

namespace engine {

// printf into a string; the format is one of the module's own texts.
template <typename... Args>
std::string Fmt(const char* format, Args... args) {
  int size = std::snprintf(nullptr, 0, format, args...);
  if (size <= 0) return std::string();
  std::string out(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, args...);
  out.resize(static_cast<size_t>(size));
  return out;
}

// Lines of text, each ended by a line feed: a report built line by line.
class Lines {
 public:
  void operator()(const std::string& text) { text_ += text + "\n"; }
  std::string Text() const { return text_; }

 private:
  std::string text_;
};

// A value as the report shows it: 6 significant digits, "−" free ASCII.
std::string Num(double value);

// A value with 15 significant digits, as the data file holds it.
std::string Exact(double value);

}  // namespace engine
