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

}  // namespace
}  // namespace guikit::platform
