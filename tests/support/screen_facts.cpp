#include "support/screen_facts.h"

#include "guikit/platform/patterns.h"

namespace guikit::testing {
namespace {

template <class PixelAt>
Difference Compare(PixelAt pixel, int width, int height, std::uint8_t (*want)(int, int)) {
  Difference d;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (pixel(x, y) == want(x, y)) continue;
      if (d.count++ == 0) d.first_x = x, d.first_y = y;
    }
  }
  return d;
}

}  // namespace

std::uint8_t DesktopColor(int x, int y) {
  if (x == 0 || y == 0) return 0;
  const std::uint8_t bits =
      platform::kFillPatterns[platform::kInterleaveFill][static_cast<std::size_t>(y & 7)];
  return ((bits >> (7 - (x & 7))) & 1) ? 7 : 0;
}

Difference DifferenceFromDesktop(const platform::IndexedImage& image) {
  return Compare([&](int x, int y) { return image.At(x, y); }, image.width, image.height,
                 &DesktopColor);
}

Difference DifferenceFromDesktop(const platform::Framebuffer& screen) {
  return Compare([&](int x, int y) { return screen.Pixel(x, y); }, platform::kScreenWidth,
                 platform::kScreenHeight, &DesktopColor);
}

Difference DifferenceBetween(const platform::IndexedImage& a, const platform::IndexedImage& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height) return {a.width * a.height, 0, 0};
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      if (d.count++ == 0) d.first_x = x, d.first_y = y;
    }
  }
  return d;
}

std::string Describe(const Difference& d) {
  if (d.count == 0) return "no pixel differs";
  return std::to_string(d.count) + " pixels differ, the first at (" + std::to_string(d.first_x) +
         ", " + std::to_string(d.first_y) + ")";
}

}  // namespace guikit::testing
