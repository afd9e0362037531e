// The parameters a study of the drive (the root locus, a series of runs) can
// vary, by form of description: the element parameters of the structural
// scheme, k1…k11, T1…T11 and f6; K, the gain of W(s), in the other forms;
// and in the typical links form also the links' time constants T1…T26. The
// letters may be of either case. The workbench's dialogs and the
// calculation module read the names by this one table.
#pragma once

#include <array>
#include <cctype>
#include <string>

#include "data/transfer_kt.h"

struct StudyParameterName {
  bool Known = false;   // the name of a parameter of some form
  bool InForm = false;  // of the form asked about
  std::string Name;     // as shown: "k11", "T3", "f6", "K"
  // The vector entry the parameter is; -1 for K of the matrices and
  // transfer function forms, which hold no gain of their own (K then
  // multiplies W(s) as entered).
  int Index = -1;
};

namespace study_parameters {

// The most coordinate samples a series of runs keeps: N times the points of
// the time grid.
constexpr double kSweepSampleLimit = 2e7;

// The points of the grid from `start` to `end` by `step` (1 for a grid that
// is none).
inline double GridPoints(double start, double end, double step) {
  return step > 0 && end >= start
             ? static_cast<double>(static_cast<long long>((end - start) / step + 0.5)) + 1
             : 1;
}

constexpr int kElementGains = 11;  // k1..k11 at 0..10
constexpr int kElementTimes = 11;  // T1..T11 at 11..21
constexpr int kLinksTimes = 26;    // T1..T26 of the typical links

// The typical links' time constants T1..T26 by their number: the forcing
// links of the second order T1, T2, of the first order T3..T13, the
// oscillatory links T14, T15 and the aperiodic ones T16..T26.
inline int LinksTimeIndex(int number) {
  if (number == 1) return kt::LINKS;
  if (number == 2) return kt::LINKS + 2;
  if (number <= 13) return kt::LINKS_FORCING + (number - 3);
  if (number == 14) return kt::LINKS_OSCILLATORY;
  if (number == 15) return kt::LINKS_OSCILLATORY + 2;
  return kt::LINKS_APERIODIC + (number - 16);
}

// The entries that K of the matrices and transfer function forms, which
// hold no gain of their own, multiplies: B's first column and D's first
// entry, or the numerator a15…a0 (Count 0 past the last run).
struct EntryRun {
  int First = 0, Count = 0;
};
inline std::array<EntryRun, 2> FactorEntries(int form) {
  if (form == SF_MATRICES) return {{{kt::MATRIX_B, 15}, {kt::MATRIX_D, 1}}};
  if (form == SF_TRANSFER) return {{{kt::NUMERATOR, kt::POLYNOMIAL_SIZE}, {}}};
  return {};
}

}  // namespace study_parameters

// Reads `text` (blanks around it allowed) for the form 1..5.
inline StudyParameterName FindStudyParameter(const std::string& text, int form) {
  using namespace study_parameters;
  StudyParameterName p;
  size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
  if (a == std::string::npos || b - a + 1 > 3) return p;
  const std::string t = text.substr(a, b - a + 1);
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(t[0])));
  int number = 0;
  for (size_t i = 1; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return p;
    number = number * 10 + (t[i] - '0');
  }
  if (t.size() > 1 && (t[1] == '0')) return p;  // no "k0", "k01"
  if (letter == 'k' && number == 0) {
    p.Name = "K";
    p.InForm = form >= SF_MATRICES && form <= SF_ZEROS_POLES;
    p.Index = form == SF_LINKS ? kt::LINKS_K : form == SF_ZEROS_POLES ? kt::ZP_K : -1;
  } else if (letter == 'k' && number <= kElementGains) {
    p.Name = "k" + std::to_string(number);
    p.InForm = form == SF_SCHEME;
    p.Index = kt::K1 + number - 1;
  } else if (letter == 't' && number >= 1 && number <= kLinksTimes) {
    p.Name = "T" + std::to_string(number);
    p.InForm = (form == SF_SCHEME && number <= kElementTimes) || form == SF_LINKS;
    p.Index = form == SF_LINKS ? LinksTimeIndex(number) : kt::T1 + number - 1;
  } else if (letter == 'f' && number == 6) {
    p.Name = "f6";
    p.InForm = form == SF_SCHEME;
    p.Index = kt::F6;
  } else {
    return p;
  }
  p.Known = true;
  return p;
}
