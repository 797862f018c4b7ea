// A PNG writer without libpng, for builds that have none (the web build):
// the screen as a 4-bit indexed PNG whose palette is the 16 colours in
// colour-number order, its image data in uncompressed deflate blocks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "guikit/machine/framebuffer.h"

namespace guikit::platform {

// The whole PNG file of the screen.
std::vector<std::uint8_t> EncodeStoredPng(const Framebuffer& screen);

// The checksums the format asks for: CRC-32 of each chunk, Adler-32 of the
// zlib stream.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

}  // namespace guikit::platform
