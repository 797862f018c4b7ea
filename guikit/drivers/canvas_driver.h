// The canvas driver: the screen on a web page's canvas, the page's mouse and
// keyboard fed to the emulated devices. Built only for the web.
#pragma once

#include <memory>

#include "guikit/machine/driver.h"

namespace guikit::platform {

std::unique_ptr<Driver> MakeCanvasDriver();

}  // namespace guikit::platform
