// How large each file the program reads may be, in bytes: far above any file
// of its kind that the program ships or writes, far below what would cost
// the machine its memory. A larger file is no file of the program: it is
// refused with a message, and nothing is read of it beyond the bound.
// Header only: every part of the program and its helpers reads it.
#pragma once

#include <cstddef>

namespace file_limits {

// ADD/TOR_STR.M: the shipped model is 3.4 KB; the translator keeps positions
// in it as 16-bit numbers.
constexpr size_t kModelFile = 65535;
// matlabrc.m: a few hundred bytes as the workbench writes it.
constexpr size_t kStartupScript = 64 * 1024;
// SSFORM.INI (0.8 KB) and STRSHEMA.VIK (1.7 KB).
constexpr size_t kDescriptionFile = 64 * 1024;

}  // namespace file_limits
