// Choosing the driver from the environment.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "guikit/machine/driver.h"
#include "guikit/session/recorder.h"

namespace guikit::platform {

// How frames reach the window (GUIKIT_PRESENT): through the window's
// surface, updating only the rectangles that changed, which costs what
// changed where drawing is done by the processor anyway (a software OpenGL,
// SDL's software renderer, a remote display); through SDL's accelerated
// renderer, which redraws the whole window each frame on the graphics card;
// or, automatically, the first where rendering is in software and the
// second where there is a graphics card to render.
enum class PresentPath { kAuto, kSurface, kRenderer };

// The settings a program reads from its environment.
struct Settings {
  std::string driver = "sdl";                // GUIKIT_DRIVER: sdl, headless or none
  std::string script;                        // GUIKIT_SCRIPT: the headless driver's input
  std::string final_shot;                    // GUIKIT_FINAL_SHOT: PNG written at the end
  std::size_t heap_size = 0;                 // GUIKIT_HEAP: bytes; 0 for the default
  int scale = 0;                             // GUIKIT_SCALE: window scale; 0 to choose
  std::string record;                        // GUIKIT_RECORD: the script the session is written to
  PresentPath present = PresentPath::kAuto;  // GUIKIT_PRESENT: auto, surface or renderer
};

// Reads the settings; a value that makes no sense is reported in error and
// the result is false.
bool ReadSettings(Settings& settings, std::string& error);

// The driver the settings name; null with a message in error when it cannot
// be built (an unknown name, a script that cannot be read or has a bad line).
// Given a recorder to fill, a session that GUIKIT_RECORD asks to record gets
// its recorder there, which the driver then feeds.
std::unique_ptr<Driver> MakeDriver(const Settings& settings, std::string& error,
                                   std::unique_ptr<Recorder>* recorder = nullptr);

}  // namespace guikit::platform
