// The 8x8 bitmap font: a glyph for each of the 256 code page 437 codes.
// The glyphs are drawn in font437.txt and compiled in at build time.
#pragma once

#include <array>
#include <cstdint>

namespace guikit::platform {

inline constexpr int kGlyphSize = 8;

// One glyph: a byte a row, top row first, bit 7 the leftmost pixel.
using Glyph = std::array<std::uint8_t, kGlyphSize>;

// The glyph of a code page 437 code.
const Glyph& GlyphFor(std::uint8_t code);

}  // namespace guikit::platform
