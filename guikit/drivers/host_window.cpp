/*
 * Works out window scales, the rows to upload and the pointer's picture as plain calculations on
 * their arguments, the framebuffer's dirty rows and constant tables, with no call to the host and
 * no state kept between calls.
 */
#include "guikit/drivers/host_window.h"

#include <algorithm>
#include <cstddef>

#include "guikit/drivers/pointer_shape.h"
#include "guikit/machine/palette.h"

namespace guikit::platform {

namespace {

// Alpha is always full, so even black differs from the 0 of a see-through pixel. The colour must
// be a valid palette index.
std::uint32_t Argb(int color) {
  const Rgb& c = kPalette[static_cast<std::size_t>(color)];
  return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

}  // namespace

int FittingScale(int usable_w, int usable_h, int frame_w, int frame_h, int max_scale) {
  // Tries the largest scale first, so the first fit is the answer; 1 is returned untested.
  for (int scale = max_scale; scale > 1; --scale) {
    if (kScreenWidth * scale + frame_w <= usable_w && kScreenHeight * scale + frame_h <= usable_h) {
      return scale;
    }
  }
  return 1;
}

int ShownScale(int out_w, int out_h) {
  // The tighter direction decides, and an output smaller than the screen divides to 0, which is
  // raised to 1.
  return std::max(1, std::min(out_w / kScreenWidth, out_h / kScreenHeight));
}

void ChangedRowRuns(const Framebuffer& screen, bool all, std::vector<RowRun>& runs) {
  runs.clear();
  if (all) {
    runs.push_back(RowRun{0, kScreenHeight});
    return;
  }
  screen.ForEachDirtyRun([&runs](int first, int count) { runs.push_back(RowRun{first, count}); });
}

std::vector<std::uint32_t> PointerPicture(int scale) {
  scale = std::max(scale, 1);
  const int width = kPointerWidth * scale;
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(width * kPointerHeight * scale), 0);
  for (int y = 0; y < kPointerHeight * scale; ++y) {
    // Dividing by the scale repeats each pixel as a block: at scale 2 the picture is 22 x 38.
    const std::string_view row = kPointerRows[static_cast<std::size_t>(y / scale)];
    for (int x = 0; x < width; ++x) {
      const char c = row[static_cast<std::size_t>(x / scale)];
      std::uint32_t& out = picture[static_cast<std::size_t>(y * width + x)];
      if (c == 'X') out = Argb(kPointerOutlineColor);
      if (c == '#') out = Argb(kPointerFillColor);
    }
  }
  return picture;
}

}  // namespace guikit::platform
