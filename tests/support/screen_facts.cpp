/*
 * Counts the pixels in which two pictures differ and remembers the first of them. The pictures may
 * be images, screens or the computed desktop pattern: small lambdas give them all the same form, a
 * colour for (x, y), and one shared loop compares them. A screen can be copied into an image, so
 * that an earlier moment can be held against the live screen. The rectangle and row checks read
 * the screen directly.
 */
#include "support/screen_facts.h"

#include <algorithm>

namespace guikit::testing {
namespace {

// Pixels of a width x height picture where got(x, y) differs from want(x, y).
template <class Got, class Want>
Difference Compare(Got got, Want want, int width, int height) {
  // The scan goes row by row, so the first difference is the leftmost one in the topmost row that
  // has one. The old value of count is tested, so only the first mismatch sets the position.
  Difference d;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (got(x, y) == want(x, y)) continue;
      if (d.count++ == 0) d.first_x = x, d.first_y = y;
    }
  }
  return d;
}

}  // namespace

// The interleave pattern, aligned to the screen: even rows "##..##..",
// odd rows "..##..##", light grey on black.
std::uint8_t DesktopColor(int x, int y) {
  // The black edge comes first and overrides the pattern, which is not shifted by it: (1, 1) reads
  // column 1 of the odd row and is 0, (2, 1) is 7. Coordinates must not be negative, since % would
  // then give a negative index.
  if (x == 0 || y == 0) return 0;
  static constexpr const char* kRows[2] = {"##..##..", "..##..##"};
  return kRows[y % 2][x % 8] == '#' ? 7 : 0;
}

Difference DifferenceFromDesktop(const platform::IndexedImage& image) {
  return Compare([&](int x, int y) { return image.At(x, y); }, &DesktopColor, image.width,
                 image.height);
}

Difference DifferenceFromDesktop(const platform::Framebuffer& screen) {
  return Compare([&](int x, int y) { return screen.Pixel(x, y); }, &DesktopColor,
                 platform::kScreenWidth, platform::kScreenHeight);
}

// The size check also keeps the loop from reading one image beyond the other's bounds. The max
// with 1 makes the count nonzero even when both areas are 0, as with 0x5 against 5x0.
Difference DifferenceBetween(const platform::IndexedImage& a, const platform::IndexedImage& b) {
  // Pictures of different sizes differ everywhere, even when one is empty.
  if (a.width != b.width || a.height != b.height)
    return {std::max({a.width * a.height, b.width * b.height, 1}), 0, 0};
  return Compare([&](int x, int y) { return a.At(x, y); }, [&](int x, int y) { return b.At(x, y); },
                 a.width, a.height);
}

Difference DifferenceBetween(const platform::Framebuffer& a, const platform::Framebuffer& b) {
  return Compare([&](int x, int y) { return a.Pixel(x, y); },
                 [&](int x, int y) { return b.Pixel(x, y); }, platform::kScreenWidth,
                 platform::kScreenHeight);
}

Difference DifferenceOutside(const platform::IndexedImage& before, const platform::Framebuffer& now,
                             int x1, int y1, int x2, int y2) {
  // Inside the rectangle the image is compared with itself, so those pixels can never count. With
  // (10, 10)-(19, 19), a change at (19, 19) is ignored and one at (20, 19) is reported. The image
  // must cover the whole screen, because the loop runs over the screen's size.
  const auto inside = [&](int x, int y) { return x1 <= x && x <= x2 && y1 <= y && y <= y2; };
  return Compare([&](int x, int y) { return inside(x, y) ? before.At(x, y) : now.Pixel(x, y); },
                 [&](int x, int y) { return before.At(x, y); }, platform::kScreenWidth,
                 platform::kScreenHeight);
}

platform::IndexedImage Snapshot(const platform::Framebuffer& screen) {
  platform::IndexedImage image;
  image.width = platform::kScreenWidth;
  image.height = platform::kScreenHeight;
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  // Pixels are appended row by row, so (x, y) lands at y * width + x; on a 640-wide screen (3, 1)
  // is entry 643.
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x)
      image.pixels.push_back(screen.Pixel(x, y));
  }
  return image;
}

::testing::AssertionResult SameScreen(const platform::IndexedImage& before,
                                      const platform::Framebuffer& now) {
  const Difference d = DifferenceBetween(before, Snapshot(now));
  if (d.count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Describe(d);
}

::testing::AssertionResult AreaIs(const platform::Framebuffer& s, int x1, int y1, int x2, int y2,
                                  int c) {
  // Both corners belong to the area, and the first wrong pixel ends the check. A rectangle with x2
  // < x1 or y2 < y1 holds no pixel and passes.
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (s.Pixel(x, y) != c) {
        // The braces turn the pixel into an int, as a std::uint8_t would be streamed as a
        // character.
        return ::testing::AssertionFailure()
               << "(" << x << ", " << y << ") is " << int{s.Pixel(x, y)} << ", not " << c << " in ("
               << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Both ends count, so 10 to 19 can give at most 10.
int CountOnRow(const platform::Framebuffer& s, int x1, int x2, int y, int c) {
  int n = 0;
  for (int x = x1; x <= x2; ++x)
    n += s.Pixel(x, y) == c;
  return n;
}

std::string Describe(const Difference& d) {
  if (d.count == 0) return "no pixel differs";
  return std::to_string(d.count) + " pixels differ, the first at (" + std::to_string(d.first_x) +
         ", " + std::to_string(d.first_y) + ")";
}

}  // namespace guikit::testing
