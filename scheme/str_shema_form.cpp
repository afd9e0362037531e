/*
 * Reads the picture file into lines and finds the rectangle that each marker belongs to. Load
 * first counts line feeds and dots to size the tables, then blanks the markers line by line while
 * noting where they stood. Once the whole picture is stored, Resolve looks for a corner beside
 * each marker and follows the frame round to the opposite corner. Both work on the shared Lines
 * and Elements, and a failed check ends in Fail or FailWithNumber, which do not return, so later
 * steps rely on the earlier checks.
 */
#include "scheme/str_shema_form.h"

#include <cerrno>
#include <string>

#include "data/element_names.h"
#include "data/file_limits.h"
#include "data/transfer_kt.h"
#include "scheme/scheme_picture.h"
#include "scheme/scheme_texts.h"

using namespace scheme_picture;

namespace {

constexpr int kMaxLines = 30;
constexpr size_t kMaxLineLength = 80;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Cells outside the picture read as blanks, so Resolve can probe all eight neighbours of a marker
// at the edge.
char CellOf(const std::vector<std::string>& lines, int x, int y) {
  if (y < 0 || y >= static_cast<int>(lines.size())) return ' ';
  const std::string& line = lines[static_cast<size_t>(y)];
  if (x < 0 || x >= static_cast<int>(line.size())) return ' ';
  return line[static_cast<size_t>(x)];
}

// Tells the end of a row from a blank within it, which CellOf cannot; the walks in Resolve stop on
// it.
bool Inside(const std::vector<std::string>& lines, int x, int y) {
  return y >= 0 && y < static_cast<int>(lines.size()) && x >= 0 &&
         x < static_cast<int>(lines[static_cast<size_t>(y)].size());
}

}  // namespace

void StrShemaForm::Load(const std::string& fileName, platform::TWindow* owner,
                        const DATA_FILE& settings) {
  Owner = owner;
  // Only the address is kept, so the settings must outlive their use here.
  settings_ = &settings;
  // Set before the first call that can fail, since reports convert their data from this code page.
  TextCodePage = CodePage::CP866;
  file_io::File file;
  OpenFile(fileName, file);
  std::string bytes;
  // errno is tested before Close, which could change it.
  const bool tooLarge =
      !file_io::ReadAll(file, bytes, file_limits::kDescriptionFile) && errno == EFBIG;
  file.Close();
  if (tooLarge) Fail(kFileTooLarge);

  // First pass: lines and markers are counted over the whole file.
  int lines = 1;
  int markers = 0;
  for (char c : bytes) {
    // The count starts at 1, so 29 line feeds pass and the 30th fails, even when nothing follows
    // it.
    if (c == '\n' && ++lines > kMaxLines) Fail(kTooManyLines);
    if (c == '.') ++markers;
  }

  Release();
  // Set after Release, which zeroes it. With N dots, numbers limited to 1..N and repeats refused,
  // a picture that passes holds each number from 1 to N exactly once.
  ElementCount = static_cast<int16_t>(markers);
  Elements.assign(static_cast<size_t>(markers), ElementRect{});
  std::vector<bool> seen(static_cast<size_t>(markers), false);
  std::vector<SchemePoint> marks(static_cast<size_t>(markers));

  // Second pass, line by line: the line's form, then its markers, left to
  // right, each blanked with its digits.
  size_t start = 0;
  LineCount = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    bool ended = end != std::string::npos;
    std::string line = bytes.substr(start, ended ? end - start : std::string::npos);
    start = ended ? end + 1 : bytes.size();
    uint16_t lineNumber = static_cast<uint16_t>(LineCount + 1);
    // A line feed needs a carriage return before it; only a last line without a line feed may lack
    // one.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    } else if (ended) {
      Fail(kNoCarriageReturn, kCrLf.c_str(), lineNumber);
    }
    if (line.size() > kMaxLineLength) {
      // The length as it is: a 16-bit number would wrap for a very long line.
      Fail(kLineTooLong, std::to_string(line.size()).c_str(), lineNumber);
    }
    size_t dot;
    // Blanking the dot lets the search move on. ".12" gives 12, and ".4" before a letter gives 4.
    // A non-digit after the dot is taken too, for the report, and leaves the number 0, which is
    // refused.
    while ((dot = line.find('.')) != std::string::npos) {
      std::string text;
      line[dot] = ' ';
      if (dot + 1 < line.size()) {
        text += line[dot + 1];
        line[dot + 1] = ' ';
        if (dot + 2 < line.size() && IsDigit(line[dot + 2])) {
          text += line[dot + 2];
          line[dot + 2] = ' ';
        }
      }
      int number = 0;
      if (!text.empty() && IsDigit(text[0])) {
        number = text[0] - '0';
        if (text.size() == 2) number = number * 10 + (text[1] - '0');
      }
      if (number == 0 || number > ElementCount) Fail(kBadNumberMarker, text.c_str(), lineNumber);
      if (seen[static_cast<size_t>(number - 1)]) Fail(kRepeatedMarker, text.c_str(), lineNumber);
      seen[static_cast<size_t>(number - 1)] = true;
      marks[static_cast<size_t>(number - 1)] = {static_cast<int>(dot), LineCount};
      ElementRect& rect = Elements[static_cast<size_t>(number - 1)];
      // Provisional: Resolve overwrites all four sides.
      rect.Left = static_cast<int16_t>(dot);
      rect.Top = LineCount;
    }
    Lines.push_back(line);
    // Until Compile runs, the display copy equals the stored picture.
    DisplayLines.push_back(line);
    ++LineCount;
  }

  // Waits for the last line, since a corner may lie on the row below its marker.
  for (int k = 0; k < ElementCount; ++k) Resolve(k, marks[static_cast<size_t>(k)]);
  Markers = marks;
  Selected = 0;
  Highlighted = -1;
}

// Exactly one corner must touch the marker. For a dot at (6, 3) and a top-left corner at (5, 2),
// Left is 5 and Top is 2; walking right to a top-right corner at x = 12, then down to a
// bottom-right corner at y = 4, gives Right 12 and Bottom 4.
void StrShemaForm::Resolve(int k, SchemePoint mark) {
  static constexpr int kAround[8][2] = {{1, 0},  {1, -1}, {0, -1}, {-1, -1},
                                        {-1, 0}, {-1, 1}, {0, 1},  {1, 1}};
  ElementRect& rect = Elements[static_cast<size_t>(k)];
  const int16_t number = static_cast<int16_t>(k + 1);
  const uint16_t line = static_cast<uint16_t>(mark.y + 1);
  int corners = 0;
  int cx = 0, cy = 0;
  char corner = ' ';
  for (const auto& d : kAround) {
    int x = mark.x + d[0], y = mark.y + d[1];
    char c = CellOf(Lines, x, y);
    if (c != kTopLeft && c != kTopRight && c != kBottomLeft && c != kBottomRight) continue;
    ++corners;
    cx = x;
    cy = y;
    corner = c;
    if (c == kTopLeft || c == kBottomLeft) rect.Left = static_cast<int16_t>(x);
    if (c == kTopRight || c == kBottomRight) rect.Right = static_cast<int16_t>(x);
    if (c == kTopLeft || c == kTopRight) rect.Top = static_cast<int16_t>(y);
    if (c == kBottomLeft || c == kBottomRight) rect.Bottom = static_cast<int16_t>(y);
  }
  if (corners >= 2) FailWithNumber(kAmbiguousElement, number, line);
  if (corners == 0) FailWithNumber(kNoElementForMarker, number, line);

  // Along the corner's row to the next corner, then along that one's column.
  const int dx = (corner == kTopLeft || corner == kBottomLeft) ? 1 : -1;
  const int dy = (corner == kTopLeft || corner == kTopRight) ? 1 : -1;
  const char rowTarget = corner == kTopLeft      ? kTopRight
                         : corner == kTopRight   ? kTopLeft
                         : corner == kBottomLeft ? kBottomRight
                                                 : kBottomLeft;
  const char columnTarget = corner == kTopLeft      ? kBottomRight
                            : corner == kTopRight   ? kBottomLeft
                            : corner == kBottomLeft ? kTopRight
                                                    : kTopLeft;
  int x = cx + dx;
  // Only the target corner ends the walk; anything else, other corners included, is passed over.
  while (true) {
    if (!Inside(Lines, x, cy)) FailWithNumber(kBadElement, number, line);
    if (CellOf(Lines, x, cy) == rowTarget) break;
    x += dx;
  }
  int y = cy + dy;
  // Rows differ in length, so this also fails at a row too short to reach column x.
  while (true) {
    if (!Inside(Lines, x, y)) FailWithNumber(kBadElement, number, line);
    if (CellOf(Lines, x, y) == columnTarget) break;
    y += dy;
  }
  if (dx > 0) {
    rect.Right = static_cast<int16_t>(x);
  } else {
    rect.Left = static_cast<int16_t>(x);
  }
  if (dy > 0) {
    rect.Bottom = static_cast<int16_t>(y);
  } else {
    rect.Top = static_cast<int16_t>(y);
  }
}

// The zero counts keep drawing and stepping off the emptied tables. Selected, Highlighted and
// settings_ stay as they are until the next Load.
void StrShemaForm::Release() {
  Lines.clear();
  Lines.shrink_to_fit();
  DisplayLines.clear();
  DisplayLines.shrink_to_fit();
  Elements.clear();
  Elements.shrink_to_fit();
  Markers.clear();
  Markers.shrink_to_fit();
  LineCount = 0;
  ElementCount = 0;
}
