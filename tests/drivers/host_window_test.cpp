#include "guikit/drivers/host_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace guikit::platform {
namespace {

TEST(HostWindow, TheAutomaticScaleIsTheLargestAtWhichTheFramedWindowFits) {
  struct Case {
    int usable_w, usable_h, frame_w, frame_h, max_scale, scale;
  } const cases[] = {
      {1920, 1050, 2, 30, 16, 2},  // a full HD display less its panel
      {3840, 2100, 2, 30, 16, 4},  // a 4K one
      {2560, 1400, 2, 30, 16, 2},  // 1440 rows less a panel: not 3
      {1920, 1440, 0, 0, 16, 3},   // exactly three times, no frame
      {1280, 1024, 0, 32, 16, 2},  // exactly twice as wide
      {1280, 1024, 2, 32, 16, 1},  // the frame's two columns too many
      {1280, 990, 0, 32, 16, 1},   // two rows short
      {800, 600, 0, 0, 16, 1},     //
      {100, 100, 0, 0, 16, 1},     // nothing fits: still 1
      {8000, 8000, 0, 0, 3, 3},    // no more than asked for
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FittingScale(c.usable_w, c.usable_h, c.frame_w, c.frame_h, c.max_scale), c.scale)
        << c.usable_w << "x" << c.usable_h << " with a frame of " << c.frame_w << "x" << c.frame_h;
  }
}

TEST(HostWindow, TheShownScaleIsWholeAndFitsBothWays) {
  struct Case {
    int out_w, out_h, scale;
  } const cases[] = {
      {640, 480, 1},  {1280, 960, 2}, {1280, 1024, 2}, {1920, 1080, 2}, {2560, 1440, 3},
      {1300, 500, 1}, {639, 479, 1},  {100, 100, 1},   {3840, 2160, 4}, {1920, 1440, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownScale(c.out_w, c.out_h), c.scale) << c.out_w << "x" << c.out_h;
  }
}

TEST(HostWindow, AFrameUploadsEachRunOfChangedRowsOnly) {
  Framebuffer screen;
  std::vector<RowRun> runs;
  ChangedRowRuns(screen, false, runs);
  EXPECT_EQ(runs, (std::vector<RowRun>{{0, 480}})) << "a new screen is all changed";

  screen.ClearDirty();
  ChangedRowRuns(screen, false, runs);
  EXPECT_TRUE(runs.empty());

  for (int y : {479, 4, 3, 10, 0, 3})
    screen.PutPixel(5, y, 1);
  ChangedRowRuns(screen, false, runs);
  EXPECT_EQ(runs, (std::vector<RowRun>{{0, 1}, {3, 2}, {10, 1}, {479, 1}}));

  ChangedRowRuns(screen, true, runs);
  EXPECT_EQ(runs, (std::vector<RowRun>{{0, 480}})) << "all, changed or not";

  screen.ClearDirty();
  screen.Bar(0, 100, 639, 199);
  ChangedRowRuns(screen, false, runs);
  EXPECT_EQ(runs, (std::vector<RowRun>{{100, 100}}));
}

TEST(HostWindow, ThePointersPictureIsABlackEdgedWhiteArrowScaledWhole) {
  constexpr std::uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kClear = 0;
  struct Pixel {
    int x, y;
    std::uint32_t argb;
  };
  // The arrow at scale 1 (11x19): its tip, its left edge, the fill inside,
  // the right end of the cross bar, the tail's end, and clear corners.
  const Pixel at_one[] = {{0, 0, kBlack},  {1, 0, kClear},  {0, 10, kBlack}, {1, 2, kWhite},
                          {1, 9, kWhite},  {4, 8, kWhite},  {9, 9, kBlack},  {10, 10, kBlack},
                          {7, 18, kBlack}, {8, 18, kBlack}, {0, 18, kClear}, {10, 0, kClear},
                          {10, 18, kClear}};
  const std::vector<std::uint32_t> one = PointerPicture(1);
  ASSERT_EQ(one.size(), 11u * 19u);
  for (const Pixel& p : at_one) {
    EXPECT_EQ(one[static_cast<std::size_t>(p.y * 11 + p.x)], p.argb) << p.x << "," << p.y;
  }
  // At scale 3 every pixel becomes a 3x3 block.
  const std::vector<std::uint32_t> three = PointerPicture(3);
  ASSERT_EQ(three.size(), 33u * 57u);
  for (const Pixel& p : at_one) {
    for (int dy = 0; dy < 3; ++dy) {
      for (int dx = 0; dx < 3; ++dx) {
        EXPECT_EQ(three[static_cast<std::size_t>((3 * p.y + dy) * 33 + 3 * p.x + dx)], p.argb)
            << p.x << "," << p.y << " +" << dx << "," << dy;
      }
    }
  }
}

}  // namespace
}  // namespace guikit::platform
