/*
 * Checks the checksum functions and the stored-block PNG encoder against values worked out
 * beforehand. The checksums are compared with fixed results for short texts, the empty one
 * included, and for one long run. The encoder gets a patterned screen; its first bytes are checked
 * at fixed offsets, then the file goes through ReadPng and is compared with the screen pixel by
 * pixel.
 */
#include "guikit/session/stored_png.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "guikit/session/png.h"

namespace guikit::platform {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// PNG stores integers most significant byte first: 00 00 02 80 reads as 640. The index is not
// checked, so at + 3 must lie inside the vector; the size assertion in the pixel test sees to
// that.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

TEST(StoredPng, ChecksumsMatchPublishedValues) {
  struct Case {
    std::string_view text;
    std::uint32_t crc, adler;
  };
  const std::array<Case, 4> cases = {{
      {"", 0x00000000u, 0x00000001u},
      {"IEND", 0xAE426082u, 0x02D70121u},
      {"123456789", 0xCBF43926u, 0x091E01DEu},
      {"Wikipedia", 0xADAAC02Eu, 0x11E60398u},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(Crc32(Bytes(c.text)), c.crc) << c.text;
    EXPECT_EQ(Adler32(Bytes(c.text)), c.adler) << c.text;
  }
}

TEST(StoredPng, AdlerSumsWrapAtTheirModulusOnLongInput) {
  // A million 0xFF bytes: both sums pass 65521 many times.
  const std::vector<std::uint8_t> ones(1000000, 0xFF);
  EXPECT_EQ(Adler32(ones), 0x3843E1BEu);
}

TEST(StoredPng, LibpngReadsBackEveryPixelAndThePalette) {
  auto screen = std::make_unique<Framebuffer>();
  // Each colour runs for three pixels and the next row is shifted by 7, so a slipped or doubled
  // row shows up. Pixel (3, 1) gets (1 + 7) % 16 = 8.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x)
      screen->PutPixel(x, y, (x / 3 + y * 7) % 16);
  }
  // The pattern alone gives 14 here and 0 at the origin, so 9 and 14 show that the outermost
  // pixels survive.
  screen->PutPixel(639, 479, 9);
  screen->PutPixel(0, 0, 14);
  const std::vector<std::uint8_t> png = EncodeStoredPng(*screen);

  // The header: 640x480, 4 bits, indexed; the palette starts with black and blue.
  ASSERT_GT(png.size(), 64u);
  // After the 8-byte signature and a 4-byte length, the type is at 12 and its 13 data bytes at 16.
  // A 4-byte checksum and the next length follow, which puts the second type at 37.
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(U32At(png, 16), 640u);
  EXPECT_EQ(U32At(png, 20), 480u);
  EXPECT_EQ(png[24], 4);
  EXPECT_EQ(png[25], 3);
  EXPECT_EQ(std::string(png.begin() + 37, png.begin() + 41), "PLTE");
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin() + 41, png.begin() + 47),
            (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0xAA}));
  // The data is 480 rows of 321 bytes in stored blocks: it does not shrink.
  EXPECT_GT(png.size(), 480u * 321u);

  const std::string path = ::testing::TempDir() + "stored_png_" + std::to_string(getpid()) + ".png";
  {
    // The inner scope closes the stream, and so flushes it, before ReadPng opens the file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const std::optional<IndexedImage> image = ReadPng(path);
  std::remove(path.c_str());
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->width, 640);
  ASSERT_EQ(image->height, 480);
  // Mismatches are counted so that a broken image gives one failure and not up to 307200.
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x)
      wrong += image->At(x, y) != screen->Pixel(x, y);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(image->At(0, 0), 14);
  EXPECT_EQ(image->At(639, 479), 9);
  EXPECT_EQ(image->At(3, 1), (1 + 7) % 16);
}

}  // namespace
}  // namespace guikit::platform
