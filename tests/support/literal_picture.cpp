/*
 * Compares a screen area with a picture typed as text, going from symbol to colour to test a pixel
 * and from colour to symbol to draw the area in the message. In both directions the first matching
 * legend entry wins.
 */
#include "support/literal_picture.h"

#include <string>

namespace guikit::testing {
namespace {

int ColourOf(const Legend& legend, char symbol) {
  for (const Ink& ink : legend) {
    if (ink.symbol == symbol) return ink.colour;
  }
  return -1;
}

char SymbolOf(const Legend& legend, int colour) {
  for (const Ink& ink : legend) {
    if (ink.colour == colour) return ink.symbol;
  }
  return '?';
}

}  // namespace

::testing::AssertionResult Shows(const platform::Framebuffer& screen, int x, int y,
                                 const Picture& picture, const Legend& legend) {
  // An empty first means no mismatch so far. The loop goes on after one, so that seen holds the
  // whole area for the message. Rows may differ in length, as each is walked to its own end.
  std::string seen, first;
  for (std::size_t row = 0; row < picture.size(); ++row) {
    for (std::size_t col = 0; col < picture[row].size(); ++col) {
      const int px = x + static_cast<int>(col), py = y + static_cast<int>(row);
      const int got = screen.Pixel(px, py);
      seen += SymbolOf(legend, got);
      if (got != ColourOf(legend, picture[row][col]) && first.empty()) {
        first = "(" + std::to_string(px) + ", " + std::to_string(py) + ") is " +
                std::to_string(got) + ", not '" + picture[row][col] + "'";
      }
    }
    seen += '\n';
  }
  if (first.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << first << "; the area shows:\n" << seen;
}

}  // namespace guikit::testing
