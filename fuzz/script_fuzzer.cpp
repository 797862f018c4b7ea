// The script parser on any bytes: it never crashes, and what it says holds
// together: actions name lines of the script, and a message names its line,
// stays short and shows no control byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "guikit/session/script.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = guikit::platform::ParseScript(text, error);
  // Lines end with LF, CR or CR LF: at most one line a byte, and one more.
  const int most_lines = static_cast<int>(size) + 1;
  if (script) {
    Check(error.empty());
    int last = 0;
    for (const auto& action : script->actions) {
      Check(action.line >= 1 && action.line <= most_lines && action.line >= last);
      Check(action.wait_ms <= guikit::platform::kMaxTotalWaitMs);
      last = action.line;
    }
    Check(script->trailing_wait_ms <= guikit::platform::kMaxTotalWaitMs);
  } else {
    Check(error.rfind("line ", 0) == 0);
    const int line = std::atoi(error.c_str() + 5);
    Check(line >= 1 && line <= most_lines);
    Check(error.size() < 1000);
    for (char c : error)
      Check(!(static_cast<unsigned char>(c) < 0x20 || c == 0x7F));
  }
  return 0;
}
