// The window driver: a real SDL2 window for people.
#pragma once

#include <memory>

#include "guikit/drivers/settings.h"
#include "guikit/machine/driver.h"

namespace guikit::platform {

class Recorder;

// The exit code of a program whose display went away under its window (the
// X server ended or closed the connection).
inline constexpr int kDisplayLostExitCode = 4;

// A window scaled by a whole factor (0 chooses the largest at which the
// window fits the display). SDL2 itself is loaded when the screen opens.
// Only built when SDL2's headers are found; MakeSdlDriver gives null
// otherwise. With a recorder, the input the window hands on is recorded.
std::unique_ptr<Driver> MakeSdlDriver(int scale, PresentPath present = PresentPath::kAuto,
                                      Recorder* recorder = nullptr);

}  // namespace guikit::platform
