/*
 * Turns parameter values into lines of text and back, with the FindStudyParameter lookup deciding
 * in both directions what a name means. Write checks the whole list before it touches the disk,
 * then passes the output of Text on as one block. Read fetches the bytes under a size bound and
 * leaves their meaning to Parse, which gathers values in a list of its own and hands them over
 * after the last line has passed, so a caller gets a complete list or an empty one.
 */
#include "data/hand_back.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "data/file_io.h"
#include "data/hand_back_texts.h"
#include "data/study_parameters.h"

namespace hand_back {

namespace {

using namespace hand_back_texts;

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// The whole text as one finite number in C notation.
bool Number(const std::string& text, double& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  // from_chars ignores the locale and stops at the first character it cannot use, so "0.5x"
  // converts to 0.5 but fails the test that the end was reached. It also accepts "inf" and "nan",
  // which isfinite turns away.
  const std::from_chars_result r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

// The parameter of some form of description, by its name as the studies
// read it.
StudyParameterName AnyForm(const std::string& name) {
  // The first form that has the name wins. That is enough for Write, which takes the spelling from
  // the result and not the index.
  for (int form = SF_SCHEME; form <= SF_ZEROS_POLES; ++form) {
    StudyParameterName p = FindStudyParameter(name, form);
    if (p.InForm) return p;
  }
  return {};
}

}  // namespace

std::string ShortestText(double value) {
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no closing zero, so the length comes from r.ptr. The shortest form of a double
  // fits well within 64 characters.
  return std::string(text, r.ptr);
}

std::string Text(const std::vector<Value>& values) {
  std::string text;
  for (const Value& v : values) text += v.Name + " = " + ShortestText(v.Value) + "\n";
  return text;
}

bool Write(const std::string& path, const std::vector<Value>& values, std::string& error) {
  std::vector<std::string> seen;
  for (const Value& v : values) {
    const StudyParameterName p = AnyForm(v.Name);
    if (!p.Known) {
      error = kUnknownBefore + v.Name + kUnknownAfter;
      return false;
    }
    if (!std::isfinite(v.Value)) {
      error = kBadValueBefore + p.Name + kBadValueAfter;
      return false;
    }
    // Names are compared in the spelling the lookup returns, so two spellings of one parameter
    // count as a repetition.
    for (const std::string& name : seen)
      if (name == p.Name) {
        error = kTwiceBefore + p.Name + kTwiceAfter;
        return false;
      }
    seen.push_back(p.Name);
  }
  if (!file_io::WriteWhole(path, Text(values))) {
    error = kCannotWrite + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool Parse(const std::string& text, int form, std::vector<Value>& values, std::string& error) {
  values.clear();
  if (text.find('\0') != std::string::npos) {
    error = kNotText;
    return false;
  }
  std::vector<Value> out;
  size_t start = 0;
  for (int line = 1; start < text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string content = text.substr(start, end - start);
    // Without a final newline this puts start one past the size, which ends the loop.
    start = end + 1;
    // Trimmed strips spaces and tabs but not the carriage return of a CRLF line end.
    if (!content.empty() && content.back() == '\r') content.pop_back();
    content = Trimmed(content);
    if (content.empty() || content.front() == '#') continue;

    auto fail = [&](const std::string& why) {
      error = kLine + std::to_string(line) + kAfterLine + why;
      return false;
    };
    const size_t equals = content.find('=');
    // The first '=' splits the line: "k1 = 2 = 3" leaves "2 = 3" as the number, which Number
    // refuses.
    if (equals == std::string::npos) return fail(kNoEquals);
    const std::string name = Trimmed(content.substr(0, equals));
    const std::string number = Trimmed(content.substr(equals + 1));
    const StudyParameterName p = FindStudyParameter(name, form);
    if (!p.Known) return fail(kUnknownBefore + name + kUnknownAfter);
    if (!p.InForm) return fail(kNotOfFormBefore + p.Name + kNotOfFormAfter);
    Value v;
    v.Name = p.Name;
    v.Index = p.Index;
    if (!Number(number, v.Value)) return fail(kBadValueBefore + p.Name + kBadValueAfter);
    for (const Value& earlier : out)
      if (earlier.Name == v.Name) return fail(kTwiceBefore + p.Name + kTwiceAfter);
    out.push_back(v);
  }
  values = std::move(out);
  return true;
}

ReadResult Read(const std::string& path, int form, std::vector<Value>& values, std::string& error) {
  values.clear();
  std::string text;
  // Cleared so that an ENOENT left by an earlier call is not taken for a missing file.
  errno = 0;
  if (!file_io::ReadWhole(path, text, kMaxFileSize)) {
    if (errno == ENOENT) return ReadResult::ABSENT;
    error = errno == EFBIG ? kTooLarge : kCannotRead;
    return ReadResult::BAD;
  }
  return Parse(text, form, values, error) ? ReadResult::OK : ReadResult::BAD;
}

}  // namespace hand_back
