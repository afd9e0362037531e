/*
 * Reads numeric parameters out of a description text and ends the program with a message when the
 * text is not as expected. FindParameter drives the scan: SkipWord and ExpectSymbol move an index
 * over Text, and ReadNumber converts the digits found there. Errors end in Fail, which does not
 * return, with LineOf giving the line where a position is known. FileName has to be set first,
 * because the report starts with it.
 */
#include "scheme/translator_file.h"

#include <string>

#include "platform/code_page.h"
#include "platform/exit.h"
#include "scheme/scheme_texts.h"

namespace {

// Plain ASCII ranges, so a Cyrillic byte of either code page is no letter and ends a word.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void TranslatorFile::OpenFile(const std::string& name, file_io::File& file) {
  FileName = name;
  file = file_io::OpenForReading(name);
  if (!file) Fail(kUnableToOpen);
}

void TranslatorFile::Fail(const std::string& message, const char* data, uint16_t line) {
  std::string text = FileName + ": " + message;
  if (data != nullptr) {
    const std::string_view bytes(data);
    text += " '" +
            (TextCodePage == CodePage::CP866 ? platform::Cp866ToUtf8(bytes)
                                             : platform::Cp1251ToUtf8(bytes)) +
            "'.";
  }
  if (line != 0) text += "Error in line " + std::to_string(line);
  text += "\n";
  // Before any load there is no owner yet; the box still has to be seen.
  platform::TWindow orphan;
  platform::TWindow* owner = Owner != nullptr ? Owner : &orphan;
  owner->MessageBox(text, kCaptionTranslator, platform::MB_ICONERROR | platform::MB_OK);
  platform::ExitProgram(0);
}

void TranslatorFile::FailWithNumber(const std::string& message, int16_t number, uint16_t line) {
  // The temporary string outlives the call that uses its pointer, and ASCII digits read the same
  // in both code pages.
  Fail(message, std::to_string(number).c_str(), line);
}

uint16_t TranslatorFile::LineOf(size_t position) const {
  unsigned line = 1;
  if (position >= Text.size()) position = Text.size();  // the terminator
  for (size_t i = position; i >= 1; --i) {
    if (i < Text.size() && Text[i] == '\n') ++line;
  }
  return static_cast<uint16_t>(line);
}

// In "kp = 12" the word ends at 2 and ExpectSymbol stops at 5, past the sign at 3, so 12 is read.
// In "kp 12 q=3" it stops at 3, before the sign at 7, and the missing symbol is reported.
int16_t TranslatorFile::FindParameter(const char* keyword) {
  size_t at = Text.find(keyword);
  if (at == std::string::npos) Fail(kParameterMissing, keyword);
  size_t afterWord = SkipWord(at);
  size_t stop = ExpectSymbol(afterWord, '=');
  size_t sign = Text.find('=', afterWord);
  if (sign == std::string::npos || sign >= stop) Fail(kSymbolExpected, "=", LineOf(stop));
  return ReadNumber(stop);
}

size_t TranslatorFile::SkipWord(size_t position) const {
  while (position < Text.size() && (IsLetter(Text[position]) || IsDigit(Text[position]))) {
    ++position;
  }
  return position;
}

size_t TranslatorFile::ExpectSymbol(size_t position, char symbol) const {
  bool passed = false;
  while (position < Text.size()) {
    char c = Text[position];
    if (IsWhite(c)) {
      ++position;
    } else if (c == symbol && !passed) {
      passed = true;
      ++position;
    } else {
      break;
    }
  }
  return position;
}

int16_t TranslatorFile::ReadNumber(size_t position) {
  std::string digits;
  size_t at = position;
  while (digits.size() < 5 && at < Text.size() && IsDigit(Text[at])) digits += Text[at++];
  if (digits.size() < 5) {
    char next = at < Text.size() ? Text[at] : '\0';
    if (digits.empty() || IsLetter(next)) {
      std::string data = digits;
      if (next != '\0') data += next;
      Fail(kBadNumber, data.c_str(), LineOf(at));
    }
  }
  return static_cast<int16_t>(std::stoi(digits));
}
