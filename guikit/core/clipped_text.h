// Text kept inside an area: the window title, a label's text, list rows and
// the input line all write their characters one at a time, each only when
// it fits.
#pragma once

#include <cstdint>
#include <string_view>

#include "guikit/core/view.h"

namespace guikit {

// No shadow under the characters.
inline constexpr int NoShadow = -1;

// Writes text in the current text style from (x, y), the characters one cell
// after the other, in colour color. A character is drawn only when its cell
// ends at or before clip.x2; the ones after it are not drawn either. Rows of
// a glyph above clip.y1 or below clip.y2 are not painted. With a shadow
// colour each character is first drawn in it one pixel up and to the left.
// Returns how many characters were drawn.
int OutTextClipped(Word x, Word y, std::string_view text, const Rect& clip, Word color,
                   int shadow = NoShadow);

}  // namespace guikit
