/*
 * Turns environment variables into settings and settings into a screen driver. ReadSettings
 * overwrites just the fields whose variables are set, so the caller's earlier values serve as
 * defaults; MakeDriver then picks the driver by name and, for a headless run, loads and parses the
 * script first. Failures come back as false or a null pointer, with a message for the user in the
 * error string.
 */
#include "guikit/platform/drivers.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "guikit/platform/basic_drivers.h"
#include "guikit/platform/headless_driver.h"
#include "guikit/platform/script.h"
#include "guikit/platform/sdl_driver.h"

namespace guikit::platform {

namespace {

constexpr std::size_t kMinHeap = 1024;
// The message in ReadSettings prints this limit as 67108864.
constexpr std::size_t kMaxHeap = std::size_t{64} * 1024 * 1024;
constexpr int kMaxScale = 16;

// A variable's value; an empty one counts as not set.
std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// Binary mode keeps line endings as they are in the file. A file that opens but is empty gives an
// empty string, not nullopt, so it still reaches the parser.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::unique_ptr<Driver> MakeHeadlessDriver(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "cannot read script: GUIKIT_SCRIPT is not set";
    return nullptr;
  }
  const auto text = ReadFile(path);
  if (!text) {
    error = "cannot read script " + path;
    return nullptr;
  }
  std::string wrong;
  // The parser's message doesn't reach the caller bare: the path is put in front, as in "path:
  // message".
  auto script = ParseScript(*text, wrong);
  if (!script) {
    error = path + ": " + wrong;
    return nullptr;
  }
  return std::make_unique<HeadlessDriver>(std::move(*script));
}

}  // namespace

// Variables are taken in order and stored at once, so a failure leaves the earlier ones applied:
// with a bad GUIKIT_SCALE, the driver and heap size have already changed.
bool ReadSettings(Settings& settings, std::string& error) {
  if (const auto driver = Env("GUIKIT_DRIVER")) {
    if (*driver != "sdl" && *driver != "headless" && *driver != "none") {
      error = "GUIKIT_DRIVER is \"" + *driver + "\"; expected sdl, headless or none";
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
      error = "GUIKIT_HEAP is \"" + *heap + "\"; expected a byte count from " +
              std::to_string(kMinHeap) + " to " + std::to_string(kMaxHeap);
      return false;
    }
    settings.heap_size = static_cast<std::size_t>(*size);
  }
  if (const auto scale = Env("GUIKIT_SCALE")) {
    const auto factor = ParseDecimal(*scale, 1, kMaxScale);
    if (!factor) {
      error = "GUIKIT_SCALE is \"" + *scale + "\"; expected a whole number from 1 to " +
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
  if (settings.driver == "sdl") {
    // Without SDL2 in the build there is no window; the program finds no
    // graphics hardware then and says so.
    if (auto sdl = MakeSdlDriver(settings.scale)) return sdl;
    return std::make_unique<NoScreenDriver>();
  }
  // ReadSettings rejects other names itself, but a driver name set elsewhere, or left empty, ends
  // here.
  error = "unknown driver \"" + settings.driver + "\"; expected sdl, headless or none";
  return nullptr;
}

}  // namespace guikit::platform
