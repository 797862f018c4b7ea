// Facts about the screen that the tests check pictures against.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "guikit/machine/framebuffer.h"
#include "guikit/session/png.h"

namespace guikit::testing {

// The colour of the bare desktop at (x, y): row 0 and column 0 black, the
// rest, from (1, 1), the interleave pattern in light grey on black.
std::uint8_t DesktopColor(int x, int y);

// Pixels of an image that differ from the bare desktop, and the first one.
struct Difference {
  int count = 0;
  int first_x = -1, first_y = -1;
};
Difference DifferenceFromDesktop(const platform::IndexedImage& image);
Difference DifferenceFromDesktop(const platform::Framebuffer& screen);

// Pixels that differ between two images, or two screens.
Difference DifferenceBetween(const platform::IndexedImage& a, const platform::IndexedImage& b);
Difference DifferenceBetween(const platform::Framebuffer& a, const platform::Framebuffer& b);

// Pixels of the screen outside the rectangle (x1, y1)-(x2, y2), edges
// included in it, that differ from the image: what a control drew beyond
// its own place.
Difference DifferenceOutside(const platform::IndexedImage& before, const platform::Framebuffer& now,
                             int x1, int y1, int x2, int y2);

// The whole screen as an image, to compare one moment with another.
platform::IndexedImage Snapshot(const platform::Framebuffer& screen);

// The screen shows now what it showed when the snapshot was taken.
::testing::AssertionResult SameScreen(const platform::IndexedImage& before,
                                      const platform::Framebuffer& now);

// Every pixel of the rectangle (x1, y1)-(x2, y2) has colour c.
::testing::AssertionResult AreaIs(const platform::Framebuffer& s, int x1, int y1, int x2, int y2,
                                  int c);

// Pixels of colour c on the row y from x1 to x2.
int CountOnRow(const platform::Framebuffer& s, int x1, int x2, int y, int c);

// "(x, y) is c" checks as readable messages.
std::string Describe(const Difference& d);

}  // namespace guikit::testing
