/*
 * Encodes a screen as a PNG in memory without compressing it. The packed rows are gathered into
 * one buffer, cut into stored deflate blocks inside a zlib stream, and wrapped with the header and
 * palette into chunks. Two checksums cover different bytes: Adler-32 the gathered rows, CRC-32
 * each chunk's type and data.
 */
#include "guikit/session/stored_png.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "guikit/machine/palette.h"

namespace guikit::platform {
namespace {

// Each entry is the CRC remainder of one byte value, worked out low bit first. For 128, seven
// shifts bring the bit down to 1 and the eighth step leaves 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// The largest stored deflate block.
constexpr std::size_t kMaxBlock = 65535;

// Most significant byte first, as PNG and the zlib trailer need: 640 becomes 00 00 02 80.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The type's array size of 5 counts the closing NUL, which is not written. The length covers the
// data alone, while the CRC starts at the type.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
              const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(std::span<const std::uint8_t>(out).subspan(start)));
}

}  // namespace

// Starting from all ones makes leading zero bytes count; empty input gives 0.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t byte : bytes)
    c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
  constexpr std::uint32_t kBase = 65521;
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : bytes) {
    // Reducing at every byte keeps both sums below 65521, so they cannot overflow. The single byte
    // 97 gives 0x00620062.
    a = (a + byte) % kBase;
    b = (b + a) % kBase;
  }
  return (b << 16) | a;
}

std::vector<std::uint8_t> EncodeStoredPng(const Framebuffer& screen) {
  // The image data: each row a filter byte (none) and two pixels a byte, the
  // left one in the high nibble, as the screen stores them.
  std::vector<std::uint8_t> raw;
  raw.reserve((1 + kScreenRowBytes) * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* pixels = screen.PackedRow(y);
    raw.push_back(0);
    raw.insert(raw.end(), pixels, pixels + kScreenRowBytes);
  }

  // A zlib stream of stored blocks.
  std::vector<std::uint8_t> zlib = {0x78, 0x01};
  // The test for 0 lets even empty data produce the final block a stream must have. 70000 bytes
  // would give blocks of 65535 and 4465, only the second marked last.
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t length = std::min(kMaxBlock, raw.size() - at);
    const bool last = at + length == raw.size();
    zlib.push_back(last ? 1 : 0);
    // Block lengths go low byte first, unlike the PNG fields, followed by their complement: 4465
    // (0x1171) is written 71 11 8E EE.
    zlib.push_back(static_cast<std::uint8_t>(length & 0xFF));
    zlib.push_back(static_cast<std::uint8_t>(length >> 8));
    zlib.push_back(static_cast<std::uint8_t>(~length & 0xFF));
    zlib.push_back(static_cast<std::uint8_t>((~length >> 8) & 0xFF));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
    if (last) break;
  }
  PutU32(zlib, Adler32(raw));

  std::vector<std::uint8_t> header;
  PutU32(header, kScreenWidth);
  PutU32(header, kScreenHeight);
  header.insert(header.end(),
                {4, 3, 0, 0, 0});  // 4 bits, indexed, deflate, standard filters, no interlace
  std::vector<std::uint8_t> palette;
  for (const Rgb& c : kPalette)
    palette.insert(palette.end(), {c.r, c.g, c.b});

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The format wants the header first, the palette before the image data and the empty IEND last.
  PutChunk(png, "IHDR", header);
  PutChunk(png, "PLTE", palette);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace guikit::platform
