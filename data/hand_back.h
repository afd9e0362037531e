// The hand-back file, by which the calculation module proposes parameter
// values for the workbench to store (a synthesis applied, a tuning kept).
// The module never writes the data file: it writes HANDBACK.TXT in the
// program directory, and the workbench, after its wait for the module,
// stores the values through the element rules as if they had been typed in
// the elements' dialogs, then removes the file.
//
// The file is text in ASCII, one line per parameter:
//
//     name = value
//
// the name as the studies read it (data/study_parameters.h: k1…k11, T1…T11
// and f6 of the structural scheme, K of the other forms and the links' time
// constants T1…T26, letters of either case), the value the
// shortest text in C notation that reads back as the same double ("0.45",
// "1e-05", "0.30000000000000004"). Blank lines and lines that begin with '#'
// say nothing. A name stands at most once; a value is a finite number.
//
// Both sides use this one reader and writer; neither needs a window toolkit.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace hand_back {

// The file's name, in the program directory.
inline constexpr const char* kFileName = "HANDBACK.TXT";

// The largest file the reader takes: far more than the parameters of every
// form of description.
constexpr size_t kMaxFileSize = 64 * 1024;

struct Value {
  std::string Name;  // as the studies show it: "k3", "T1", "f6"
  // The vector entry of the name in the form read for; -1 for K of the
  // matrices and of the transfer function, a factor of W(s) as entered.
  int Index = -1;
  double Value = 0;
};

// The shortest text that reads back as `value` (C notation, any locale).
std::string ShortestText(double value);

// The file's text for the values, in their order.
std::string Text(const std::vector<Value>& values);

// Writes the file in one step (the old one, if any, is replaced whole or not
// at all). False with the reason in `error` for a value that is no finite
// number, a name the studies do not know, a name given twice, or a file
// that cannot be written.
bool Write(const std::string& path, const std::vector<Value>& values, std::string& error);

enum class ReadResult {
  ABSENT,  // no file: the module proposes nothing
  OK,      // the values, in the file's order (possibly none)
  BAD,     // a file that cannot be read or says something else; `error` says what
};

// Reads the file for the form of description `form` (1…5): every name must
// be a parameter of that form. On BAD, `values` is empty and `error` names
// the line and what is wrong with it.
ReadResult Read(const std::string& path, int form, std::vector<Value>& values, std::string& error);

// The same on the text of a file.
bool Parse(const std::string& text, int form, std::vector<Value>& values, std::string& error);

}  // namespace hand_back
