/*
 * Turns the argument words (name, from, to, count and an optional scale) into StudyArguments. The
 * checks run in order and the first fault sets the message and ends the reading, with the caller's
 * structure left untouched.
 */
#include "engine/study/study_arguments.h"

#include <charconv>
#include <cmath>

#include "engine/study/study_texts.h"

namespace engine {

namespace {

// std::from_chars refuses a leading plus, so it is stepped over; it accepts inf and nan, which
// isfinite turns away.
bool Number(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const char* first = text.data();
  if (first != end && *first == '+') ++first;
  auto r = std::from_chars(first, end, value);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

// 2.5 stops at the point, short of the end, and is refused.
bool Whole(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

bool ParseStudyArguments(const std::vector<std::string>& args, int maxCount,
                         const std::string& usage, StudyArguments& out, std::string& error) {
  if (args.size() < 4 || args.size() > 5) {
    error = kStudyExpected + usage;
    return false;
  }
  StudyArguments a;
  a.Parameter = args[0];
  if (!Number(args[1], a.From)) {
    error = kStudyFromName + kStudyNotNumber + args[1] + " (" + kStudyExpected + usage + ")";
    return false;
  }
  if (!Number(args[2], a.To)) {
    error = kStudyToName + kStudyNotNumber + args[2] + " (" + kStudyExpected + usage + ")";
    return false;
  }
  if (!Whole(args[3], a.Count) || a.Count < 2 || a.Count > maxCount) {
    error = kStudyCountRange + std::to_string(maxCount) + ": " + args[3];
    return false;
  }
  if (args.size() == 5) {
    if (args[4] != "lin" && args[4] != "log") {
      error = kStudyScale + args[4];
      return false;
    }
    a.Log = args[4] == "log";
  }
  if (!(a.From < a.To)) {
    error = kStudyOrder;
    return false;
  }
  // From is below To by now, so a positive From makes the whole range positive, as a logarithm
  // needs.
  if (a.Log && !(a.From > 0)) {
    error = kStudyLogPositive;
    return false;
  }
  out = a;
  return true;
}

}  // namespace engine
