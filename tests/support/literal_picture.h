// Pictures of a screen area written out in the test, one character a pixel,
// with a legend that says which colour each character stands for.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "guikit/machine/framebuffer.h"

namespace guikit::testing {

// The rows of a picture, top first.
using Picture = std::vector<std::string_view>;

// One character of a picture and the colour it stands for.
struct Ink {
  char symbol;
  int colour;
};
using Legend = std::vector<Ink>;

// The area of the screen from (x, y) shows the picture, read through the
// legend; otherwise the message names the first pixel that differs and
// draws what the area does show, in the legend's characters ('?' for a
// colour it lacks). A character the legend lacks matches no pixel.
::testing::AssertionResult Shows(const platform::Framebuffer& screen, int x, int y,
                                 const Picture& picture, const Legend& legend);

}  // namespace guikit::testing
