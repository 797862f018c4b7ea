/*
 * Writes framebuffers to disk with WritePng and checks the files, mainly by reading them back with
 * ReadPng, so a picture test passes only when writer and reader agree. Where that could hide an
 * error both share, the bytes are checked another way: the palette by walking the chunks, the
 * reader on pictures made directly with libpng. A second group checks how the target file is
 * treated: replacement, links, special files, permissions and leftovers in the folder. The tests
 * share no state, and those using TempPath remove their own files.
 */
#include "guikit/session/png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace guikit::platform {
namespace {

// The process id keeps runs going on at the same time off each other's files. The leading ::
// matters: inside guikit, plain testing:: would find guikit::testing, whose TempDir is a type.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "png_" + std::to_string(getpid()) + "_" + name;
}

// stat follows links, so a link that leads nowhere counts as not there.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(Png, RoundTripsAScreenOfSeveralColours) {
  auto screen = std::make_unique<Framebuffer>();
  // Every colour, in columns two pixels wide so both nibbles of a byte are used,
  // and single pixels at odd and even places.
  for (int y = 100; y < 110; ++y) {
    for (int x = 0; x < 32; ++x)
      screen->PutPixel(x, y, x / 2);
  }
  // The first two and last two pixels of the picture, each pair with two different colours, so
  // swapped neighbours or a lost edge would show.
  screen->PutPixel(0, 0, 15);
  screen->PutPixel(1, 0, 1);
  screen->PutPixel(638, 479, 12);
  screen->PutPixel(639, 479, 7);
  screen->PutPixel(333, 222, 10);

  const std::string path = TempPath("round_trip.png");
  ASSERT_TRUE(WritePng(*screen, path));
  const auto image = ReadPng(path);
  // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
  // the file behind.
  std::remove(path.c_str());
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->width, kScreenWidth);
  ASSERT_EQ(image->height, kScreenHeight);
  ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(image->At(x, y), screen->Pixel(x, y)) << "at " << x << "," << y;
    }
  }
}

TEST(Png, LeavesNoTemporaryFileBehind) {
  Framebuffer screen;
  const std::string path = TempPath("clean.png");
  ASSERT_TRUE(WritePng(screen, path));
  EXPECT_TRUE(Exists(path));
  EXPECT_FALSE(Exists(path + ".tmp"));
  std::remove(path.c_str());
}

TEST(Png, ReplacesAnExistingFile) {
  auto screen = std::make_unique<Framebuffer>();
  const std::string path = TempPath("replace.png");
  { std::ofstream(path) << "not a picture"; }
  screen->PutPixel(5, 5, 3);
  ASSERT_TRUE(WritePng(*screen, path));
  const auto image = ReadPng(path);
  std::remove(path.c_str());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->At(5, 5), 3);
}

TEST(Png, FailsWhenTheDirectoryDoesNotExist) {
  Framebuffer screen;
  std::string why;
  EXPECT_FALSE(WritePng(screen, "/nonexistent-directory/shot.png", &why));
  // This is the C library's text for ENOENT, so the reason must come from the failed system call.
  EXPECT_EQ(why, "No such file or directory");
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives no fixed order, and the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Png, AShotLeavesEverythingElseInItsFolderAlone) {
  guikit::testing::TempDir dir;
  { std::ofstream(dir.File("shot.png.tmp")) << "someone else's"; }
  { std::ofstream(dir.File("shot.png")) << "old"; }
  Framebuffer screen;
  screen.PutPixel(3, 4, 12);
  ASSERT_TRUE(WritePng(screen, dir.File("shot.png")));
  // The exact list also catches a temporary file left under some other name.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"shot.png", "shot.png.tmp"}));
  EXPECT_EQ(Contents(dir.File("shot.png.tmp")), "someone else's");
  const auto image = ReadPng(dir.File("shot.png"));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->At(3, 4), 12);
}

TEST(Png, AShotThroughALinkWritesTheFileItLeadsTo) {
  guikit::testing::TempDir dir;
  std::filesystem::create_directory(dir.File("real"));
  { std::ofstream(dir.File("real/target.png")) << "old"; }
  // A relative link is resolved from the folder it is in, not from the working directory.
  ASSERT_EQ(symlink("real/target.png", dir.File("link.png").c_str()), 0);
  Framebuffer screen;
  screen.PutPixel(0, 0, 9);
  ASSERT_TRUE(WritePng(screen, dir.File("link.png")));
  // is_symlink looks at the link itself. Renaming a new file over link.png would turn it into a
  // regular file and leave the target old.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.png")));
  const auto image = ReadPng(dir.File("real/target.png"));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->At(0, 0), 9);
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"link.png", "real"}));
  EXPECT_EQ(Names(dir.File("real")), (std::vector<std::string>{"target.png"}));
}

TEST(Png, AShotRefusesWhatIsThereAndIsNotARegularFile) {
  guikit::testing::TempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  // Nobody reads this pipe, so a plain blocking open for writing would hang the test instead of
  // failing it.
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  // The link exists but its target does not, and the shot must be refused, not create the target.
  ASSERT_EQ(symlink("nowhere/at/all", dir.File("dangling").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", dir.File("device").c_str()), 0);
  const std::vector<std::string> before = Names(dir.path());
  Framebuffer screen;
  for (const char* name : {"folder", "pipe", "dangling", "device"}) {
    std::string why;
    EXPECT_FALSE(WritePng(screen, dir.File(name), &why)) << name;
    EXPECT_FALSE(why.empty()) << name;
  }
  EXPECT_FALSE(WritePng(screen, "/dev/null"));
  EXPECT_EQ(Names(dir.path()), before);
  EXPECT_TRUE(std::filesystem::is_fifo(dir.File("pipe")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder")));
}

TEST(Png, ANewShotTakesTheUsualModeAndAnOldOneKeepsItsOwn) {
  guikit::testing::TempDir dir;
  // The mask belongs to the whole process, so it is set to a known value and put back after the
  // last write. With it a new file gets 0666 & ~022 = 0644.
  const mode_t mask = umask(022);
  Framebuffer screen;
  ASSERT_TRUE(WritePng(screen, dir.File("new.png")));
  { std::ofstream(dir.File("old.png")) << "old"; }
  // 0640 differs from the 0644 a new file gets, so a replacement that lost the old mode would
  // show.
  ASSERT_EQ(chmod(dir.File("old.png").c_str(), 0640), 0);
  ASSERT_TRUE(WritePng(screen, dir.File("old.png")));
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat(dir.File("new.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ASSERT_EQ(stat(dir.File("old.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The bytes of the PLTE chunk of a PNG file, found by walking its chunks.
std::string PlteChunkOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t at = 8;  // past the signature
  while (at + 8 <= bytes.size()) {
    std::size_t length = 0;
    // Lengths are big-endian: 00 00 00 30 gives 48. The cast stops bytes above 127 from being
    // sign-extended where char is signed.
    for (int i = 0; i < 4; ++i)
      length = length << 8 | static_cast<unsigned char>(bytes[at + i]);
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "PLTE") return bytes.substr(at + 8, length);
    // For example, IHDR has 13 bytes of data, so the walk goes from 8 to 8 + 12 + 13 = 33.
    at += 12 + length;  // length, type, data and checksum
  }
  return {};
}

TEST(Png, ThePaletteIsTheSixteenColoursInOrder) {
  Framebuffer screen;
  const std::string path = TempPath("palette.png");
  ASSERT_TRUE(WritePng(screen, path));
  const std::string plte = PlteChunkOf(path);
  std::remove(path.c_str());
  // The sixteen colours of the PC's screen, written out.
  constexpr std::uint32_t kStandard[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
  };
  // Must stop the test on failure, since the loop below indexes all 48 bytes; a file without the
  // chunk gives an empty string.
  ASSERT_EQ(plte.size(), 3u * 16u);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t got = static_cast<unsigned char>(plte[3 * i]) << 16 |
                              static_cast<unsigned char>(plte[3 * i + 1]) << 8 |
                              static_cast<unsigned char>(plte[3 * i + 2]);
    EXPECT_EQ(got, kStandard[i]) << "colour " << i;
  }
}

TEST(Png, ReadGivesNothingForMissingOrBrokenFiles) {
  EXPECT_FALSE(ReadPng(TempPath("missing.png")).has_value());

  const std::string text = TempPath("text.png");
  { std::ofstream(text) << "this is not a PNG file at all"; }
  EXPECT_FALSE(ReadPng(text).has_value());
  std::remove(text.c_str());

  // A real PNG cut off in the middle of its picture data.
  Framebuffer screen;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      screen.PutPixel(x, y, (x * 7 + y * 3) % 16);
  }
  const std::string cut = TempPath("cut.png");
  ASSERT_TRUE(WritePng(screen, cut));
  // The signature, IHDR and a 48-byte PLTE take 8 + 25 + 60 = 93 bytes, well short of 200.
  ASSERT_EQ(truncate(cut.c_str(), 200), 0);
  EXPECT_FALSE(ReadPng(cut).has_value());
  std::remove(cut.c_str());
}

// Writes a small picture with libpng itself: one byte a pixel in, packed to
// the bit depth; a palette of grey levels when the type is indexed.
bool WriteSmallPng(const char* path, int width, int height, int bit_depth, int color_type,
                   int interlace, const png_byte* pixels) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_bytep rows[16];
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    // 15 * 17 = 255, so the sixteen levels span black to white evenly.
    palette[i].red = palette[i].green = palette[i].blue = static_cast<png_byte>(i * 17);
  }
  // The row table holds 16 entries, so callers must keep the height to 16 or less.
  for (int y = 0; y < height && y < 16; ++y)
    rows[y] = const_cast<png_bytep>(pixels + y * width);
  // Changed after setjmp, so without volatile its value would be indeterminate after a longjmp.
  volatile bool ok = false;
  // With no error handler given, a libpng error jumps back here with a nonzero value and goes
  // straight to the cleanup.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 bit_depth, color_type, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Depth 2 gives 4 entries; depth 8 would give 256, more than the array has, so it stops at 16.
    if (color_type == PNG_COLOR_TYPE_PALETTE)
      png_set_PLTE(png, info, palette, bit_depth < 4 ? 1 << bit_depth : 16);
    png_write_info(png, info);
    png_set_packing(png);
    // For an interlaced picture this call makes all seven passes over the same rows.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // fclose comes first so the file is closed even after an error; it also reports a failed flush.
  return std::fclose(file) == 0 && ok;
}

TEST(Png, ReadsIndexedPicturesOfAnySizeAndDepth) {
  // Values up to 3 fit the smallest depth, 2. There a row of 5 pixels takes 10 bits, so the reader
  // must skip 6 padding bits in its second byte.
  const png_byte pixels[] = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 3, 0, 2, 2, 0};  // 5x3, values 0-3
  for (int depth : {2, 4, 8}) {
    // The third Adam7 pass starts at row 4, so it is empty in a picture 3 high.
    for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
      const std::string path = TempPath("small.png");
      ASSERT_TRUE(
          WriteSmallPng(path.c_str(), 5, 3, depth, PNG_COLOR_TYPE_PALETTE, interlace, pixels));
      const auto image = ReadPng(path);
      std::remove(path.c_str());
      ASSERT_TRUE(image.has_value()) << "depth " << depth << " interlace " << interlace;
      EXPECT_EQ(image->width, 5);
      EXPECT_EQ(image->height, 3);
      EXPECT_EQ(image->pixels, std::vector<std::uint8_t>(std::begin(pixels), std::end(pixels)))
          << "depth " << depth << " interlace " << interlace;
    }
  }
}

TEST(Png, ReadGivesNothingForAPictureThatIsNotIndexed) {
  const png_byte pixels[] = {0, 80, 160, 240, 0, 80, 160, 240};
  const std::string path = TempPath("grey.png");
  // A valid file, so its colour type is what must make ReadPng refuse it.
  ASSERT_TRUE(
      WriteSmallPng(path.c_str(), 4, 2, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, pixels));
  EXPECT_FALSE(ReadPng(path).has_value());
  std::remove(path.c_str());
}

}  // namespace
}  // namespace guikit::platform
