// The data file, byte by byte: a MATLAB Level-4 MAT file holding exactly one
// real 1 x 212 double matrix named "TransferKT", 1727 bytes. The workbench's
// stores, the model translator and the calculation module read it by this
// one definition.
#pragma once

#include "data/transfer_kt.h"

// The 31 bytes every valid data file begins with (integers 32-bit
// little-endian), then the 212 doubles of the vector, index 0 first.
constexpr int kHeaderSize = 31;
inline constexpr unsigned char kHeaderTemplate[kHeaderSize] = {
    0,   0,   0,   0,  // type: Level 4, little-endian doubles
    1,   0,   0,   0,  // rows
    212, 0,   0,   0,  // columns
    0,   0,   0,   0,  // real data only
    11,  0,   0,   0,  // name length with its zero
    'T', 'r', 'a', 'n', 's', 'f', 'e', 'r', 'K', 'T', 0,
};

constexpr int kImageSize = 8 * kTransferSize;                     // 1696
constexpr int kDataFileSize = kHeaderSize + kImageSize;           // 1727
constexpr int kFormSlotOffset = kHeaderSize + 8 * kt::SPEC_FORM;  // 383
