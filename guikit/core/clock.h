// The program's clock.
#pragma once

#include <cstdint>

#include "guikit/machine/cxx20.h"

namespace guikit {

// Milliseconds on the machine's clock since the program started: real time
// in a window or a browser, the script's time when headless, where it moves
// exactly as the script says (each action 10 ms after the one before it,
// plus its waits), so that what a program measures with it repeats on every
// run. It never goes back.
std::uint64_t NowMs();

}  // namespace guikit
