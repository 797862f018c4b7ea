// The BGI-style graphics operations the toolkit draws with, on the machine's
// screen. Coordinates are the library's 16-bit signed integers: a 16-bit
// unsigned result that wrapped below zero lands left of or above the screen,
// where it is clipped like everything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "guikit/machine/cxx20.h"

namespace guikit {

using Integer = std::int16_t;
using Word = std::uint16_t;

// 16-bit unsigned arithmetic, wrapping as the toolkit's layouts do.
constexpr Word WordAdd(Word a, Word b) {
  return static_cast<Word>(a + b);
}
constexpr Word WordSub(Word a, Word b) {
  return static_cast<Word>(a - b);
}

// Driver, mode and style numbers of the library.
inline constexpr Integer Detect = 0;
inline constexpr Integer EgaVgaDriver = 9;
inline constexpr Word NormalPut = 0;
inline constexpr Word EmptyFill = 0;
inline constexpr Word SolidFill = 1;
inline constexpr Word InterleaveFill = 9;
inline constexpr Word SolidLn = 0;
inline constexpr Word DottedLn = 1;
inline constexpr Word NormWidth = 1;
inline constexpr Word DefaultFont = 0;
inline constexpr Word HorizDir = 0;
inline constexpr Word VertDir = 1;
inline constexpr Integer grOk = 0;
inline constexpr Integer grNotDetected = -2;

// Makes the built-in driver available to detection; gives its number.
Integer RegisterBGIdriver(Integer driver);
// Switches to graphics mode; GraphResult tells whether it worked.
void InitGraph(Integer& driver, Integer& mode, std::string_view path);
Integer GraphResult();

Integer GetMaxX();
Integer GetMaxY();
Word GetMaxColor();

void SetColor(Word color);
void SetFillStyle(Word pattern, Word color);
void SetLineStyle(Word style, Word pattern, Word thickness);
void SetTextStyle(Word font, Word direction, Word size);
// The direction the last SetTextStyle chose: 0 across, 1 upwards.
Word GetTextDirection();
// The font, direction and size the last SetTextStyle chose.
struct TextSettings {
  Word font = 0, direction = 0, size = 0;
};
TextSettings GetTextSettings();

// Keeps the text style over a scope: a measurement selects the style it
// measures in and leaves the drawing state as it found it.
class KeepTextStyle {
 public:
  KeepTextStyle() : kept_(GetTextSettings()) {}
  ~KeepTextStyle() { SetTextStyle(kept_.font, kept_.direction, kept_.size); }
  KeepTextStyle(const KeepTextStyle&) = delete;
  KeepTextStyle& operator=(const KeepTextStyle&) = delete;

 private:
  TextSettings kept_;
};

void Bar(Integer x1, Integer y1, Integer x2, Integer y2);
void Line(Integer x1, Integer y1, Integer x2, Integer y2);
void Rectangle(Integer x1, Integer y1, Integer x2, Integer y2);

Integer TextWidth(std::string_view text);
Integer TextHeight(std::string_view text);
void OutTextXY(Integer x, Integer y, std::string_view text);
// The text on its cells, filled first in the fill style: one pass for Bar
// over the cells and OutTextXY.
void OutTextFilled(Integer x, Integer y, std::string_view text);

// The edges of a raised or sunken rectangle: top and left in one colour, then
// bottom and right in the other, which therefore owns the two far corners.
void DrawEdges(Word x1, Word y1, Word x2, Word y2, Word top_left, Word bottom_right);

// Byte count of GetImage's copy of the rectangle; never cut to 16 bits.
std::size_t ImageSize(Integer x1, Integer y1, Integer x2, Integer y2);
void GetImage(Integer x1, Integer y1, Integer x2, Integer y2, void* buffer);
void PutImage(Integer x, Integer y, const void* buffer, Word mode);
// The screen's MoveUnder: a picture at (x, y) moved by (dx, dy) with the
// image of the screen beneath it.
bool MoveImageUnder(void* image, int x, int y, int dx, int dy);

}  // namespace guikit
