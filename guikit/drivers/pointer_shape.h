// The mouse pointer's picture: an arrow with its hot spot at the tip. The
// window driver makes the host's cursor of it, or draws it over each frame
// where the host has no cursor of its own; it never enters the screen.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace guikit::platform {

inline constexpr int kPointerWidth = 11;
inline constexpr int kPointerHeight = 19;
// The pixel of the picture that sits at the mouse position.
inline constexpr int kPointerHotX = 0;
inline constexpr int kPointerHotY = 0;

// Colour numbers of the outline and the fill.
inline constexpr int kPointerOutlineColor = 0;
inline constexpr int kPointerFillColor = 15;

// One string a row: 'X' outline, '#' fill, '.' see-through.
// clang-format off
inline constexpr std::array<std::string_view, kPointerHeight> kPointerRows = {{
    "X..........",
    "XX.........",
    "X#X........",
    "X##X.......",
    "X###X......",
    "X####X.....",
    "X#####X....",
    "X######X...",
    "X#######X..",
    "X########X.",
    "X#####XXXXX",
    "X##X##X....",
    "X#X.X##X...",
    "XX..X##X...",
    "X....X##X..",
    ".....X##X..",
    "......X##X.",
    "......X##X.",
    ".......XX..",
}};
// clang-format on

namespace pointer_shape_detail {
constexpr bool RowsAreWellFormed() {
  for (std::string_view row : kPointerRows) {
    if (row.size() != static_cast<std::size_t>(kPointerWidth)) return false;
    for (char c : row) {
      if (c != 'X' && c != '#' && c != '.') return false;
    }
  }
  return kPointerRows[kPointerHotY][kPointerHotX] != '.';
}
}  // namespace pointer_shape_detail

static_assert(pointer_shape_detail::RowsAreWellFormed(),
              "every pointer row is kPointerWidth long, made of X # and ., and the hot spot "
              "is a visible pixel");

}  // namespace guikit::platform
