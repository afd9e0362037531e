/*
 * Keeps a small text record of notes, one line of words each, tied to the session named in its
 * first line. Entries does the reading for both sides: ReadReportSession turns the lines into
 * fields, and NoteInReportSession writes the whole record again with one kind replaced. A record
 * headed by another session reads as empty, so the next note written starts it anew.
 */
#include "engine/lab_report/report_session.h"

#include <cstdlib>
#include <sstream>

#include "data/file_io.h"
#include "data/module_hand_off.h"
#include "engine/lab_report/lab_report_texts.h"

namespace engine {

namespace {

constexpr const char* kSessionLine = "session";
// A record is a few short lines: anything larger is no record of ours.
constexpr size_t kLargestRecord = 1 << 16;

// Any run of whitespace separates words, so a trailing carriage return vanishes and a blank line
// gives none.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The record's lines after its first, when it is the session's.
std::vector<std::vector<std::string>> Entries(const std::string& session) {
  std::vector<std::vector<std::string>> entries;
  std::string text;
  if (session.empty() || !file_io::ReadWhole(kReportSessionName, text, kLargestRecord))
    return entries;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || Words(line) != std::vector<std::string>{kSessionLine, session})
    return entries;
  // Blank lines are dropped, so each entry has a first word; both callers take front() without a
  // test.
  while (std::getline(in, line))
    if (std::vector<std::string> words = Words(line); !words.empty()) entries.push_back(words);
  return entries;
}

}  // namespace

std::string CurrentSession() {
  const char* id = std::getenv(kSessionVariable);
  if (id == nullptr) return "";
  const std::vector<std::string> words = Words(id);
  // One word: it is written into the record's first line as it stands.
  return words.size() == 1 ? words.front() : "";
}

ReportSession ReadReportSession(const std::string& session) {
  ReportSession s;
  for (const std::vector<std::string>& e : Entries(session)) {
    const std::vector<std::string> values(e.begin() + 1, e.end());
    if (e.front() == "analysis") s.Analysis = true;
    if (e.front() == "locus") s.Locus = values;
    if (e.front() == "sweep") s.Sweep = values;
    if (e.front() == "overlay") {
      // A later overlay line replaces an earlier one instead of adding to it.
      s.Overlays.clear();
      for (const std::string& v : values) {
        char* end = nullptr;
        const long long n = std::strtoll(v.c_str(), &end, 10);
        // The whole word must be a positive number: "12x", "0" and "-3" are passed over, the rest
        // of the line still counts.
        if (end != v.c_str() && *end == 0 && n > 0) s.Overlays.push_back(n);
      }
    }
  }
  return s;
}

bool NoteInReportSession(const std::string& session, const std::string& kind,
                         const std::vector<std::string>& values) {
  if (session.empty()) return false;
  std::string text = std::string(kSessionLine) + " " + session + "\n";
  for (const std::vector<std::string>& e : Entries(session)) {
    if (e.front() == kind) continue;
    for (size_t i = 0; i < e.size(); ++i) text += (i > 0 ? " " : "") + e[i];
    text += "\n";
  }
  text += kind;
  // The text is complete before anything is written, so a refused value leaves the record as it
  // was.
  for (const std::string& v : values) {
    // A word with a blank would read back as two.
    if (Words(v).size() != 1) return false;
    text += " " + v;
  }
  text += "\n";
  return file_io::WriteWhole(kReportSessionName, text, file_io::AtomicWrite::kRegenerable);
}

}  // namespace engine
