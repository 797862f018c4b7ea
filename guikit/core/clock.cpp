/*
 * Reads the machine's clock, the same one ReadEventBefore checks its wake time against.
 */
#include "guikit/core/clock.h"

#include "guikit/machine/machine.h"

namespace guikit {

std::uint64_t NowMs() {
  return platform::TheMachine().NowMs();
}

}  // namespace guikit
