// Facts about the screen that the tests check pictures against.
#pragma once

#include <cstdint>
#include <string>

#include "guikit/platform/framebuffer.h"
#include "guikit/platform/png.h"

namespace guikit::testing {

// The colour of the bare desktop at (x, y): row 0 and column 0 black, the
// rest the interleave pattern in light grey on black.
std::uint8_t DesktopColor(int x, int y);

// Pixels of an image that differ from the bare desktop, and the first one.
struct Difference {
  int count = 0;
  int first_x = -1, first_y = -1;
};
Difference DifferenceFromDesktop(const platform::IndexedImage& image);
Difference DifferenceFromDesktop(const platform::Framebuffer& screen);

// Pixels that differ between two images.
Difference DifferenceBetween(const platform::IndexedImage& a, const platform::IndexedImage& b);

// "(x, y) is c" checks as readable messages.
std::string Describe(const Difference& d);

}  // namespace guikit::testing
