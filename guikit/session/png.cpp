#include "guikit/session/png.h"

#include <dlfcn.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "guikit/machine/palette.h"

namespace guikit::platform {

namespace {

// libpng is loaded the first time a picture is written or read: a program
// that takes no shot starts without it (and zlib under it).
#define GUIKIT_PNG_NAME(x) #x
#define GUIKIT_PNG_NUMBER(x) GUIKIT_PNG_NAME(x)
constexpr const char* kPngLibrary = "libpng" GUIKIT_PNG_NUMBER(
    PNG_LIBPNG_VER_DLLNUM) ".so." GUIKIT_PNG_NUMBER(PNG_LIBPNG_VER_SONUM);
#undef GUIKIT_PNG_NUMBER
#undef GUIKIT_PNG_NAME

#define GUIKIT_PNG_FUNCTIONS(F) \
  F(png_create_info_struct)     \
  F(png_create_read_struct)     \
  F(png_create_write_struct)    \
  F(png_destroy_read_struct)    \
  F(png_destroy_write_struct)   \
  F(png_error)                  \
  F(png_get_color_type)         \
  F(png_get_image_height)       \
  F(png_get_image_width)        \
  F(png_get_rowbytes)           \
  F(png_init_io)                \
  F(png_longjmp)                \
  F(png_read_end)               \
  F(png_read_image)             \
  F(png_read_info)              \
  F(png_read_update_info)       \
  F(png_set_IHDR)               \
  F(png_set_interlace_handling) \
  F(png_set_longjmp_fn)         \
  F(png_set_packing)            \
  F(png_set_PLTE)               \
  F(png_write_end)              \
  F(png_write_image)            \
  F(png_write_info)

struct PngLibrary {
#define GUIKIT_PNG_POINTER(name) decltype(&::name) name = nullptr;
  GUIKIT_PNG_FUNCTIONS(GUIKIT_PNG_POINTER)
#undef GUIKIT_PNG_POINTER
};

// libpng, loaded once; null, with the reason in why, when it cannot be.
const PngLibrary* LoadPng(std::string& why) {
  static std::string failure;
  static const PngLibrary* const loaded = []() -> const PngLibrary* {
    void* library = dlopen(kPngLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* reason = dlerror();
      failure = std::string("cannot load ") + (reason != nullptr ? reason : kPngLibrary);
      return nullptr;
    }
    static PngLibrary png;
#define GUIKIT_PNG_LOOKUP(name)                                                \
  png.name = reinterpret_cast<decltype(png.name)>(dlsym(library, #name));      \
  if (png.name == nullptr) {                                                   \
    failure = std::string("cannot use ") + kPngLibrary + ": it has no " #name; \
    return nullptr;                                                            \
  }
    GUIKIT_PNG_FUNCTIONS(GUIKIT_PNG_LOOKUP)
#undef GUIKIT_PNG_LOOKUP
    return &png;
  }();
  if (loaded == nullptr) why = failure;
  return loaded;
}

// The library while a picture is written or read, for the error handler.
const PngLibrary* lib = nullptr;

// libpng reports errors by jumping back to the setjmp of the call in progress.
// The functions that call into libpng therefore hold only plain data, so that
// the jump skips no destructor.

[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) {
  lib->png_longjmp(png, 1);
  std::abort();  // not reached: the jump does not come back
}
void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Writes 640x480 rows of packed 4-bit colour numbers with the palette.
bool WriteIndexed(std::FILE* file, png_bytepp rows, const png_color* palette) {
  png_structp png =
      lib->png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = lib->png_create_info_struct(png);
  if (info == nullptr) {
    lib->png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(*lib->png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf)))) {
    lib->png_destroy_write_struct(&png, &info);
    return false;
  }
  lib->png_init_io(png, file);
  lib->png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 4, PNG_COLOR_TYPE_PALETTE,
                    PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  lib->png_set_PLTE(png, info, palette, kColorCount);
  lib->png_write_info(png, info);
  lib->png_write_image(png, rows);
  lib->png_write_end(png, nullptr);
  lib->png_destroy_write_struct(&png, &info);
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
      lib->png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = lib->png_create_info_struct(png);
  if (info == nullptr) {
    lib->png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(*lib->png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf)))) {
    std::free(image->rows);
    std::free(image->pixels);
    image->rows = nullptr;
    image->pixels = nullptr;
    lib->png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  lib->png_init_io(png, file);
  lib->png_read_info(png, info);
  if (lib->png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE)
    lib->png_error(png, "not indexed");
  image->width = lib->png_get_image_width(png, info);
  image->height = lib->png_get_image_height(png, info);
  if (image->width > kMaxSide || image->height > kMaxSide) lib->png_error(png, "too large");
  lib->png_set_packing(png);  // one byte a pixel whatever the bit depth
  lib->png_set_interlace_handling(png);
  lib->png_read_update_info(png, info);
  if (lib->png_get_rowbytes(png, info) != image->width) lib->png_error(png, "unexpected row size");

  image->pixels = static_cast<png_bytep>(std::malloc(std::size_t{image->width} * image->height));
  image->rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * image->height));
  if (image->pixels == nullptr || image->rows == nullptr) lib->png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < image->height; ++y)
    image->rows[y] = image->pixels + y * image->width;
  lib->png_read_image(png, image->rows);
  lib->png_read_end(png, nullptr);
  lib->png_destroy_read_struct(&png, &info, nullptr);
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
  std::string why;
  lib = LoadPng(why);
  if (lib == nullptr) {
    if (error != nullptr) *error = why;
    return false;
  }
  // The screen's rows are 4-bit PNG rows already: two pixels a byte, the
  // left one in the high nibble. libpng only reads them.
  std::vector<png_bytep> rows(kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y)
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(screen.PackedRow(y));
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
  std::string why;
  lib = LoadPng(why);
  if (lib == nullptr) return std::nullopt;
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
