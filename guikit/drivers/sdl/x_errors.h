// The X display's loss and the requests it refuses, handled our way: Xlib's
// own handlers end the program at once. The loss is told to whoever watches
// the display; a refused request is reported once and the program goes on.
#pragma once

namespace guikit::platform {

struct Sdl;

// Told when the connection to the display is gone: nothing may be asked of
// the host any more.
class DisplayWatcher {
 public:
  virtual void DisplayLost() = 0;

 protected:
  ~DisplayWatcher() = default;
};

// Makes watcher the one told of the display's loss and, when SDL shows its
// window on X, puts our handlers in Xlib's place.
void WatchDisplay(const Sdl& sdl, DisplayWatcher& watcher);
// Called when watcher's window is closed: a loss of the display from then on
// ends the program at once.
void StopWatchingDisplay(const DisplayWatcher& watcher);

}  // namespace guikit::platform
