// The window driver: a real SDL2 window for people.
#pragma once

#include <memory>

#include "guikit/platform/driver.h"

namespace guikit::platform {

// A window scaled by a whole factor (0 chooses one that fits the display).
// Only built when SDL2 is found; MakeSdlDriver gives null otherwise.
std::unique_ptr<Driver> MakeSdlDriver(int scale);

}  // namespace guikit::platform
