/*
 * Turns the GUIKIT_ environment variables into a Settings, and a Settings into the driver the
 * program shows its screen through. ReadSettings checks the text of the variables and stores what
 * they say; MakeDriver then takes the driver's name, script, record path, scale and present path
 * from the same Settings. Both stop at the first problem and leave a message for the user in
 * error.
 */
#include "guikit/drivers/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "guikit/drivers/basic_drivers.h"
#include "guikit/drivers/headless_driver.h"
#include "guikit/drivers/sdl_driver.h"
#include "guikit/session/recorder.h"
#include "guikit/session/script.h"
#ifdef __EMSCRIPTEN__
#include "guikit/drivers/canvas_driver.h"
#endif

namespace guikit::platform {

namespace {

constexpr std::size_t kMinHeap = 1024;
// 67108864 bytes, the figure the GUIKIT_HEAP message shows as the upper bound.
constexpr std::size_t kMaxHeap = std::size_t{64} * 1024 * 1024;
constexpr int kMaxScale = 16;

// A variable's value; an empty one counts as not set.
std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  // Copied, since the text getenv points to may change when the environment does.
  return std::string(value);
}

// The headless driver's script; nullopt with a message in error when it
// cannot be read or has a bad line.
std::optional<Script> HeadlessScript(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "cannot read script: GUIKIT_SCRIPT is not set";
    return std::nullopt;
  }
  std::string why;
  const auto text = ReadScriptFile(path, why);
  if (!text) {
    error = "cannot read script " + ShownPath(path) + ": " + why;
    return std::nullopt;
  }
  std::string wrong;
  // Neither why nor wrong names the file, so the path is put in front of both.
  auto script = ParseScript(*text, wrong);
  if (!script) {
    error = ShownPath(path) + ": " + wrong;
    return std::nullopt;
  }
  return script;
}

}  // namespace

// A variable that is not set leaves its field as the caller had it. Fields are stored as they are
// read, so a false return can leave some changed: with GUIKIT_DRIVER=none and GUIKIT_SCALE=17,
// driver is already "none" when the scale is refused.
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
    // The range starts at 1, so 0, which lets the window choose its own scale, cannot be asked for
    // here; leaving the variable unset keeps the scale settings came with.
    const auto factor = ParseDecimal(*scale, 1, kMaxScale);
    if (!factor) {
      error = "GUIKIT_SCALE is \"" + ShownText(*scale) + "\"; expected a whole number from 1 to " +
              std::to_string(kMaxScale);
      return false;
    }
    settings.scale = static_cast<int>(*factor);
  }
  if (const auto present = Env("GUIKIT_PRESENT")) {
    if (*present == "auto") {
      settings.present = PresentPath::kAuto;
    } else if (*present == "surface") {
      settings.present = PresentPath::kSurface;
    } else if (*present == "renderer") {
      settings.present = PresentPath::kRenderer;
    } else {
      error =
          "GUIKIT_PRESENT is \"" + ShownText(*present) + "\"; expected auto, surface or renderer";
      return false;
    }
  }
  return true;
}

// Gives null with error set on failure. A null recorder means that nothing is recorded, whatever
// settings.record says.
std::unique_ptr<Driver> MakeDriver(const Settings& settings, std::string& error,
                                   std::unique_ptr<Recorder>* recorder) {
  const bool headless = settings.driver == "headless";
  // Checked here too, as the last branch below takes whatever name is left for sdl.
  bool known = headless || settings.driver == "none" || settings.driver == "sdl";
#ifdef __EMSCRIPTEN__
  known = known || settings.driver == "canvas";
#endif
  if (!known) {
    error = "unknown driver \"" + ShownText(settings.driver) + "\"; expected sdl, headless or none";
    return nullptr;
  }
  std::optional<Script> script;
  if (headless) {
    // Parsed ahead of the recorder, so a bad script returns before any recording is begun.
    script = HeadlessScript(settings.script, error);
    if (!script) return nullptr;
  }
  // The recording is opened only once the driver can be built.
  Recorder* recording = nullptr;
  if (recorder != nullptr) {
    *recorder = MakeRecorder(settings.record, headless ? settings.script : std::string());
    if (*recorder != nullptr && !(*recorder)->Refusal().empty()) {
      // Copied out before the reset, which destroys the recorder that gave the message.
      error = (*recorder)->Refusal();
      recorder->reset();
      return nullptr;
    }
    // Only borrowed: the caller owns the recorder and must keep it while the driver uses it.
    recording = recorder->get();
  }
  std::unique_ptr<Driver> driver;
  if (settings.driver == "none") {
    driver = std::make_unique<NoScreenDriver>();
  } else if (headless) {
    driver = std::make_unique<HeadlessDriver>(std::move(*script), recording);
#ifdef __EMSCRIPTEN__
  } else if (settings.driver == "canvas") {
    driver = MakeCanvasDriver();
#endif
  } else {
    // Without SDL2 in the build there is no window; the program finds no
    // graphics hardware then and says why.
    driver = MakeSdlDriver(settings.scale, settings.present, recording);
    // Not a failure to the caller: error stays untouched and the driver returned carries the
    // explanation itself.
    if (driver == nullptr) {
      driver = std::make_unique<NoScreenDriver>(
          "no window: this build has no window driver, SDL2 was not found when it was built; "
          "GUIKIT_DRIVER=headless runs without a display");
    }
  }
  if (recording != nullptr) return std::make_unique<RecordingDriver>(std::move(driver), *recording);
  return driver;
}

}  // namespace guikit::platform
