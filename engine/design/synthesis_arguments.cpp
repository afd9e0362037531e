/*
 * Turns the words of the command line into a SynthesisRequest. The two or three leading numbers
 * are read by position and the flags after them in whatever order they come, a repeated flag
 * overriding its earlier value. Ranges are checked once everything is read, so a bound may depend
 * on two flags. The caller's request is written only after every check has passed; on a failure it
 * keeps its old contents and the error carries the reason with the usage.
 */
#include "engine/design/synthesis_arguments.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/design/design_texts.h"

namespace engine {

namespace {

using namespace design_texts;

// from_chars takes no leading plus, so one is stepped over here. The whole word must be consumed,
// which refuses "0.5s", and isfinite refuses "inf" and "nan", which from_chars itself accepts.
bool Number(const std::string& text, double& value) {
  const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(first, end, value);
  return first != end && r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

// "T1".."T6" (either case) to 0..5, -1 otherwise.
int TimeOf(const std::string& name) {
  if (name.size() != 2 || std::toupper(static_cast<unsigned char>(name[0])) != 'T') return -1;
  const int n = name[1] - '0';
  return n >= 1 && n <= 6 ? n - 1 : -1;
}

}  // namespace

bool ParseSynthesisArguments(const std::vector<std::string>& args, SynthesisRequest& out,
                             std::string& error) {
  SynthesisRequest r;
  auto expected = [&](const std::string& why) {
    error = why + " (" + kExpected + kSynthesisUsage + ")";
    return false;
  };
  auto number = [&](size_t i, const std::string& name, double& value) {
    if (i >= args.size()) return expected(kExpected + name);
    if (!Number(args[i], value)) return expected(name + kNotNumber + args[i]);
    return true;
  };
  if (args.size() < 2) return expected(kExpected + kOvershootName + ", " + kSettlingName);
  if (!number(0, kOvershootName, r.Overshoot) || !number(1, kSettlingName, r.Settling))
    return false;
  size_t i = 2;
  // A third word that does not begin with "--" is the gain; "-5" therefore counts as a number and
  // is refused later by the range check, not as an unknown flag.
  if (i < args.size() && args[i].rfind("--", 0) != 0 && !number(i++, kQualityName, r.Quality))
    return false;
  for (; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--batch") continue;
    if (flag == "--error") {
      if (!number(++i, kErrorName, r.AllowedError)) return false;
    } else if (flag == "--tmin") {
      if (!number(++i, kTimeMinName, r.TimeMin)) return false;
    } else if (flag == "--tmax") {
      if (!number(++i, kTimeMaxName, r.TimeMax)) return false;
    } else if (flag == "--gain") {
      if (++i >= args.size()) return expected(kExpected + "k3|k2");
      if (args[i] != "k3" && args[i] != "k2") return expected(kBadGain + args[i]);
      r.Gain = args[i] == "k2" ? GainChoice::K2 : GainChoice::K3;
    } else if (flag == "--free") {
      if (++i >= args.size()) return expected(kExpected + "T1,T2,...|none");
      // The list replaces the default of all six, so the flags are cleared first and "none" simply
      // leaves them so.
      r.Free.fill(false);
      if (args[i] != "none") {
        size_t from = 0;
        // With <= a trailing comma still yields one more, empty name, which is refused: in "T1,"
        // the second pass starts at 3, the length of the text.
        while (from <= args[i].size()) {
          size_t comma = args[i].find(',', from);
          if (comma == std::string::npos) comma = args[i].size();
          const std::string name = args[i].substr(from, comma - from);
          const int t = TimeOf(name);
          if (t < 0) return expected(kBadFree + name);
          r.Free[static_cast<size_t>(t)] = true;
          from = comma + 1;
        }
      }
    } else {
      return expected(kUnknownArgument + flag);
    }
  }
  if (!(r.Overshoot > 0 && r.Overshoot <= 100)) return expected(kOvershootRange);
  if (!(r.Settling > 0)) return expected(kSettlingPositive);
  // NaN means not given and skips the check.
  if (!std::isnan(r.Quality) && !(r.Quality > 0)) return expected(kQualityPositive);
  if (!std::isnan(r.AllowedError) && !(r.AllowedError > 0)) return expected(kErrorPositive);
  if (!std::isnan(r.Quality) && !std::isnan(r.AllowedError)) return expected(kQualityAndError);
  if (!(r.TimeMin > 0 && r.TimeMin < r.TimeMax)) return expected(kTimesOrder);
  out = r;
  return true;
}

}  // namespace engine
