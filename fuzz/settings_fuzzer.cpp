// The settings from any environment: the values are the input's lines. A
// setting is taken only within its range, and a refusal names the variable.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "guikit/drivers/settings.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

const char* const kVariables[] = {"GUIKIT_DRIVER", "GUIKIT_SCRIPT", "GUIKIT_FINAL_SHOT",
                                  "GUIKIT_HEAP", "GUIKIT_SCALE"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* name : kVariables) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string value(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    // The environment cannot hold a NUL; a value stops there.
    setenv(name, value.c_str(), 1);
  }
  guikit::platform::Settings settings;
  std::string error;
  if (guikit::platform::ReadSettings(settings, error)) {
    Check(error.empty());
    Check(settings.driver == "sdl" || settings.driver == "headless" || settings.driver == "none");
    Check(settings.heap_size == 0 ||
          (settings.heap_size >= 1024 && settings.heap_size <= 64u << 20));
    Check(settings.scale >= 0 && settings.scale <= 16);
    if (settings.driver == "none") {
      std::string why;
      Check(guikit::platform::MakeDriver(settings, why) != nullptr);
    }
  } else {
    Check(error.rfind("GUIKIT_", 0) == 0);
    for (char c : error)
      Check(!(static_cast<unsigned char>(c) < 0x20 || c == 0x7F));
  }
  return 0;
}
