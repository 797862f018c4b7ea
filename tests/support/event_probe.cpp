/*
 * Calls a view's event handler once and packs what came of it into an Answer, and collects the
 * result codes that reach a window.
 */
#include "support/event_probe.h"

#include "guikit/core/events.h"
#include "support/fake_input.h"

namespace guikit::testing {

Answer Offer(View& v, std::uint8_t phase, std::uint8_t extended, std::uint8_t code) {
  ExtendedEvent = extended;
  std::uint8_t handled = 77;
  Answer a;
  try {
    a.result = v.HandleEvent(phase, code, handled);
  } catch (const InputRanOut&) {
    a.waited = true;
  }
  // Copied after the catch, so the answer holds what the view had written even if it was stopped
  // while waiting.
  a.handled = handled;
  return a;
}

std::uint8_t ResultRecorder::HandleEvent(std::uint8_t Phase, std::uint8_t Code,
                                         std::uint8_t& Handled) {
  if (Phase == ResultPhase) {
    results.push_back(Code);
    Handled = 0;
    return 0;
  }
  return Window::HandleEvent(Phase, Code, Handled);
}

}  // namespace guikit::testing
