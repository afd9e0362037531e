// What the fuzz harnesses share: a scratch folder of the process's own to
// work in (the program's files are addressed by bare names), the input cut
// into pieces, and a check that stops the run where a harness finds a
// fault the sanitizers cannot see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_support {

// Makes the current directory a fresh folder of this process, once; it is
// removed when the process ends.
void EnterScratchFolder();

// The input as text, and cut at every `separator`.
std::string Text(const uint8_t* data, size_t size);
std::vector<std::string> Pieces(const uint8_t* data, size_t size, char separator);

// Writes a file whole (a plain write: the harness's own fixture).
void WriteFile(const std::string& name, std::string_view bytes);

// Ends the run with a message on the error stream when `holds` is false:
// libFuzzer keeps the input that did it, the replay fails.
void Expect(bool holds, const char* what);

// Whether text holds "inf" or "nan" in any letter case; the lines that do
// go to the error stream.
bool HoldsNonFinite(std::string_view text);

}  // namespace fuzz_support
