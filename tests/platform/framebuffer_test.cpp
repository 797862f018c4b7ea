#include "guikit/platform/framebuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guikit/platform/font.h"
#include "guikit/platform/patterns.h"

namespace guikit::platform {
namespace {

// Pixels of a given colour on the whole screen.
int CountColor(const Framebuffer& fb, int color) {
  int n = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      n += fb.Pixel(x, y) == color;
  }
  return n;
}

// True when exactly the pixels of the on-screen part of (x1, y1)-(x2, y2)
// have the colour.
bool FilledExactly(const Framebuffer& fb, int x1, int y1, int x2, int y2, int color) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
      if ((fb.Pixel(x, y) == color) != inside) return false;
    }
  }
  return true;
}

struct BarCase {
  int x1, y1, x2, y2;
  int pixels;  // how many pixels the bar may paint
};

TEST(Framebuffer, BarClipsToTheScreenAndDrawsNothingWhenInverted) {
  const BarCase cases[] = {
      {10, 20, 12, 25, 3 * 6},                    // inside
      {-100, -100, 4, 9, 5 * 10},                 // off the top-left corner
      {630, 470, 100000, 100000, 10 * 10},        // off the bottom-right corner
      {-32768, -32768, 32767, 32767, 640 * 480},  // the whole 16-bit plane
      {700, 10, 800, 20, 0},                      // right of the screen
      {10, -50, 20, -1, 0},                       // above the screen
      {12, 10, 11, 20, 0},                        // inverted in x
      {10, 20, 20, 19, 0},                        // inverted in y
      {639, 479, 639, 479, 1},                    // the last pixel
  };
  for (const BarCase& c : cases) {
    Framebuffer fb;
    fb.SetFillStyle(kSolidFill, 4);
    fb.Bar(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(CountColor(fb, 4), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    if (c.pixels > 0) {
      EXPECT_TRUE(FilledExactly(fb, c.x1, c.y1, c.x2, c.y2, 4));
    }
  }
}

TEST(Framebuffer, FillPatternsAreAlignedToTheScreenGrid) {
  Framebuffer fb;
  fb.SetFillStyle(kInterleaveFill, 7);
  fb.Bar(3, 5, 40, 30);  // starts off the 8-pixel grid
  fb.Bar(50, 1, 60, 9);
  // The interleave pattern, written out: '#' takes the fill colour.
  const char* const kInterleave[8] = {
      "##..##..", "..##..##", "##..##..", "..##..##",
      "##..##..", "..##..##", "##..##..", "..##..##",
  };
  for (int y = 5; y <= 30; ++y) {
    for (int x = 3; x <= 40; ++x) {
      const bool ink = kInterleave[y % 8][x % 8] == '#';
      ASSERT_EQ(fb.Pixel(x, y), ink ? 7 : 0) << x << "," << y;
    }
  }
  // Interleave: two lit pixels, two dark, shifted by two on the next row.
  EXPECT_EQ(fb.Pixel(50, 1), fb.Pixel(52, 2));
  EXPECT_NE(fb.Pixel(50, 1), fb.Pixel(50, 2));
  // Solid fills every pixel; empty clears to black.
  fb.SetFillStyle(kSolidFill, 9);
  fb.Bar(100, 100, 107, 107);
  EXPECT_TRUE(FilledExactly(fb, 100, 100, 107, 107, 9));
  fb.SetFillStyle(kEmptyFill, 9);
  fb.Bar(100, 100, 103, 107);
  EXPECT_EQ(fb.Pixel(103, 100), 0);
  EXPECT_EQ(fb.Pixel(104, 100), 9);
}

TEST(Framebuffer, LinesDrawBothEndsAndClipFarAwayEnds) {
  Framebuffer fb;
  fb.SetColor(14);
  fb.Line(10, 10, 20, 10);
  EXPECT_TRUE(FilledExactly(fb, 10, 10, 20, 10, 14));
  fb.Reset();
  fb.SetColor(14);
  fb.Line(5, 40, 5, 30);  // drawn upwards
  EXPECT_TRUE(FilledExactly(fb, 5, 30, 5, 40, 14));
  fb.Reset();
  fb.SetColor(14);
  fb.Line(0, 0, 9, 9);
  EXPECT_EQ(CountColor(fb, 14), 10);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(fb.Pixel(i, i), 14);
  fb.Reset();
  fb.SetColor(14);
  fb.Line(-100000, 100, 100000, 100);
  EXPECT_TRUE(FilledExactly(fb, 0, 100, 639, 100, 14));
  fb.Reset();
  fb.SetColor(14);
  fb.Line(-5000, -5000, -10, 470);  // never on the screen
  EXPECT_EQ(CountColor(fb, 14), 0);
}

TEST(Framebuffer, DottedLinesLeaveGapsAndSolidComesBack) {
  Framebuffer fb;
  fb.SetColor(2);
  fb.SetLineStyle(kDottedLine, 0, 1);
  fb.Line(0, 50, 31, 50);
  const int lit = CountColor(fb, 2);
  EXPECT_GT(lit, 0);
  EXPECT_LT(lit, 32);
  EXPECT_EQ(fb.Pixel(0, 50), 2);  // the mask starts lit
  fb.SetLineStyle(kSolidLine, 0, 1);
  fb.Line(0, 60, 31, 60);
  EXPECT_EQ(CountColor(fb, 2), lit + 32);
}

TEST(Framebuffer, RectangleDrawsTheOutlineOnly) {
  Framebuffer fb;
  fb.SetColor(12);
  fb.Rectangle(20, 30, 40, 35);
  EXPECT_EQ(CountColor(fb, 12), 2 * 21 + 2 * 4);
  for (int x = 20; x <= 40; ++x)
    EXPECT_TRUE(fb.Pixel(x, 30) == 12 && fb.Pixel(x, 35) == 12);
  for (int y = 30; y <= 35; ++y)
    EXPECT_TRUE(fb.Pixel(20, y) == 12 && fb.Pixel(40, y) == 12);
  EXPECT_EQ(fb.Pixel(30, 32), 0);
  // Partly off the screen: what is on it is drawn.
  fb.Reset();
  fb.SetColor(12);
  fb.Rectangle(630, 470, 700, 500);
  EXPECT_EQ(CountColor(fb, 12), 10 + 10 - 1);  // top and left edges share a corner
}

// A glyph's ink as (column, row) pairs inside its 8x8 cell.
std::vector<std::pair<int, int>> Ink(std::uint8_t code) {
  std::vector<std::pair<int, int>> ink;
  const Glyph& g = GlyphFor(code);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      if ((g[static_cast<std::size_t>(r)] >> (7 - c)) & 1) ink.emplace_back(c, r);
    }
  }
  return ink;
}

TEST(Framebuffer, TextPaintsOnlyGlyphPixels) {
  Framebuffer fb;
  fb.SetFillStyle(kSolidFill, 3);
  fb.Bar(0, 0, 100, 20);
  fb.SetColor(15);
  fb.OutTextXY(10, 5, "A\xDB ");
  // Full block: the whole cell; space: nothing; 'A': its ink, nothing else.
  for (int y = 5; y < 13; ++y) {
    for (int x = 18; x < 26; ++x)
      EXPECT_EQ(fb.Pixel(x, y), 15);
    for (int x = 26; x < 34; ++x)
      EXPECT_EQ(fb.Pixel(x, y), 3);
  }
  int ink = 0;
  for (int y = 5; y < 13; ++y) {
    for (int x = 10; x < 18; ++x)
      ink += fb.Pixel(x, y) == 15;
  }
  EXPECT_EQ(ink, static_cast<int>(Ink('A').size()));
  for (auto [c, r] : Ink('A'))
    EXPECT_EQ(fb.Pixel(10 + c, 5 + r), 15);
  EXPECT_EQ(fb.TextWidth("A\xDB "), 24);
  EXPECT_EQ(fb.TextHeight("A"), 8);
}

TEST(Framebuffer, VerticalTextTurnsGlyphsCounterClockwiseAndStacksThemUpwards) {
  Framebuffer fb;
  fb.SetColor(15);
  fb.SetTextStyle(0, 1, 0);
  fb.OutTextXY(100, 200, "\x10L");
  // The glyph's pixel (c, r) lands at (x - 7 + r, y + 7 - c): its top row is
  // the left column, read from the bottom up.
  for (auto [c, r] : Ink(0x10))
    EXPECT_EQ(fb.Pixel(100 - 7 + r, 200 + 7 - c), 15);
  for (auto [c, r] : Ink('L'))
    EXPECT_EQ(fb.Pixel(100 - 7 + r, 192 + 7 - c), 15);
  const int expected = static_cast<int>(Ink(0x10).size() + Ink('L').size());
  EXPECT_EQ(CountColor(fb, 15), expected);
  // A full block covers columns x-7..x and rows y..y+7.
  fb.Reset();
  fb.SetColor(15);
  fb.SetTextStyle(0, 1, 0);
  fb.OutTextXY(50, 60, "\xDB");
  EXPECT_TRUE(FilledExactly(fb, 43, 60, 50, 67, 15));
}

TEST(Framebuffer, TextClipsAtTheScreenEdges) {
  Framebuffer fb;
  fb.SetColor(15);
  fb.OutTextXY(636, 476, "\xDB\xDB");
  fb.OutTextXY(-4, -4, "\xDB");
  EXPECT_EQ(CountColor(fb, 15), 4 * 4 + 4 * 4);
}

TEST(Framebuffer, ImagesRoundTripExactly) {
  Framebuffer fb;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      fb.PutPixel(x, y, (x * 7 + y * 3) % 16);
  }
  const Framebuffer before = fb;
  std::vector<std::uint8_t> image(Framebuffer::ImageSize(33, 41, 170, 99));
  fb.GetImage(33, 41, 170, 99, image.data());
  fb.SetFillStyle(kSolidFill, 0);
  fb.Bar(33, 41, 170, 99);
  fb.PutImage(33, 41, image.data(), 0);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(fb.Pixel(x, y), before.Pixel(x, y));
  }
  // Put elsewhere, it moves the picture.
  fb.PutImage(0, 0, image.data(), 0);
  EXPECT_EQ(fb.Pixel(0, 0), before.Pixel(33, 41));
  EXPECT_EQ(fb.Pixel(137, 58), before.Pixel(170, 99));
}

TEST(Framebuffer, ImageSizesAreNotCutTo16Bits) {
  // The whole screen at 4 bits a pixel is well over 64 KB.
  EXPECT_GE(Framebuffer::ImageSize(0, 0, 639, 479), 640u * 480u / 2u);
  EXPECT_GT(Framebuffer::ImageSize(0, 0, 639, 479), Framebuffer::ImageSize(0, 0, 319, 479));
}

TEST(Framebuffer, ImagesPartlyOffTheScreenKeepAndRestoreWhatIsOnIt) {
  Framebuffer fb;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      fb.PutPixel(x, y, (x + 2 * y) % 16);
  }
  const Framebuffer before = fb;
  // A window reaching below the screen, and one off the right edge.
  std::vector<std::uint8_t> low(Framebuffer::ImageSize(400, 400, 560, 496));
  fb.GetImage(400, 400, 560, 496, low.data());
  std::vector<std::uint8_t> right(Framebuffer::ImageSize(600, -20, 700, 30));
  fb.GetImage(600, -20, 700, 30, right.data());
  fb.SetFillStyle(kSolidFill, 0);
  fb.Bar(0, 0, 639, 479);
  fb.PutImage(400, 400, low.data(), 0);
  fb.PutImage(600, -20, right.data(), 0);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool saved = (x >= 400 && x <= 560 && y >= 400) || (x >= 600 && y <= 30);
      ASSERT_EQ(fb.Pixel(x, y), saved ? before.Pixel(x, y) : 0) << x << "," << y;
    }
  }
  // Inverted or wholly off-screen rectangles give an empty image that puts
  // back nothing.
  for (auto [x1, y1, x2, y2] : {std::tuple{10, 10, 5, 20}, std::tuple{700, 10, 800, 20}}) {
    std::vector<std::uint8_t> empty(Framebuffer::ImageSize(x1, y1, x2, y2));
    fb.GetImage(x1, y1, x2, y2, empty.data());
    fb.PutImage(0, 0, empty.data(), 0);
    EXPECT_EQ(fb.Pixel(0, 0), 0);
  }
}

TEST(Framebuffer, DrawingMarksOnlyTheRowsItChanges) {
  Framebuffer fb;
  fb.ClearDirty();
  EXPECT_FALSE(fb.AnyDirty());
  fb.SetFillStyle(kSolidFill, 5);
  fb.Bar(10, 100, 20, 102);
  for (int y = 0; y < kScreenHeight; ++y)
    EXPECT_EQ(fb.RowDirty(y), y >= 100 && y <= 102) << y;
  fb.ClearDirty();
  fb.Bar(10, 600, 20, 700);  // off the screen
  EXPECT_FALSE(fb.AnyDirty());
}

}  // namespace
}  // namespace guikit::platform
