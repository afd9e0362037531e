// The numbered folders of the run history (RUNS/000012), as both sides see
// them: their names, the claim of the next number by renaming a whole
// folder into it, the removal of an entry, and the entry a module leaves
// pending beside its hand-back. What an entry holds and how it is read is
// the calculation module's (engine/study/run_history.h); this part needs
// the standard library and POSIX only, so that the workbench, which makes a
// pending entry one when its store succeeds, links it too.
//
// Invariant of an entry: its SETTINGS.TXT begins with a line that ends in
// the entry's number as its folder spells it ("TORVIK: запуск 000012"); a
// claim writes that number before the folder takes the name.
#pragma once

#include <string>
#include <vector>

namespace run_entries {

// The history's folder, in the program directory.
inline constexpr const char* kFolder = "RUNS";
// The settings of an entry.
inline constexpr const char* kSettingsName = "SETTINGS.TXT";
// The entry of a setting handed back with HANDBACK.TXT, whole but not yet an
// entry (no number: no list shows it) until the workbench has stored the
// values.
inline constexpr const char* kPendingName = ".handback";
// The entries kept; the oldest beyond go.
constexpr int kLimit = 20;

// "000012", "1000000": at least six digits, no leading zeros beyond them.
std::string FolderName(long long number);
// The number of an entry's folder name, 0 for any other name.
long long FolderNumber(const std::string& name);
// The numbers of the entries' folders in `folder`, newest first.
std::vector<long long> Numbers(const std::string& folder);

// Makes a hidden folder of the writer's own in `folder` (created if need
// be) to write an entry in; no list shows it, and the start-up clears it
// when its writer died. False with the reason.
bool MakeTemporary(const std::string& folder, std::string& path, std::string& error);

// Removes the entry folder `name` of `folder`: renamed away to a hidden
// name first, so that a list made meanwhile sees the whole entry or none.
// True when it is gone.
bool Remove(const std::string& folder, const std::string& name);

// Makes the whole folder `temporary` (inside `folder`) the newest entry:
// the next number after the highest one there is written into its
// settings' first line and claimed by renaming the folder to it; a folder
// of that number already there (a run that ended meanwhile) makes the
// rename fail and the next number is tried. Then the entries beyond the
// limit are removed. `number` gets the entry's number. False with the
// reason ("PATH: why"), `temporary` then left as it was.
bool Claim(const std::string& folder, const std::string& temporary, long long& number,
           std::string& error);

// Makes the whole folder `temporary` (inside `folder`) the pending entry,
// in place of an earlier one. False with the reason, `temporary` then left
// as it was.
bool MakePending(const std::string& folder, const std::string& temporary, std::string& error);
// The pending entry of `folder` made the newest entry (Claim); true with
// `number` 0 when there is none.
bool AdoptPending(const std::string& folder, long long& number, std::string& error);
// Removes the pending entry of `folder`, if any.
void DropPending(const std::string& folder);

}  // namespace run_entries
