#include "guikit/platform/png.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "guikit/platform/palette.h"

namespace guikit::platform {

namespace {

// libpng reports errors by jumping back to the setjmp of the call in progress.
// The functions that call into libpng therefore hold only plain data, so that
// the jump skips no destructor.

[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Writes 640x480 rows of packed 4-bit colour numbers with the palette.
bool WriteIndexed(std::FILE* file, png_bytepp rows, const png_color* palette) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, kColorCount);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// What ReadIndexed hands back: one byte a pixel, in memory from std::malloc.
struct RawImage {
  png_uint_32 width = 0, height = 0;
  png_bytep pixels = nullptr;
  png_bytepp rows = nullptr;
};

// The largest picture ReadIndexed takes, on each side.
constexpr png_uint_32 kMaxSide = 16384;

bool ReadIndexed(std::FILE* file, RawImage* image) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    std::free(image->rows);
    std::free(image->pixels);
    image->rows = nullptr;
    image->pixels = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) png_error(png, "not indexed");
  image->width = png_get_image_width(png, info);
  image->height = png_get_image_height(png, info);
  if (image->width > kMaxSide || image->height > kMaxSide) png_error(png, "too large");
  png_set_packing(png);  // one byte a pixel whatever the bit depth
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != image->width) png_error(png, "unexpected row size");

  image->pixels = static_cast<png_bytep>(std::malloc(std::size_t{image->width} * image->height));
  image->rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * image->height));
  if (image->pixels == nullptr || image->rows == nullptr) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < image->height; ++y)
    image->rows[y] = image->pixels + y * image->width;
  png_read_image(png, image->rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool Fail(std::string* error, const char* why) {
  if (error != nullptr) *error = why;
  return false;
}

// Where a shot of path goes: the file itself, or the file a link leads to,
// which is written through. Anything that is there and is not a regular file
// (a folder, a device, a pipe, a link to nothing) is refused.
bool ShotTarget(const std::string& path, std::string& target, struct stat& existing, bool& exists,
                std::string* error) {
  target = path;
  exists = false;
  if (lstat(path.c_str(), &existing) != 0) {
    if (errno == ENOENT) return true;
    return Fail(error, std::strerror(errno));
  }
  if (S_ISLNK(existing.st_mode)) {
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return Fail(error, "it is a link that leads to no file");
    target = real;
    std::free(real);
    if (stat(target.c_str(), &existing) != 0) return Fail(error, std::strerror(errno));
  }
  if (!S_ISREG(existing.st_mode)) return Fail(error, "it is there and is not a regular file");
  exists = true;
  return true;
}

}  // namespace

bool WritePng(const Framebuffer& screen, const std::string& path, std::string* error) {
  // Two pixels a byte, the left one in the high nibble.
  constexpr int kRowBytes = kScreenWidth / 2;
  std::vector<png_byte> packed(static_cast<std::size_t>(kRowBytes * kScreenHeight));
  std::vector<png_bytep> rows(kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    png_bytep row = packed.data() + static_cast<std::size_t>(y * kRowBytes);
    const std::uint8_t* pixels = screen.Row(y);
    for (int x = 0; x < kRowBytes; ++x) {
      row[x] = static_cast<png_byte>(((pixels[2 * x] & 0x0F) << 4) | (pixels[2 * x + 1] & 0x0F));
    }
    rows[static_cast<std::size_t>(y)] = row;
  }
  png_color palette[kColorCount];
  for (int i = 0; i < kColorCount; ++i) {
    const Rgb& c = kPalette[static_cast<std::size_t>(i)];
    palette[i] = {c.r, c.g, c.b};
  }

  std::string target;
  struct stat existing {};
  bool exists = false;
  if (!ShotTarget(path, target, existing, exists, error)) return false;

  // Written beside the target under a name of its own and renamed over it, so
  // that the target is never half written and nothing else there is touched.
  const auto slash = target.rfind('/');
  std::string temporary =
      (slash == std::string::npos ? std::string(".") : target.substr(0, slash)) +
      "/.guikit-shot-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return Fail(error, std::strerror(errno));
  mode_t mode = existing.st_mode & 07777;
  if (!exists) {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  std::FILE* file = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    const int cause = errno;
    close(fd);
    unlink(temporary.c_str());
    return Fail(error, std::strerror(cause));
  }
  bool ok = WriteIndexed(file, rows.data(), palette);
  errno = 0;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int cause = errno;
    unlink(temporary.c_str());
    return Fail(error, cause != 0 ? std::strerror(cause) : "the picture could not be written");
  }
  return true;
}

std::optional<IndexedImage> ReadPng(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  RawImage raw;
  const bool ok = ReadIndexed(file, &raw);
  std::fclose(file);
  if (!ok) return std::nullopt;

  IndexedImage image;
  image.width = static_cast<int>(raw.width);
  image.height = static_cast<int>(raw.height);
  image.pixels.assign(raw.pixels, raw.pixels + std::size_t{raw.width} * raw.height);
  std::free(raw.rows);
  std::free(raw.pixels);
  return image;
}

}  // namespace guikit::platform
