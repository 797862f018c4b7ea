// The host's own cursor in our pointer's picture, at the scale the screen
// shows at, so that moving the pointer presents no frame.
#pragma once

#include <SDL.h>

namespace guikit::platform {

struct Sdl;

class HostCursor {
 public:
  // Hides the host's cursor, as the window opens, until the emulated pointer
  // shows.
  void Hide(const Sdl& sdl);
  // Makes the cursor for a screen shown at scale and puts it in place,
  // unless it is made for that scale already. False when the host makes
  // none; a cursor made before stays then.
  bool Make(const Sdl& sdl, int scale);
  bool Made() const { return cursor_ != nullptr; }
  // Shows or hides the host's cursor with the emulated pointer.
  void Follow(const Sdl& sdl, bool shown);
  // Frees the cursor, with the window closed.
  void Free(const Sdl& sdl);
  // Lets go of the cursor without asking the host, which is gone with it.
  void Forget() { cursor_ = nullptr; }

 private:
  SDL_Cursor* cursor_ = nullptr;
  int scale_ = 0;
  bool shown_ = false;
};

}  // namespace guikit::platform
