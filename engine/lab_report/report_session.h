// What the calculation module made in one session of the workbench, for the
// lab report: the analysis, the last root locus and the last series (by the
// arguments they were made with, so that the report makes them anew on the
// data it reports) and the earlier runs drawn over the present one. The
// workbench gives every module it starts its session's id; each task notes
// what it made in REPORT.SES of the program directory, which a module of
// another session (or of none) starts anew.
//
// REPORT.SES, one line each, the first naming the session:
//   session ID
//   analysis
//   locus PARAM FROM TO N [lin|log]
//   sweep PARAM FROM TO N [lin|log]
//   overlay N1 N2 ...        (the run history's numbers)
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ReportSession {
  bool Analysis = false;
  std::vector<std::string> Locus, Sweep;  // the study's arguments; empty when none was made
  std::vector<long long> Overlays;
};

// The session the workbench named (TORVIK_SESSION); empty when none did.
std::string CurrentSession();

// The record of `session` in the current directory; empty for no session,
// no record or the record of another session.
ReportSession ReadReportSession(const std::string& session);

// Notes what a task made: `kind` is "analysis", "locus", "sweep" or
// "overlay", `values` its arguments; the kind's earlier note is replaced.
// Nothing is noted without a session. A record that cannot be written
// costs the report that part only: false, and nothing else changes.
bool NoteInReportSession(const std::string& session, const std::string& kind,
                         const std::vector<std::string>& values = {});

}  // namespace engine
