#include "guikit/drivers/frame_rgb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace guikit::platform {
namespace {

// The sixteen standard colours as 0xAARRGGBB, by colour number.
constexpr std::uint32_t kExpected[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

TEST(FrameToRgb, EveryColourNumberBecomesItsPaletteColourAtEveryColumn) {
  Framebuffer fb;
  // Each colour at every column phase of a row, and a different order on
  // every row, so that each colour lands in every lane of a 16-pixel group.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      fb.PutPixel(x, y, (x + y) % 16);
  }
  std::vector<std::uint32_t> out(kScreenWidth * kScreenHeight);
  FrameToRgb(fb, 0, kScreenHeight, out.data(), kScreenWidth);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(out[static_cast<std::size_t>(y) * kScreenWidth + x], kExpected[(x + y) % 16])
          << x << "," << y;
    }
  }
}

TEST(FrameToRgb, WritesOnlyTheRowsAskedAtThePitchGiven) {
  Framebuffer fb;
  fb.SetFillStyle(1, 14);
  fb.Bar(0, 100, 639, 101);
  fb.PutPixel(639, 102, 9);
  constexpr std::size_t kPitch = kScreenWidth + 3;
  constexpr std::uint32_t kUntouched = 0x12345678;
  std::vector<std::uint32_t> out(kPitch * 4, kUntouched);
  FrameToRgb(fb, 100, 3, out.data(), kPitch);
  for (std::size_t row = 0; row < 4; ++row) {
    for (std::size_t x = 0; x < kPitch; ++x) {
      std::uint32_t want = kUntouched;
      if (row < 2 && x < kScreenWidth) want = 0xFFFFFF55;  // yellow
      if (row == 2 && x < kScreenWidth) want = x == 639 ? 0xFF5555FF : 0xFF000000;
      ASSERT_EQ(out[row * kPitch + x], want) << row << "," << x;
    }
  }
}

TEST(FrameToRgb, RowsBeyondTheScreenAreLeftOut) {
  Framebuffer fb;
  fb.SetFillStyle(1, 4);
  fb.Bar(0, 0, 639, 479);
  constexpr std::uint32_t kUntouched = 0x01020304;
  // Rows -2..1: the first two do not exist and keep their place.
  std::vector<std::uint32_t> above(kScreenWidth * 4, kUntouched);
  FrameToRgb(fb, -2, 4, above.data(), kScreenWidth);
  EXPECT_EQ(above[0], kUntouched);
  EXPECT_EQ(above[kScreenWidth * 2 - 1], kUntouched);
  EXPECT_EQ(above[kScreenWidth * 2], 0xFFAA0000u);  // red
  EXPECT_EQ(above[kScreenWidth * 4 - 1], 0xFFAA0000u);
  // Rows 478..481: the last two do not exist and are not written.
  std::vector<std::uint32_t> below(kScreenWidth * 4, kUntouched);
  FrameToRgb(fb, 478, 4, below.data(), kScreenWidth);
  EXPECT_EQ(below[kScreenWidth * 2 - 1], 0xFFAA0000u);
  EXPECT_EQ(below[kScreenWidth * 2], kUntouched);
  EXPECT_EQ(below[kScreenWidth * 4 - 1], kUntouched);
  // No rows at all.
  FrameToRgb(fb, 600, 10, below.data(), kScreenWidth);
  FrameToRgb(fb, 0, 0, below.data(), kScreenWidth);
  EXPECT_EQ(below[kScreenWidth * 2], kUntouched);
}

// The screen as it was shown, stored as the framebuffer stores it: 320
// bytes a row, two pixels a byte.
std::vector<std::uint8_t> Shown(const Framebuffer& fb) {
  std::vector<std::uint8_t> shown(kScreenRowBytes * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (std::size_t i = 0; i < kScreenRowBytes; ++i)
      shown[static_cast<std::size_t>(y) * kScreenRowBytes + i] = fb.PackedRow(y)[i];
  }
  return shown;
}

TEST(ChangedColumns, SpanTheChangesOfAllTheRowsAskedInWholeBytes) {
  Framebuffer fb;
  const std::vector<std::uint8_t> shown = Shown(fb);
  EXPECT_TRUE(ChangedColumns(fb, shown.data(), 0, kScreenHeight).Empty());
  fb.PutPixel(101, 10, 9);  // byte 50: columns 100-101
  fb.PutPixel(300, 12, 9);  // byte 150: columns 300-301
  fb.PutPixel(639, 40, 9);  // another run, not asked below
  const struct {
    int first_row, rows;
    ColumnSpan span;
  } cases[] = {
      {10, 1, {100, 101}}, {12, 1, {300, 301}},  {10, 3, {100, 301}},
      {11, 1, {0, -1}},    {0, 10, {0, -1}},     {12, 29, {300, 639}},
      {40, 1, {638, 639}}, {-5, 16, {100, 101}}, {470, 20, {0, -1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChangedColumns(fb, shown.data(), c.first_row, c.rows), c.span)
        << c.first_row << "+" << c.rows;
  }
  // A row changed back to what was shown counts as unchanged.
  fb.PutPixel(101, 10, 0);
  EXPECT_EQ(ChangedColumns(fb, shown.data(), 10, 3), (ColumnSpan{300, 301}));
}

TEST(ChangedColumns, FindAChangeInTheFirstAndLastByteOfARow) {
  Framebuffer fb;
  const std::vector<std::uint8_t> shown = Shown(fb);
  fb.PutPixel(0, 5, 1);
  fb.PutPixel(639, 5, 1);
  EXPECT_EQ(ChangedColumns(fb, shown.data(), 5, 1), (ColumnSpan{0, 639}));
}

TEST(ScaleRgb, FillsABlockPerPixelForTheColumnsAskedOnly) {
  // Two rows of four pixels: A B C D / E F G H.
  const std::uint32_t rgb[] = {0xA, 0xB, 0xC, 0xD, 0xE, 0xF, 0x1, 0x2};
  constexpr std::uint32_t o = 0x99;  // left alone
  std::vector<std::uint32_t> out(9 * 6, o);
  ScaleRgb(rgb, 4, ColumnSpan{1, 2}, 2, 3, out.data(), 9);
  const std::vector<std::uint32_t> expected = {
      o, o, o, 0xB, 0xB, 0xB, 0xC, 0xC, 0xC,  //
      o, o, o, 0xB, 0xB, 0xB, 0xC, 0xC, 0xC,  //
      o, o, o, 0xB, 0xB, 0xB, 0xC, 0xC, 0xC,  //
      o, o, o, 0xF, 0xF, 0xF, 0x1, 0x1, 0x1,  //
      o, o, o, 0xF, 0xF, 0xF, 0x1, 0x1, 0x1,  //
      o, o, o, 0xF, 0xF, 0xF, 0x1, 0x1, 0x1,  //
  };
  EXPECT_EQ(out, expected);
  // At scale 1 the pixels are copied as they are; an empty span writes nothing.
  std::vector<std::uint32_t> plain(5 * 2, o);
  ScaleRgb(rgb, 4, ColumnSpan{0, 3}, 2, 1, plain.data(), 5);
  ScaleRgb(rgb, 4, ColumnSpan{0, -1}, 2, 1, plain.data() + 4, 5);
  EXPECT_EQ(plain, (std::vector<std::uint32_t>{0xA, 0xB, 0xC, 0xD, o, 0xE, 0xF, 0x1, 0x2, o}));
}

}  // namespace
}  // namespace guikit::platform
