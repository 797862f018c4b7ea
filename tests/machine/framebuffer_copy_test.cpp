// The framebuffer's whole-width work, which takes its rows at once: bars
// across the screen in a fill pattern, and images as wide as the screen.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "guikit/machine/framebuffer.h"

namespace guikit::platform {
namespace {

// A colour for every pixel that differs from its neighbours on all sides.
int Painted(int x, int y) {
  // Neighbours differ by 7 across and 3 down, modulo 16. The pattern does repeat: a copy displaced
  // by 16 rows, or by 1 column and 3 rows, would look the same.
  return (x * 7 + y * 3) % 16;
}

void Paint(Framebuffer& fb) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      fb.PutPixel(x, y, Painted(x, y));
  }
}

// The number goes to SetFillStyle, while the expected pixels come from the rows written here, so
// the two must describe the same pattern.
struct PatternCase {
  int pattern;
  // The pattern's rows, as the screen's rows 0-7 (mod 8) show them: bit 7 is
  // the column 0 (mod 8).
  std::array<std::uint8_t, 8> rows;
};

constexpr PatternCase kInterleave{9, {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}};
constexpr PatternCase kThinSlashes{3, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}};
constexpr PatternCase kHatch{7, {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}};
constexpr PatternCase kWideDots{10, {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}};

TEST(WholeWidthBar, DrawsThePatternOnEveryRowAlignedToTheScreenAndNothingElse) {
  // Both ends are inclusive. Rows 1 to 8 show the 8-row pattern exactly once, and 1 to 9 need its
  // first row again; -20 and 900 must be clipped.
  const struct {
    PatternCase pattern;
    int top, bottom;
  } cases[] = {
      {kInterleave, 0, 479},  {kInterleave, 3, 3},      {kThinSlashes, 5, 11},
      {kThinSlashes, 1, 8},   {kThinSlashes, 1, 9},     {kHatch, 13, 300},
      {kHatch, 0, 16},        {kWideDots, 471, 479},    {kWideDots, 7, 478},
      {kInterleave, -20, 30}, {kThinSlashes, 450, 900},
  };
  for (const auto& c : cases) {
    Framebuffer fb;
    Paint(fb);
    // Paint has marked every row through PutPixel, so the marks must go before the bar is drawn or
    // the rows outside it would count as dirty.
    fb.ClearDirty();
    fb.SetFillStyle(c.pattern.pattern, 12);
    fb.Bar(0, c.top, 639, c.bottom);
    for (int y = 0; y < kScreenHeight; ++y) {
      const bool in_bar = y >= c.top && y <= c.bottom;
      // A row whose pattern byte is 0x00 must be marked too, since the bar blackens it: row 471 of
      // the wide dots is one (471 % 8 = 7).
      ASSERT_EQ(fb.RowDirty(y), in_bar) << c.pattern.pattern << " " << c.top << ".." << c.bottom;
      for (int x = 0; x < kScreenWidth; ++x) {
        // For the thin slashes, row 5 is 0x20, bit 5, so the columns with x % 8 = 2 take colour 12
        // and the other seven turn black.
        const bool set = (c.pattern.rows[static_cast<std::size_t>(y % 8)] >> (7 - x % 8)) & 1;
        const int expected = !in_bar ? Painted(x, y) : set ? 12 : 0;
        ASSERT_EQ(fb.Pixel(x, y), expected)
            << "pattern " << c.pattern.pattern << ", bar rows " << c.top << ".." << c.bottom
            << ", at " << x << "," << y;
      }
    }
  }
}

TEST(WholeWidthImage, GoesBackRowForRowWhereverItIsPutAndOnlyThere) {
  Framebuffer source;
  Paint(source);
  std::vector<std::uint8_t> image(Framebuffer::ImageSize(0, 100, 639, 299));
  source.GetImage(0, 100, 639, 299, image.data());
  const struct {
    // At y 280 the 200 rows end exactly on row 479; -50 and 400 cut them. An x of 1 or -3 leaves
    // columns 0 or 637-639 in the background colour.
    int x, y;
  } places[] = {{0, 100}, {0, 0}, {0, 280}, {0, -50}, {0, 400}, {1, 20}, {-3, 20}};
  for (const auto& at : places) {
    Framebuffer fb;
    fb.SetFillStyle(1, 5);
    fb.Bar(0, 0, 639, 479);
    fb.ClearDirty();
    fb.PutImage(at.x, at.y, image.data(), 0);
    for (int y = 0; y < kScreenHeight; ++y) {
      const bool covered = y >= at.y && y < at.y + 200;
      ASSERT_EQ(fb.RowDirty(y), covered) << at.x << "," << at.y << " row " << y;
      for (int x = 0; x < kScreenWidth; ++x) {
        const int ix = x - at.x;
        const bool inside = covered && ix >= 0 && ix < kScreenWidth;
        // Image row 0 was source row 100. Put at (-3, 20), pixel (0, 20) shows image column 3,
        // Painted(3, 100) = 321 % 16 = 1.
        ASSERT_EQ(fb.Pixel(x, y), inside ? Painted(ix, y - at.y + 100) : 5)
            << "put at " << at.x << "," << at.y << ", pixel " << x << "," << y;
      }
    }
  }
}

TEST(WholeWidthImage, OfTheWholeScreenHoldsEveryPixel) {
  Framebuffer fb;
  Paint(fb);
  std::vector<std::uint8_t> image(Framebuffer::ImageSize(0, 0, 639, 479));
  fb.GetImage(0, 0, 639, 479, image.data());
  Framebuffer other;
  other.PutImage(0, 0, image.data(), 0);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(other.Pixel(x, y), Painted(x, y)) << x << "," << y;
  }
  // Another mode over it still combines pixel by pixel: XOR with itself is black.
  other.PutImage(0, 0, image.data(), 1);
  for (int y = 0; y < kScreenHeight; y += 37) {
    for (int x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(other.Pixel(x, y), 0) << x << "," << y;
  }
}

}  // namespace
}  // namespace guikit::platform
