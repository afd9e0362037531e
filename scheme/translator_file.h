// TranslatorFile: the common base of the objects that stand for the
// program's description files (the drawing settings and the scheme
// description). It remembers the window that owns the object's message boxes and
// the file it was loaded from, and offers the readers of the description
// files: opening a file, the keyword lookup, line numbers and the fatal
// description-error report, after which the program ends.
#pragma once

#include <cstdint>
#include <string>

#include "data/file_io.h"
#include "platform/message_box.h"

class TranslatorFile {
 public:
  TranslatorFile() = default;
  virtual ~TranslatorFile() = default;
  TranslatorFile(const TranslatorFile&) = delete;
  TranslatorFile& operator=(const TranslatorFile&) = delete;

  // Copies `name` into FileName and opens the file for byte-exact reading
  // into `file`; a file that cannot be opened, or anything in its place that
  // is no plain file (a directory, a pipe, a device), ends the program
  // through Fail("Unable to open file").
  void OpenFile(const std::string& name, file_io::File& file);

  // The fatal description-error report: "<FileName>: <message>[ '<data>'.]
  // [Error in line N]\n" under the caption "TORVIK Translator error", then the
  // end of the program with status 0. `line` 0 means no line. `data` is text
  // of the file, in its TextCodePage.
  [[noreturn]] void Fail(const std::string& message, const char* data = nullptr, uint16_t line = 0);
  [[noreturn]] void FailWithNumber(const std::string& message, int16_t number, uint16_t line);

  // 1 plus the line feeds from `position` (included) back to Text[1].
  uint16_t LineOf(size_t position) const;
  // The 16-bit value assigned to `keyword` (small letters) in Text.
  int16_t FindParameter(const char* keyword);
  size_t SkipWord(size_t position) const;
  size_t ExpectSymbol(size_t position, char symbol) const;
  int16_t ReadNumber(size_t position);

  // The code page of the file's text. A report's data is taken from the
  // file, so it is converted from this code page before it is shown.
  enum class CodePage { CP1251, CP866 };

  platform::TWindow* Owner = nullptr;
  std::string FileName;
  CodePage TextCodePage = CodePage::CP1251;
  // The object's text while it is being read (the prepared keyword text of
  // the drawing settings). The scheme keeps its line table in fields of its
  // own.
  std::string Text;
};
