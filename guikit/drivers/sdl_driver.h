// The window driver: a real SDL2 window for people.
#pragma once

#include <memory>

#include "guikit/machine/driver.h"

namespace guikit::platform {

class Recorder;

// The exit code of a program whose display went away under its window (the
// X server ended or closed the connection).
inline constexpr int kDisplayLostExitCode = 4;

// How frames reach the window (GUIKIT_PRESENT): through the window's
// surface, updating only the rectangles that changed, which costs what
// changed where drawing is done by the processor anyway (a software OpenGL,
// SDL's software renderer, a remote display); through SDL's accelerated
// renderer, which redraws the whole window each frame on the graphics card;
// or, automatically, the first where rendering is in software and the
// second where there is a graphics card to render.
enum class PresentPath { kAuto, kSurface, kRenderer };

// A window scaled by a whole factor (0 chooses the largest at which the
// window fits the display). SDL2 itself is loaded when the screen opens.
// Only built when SDL2's headers are found; MakeSdlDriver gives null
// otherwise. With a recorder, the input the window hands on is recorded.
std::unique_ptr<Driver> MakeSdlDriver(int scale, PresentPath present = PresentPath::kAuto,
                                      Recorder* recorder = nullptr);

}  // namespace guikit::platform
