// The code page 866 characters the scheme picture is drawn with, and the
// parameter names the compilation looks for in it.
#pragma once

namespace scheme_picture {

constexpr char kMarker = '.';
constexpr char kTopLeft = '\xDA';      // ┌
constexpr char kTopRight = '\xBF';     // ┐
constexpr char kBottomLeft = '\xC0';   // └
constexpr char kBottomRight = '\xD9';  // ┘
constexpr char kVertical = '\xB3';     // │
constexpr char kHorizontal = '\xC4';   // ─, also the fraction bar
constexpr char kArrowUp = '\x18';      // ↑
constexpr char kArrowDown = '\x19';    // ↓
constexpr char kArrowLeft = '<';
constexpr char kArrowRight = '>';
constexpr char kTeeLeft = '\xB4';   // ┤: an element's input edge, or a branch
constexpr char kTeeUp = '\xC1';     // ┴
constexpr char kTeeDown = '\xC2';   // ┬
constexpr char kTeeRight = '\xC3';  // ├
constexpr char kJunction = '\xDB';  // █: a summing junction
constexpr char kPlus = '+';
constexpr char kMinus = '-';

// The names the compilation hides or keeps, in search order; name i shows
// entry i of the parameter vector.
constexpr int kNameCount = 23;
inline constexpr const char* kNames[kNameCount] = {
    "k1",  "k2",  "k3",  "k4",  "k5",  "k6",  "k7",  "k8",  "k9",   "k10",  "k11", "T1p",
    "T2p", "T3p", "T4p", "T5p", "T6p", "T7p", "T8p", "T9p", "T10p", "T11p", "f6",
};

}  // namespace scheme_picture
