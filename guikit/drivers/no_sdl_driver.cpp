// Built instead of the window driver when SDL2 is not available: there is no
// window driver to make.
#include "guikit/drivers/sdl_driver.h"

namespace guikit::platform {

std::unique_ptr<Driver> MakeSdlDriver(int /*scale*/, PresentPath /*present*/,
                                      Recorder* /*recorder*/) {
  return nullptr;
}

}  // namespace guikit::platform
