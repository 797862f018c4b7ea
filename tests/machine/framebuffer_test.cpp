#include "guikit/machine/framebuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "guikit/machine/font.h"
#include "guikit/machine/patterns.h"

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

// The pixels of a screen area as text, a row a string: '.' for black, a hex
// digit for any other colour.
std::vector<std::string> Art(const Framebuffer& fb, int x, int y, int width, int height) {
  std::vector<std::string> rows;
  for (int r = 0; r < height; ++r) {
    std::string row;
    for (int c = 0; c < width; ++c) {
      const int v = fb.Pixel(x + c, y + r);
      row += v == 0 ? '.' : "0123456789ABCDEF"[v];
    }
    rows.push_back(row);
  }
  return rows;
}

// A screen filled with one colour, so that what a drawing leaves alone shows.
Framebuffer ScreenOf(int color) {
  Framebuffer fb;
  fb.SetFillStyle(kSolidFill, color);
  fb.Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  return fb;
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

TEST(Framebuffer, NarrowSolidAndEmptyBarsPaintTheirPixelsAndLeaveTheirNeighbours) {
  // A background of every colour, so that a pixel painted or left wrongly
  // shows; bars of 1 to 18 pixels from both halves of a byte, up to the
  // screen's right edge.
  auto background = [](int x, int y) { return (x * 7 + y * 3) % 16; };
  const int starts[] = {0, 1, 6, 7, 101, 304, 305, 600, 622, 623, 624, 625, 631, 632, 638, 639};
  for (const int pattern : {kSolidFill, kEmptyFill}) {
    for (const int x1 : starts) {
      for (int width = 1; width <= 18; ++width) {
        Framebuffer fb;
        for (int y = 0; y < 12; ++y)
          for (int x = 0; x < kScreenWidth; ++x)
            fb.PutPixel(x, y, background(x, y));
        fb.SetFillStyle(pattern, 9);
        const int x2 = x1 + width - 1;
        fb.Bar(x1, 2, x2, 9);
        const int ink = pattern == kSolidFill ? 9 : 0;
        for (int y = 0; y < 12; ++y) {
          for (int x = 0; x < kScreenWidth; ++x) {
            const bool inside = x >= x1 && x <= x2 && y >= 2 && y <= 9;
            ASSERT_EQ(fb.Pixel(x, y), inside ? ink : background(x, y))
                << "pattern " << pattern << " bar " << x1 << ".." << x2 << " at " << x << "," << y;
          }
        }
      }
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

// The interleave pattern: rows alternate 0xCC and 0x33, bit 7 the pixel at
// x mod 8 = 0, the pattern lying on the screen's 8x8 grid.
TEST(Framebuffer, PatternedBarsStartAnywhereOnThePatternGrid) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    int art_x, art_y;  // top-left of the area shown below
    std::vector<std::string> art;
  };
  const Case cases[] = {
      {"odd x and odd y",
       3,
       5,
       12,
       7,
       2,
       4,
       {"111111111111",  //
        "17..77..77.1",  //
        "1.77..77..71",  //
        "17..77..77.1",  //
        "111111111111"}},
      {"one pixel at an odd place", 7, 3, 7, 3, 6, 2, {"111", "171", "111"}},
      {"off the top-left corner", -5, -3, 4, 1, 0, 0, {"77..71", "..77.1", "111111"}},
      {"off the bottom-right corner",
       633,
       477,
       900,
       900,
       632,
       476,
       {"11111111",  //
        "1.77..77",  //
        "17..77..",  //
        "1.77..77"}},
      {"the full width", -100, 8, 1000, 8, 0, 7, {"11111111111", "77..77..77.", "11111111111"}},
  };
  for (const Case& c : cases) {
    Framebuffer fb = ScreenOf(1);
    fb.SetFillStyle(kInterleaveFill, 7);
    fb.Bar(c.x1, c.y1, c.x2, c.y2);
    const int width = static_cast<int>(c.art[0].size()), height = static_cast<int>(c.art.size());
    EXPECT_EQ(Art(fb, c.art_x, c.art_y, width, height), c.art) << c.what;
  }
  // A full-width interleave bar changes its rows all along and nothing else.
  Framebuffer fb = ScreenOf(1);
  fb.SetFillStyle(kInterleaveFill, 7);
  fb.Bar(-100, 8, 1000, 9);
  EXPECT_EQ(CountColor(fb, 7), kScreenWidth);
  EXPECT_EQ(CountColor(fb, 0), kScreenWidth);
  EXPECT_EQ(Art(fb, 632, 7, 8, 4),
            (std::vector<std::string>{"11111111", "77..77..", "..77..77", "11111111"}));
}

TEST(Framebuffer, SolidAndEmptyBarsAcrossTheWholeWidthTouchOnlyTheirRows) {
  Framebuffer fb = ScreenOf(1);
  fb.SetFillStyle(kSolidFill, 12);
  fb.Bar(-5, 10, 900, 12);
  fb.SetFillStyle(kEmptyFill, 12);
  fb.Bar(0, 20, 639, 20);
  for (int y = 0; y < kScreenHeight; ++y) {
    const int want = (y >= 10 && y <= 12) ? 12 : y == 20 ? 0 : 1;
    for (int x : {0, 1, 320, 638, 639})
      ASSERT_EQ(fb.Pixel(x, y), want) << x << "," << y;
  }
  EXPECT_EQ(CountColor(fb, 12), 3 * kScreenWidth);
}

TEST(Framebuffer, RectanglesOffTheScreenDrawWhatLiesOnIt) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    int pixels;
  };
  const Case cases[] = {
      {"the right and bottom edges on the screen", -10, -10, 5, 5, 6 + 6 - 1},
      {"the left and top edges on the screen", 634, 474, 700, 500, 6 + 6 - 1},
      {"only the top edge on the screen", -10, 479, 700, 600, 640},
      {"the screen's own border", 0, 0, 639, 479, 2 * 640 + 2 * 478},
      {"around the screen", -1, -1, 640, 480, 0},
      {"the whole 16-bit plane", -32768, -32768, 32767, 32767, 0},
      {"right of the screen", 700, 10, 800, 20, 0},
      {"above and left of the screen", -20, -20, -1, -1, 0},
      {"corners given the other way round", 40, 35, 20, 30, 2 * 21 + 2 * 4},
      {"one pixel", 7, 9, 7, 9, 1},
  };
  for (const Case& c : cases) {
    Framebuffer fb;
    fb.SetColor(12);
    fb.Rectangle(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(CountColor(fb, 12), c.pixels) << c.what;
  }
  Framebuffer fb;
  fb.SetColor(12);
  fb.Rectangle(-10, -10, 5, 5);
  EXPECT_EQ(Art(fb, 0, 0, 7, 7),
            (std::vector<std::string>{".....C.", ".....C.", ".....C.", ".....C.", ".....C.",
                                      "CCCCCC.", "......."}));
}

// The dotted style walks the mask 1100 1100 1100 1100 from the line's first
// end, so the pixel at distance d from it is lit when d mod 4 is 0 or 1.
TEST(Framebuffer, DottedLinesKeepTheirPhaseFromTheFirstEnd) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    int art_x, art_y, width, height;
    std::vector<std::string> art;
  };
  const Case cases[] = {
      {"rightwards", 3, 20, 13, 20, 2, 20, 13, 1, {".22..22..22.."}},
      {"leftwards", 13, 20, 3, 20, 2, 20, 13, 1, {"..22..22..22."}},
      {"from left of the screen", -3, 20, 6, 20, 0, 20, 8, 1, {".22..22."}},
      {"from far left of the screen", -100001, 20, 20, 20, 0, 20, 8, 1, {"2..22..2"}},
      {"leftwards from far right of the screen", 100000, 20, 600, 20, 598, 20, 8, 1, {"..2..22."}},
      {"downwards", 30, 5, 30, 9, 30, 4, 1, 7, {".", "2", "2", ".", ".", "2", "."}},
      {"upwards", 30, 9, 30, 5, 30, 4, 1, 7, {".", "2", ".", ".", "2", "2", "."}},
      {"from far above the screen", 30, -99999, 30, 3, 30, 0, 1, 5, {".", "2", "2", ".", "."}},
  };
  for (const Case& c : cases) {
    Framebuffer fb;
    fb.SetColor(2);
    fb.SetLineStyle(kDottedLine, 0, 1);
    fb.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Art(fb, c.art_x, c.art_y, c.width, c.height), c.art) << c.what;
  }
}

TEST(Framebuffer, UserLineStylesWalkTheirOwnMask) {
  constexpr int kUserLine = 4;
  Framebuffer fb;
  fb.SetColor(9);
  fb.SetLineStyle(kUserLine, 0xF0A5, 1);  // 1111 0000 1010 0101
  fb.Line(0, 0, 19, 0);
  fb.Line(5, 3, 5, 22);
  EXPECT_EQ(Art(fb, 0, 0, 20, 1), (std::vector<std::string>{"9999....9.9..9.99999"}));
  std::string column;
  for (int y = 3; y <= 22; ++y)
    column += fb.Pixel(5, y) == 9 ? '9' : '.';
  EXPECT_EQ(column, "9999....9.9..9.99999");
  // A mask without bits draws nothing and leaves every row clean.
  fb.ClearDirty();
  fb.SetLineStyle(kUserLine, 0, 1);
  fb.Line(0, 100, 639, 100);
  fb.Line(100, 0, 100, 479);
  EXPECT_FALSE(fb.AnyDirty());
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

// Two pixels share a byte: a glyph lands whole starting on either half of
// one, up to the last column it fits at.
TEST(Framebuffer, GlyphsLandWholeAtEveryColumnUpToTheRightEdge) {
  const std::vector<std::string> a = {
      "33FF3333", "3FFFF333", "FF33FF33", "FF33FF33",
      "FFFFFF33", "FF33FF33", "FF33FF33", "33333333",
  };
  for (int x : {0, 1, 9, 10, 625, 626, 627, 628, 631, 632}) {
    Framebuffer fb = ScreenOf(3);
    fb.SetColor(15);
    fb.OutTextXY(x, 100, "A");
    EXPECT_EQ(Art(fb, x, 100, 8, 8), a) << x;
    EXPECT_EQ(CountColor(fb, 15), 28) << x;
    EXPECT_EQ(CountColor(fb, 3), kScreenWidth * kScreenHeight - 28) << x;
  }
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

TEST(Framebuffer, TextCutByEveryEdgeKeepsTheGlyphPartsOnTheScreen) {
  struct Case {
    const char* what;
    int direction, x, y;
    const char* text;
    int x1, y1, x2, y2;  // the lit area
  };
  const Case cases[] = {
      {"the left edge through a glyph", 0, -3, 10, "\xDB", 0, 10, 4, 17},
      {"the right edge through a glyph", 0, 637, 10, "\xDB\xDB", 637, 10, 639, 17},
      {"glyphs wholly left of the screen first", 0, -12, 30, "\xDB\xDB\xDB", 0, 30, 11, 37},
      {"the top edge", 0, 100, -5, "\xDB", 100, 0, 107, 2},
      {"the bottom edge", 0, 100, 477, "\xDB\xDB", 100, 477, 115, 479},
      {"upwards, the left and bottom edges", 1, 3, 476, "\xDB\xDB", 0, 468, 3, 479},
      {"upwards, the top edge", 1, 300, 4, "\xDB\xDB", 293, 0, 300, 11},
      {"upwards, the right edge", 1, 641, 100, "\xDB", 634, 100, 639, 107},
  };
  for (const Case& c : cases) {
    Framebuffer fb;
    fb.SetColor(15);
    fb.SetTextStyle(0, c.direction, 0);
    fb.OutTextXY(c.x, c.y, c.text);
    EXPECT_TRUE(FilledExactly(fb, c.x1, c.y1, c.x2, c.y2, 15)) << c.what;
    EXPECT_EQ(CountColor(fb, 15), (c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1)) << c.what;
  }
}

TEST(Framebuffer, TextMarksTheRowsItsInkLandsOn) {
  struct Case {
    int direction, x, y;
    const char* text;
  };
  const Case cases[] = {
      {0, 10, 100, "_"},    {0, 10, 100, "-.'"}, {0, 10, -3, "gjy_"}, {0, 10, -3, "T\xDB"},
      {0, 10, -7, "E"},     {0, -4, 475, "Tq"},  {0, 10, 100, " "},   {0, 10, 121, "\xDB"},
      {0, 10, 60, "\xDBq"}, {1, 200, 50, "_-"},  {1, 3, 470, "Ly"},   {1, 200, 185, "\xDB"},
  };
  for (const Case& c : cases) {
    Framebuffer fb;
    fb.ClearDirty();
    fb.SetColor(14);
    fb.SetTextStyle(0, c.direction, 0);
    fb.OutTextXY(c.x, c.y, c.text);
    for (int y = 0; y < kScreenHeight; ++y) {
      bool ink = false;
      for (int x = 0; x < kScreenWidth; ++x)
        ink = ink || fb.Pixel(x, y) == 14;
      ASSERT_EQ(fb.RowDirty(y), ink) << c.text << " at " << c.x << "," << c.y << ", row " << y;
    }
  }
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

// Every width and every place, whole or cut by an edge: each pixel put back
// is the one taken, and the screen around stays as it was.
TEST(Framebuffer, ImagesOfAnyWidthPutAnywhereGiveBackThePixelsTaken) {
  Framebuffer source;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      source.PutPixel(x, y, (x * 7 + y * 3) % 16);
  }
  for (int width : {1, 2, 15, 16, 31, 32, 33, 63, 64, 65, 127, 221, 500, 639, 640}) {
    for (int sx : {0, 10, 11}) {
      if (sx + width > kScreenWidth) continue;
      std::vector<std::uint8_t> image(Framebuffer::ImageSize(sx, 20, sx + width - 1, 22));
      source.GetImage(sx, 20, sx + width - 1, 22, image.data());
      for (int px : {-width + 1, -33, -1, 0, 3, 639 - width + 1, 600}) {
        Framebuffer fb = ScreenOf(5);
        fb.PutImage(px, 40, image.data(), 0);
        for (int y = 38; y <= 44; ++y) {
          for (int x = 0; x < kScreenWidth; ++x) {
            const bool inside = x >= px && x < px + width && y >= 40 && y <= 42;
            const int want = inside ? source.Pixel(sx + x - px, 20 + y - 40) : 5;
            ASSERT_EQ(fb.Pixel(x, y), want)
                << "width " << width << " from " << sx << " put at " << px << ": " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(Framebuffer, PutImageModesMixTheImageWithTheScreen) {
  struct Case {
    int mode;
    int result;  // of screen colour 10 (1010) and image colour 6 (0110)
  };
  const Case cases[] = {{0, 6}, {1, 12}, {2, 14}, {3, 2}, {4, 9}, {7, 6}};
  Framebuffer six = ScreenOf(6);
  for (int width : {100, 99}) {
    std::vector<std::uint8_t> image(Framebuffer::ImageSize(0, 0, width - 1, 1));
    six.GetImage(0, 0, width - 1, 1, image.data());
    for (const Case& c : cases) {
      for (int px : {7, -3, -4, 8, 560, 561}) {
        Framebuffer fb = ScreenOf(10);
        fb.PutImage(px, 50, image.data(), c.mode);
        for (int y = 49; y <= 52; ++y) {
          for (int x = 0; x < kScreenWidth; ++x) {
            const bool inside = x >= px && x < px + width && y >= 50 && y <= 51;
            ASSERT_EQ(fb.Pixel(x, y), inside ? c.result : 10)
                << "mode " << c.mode << ", width " << width << " at " << px << ": " << x << ","
                << y;
          }
        }
      }
    }
  }
  // Pixel by pixel: exclusive or of two different pictures, and back again.
  Framebuffer fb;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      fb.PutPixel(x, y, (x + y) % 16);
  }
  Framebuffer stripes;
  for (int x = 0; x < kScreenWidth; ++x)
    stripes.PutPixel(x, 0, (x * 3) % 16);
  std::vector<std::uint8_t> row(Framebuffer::ImageSize(0, 0, 300, 0));
  stripes.GetImage(0, 0, 300, 0, row.data());
  fb.PutImage(11, 7, row.data(), 1);
  for (int x = 11; x <= 311; ++x)
    ASSERT_EQ(fb.Pixel(x, 7), ((x + 7) % 16) ^ ((x - 11) * 3 % 16)) << x;
  fb.PutImage(11, 7, row.data(), 1);
  for (int x = 0; x < kScreenWidth; ++x)
    ASSERT_EQ(fb.Pixel(x, 7), (x + 7) % 16) << x;
}

TEST(Framebuffer, ImagesMarkTheRowsTheyArePutOn) {
  Framebuffer fb = ScreenOf(3);
  std::vector<std::uint8_t> image(Framebuffer::ImageSize(0, 0, 49, 9));
  fb.ClearDirty();
  fb.GetImage(0, 0, 49, 9, image.data());
  EXPECT_FALSE(fb.AnyDirty());
  fb.PutImage(100, 475, image.data(), 0);  // rows 475-479 of it on the screen
  for (int y = 0; y < kScreenHeight; ++y)
    EXPECT_EQ(fb.RowDirty(y), y >= 475) << y;
  fb.ClearDirty();
  fb.PutImage(700, 10, image.data(), 0);  // wholly off the screen
  fb.PutImage(-50, 10, image.data(), 0);
  EXPECT_FALSE(fb.AnyDirty());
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

// The platform's own coordinates are ints: every operation clips at their
// far ends as anywhere else.
// Text on filled cells: each cell whole, the glyph in the drawing colour on
// the fill pattern (interleave: rows 0xCC and 0x33 in turn, on the screen's
// grid) in the fill colour, black where the pattern is clear; the cells start
// at an odd x, in the low half of a byte.
TEST(Framebuffer, FilledTextPaintsWholeCellsGlyphOnThePattern) {
  Framebuffer fb = ScreenOf(5);
  fb.SetColor(15);
  fb.SetFillStyle(kInterleaveFill, 2);
  fb.ClearDirty();
  fb.OutTextFilled(3, 2, "A ");
  const std::vector<std::string> want = {
      "555555555555555555", "5.2FF.22..22..22.5", "52FFFF..22..22..25", "5FF2.FF2..22..22.5",
      "5FF.2FF.22..22..25", "5FFFFFF2..22..22.5", "5FF.2FF.22..22..25", "5FF2.FF2..22..22.5",
      "52..22..22..22..25", "555555555555555555",
  };
  EXPECT_EQ(Art(fb, 2, 1, 18, 10), want);
  for (int y = 0; y < kScreenHeight; ++y)
    EXPECT_EQ(fb.RowDirty(y), y >= 2 && y <= 9) << y;
}

// The filled text is the picture of a bar over its cells and the text on it,
// wherever it lands: either half of a byte, cut by each edge of the screen,
// at the last columns a glyph is drawn a word at a time, in every kind of
// pattern, across and upwards.
TEST(Framebuffer, FilledTextEqualsABarOverItsCellsAndTheTextOnIt) {
  const int xs[] = {-17, -9, -8, -3, 0, 1, 6, 7, 8, 301, 617, 624, 625, 626, 627, 631, 633, 639};
  const int ys[] = {-9, -3, 0, 5, 200, 472, 475, 479};
  const int patterns[] = {0, 1, 2, 4, 9, 11};
  const std::string text = "A\xDB \x01g";
  for (int direction : {0, 1}) {
    for (int pattern : patterns) {
      for (int y : ys) {
        for (int x : xs) {
          SCOPED_TRACE(::testing::Message() << "direction " << direction << ", pattern " << pattern
                                            << ", at (" << x << ", " << y << ")");
          Framebuffer filled = ScreenOf(5), drawn = ScreenOf(5);
          for (Framebuffer* fb : {&filled, &drawn}) {
            fb->SetTextStyle(0, direction, 1);
            fb->SetColor(14);
            fb->SetFillStyle(pattern, 3);
            fb->ClearDirty();
          }
          filled.OutTextFilled(x, y, text);
          const int n = static_cast<int>(text.size());
          if (direction == 0) {
            drawn.Bar(x, y, x + 8 * n - 1, y + 7);
          } else {
            drawn.Bar(x - 7, y - 8 * (n - 1), x, y + 7);
          }
          drawn.OutTextXY(x, y, text);
          for (int py = 0; py < kScreenHeight; ++py) {
            ASSERT_EQ(filled.RowDirty(py), drawn.RowDirty(py)) << "row " << py;
            if (std::memcmp(filled.PackedRow(py), drawn.PackedRow(py), kScreenRowBytes) == 0)
              continue;
            int px = 0;
            while (filled.Pixel(px, py) == drawn.Pixel(px, py))
              ++px;
            FAIL() << "(" << px << ", " << py << ") is " << int{filled.Pixel(px, py)} << ", not "
                   << int{drawn.Pixel(px, py)};
          }
        }
      }
    }
  }
}

TEST(Framebuffer, CoordinatesAtTheEndsOfTheIntRangeClip) {
  constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
  struct Case {
    const char* what;
    void (*draw)(Framebuffer&);
    int pixels;
  };
  const Case cases[] = {
      {"a bar over everything", [](Framebuffer& fb) { fb.Bar(kMin, kMin, kMax, kMax); }, 640 * 480},
      {"a line across everything", [](Framebuffer& fb) { fb.Line(kMin, 5, kMax, 5); }, 640},
      {"a line down everything", [](Framebuffer& fb) { fb.Line(7, kMax, 7, kMin); }, 480},
      {"a rectangle around everything",
       [](Framebuffer& fb) { fb.Rectangle(kMin, kMin, kMax, kMax); }, 0},
      {"text far above", [](Framebuffer& fb) { fb.OutTextXY(0, kMin, "\xDB\xDB"); }, 0},
      {"text far below", [](Framebuffer& fb) { fb.OutTextXY(0, kMax, "\xDB\xDB"); }, 0},
      {"text far left", [](Framebuffer& fb) { fb.OutTextXY(kMin, 0, "\xDB\xDB"); }, 0},
      {"text far right", [](Framebuffer& fb) { fb.OutTextXY(kMax, 0, "\xDB\xDB"); }, 0},
      {"filled text far above and below",
       [](Framebuffer& fb) {
         fb.OutTextFilled(0, kMin, "\xDB\xDB");
         fb.OutTextFilled(0, kMax, "\xDB\xDB");
       },
       0},
      {"filled text far left and right",
       [](Framebuffer& fb) {
         fb.OutTextFilled(kMin, 0, "\xDB\xDB");
         fb.OutTextFilled(kMax, 0, "\xDB\xDB");
       },
       0},
      {"upward filled text at the far ends",
       [](Framebuffer& fb) {
         fb.SetTextStyle(0, 1, 0);
         fb.OutTextFilled(kMin, kMin, "\xDB");
         fb.OutTextFilled(kMax, kMax, "\xDB");
         fb.OutTextFilled(kMin + 3, 100, "\xDB");
         fb.OutTextFilled(100, kMin + 3, "\xDB");
       },
       0},
      {"upward text far above",
       [](Framebuffer& fb) {
         fb.SetTextStyle(0, 1, 0);
         fb.OutTextXY(100, kMin, "\xDB\xDB");
       },
       0},
      {"upward text far below",
       [](Framebuffer& fb) {
         fb.SetTextStyle(0, 1, 0);
         fb.OutTextXY(100, kMax, "\xDB\xDB");
       },
       0},
      {"upward text far left and right",
       [](Framebuffer& fb) {
         fb.SetTextStyle(0, 1, 0);
         fb.OutTextXY(kMin, 100, "\xDB");
         fb.OutTextXY(kMax, 100, "\xDB");
       },
       0},
  };
  for (const Case& c : cases) {
    Framebuffer fb;
    fb.SetColor(13);
    fb.SetFillStyle(kSolidFill, 13);
    c.draw(fb);
    EXPECT_EQ(CountColor(fb, 13), c.pixels) << c.what;
  }
  // Images taken or put at the far ends hold and put nothing.
  Framebuffer fb = ScreenOf(13);
  std::vector<std::uint8_t> image(Framebuffer::ImageSize(0, 0, 9, 9));
  fb.GetImage(0, 0, 9, 9, image.data());
  Framebuffer black;
  for (auto [x, y] : {std::pair{kMin, 0}, std::pair{kMax, 0}, std::pair{0, kMin},
                      std::pair{0, kMax}, std::pair{kMin, kMin}, std::pair{kMax, kMax}}) {
    black.PutImage(x, y, image.data(), 0);
  }
  EXPECT_EQ(CountColor(black, 13), 0);
  std::vector<std::uint8_t> far(Framebuffer::ImageSize(kMax - 5, kMax - 5, kMax, kMax));
  fb.GetImage(kMax - 5, kMax - 5, kMax, kMax, far.data());
  black.PutImage(0, 0, far.data(), 0);
  EXPECT_EQ(CountColor(black, 13), 0);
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

// A screen whose every pixel tells where it is: colour (x + y) % 16.
void DrawDiagonalStripes(Framebuffer& fb) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      fb.PutPixel(x, y, (x + y) % 16);
  }
}

// The dirty rows whose before-image is not the striped row; empty when all are.
std::vector<int> RowsNotSavedAsStriped(const Framebuffer& fb) {
  std::vector<int> wrong;
  for (int y = 0; y < kScreenHeight; ++y) {
    if (!fb.RowDirty(y)) continue;
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint8_t pair = fb.BeforeRow(y)[x / 2];
      if (((x % 2 == 0) ? pair >> 4 : pair & 0x0F) != (x + y) % 16) {
        wrong.push_back(y);
        break;
      }
    }
  }
  return wrong;
}

TEST(Framebuffer, EveryDrawingSavesTheRowsItWritesAsTheyWereAtTheLastClear) {
  struct Case {
    const char* what;
    std::function<void(Framebuffer&)> draw;
  };
  const Case cases[] = {
      {"a solid bar", [](Framebuffer& fb) { fb.Bar(5, 10, 30, 20); }},
      {"a full-width bar", [](Framebuffer& fb) { fb.Bar(-5, 10, 700, 20); }},
      {"a patterned bar",
       [](Framebuffer& fb) {
         fb.SetFillStyle(kInterleaveFill, 9);
         fb.Bar(3, 470, 50, 479);
       }},
      {"a horizontal line", [](Framebuffer& fb) { fb.Line(0, 7, 639, 7); }},
      {"a dotted vertical line",
       [](Framebuffer& fb) {
         fb.SetLineStyle(kDottedLine, 0, 1);
         fb.Line(4, 0, 4, 479);
       }},
      {"a slanting line", [](Framebuffer& fb) { fb.Line(0, 100, 50, 140); }},
      {"text across", [](Framebuffer& fb) { fb.OutTextXY(2, 30, "Hola"); }},
      {"filled text", [](Framebuffer& fb) { fb.OutTextFilled(3, 476, "Hola"); }},
      {"text upwards",
       [](Framebuffer& fb) {
         fb.SetTextStyle(0, 1, 1);
         fb.OutTextXY(100, 200, "Hola");
       }},
      {"an image",
       [](Framebuffer& fb) {
         std::vector<std::uint8_t> image(Framebuffer::ImageSize(0, 0, 9, 9));
         fb.GetImage(0, 0, 9, 9, image.data());
         fb.PutImage(300, 300, image.data(), 0);
       }},
      {"a pixel", [](Framebuffer& fb) { fb.PutPixel(639, 479, 0); }},
      {"the mode switch", [](Framebuffer& fb) { fb.Reset(); }},
  };
  for (const Case& c : cases) {
    Framebuffer fb;
    // Every row's before-image black first, so that a row the drawing fails
    // to save shows.
    fb.ClearDirty();
    fb.KeepBeforeImages(true);
    fb.SetFillStyle(kSolidFill, 1);
    fb.Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    DrawDiagonalStripes(fb);
    fb.ClearDirty();
    fb.SetFillStyle(kSolidFill, 12);
    fb.SetColor(14);
    c.draw(fb);
    EXPECT_TRUE(fb.AnyDirty()) << c.what;
    // Drawn over again in the same step, the rows keep what they saved first.
    fb.SetFillStyle(kSolidFill, 1);
    fb.Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    EXPECT_EQ(RowsNotSavedAsStriped(fb), std::vector<int>{}) << c.what;
  }
}

TEST(Framebuffer, BeforeImagesFollowTheScreenFromStepToStep) {
  Framebuffer fb;
  fb.ClearDirty();
  // Drawn while no before-images are kept, then kept from the next clear on.
  fb.SetFillStyle(kSolidFill, 5);
  fb.Bar(0, 40, 9, 40);
  fb.ClearDirty();
  fb.KeepBeforeImages(true);
  fb.SetFillStyle(kSolidFill, 6);
  fb.Bar(0, 40, 4, 40);
  EXPECT_EQ(std::string(fb.BeforeRow(40), fb.BeforeRow(40) + 6),
            std::string("\x55\x55\x55\x55\x55\x00", 6));
  fb.ClearDirty();
  fb.Bar(5, 40, 5, 40);
  EXPECT_EQ(std::string(fb.BeforeRow(40), fb.BeforeRow(40) + 6),
            std::string("\x66\x66\x65\x55\x55\x00", 6));
}

TEST(Framebuffer, StoresTwoPixelsAByteTheLeftOneInTheHighHalf) {
  Framebuffer fb;
  const int colors[] = {1, 2, 3, 4, 15, 0, 9};
  for (int x = 0; x < 7; ++x)
    fb.PutPixel(633 + x, 479, colors[x]);
  fb.PutPixel(0, 0, 10);
  fb.PutPixel(3, 0, 11);
  EXPECT_EQ(std::string(fb.PackedRow(0), fb.PackedRow(0) + 3), std::string("\xA0\x0B\x00", 3));
  // Pixels 633-639 of the last row: 633 is the low half of byte 316.
  EXPECT_EQ(std::string(fb.PackedRow(479) + 316, fb.PackedRow(479) + 320),
            std::string("\x01\x23\x4F\x09", 4));
}

// The fill patterns as the graphics library defines them, one byte a row,
// bit 7 the leftmost pixel, aligned to the screen: pixel (x, y) takes the
// fill colour where bit 7 - x mod 8 of row y mod 8 is set, black where not.
constexpr std::uint8_t kPatternRows[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // thin slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // thick slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // thick backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // thin backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

// A background that differs from pixel to pixel, so that a pixel written
// where it should not be, or left where it should be written, shows.
int Background(int x, int y) {
  return (x * 7 + y * 3) % 16;
}
void PaintBackground(Framebuffer& fb, int y1, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      fb.PutPixel(x, y, Background(x, y));
  }
}

// Bars from every left edge 0-8 to every right edge 631-639, in every
// pattern, against a pixel-by-pixel drawing of the same bar: the row-wide
// fills and copies of the fast paths must end where the bar ends, never a
// pixel early or late, and leave the rows above and below alone.
TEST(Framebuffer, BarsReachingTheScreensEdgesMatchAPixelByPixelDrawing) {
  Framebuffer fb;
  constexpr int kTop = 6, kBottom = 15, kColour = 13;
  for (int pattern = 0; pattern < 12; ++pattern) {
    for (int left = 0; left <= 8; ++left) {
      for (int right = 631; right <= 639; ++right) {
        PaintBackground(fb, kTop - 1, kBottom + 1);
        fb.SetFillStyle(pattern, kColour);
        fb.Bar(left, kTop, right, kBottom);
        int wrong = 0;
        std::string first;
        for (int y = kTop - 1; y <= kBottom + 1; ++y) {
          for (int x = 0; x < kScreenWidth; ++x) {
            int want = Background(x, y);
            if (x >= left && x <= right && y >= kTop && y <= kBottom) {
              const bool set = (kPatternRows[pattern][y % 8] >> (7 - x % 8)) & 1;
              want = set ? kColour : 0;
            }
            if (fb.Pixel(x, y) != want && wrong++ == 0) {
              first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                      std::to_string(fb.Pixel(x, y)) + ", should be " + std::to_string(want);
            }
          }
        }
        EXPECT_EQ(wrong, 0) << "pattern " << pattern << ", bar " << left << "-" << right << ": "
                            << first;
      }
    }
  }
  // The whole screen but its last column, solid: pixel 639 stays.
  PaintBackground(fb, 0, kScreenHeight - 1);
  fb.SetFillStyle(1, 4);
  fb.Bar(0, 0, 638, kScreenHeight - 1);
  for (int y = 0; y < kScreenHeight; ++y) {
    EXPECT_EQ(fb.Pixel(638, y), 4) << y;
    EXPECT_EQ(fb.Pixel(639, y), Background(639, y)) << y;
  }
}

// Every glyph at the right and left edges and in the bottom rows, against a
// pixel-by-pixel drawing of its bits (from the font table): what lies off
// the screen is not drawn, and nothing wraps onto the next row or the other
// edge.
TEST(Framebuffer, GlyphsAtTheScreensEdgesMatchAPixelByPixelDrawing) {
  Framebuffer fb;
  constexpr int kInk = 14, kPaper = 5;
  constexpr int kFrom = 464;  // the rows a glyph at y 472-479 can reach, and more
  auto paint = [&] {
    for (int y = kFrom; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x)
        fb.PutPixel(x, y, kPaper);
    }
  };
  paint();
  fb.SetTextStyle(0, 0, 1);
  fb.SetColor(kInk);
  std::vector<int> xs;
  for (int x = 620; x <= 639; ++x)
    xs.push_back(x);
  for (int x = -7; x <= 0; ++x)
    xs.push_back(x);
  for (int code = 0; code < 256; ++code) {
    const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(code));
    for (int y = 472; y <= 479; ++y) {
      for (int gx : xs) {
        fb.OutTextXY(gx, y, std::string(1, static_cast<char>(code)));
        int wrong = 0;
        std::string first;
        // The columns near both edges: the glyph's own and those a wrapped
        // column would land on.
        for (int py = kFrom; py < kScreenHeight; ++py) {
          for (int px = 0; px < kScreenWidth; px = px == 15 ? 608 : px + 1) {
            const int col = px - gx, row = py - y;
            const bool inside = col >= 0 && col < 8 && row >= 0 && row < 8;
            const bool set = inside && ((glyph[row] >> (7 - col)) & 1);
            const int want = set ? kInk : kPaper;
            if (fb.Pixel(px, py) != want && wrong++ == 0) {
              first = "(" + std::to_string(px) + ", " + std::to_string(py) + ") is " +
                      std::to_string(fb.Pixel(px, py)) + ", should be " + std::to_string(want);
            }
          }
        }
        ASSERT_EQ(wrong, 0) << "glyph " << code << " at (" << gx << ", " << y << "): " << first;
        // Only the glyph's own cells need painting back.
        for (int r = 0; r < 8; ++r) {
          for (int c = 0; c < 8; ++c)
            fb.PutPixel(gx + c, y + r, kPaper);
        }
        // And the next rows' first cells, where a wrapped column would land.
        for (int r = 1; r <= 8; ++r) {
          for (int c = 0; c < 8; ++c)
            fb.PutPixel(c, y + r, kPaper);
        }
      }
    }
  }
}

// MoveUnder: a desktop of one colour a pixel, a picture over it whose image
// of the screen beneath was taken first, then the move.
int DesktopAt(int x, int y) {
  return (x + 2 * y) % 16;
}
int PictureAt(int c, int r) {
  return (7 * c + 3 * r) % 15 + 1;
}

struct MoveCase {
  int x, y, w, h, dx, dy;
};

// Paints the desktop, takes the image beneath the picture's place and
// paints the picture there.
std::vector<std::uint8_t> DesktopWithPicture(Framebuffer& fb, const MoveCase& m) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      fb.PutPixel(x, y, DesktopAt(x, y));
  std::vector<std::uint8_t> image(Framebuffer::ImageSize(m.x, m.y, m.x + m.w - 1, m.y + m.h - 1));
  fb.GetImage(m.x, m.y, m.x + m.w - 1, m.y + m.h - 1, image.data());
  for (int r = 0; r < m.h; ++r)
    for (int c = 0; c < m.w; ++c)
      fb.PutPixel(m.x + c, m.y + r, PictureAt(c, r));
  return image;
}

TEST(Framebuffer, MoveUnderMovesThePictureAndPutsBackAndTakesTheScreenBeneathIt) {
  std::vector<MoveCase> cases;
  for (int d : {-9, -8, -1, 0, 1, 4, 8, 9})
    for (int e : {-9, -8, -1, 0, 1, 4, 8, 9}) {
      cases.push_back({20, 30, 13, 11, d, e});  // even x, odd width
      cases.push_back({21, 31, 12, 10, d, e});  // odd x, even width
      cases.push_back({20, 30, 12, 10, d, e});  // even x, even width
      cases.push_back({40, 30, 1, 7, d, e});    // one column
      cases.push_back({40, 30, 3, 7, d, e});    // one byte and a column
    }
  // Rows of 20, 35 and 110 bytes, copied in chunks with an overlapping
  // tail, and strips left behind of 1 to 35 bytes.
  for (int d : {-70, -40, -6, -2, 2, 4, 6, 40, 70})
    for (int e : {-9, -1, 0, 3, 9}) {
      cases.push_back({100, 100, 41, 12, d, e});   // 20 bytes and a column
      cases.push_back({100, 100, 70, 12, d, e});   // 35 bytes
      cases.push_back({100, 100, 221, 12, d, e});  // 110 bytes and a column
    }
  // Moves that leave the places one byte or one row short of parting, and
  // that just part them.
  for (int d : {-40, -38, 38, 40})
    for (int e : {-12, -11, 0, 11, 12}) {
      cases.push_back({100, 100, 41, 12, d, e});  // 20 bytes and a column
      cases.push_back({100, 100, 40, 12, d, e});  // 20 bytes
    }
  cases.push_back({0, 0, 16, 6, 3, 2});          // from the top-left corner
  cases.push_back({624, 474, 16, 6, -5, -3});    // to and from the far corner
  cases.push_back({100, 100, 10, 10, 40, -50});  // places that do not meet
  cases.push_back({0, 100, 640, 4, 0, 2});       // whole rows
  for (const MoveCase& m : cases) {
    SCOPED_TRACE(::testing::Message() << "at (" << m.x << ", " << m.y << ") " << m.w << "x" << m.h
                                      << " by (" << m.dx << ", " << m.dy << ")");
    Framebuffer fb;
    std::vector<std::uint8_t> image = DesktopWithPicture(fb, m);
    fb.ClearDirty();
    ASSERT_TRUE(fb.MoveUnder(image.data(), m.x, m.y, m.dx, m.dy));
    const int nx = m.x + m.dx, ny = m.y + m.dy;
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool in_new = x >= nx && x < nx + m.w && y >= ny && y < ny + m.h;
        wrong += fb.Pixel(x, y) != (in_new ? PictureAt(x - nx, y - ny) : DesktopAt(x, y));
      }
    EXPECT_EQ(wrong, 0);
    // The image now holds the desktop beneath the new place.
    Framebuffer out;
    out.PutImage(0, 0, image.data(), 0);
    int wrong_beneath = 0;
    for (int r = 0; r < m.h; ++r)
      for (int c = 0; c < m.w; ++c)
        wrong_beneath += out.Pixel(c, r) != DesktopAt(nx + c, ny + r);
    EXPECT_EQ(wrong_beneath, 0);
    // An odd width leaves the low half of each row's last byte 0, as
    // GetImage stores it.
    if (m.w % 2 != 0) {
      const std::size_t row_bytes = static_cast<std::size_t>(m.w + 1) / 2;
      int padding = 0;
      for (int r = 0; r < m.h; ++r)
        padding +=
            image[image.size() - static_cast<std::size_t>(m.h - r) * row_bytes + row_bytes - 1] &
            0x0F;
      EXPECT_EQ(padding, 0);
    }
    for (int y = 0; y < kScreenHeight; ++y) {
      const bool touched = (y >= m.y && y < m.y + m.h) || (y >= ny && y < ny + m.h);
      EXPECT_EQ(fb.RowDirty(y), touched) << "row " << y;
    }
  }
}

TEST(Framebuffer, MoveUnderByOnePixelRightShowsTheDesktopInTheColumnLeftBehind) {
  Framebuffer fb = ScreenOf(3);
  std::vector<std::uint8_t> image(Framebuffer::ImageSize(11, 5, 14, 6));
  fb.GetImage(11, 5, 14, 6, image.data());
  fb.PutPixel(11, 5, 9), fb.PutPixel(12, 5, 10), fb.PutPixel(13, 5, 11), fb.PutPixel(14, 5, 12);
  fb.PutPixel(11, 6, 1), fb.PutPixel(12, 6, 2), fb.PutPixel(13, 6, 4), fb.PutPixel(14, 6, 5);
  ASSERT_TRUE(fb.MoveUnder(image.data(), 11, 5, 1, 1));
  EXPECT_EQ(Art(fb, 10, 4, 7, 4), (std::vector<std::string>{
                                      "3333333",
                                      "3333333",
                                      "339ABC3",
                                      "3312453",
                                  }));
}

TEST(Framebuffer, MoveUnderRefusesAPlaceOffTheScreenAndAnImageCutByItsEdge) {
  Framebuffer fb = ScreenOf(6);
  std::vector<std::uint8_t> image(Framebuffer::ImageSize(630, 10, 639, 19));
  fb.GetImage(630, 10, 639, 19, image.data());
  const std::vector<std::uint8_t> kept = image;
  EXPECT_FALSE(fb.MoveUnder(image.data(), 630, 10, 1, 0));    // the new place runs off
  EXPECT_FALSE(fb.MoveUnder(image.data(), 630, 10, 0, -11));  // above the screen
  EXPECT_FALSE(fb.MoveUnder(image.data(), 631, 10, -1, 0));   // the old place ran off
  std::vector<std::uint8_t> cut(Framebuffer::ImageSize(635, 10, 644, 19));
  fb.GetImage(635, 10, 644, 19, cut.data());
  EXPECT_FALSE(fb.MoveUnder(cut.data(), 635, 10, -10, 0));
  EXPECT_EQ(image, kept);
  EXPECT_EQ(CountColor(fb, 6), kScreenWidth * kScreenHeight);
}

TEST(Framebuffer, WritesCountsDrawingAndNotReading) {
  Framebuffer fb;
  const std::uint64_t start = fb.Writes();
  std::vector<std::uint8_t> image(Framebuffer::ImageSize(0, 0, 9, 9));
  fb.GetImage(0, 0, 9, 9, image.data());
  EXPECT_EQ(fb.Pixel(3, 3), 0);
  fb.SetColor(4);
  EXPECT_EQ(fb.Writes(), start);
  fb.PutPixel(3, 3, 2);
  EXPECT_GT(fb.Writes(), start);
  const std::uint64_t after_pixel = fb.Writes();
  fb.PutImage(20, 20, image.data(), 0);
  EXPECT_GT(fb.Writes(), after_pixel);
}

TEST(Framebuffer, SettingsComeBackAsTheyWereTaken) {
  Framebuffer fb;
  fb.SetColor(5);
  fb.SetFillStyle(7, 9);
  fb.SetLineStyle(1, 0, 1);
  fb.SetTextStyle(0, 1, 2);
  const Framebuffer::Settings kept = fb.GetSettings();
  fb.Reset();
  EXPECT_FALSE(fb.GetSettings() == kept);
  fb.SetSettings(kept);
  EXPECT_TRUE(fb.GetSettings() == kept);
  EXPECT_EQ(fb.Color(), 5);
  EXPECT_EQ(fb.TextDirection(), 1);
}

}  // namespace
}  // namespace guikit::platform
