#include "guikit/platform/drivers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "guikit/platform/basic_drivers.h"
#include "guikit/platform/headless_driver.h"
#include "guikit/platform/script.h"
#include "guikit/platform/sdl_driver.h"
#ifdef __EMSCRIPTEN__
#include "guikit/platform/canvas_driver.h"
#endif

namespace guikit::platform {

namespace {

constexpr std::size_t kMinHeap = 1024;
constexpr std::size_t kMaxHeap = std::size_t{64} * 1024 * 1024;
constexpr int kMaxScale = 16;

// A variable's value; an empty one counts as not set.
std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::unique_ptr<Driver> MakeHeadlessDriver(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "cannot read script: GUIKIT_SCRIPT is not set";
    return nullptr;
  }
  std::string why;
  const auto text = ReadScriptFile(path, why);
  if (!text) {
    error = "cannot read script " + ShownPath(path) + ": " + why;
    return nullptr;
  }
  std::string wrong;
  auto script = ParseScript(*text, wrong);
  if (!script) {
    error = ShownPath(path) + ": " + wrong;
    return nullptr;
  }
  return std::make_unique<HeadlessDriver>(std::move(*script));
}

}  // namespace

std::optional<std::string> ReadScriptFile(const std::string& path, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    why = "it is not a regular file";
  } else if (info.st_size > static_cast<off_t>(kMaxScriptBytes)) {
    why = "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
  } else {
    // The size a file claims is not trusted (some grow, some claim nothing),
    // only taken as a hint: the text is read straight into a string with
    // room for it and one byte more, and grows when that fills up.
    const auto claimed = static_cast<std::size_t>(info.st_size);
    text.resize(claimed + 1);
    std::size_t size = 0;
    for (;;) {
      if (size == text.size()) text.resize(std::min(2 * size + 4096, kMaxScriptBytes + 1));
      const ssize_t got = read(fd, text.data() + size, text.size() - size);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        why = std::strerror(errno);
        break;
      }
      if (got == 0) break;
      size += static_cast<std::size_t>(got);
      if (size > kMaxScriptBytes) {
        why = "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        break;
      }
      // A file that holds what it claims and no byte more has ended.
      if (size == claimed && size < text.size()) break;
    }
    text.resize(size);
  }
  close(fd);
  if (!why.empty()) return std::nullopt;
  return text;
}

bool ReadSettings(Settings& settings, std::string& error) {
#ifdef __EMSCRIPTEN__
  // On a web page the screen is the page's canvas.
  settings.driver = "canvas";
#endif
  if (const auto driver = Env("GUIKIT_DRIVER")) {
#ifdef __EMSCRIPTEN__
    const bool canvas = *driver == "canvas";
    const char* const expected = "canvas, sdl, headless or none";
#else
    const bool canvas = false;
    const char* const expected = "sdl, headless or none";
#endif
    if (!canvas && *driver != "sdl" && *driver != "headless" && *driver != "none") {
      error = "GUIKIT_DRIVER is \"" + ShownText(*driver) + "\"; expected " + expected;
      return false;
    }
    settings.driver = *driver;
  }
  if (const auto script = Env("GUIKIT_SCRIPT")) settings.script = *script;
  if (const auto shot = Env("GUIKIT_FINAL_SHOT")) settings.final_shot = *shot;
  if (const auto record = Env("GUIKIT_RECORD")) settings.record = *record;
  if (const auto heap = Env("GUIKIT_HEAP")) {
    const auto size = ParseDecimal(*heap, kMinHeap, kMaxHeap);
    if (!size) {
      error = "GUIKIT_HEAP is \"" + ShownText(*heap) + "\"; expected a byte count from " +
              std::to_string(kMinHeap) + " to " + std::to_string(kMaxHeap);
      return false;
    }
    settings.heap_size = static_cast<std::size_t>(*size);
  }
  if (const auto scale = Env("GUIKIT_SCALE")) {
    const auto factor = ParseDecimal(*scale, 1, kMaxScale);
    if (!factor) {
      error = "GUIKIT_SCALE is \"" + ShownText(*scale) + "\"; expected a whole number from 1 to " +
              std::to_string(kMaxScale);
      return false;
    }
    settings.scale = static_cast<int>(*factor);
  }
  return true;
}

std::unique_ptr<Driver> MakeDriver(const Settings& settings, std::string& error) {
  if (settings.driver == "none") return std::make_unique<NoScreenDriver>();
  if (settings.driver == "headless") return MakeHeadlessDriver(settings.script, error);
#ifdef __EMSCRIPTEN__
  if (settings.driver == "canvas") return MakeCanvasDriver();
#endif
  if (settings.driver == "sdl") {
    // Without SDL2 in the build there is no window; the program finds no
    // graphics hardware then and says why.
    if (auto sdl = MakeSdlDriver(settings.scale)) return sdl;
    return std::make_unique<NoScreenDriver>(
        "no window: this build has no window driver, SDL2 was not found when it was built; "
        "GUIKIT_DRIVER=headless runs without a display");
  }
  error = "unknown driver \"" + ShownText(settings.driver) + "\"; expected sdl, headless or none";
  return nullptr;
}

}  // namespace guikit::platform
