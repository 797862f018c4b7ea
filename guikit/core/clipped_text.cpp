#include "guikit/core/clipped_text.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "guikit/core/graphics.h"

namespace guikit {
namespace {

// The glyph at (x, y), w x h pixels, with the rows outside [top, bottom]
// left as they were: those rows are saved before it is drawn and put back
// afterwards.
void OutGlyphClipped(int x, int y, std::string_view glyph, int w, int h, int top, int bottom) {
  const int first = y, last = y + h - 1;
  if (last < top || first > bottom) return;
  if (first >= top && last <= bottom) {
    OutTextXY(x, y, glyph);
    return;
  }
  std::vector<unsigned char> above, below;
  if (first < top) {
    above.resize(ImageSize(x, first, x + w - 1, top - 1));
    GetImage(x, first, x + w - 1, top - 1, above.data());
  }
  if (last > bottom) {
    below.resize(ImageSize(x, bottom + 1, x + w - 1, last));
    GetImage(x, bottom + 1, x + w - 1, last, below.data());
  }
  OutTextXY(x, y, glyph);
  if (!above.empty()) PutImage(x, first, above.data(), NormalPut);
  if (!below.empty()) PutImage(x, bottom + 1, below.data(), NormalPut);
}

}  // namespace

int OutTextClipped(Word x, Word y, std::string_view text, const Rect& clip, Word color,
                   int shadow) {
  int drawn = 0;
  // Positions are the library's signed 16-bit coordinates.
  int at = static_cast<Integer>(x);
  const int top = static_cast<Integer>(y);
  // Every character of the font has the same cell.
  const int w = TextWidth("X"), h = TextHeight("X");
  if (shadow == NoShadow) {
    SetColor(color);
    // The common case, text across whose rows all lie inside: the characters
    // that fit go out in one call.
    if (GetTextDirection() == 0 && top >= clip.y1 && top + h - 1 <= clip.y2) {
      const int room = clip.x2 - at + 1;
      const auto fit =
          room < w ? std::size_t{0} : std::min(text.size(), static_cast<std::size_t>(room / w));
      if (fit > 0)
        OutTextXY(static_cast<Integer>(at), static_cast<Integer>(top), text.substr(0, fit));
      return static_cast<int>(fit);
    }
  }
  for (const char& c : text) {
    const std::string_view glyph(&c, 1);
    if (at + w - 1 > clip.x2) break;
    if (shadow != NoShadow) {
      SetColor(static_cast<Word>(shadow));
      OutGlyphClipped(at - 1, top - 1, glyph, w, h, clip.y1, clip.y2);
      SetColor(color);
    }
    OutGlyphClipped(at, top, glyph, w, h, clip.y1, clip.y2);
    at += w;
    ++drawn;
  }
  return drawn;
}

}  // namespace guikit
