/*
 * Turns the pointer's picture into an SDL cursor and keeps the host's cursor in step with the
 * emulated pointer, remembering scale and visibility so that Make and Follow do nothing when
 * nothing changed.
 */
#include "guikit/drivers/sdl/sdl_cursor.h"

#include <cstdint>
#include <vector>

#include "guikit/drivers/host_window.h"
#include "guikit/drivers/pointer_shape.h"
#include "guikit/drivers/sdl/sdl_library.h"

namespace guikit::platform {

void HostCursor::Hide(const Sdl& sdl) {
  sdl.SDL_ShowCursor(SDL_DISABLE);
  shown_ = false;
}

bool HostCursor::Make(const Sdl& sdl, int scale) {
  if (cursor_ != nullptr && scale == scale_) return true;
  std::vector<std::uint32_t> picture = PointerPicture(scale);
  const int width = kPointerWidth * scale;
  // The surface borrows picture's pixels instead of copying them, so it must be freed before
  // picture goes out of scope.
  SDL_Surface* surface = sdl.SDL_CreateRGBSurfaceWithFormatFrom(
      picture.data(), width, kPointerHeight * scale, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Cursor* cursor = surface == nullptr ? nullptr
                                          : sdl.SDL_CreateColorCursor(surface, kPointerHotX * scale,
                                                                      kPointerHotY * scale);
  if (surface != nullptr) sdl.SDL_FreeSurface(surface);
  if (cursor == nullptr) return false;
  sdl.SDL_SetCursor(cursor);
  // The old cursor goes only after the new one is set, so the one in use is never freed.
  if (cursor_ != nullptr) sdl.SDL_FreeCursor(cursor_);
  cursor_ = cursor;
  scale_ = scale;
  return true;
}

void HostCursor::Follow(const Sdl& sdl, bool shown) {
  if (shown == shown_) return;
  sdl.SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  shown_ = shown;
}

void HostCursor::Free(const Sdl& sdl) {
  if (cursor_ != nullptr) sdl.SDL_FreeCursor(cursor_);
  cursor_ = nullptr;
}

}  // namespace guikit::platform
