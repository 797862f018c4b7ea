// A fuzzed script replayed into a program's event loop, headless, as if the
// program had just started: nothing may crash, overrun or leak, and the
// program ends by itself or when the script has run out.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "guikit/core/events.h"
#include "guikit/core/startup.h"
#include "guikit/drivers/headless_driver.h"
#include "guikit/machine/machine.h"
#include "guikit/session/script.h"

// The program itself, its window in static storage as always.
#include GUIKIT_FUZZ_PROGRAM

namespace {

// The program's window as a fresh start has it: zero-filled, then built.
void FreshWindow() {
  using WindowType = std::remove_reference_t<decltype(window)>;
  window.~WindowType();
  std::memset(static_cast<void*>(&window), 0, sizeof window);
  new (&window) WindowType();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace guikit::platform;
  std::string error;
  auto script = ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!script) return 0;
#ifdef GUIKIT_FUZZ_MAX_WAIT_MS
  // A program on a timer does a turn's work at every tick of a wait, so an
  // age-long wait is an age of work: such inputs are left out, as the monkey
  // leaves them out for such a program.
  std::uint64_t waited = script->trailing_wait_ms;
  for (const ScriptAction& a : script->actions)
    waited += a.wait_ms;
  if (waited > GUIKIT_FUZZ_MAX_WAIT_MS) return 0;
#endif
  // Shots would write files wherever the input says.
  std::erase_if(script->actions,
                [](const ScriptAction& a) { return a.kind == ScriptAction::Kind::kShot; });
  FreshWindow();
  Machine machine(std::make_unique<HeadlessDriver>(std::move(*script)));
  try {
    guikit::StartGraphics();
    guikit::ProgramMain();
  } catch (const ProgramExit&) {
  }
  return 0;
}
