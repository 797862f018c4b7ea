#include "guikit/drivers/sdl/x_errors.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

#include "guikit/drivers/sdl/sdl_library.h"
#include "guikit/drivers/sdl_driver.h"
#include "guikit/machine/diagnostics.h"
#include "guikit/machine/program_exit.h"

namespace guikit::platform {
namespace {

constexpr const char* kX11Library = "libX11.so.6";

// The one whose window is open, for the display connection's loss, which the
// host reports outside any call of ours that could return an error.
DisplayWatcher* watcher = nullptr;

// What Xlib calls when the display connection breaks. It must not return,
// or Xlib ends the program itself: the program ends through the usual path,
// writing its final shot, unless this happens again on the way out.
int OnXDisplayLost(void* /*display*/) {
  static bool lost = false;
  if (lost || watcher == nullptr) std::_Exit(kDisplayLostExitCode);
  lost = true;
  watcher->DisplayLost();
  Report("the connection to the display is lost (the X server ended or closed it)");
  throw ProgramExit{kDisplayLostExitCode};
}

// What Xlib calls when the display refuses a request. Xlib's own handler
// ends the program; a refused request is not worth that, so it is reported,
// once, and the program goes on.
int OnXRequestRefused(void* /*display*/, void* /*error*/) {
  static bool reported = false;
  if (!reported) {
    Report("the display refused a request; the window may not show everything right");
    reported = true;
  }
  return 0;
}

// SDL loads Xlib itself, so the handlers' setters are found there.
void FollowXErrors(const Sdl& sdl) {
  if (std::string_view(sdl.SDL_GetCurrentVideoDriver()) != "x11") return;
  void* xlib = dlopen(kX11Library, RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using IoHandler = int (*)(void*);
  using SetIoHandler = IoHandler (*)(IoHandler);
  using ErrorHandler = int (*)(void*, void*);
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
  if (auto set = reinterpret_cast<SetIoHandler>(dlsym(xlib, "XSetIOErrorHandler"))) {
    set(&OnXDisplayLost);
  }
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"))) {
    set(&OnXRequestRefused);
  }
}

}  // namespace

void WatchDisplay(const Sdl& sdl, DisplayWatcher& new_watcher) {
  watcher = &new_watcher;
  FollowXErrors(sdl);
}

void StopWatchingDisplay(const DisplayWatcher& old_watcher) {
  if (watcher == &old_watcher) watcher = nullptr;
}

}  // namespace guikit::platform
