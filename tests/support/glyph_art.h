// The glyphs of the characters the programs and the tests show, written out
// as 8 x 8 ASCII art: the facts pictures are checked against.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace guikit::testing {

using GlyphArt = std::array<const char*, 8>;

// The glyph of the code; a code the table lacks fails the test and gives a
// blank glyph.
const GlyphArt& ArtOf(std::uint8_t code);
bool HasArt(std::uint8_t code);
// Every code the table holds, in order.
std::vector<std::uint8_t> ArtCodes();
// Whether the glyph has ink at the row and column (0 to 7 each).
bool Ink(const GlyphArt& art, int row, int column);
// The glyph of the code as one byte a row, bit 7 the leftmost pixel.
std::array<std::uint8_t, 8> ArtBits(std::uint8_t code);

}  // namespace guikit::testing
