// The box-drawing characters of the scheme's cell grid and the arms each
// has, for every device context that draws the grid (the canvas on the
// screen, the calculation module's vector pictures).
#pragma once

namespace platform {

// The arms of a box-drawing character: 0 none, 1 a single line, 2 a double
// line, towards the top, bottom, left and right edges of its cell.
struct BoxArms {
  char32_t Code;
  unsigned char Up, Down, Left, Right;
};

inline constexpr BoxArms kBoxArms[] = {
    {U'─', 0, 0, 1, 1}, {U'│', 1, 1, 0, 0}, {U'┌', 0, 1, 0, 1}, {U'┐', 0, 1, 1, 0},
    {U'└', 1, 0, 0, 1}, {U'┘', 1, 0, 1, 0}, {U'├', 1, 1, 0, 1}, {U'┤', 1, 1, 1, 0},
    {U'┬', 0, 1, 1, 1}, {U'┴', 1, 0, 1, 1}, {U'┼', 1, 1, 1, 1}, {U'═', 0, 0, 2, 2},
    {U'║', 2, 2, 0, 0}, {U'╒', 0, 1, 0, 2}, {U'╓', 0, 2, 0, 1}, {U'╔', 0, 2, 0, 2},
    {U'╕', 0, 1, 2, 0}, {U'╖', 0, 2, 1, 0}, {U'╗', 0, 2, 2, 0}, {U'╘', 1, 0, 0, 2},
    {U'╙', 2, 0, 0, 1}, {U'╚', 2, 0, 0, 2}, {U'╛', 1, 0, 2, 0}, {U'╜', 2, 0, 1, 0},
    {U'╝', 2, 0, 2, 0}, {U'╞', 1, 1, 0, 2}, {U'╟', 2, 2, 0, 1}, {U'╠', 2, 2, 0, 2},
    {U'╡', 1, 1, 2, 0}, {U'╢', 2, 2, 1, 0}, {U'╣', 2, 2, 2, 0}, {U'╤', 0, 1, 2, 2},
    {U'╥', 0, 2, 1, 1}, {U'╦', 0, 2, 2, 2}, {U'╧', 1, 0, 2, 2}, {U'╨', 2, 0, 1, 1},
    {U'╩', 2, 0, 2, 2}, {U'╪', 1, 1, 2, 2}, {U'╫', 2, 2, 1, 1}, {U'╬', 2, 2, 2, 2},
};

inline const BoxArms* FindBoxArms(char32_t c) {
  for (const BoxArms& arms : kBoxArms)
    if (arms.Code == c) return &arms;
  return nullptr;
}

}  // namespace platform
