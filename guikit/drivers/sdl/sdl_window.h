// The window the screen shows in: opening and closing it, its scale and its
// place on the display, fullscreen, the pointer's look, and presenting
// frames, at most about 60 a second. What comes in from the host is the
// driver's; this is what goes out to it.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "guikit/drivers/frame_rgb.h"
#include "guikit/drivers/host_window.h"
#include "guikit/drivers/sdl/sdl_cursor.h"
#include "guikit/drivers/sdl_driver.h"
#include "guikit/machine/framebuffer.h"
#include "guikit/machine/mouse.h"

namespace guikit::platform {

struct Sdl;

class SdlWindow {
 public:
  using Clock = std::chrono::steady_clock;

  // scale is the window's whole scale factor; 0 chooses the largest at which
  // the window fits the display.
  // present is the way frames reach the window (see PresentPath).
  SdlWindow(int scale, PresentPath present) : requested_scale_(scale), requested_path_(present) {}
  ~SdlWindow() { Close(); }
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Loads SDL2 and opens the window; false, with the reason in error and
  // nothing left open, when it cannot.
  bool Open(std::string& error);
  bool IsOpen() const { return window_ != nullptr; }
  // SDL2 as loaded; only while the window is open.
  const Sdl& sdl() const { return *sdl_; }
  void Close();
  // Called when the connection to the display is gone: closing asks
  // nothing of the host any more.
  void DisplayLost() { display_lost_ = true; }

  // What the host tells of the window.
  void WindowChanged(const SDL_WindowEvent& event);
  void RenderTargetsReset() { redraw_ = true; }
  void RenderDeviceReset();
  void ToggleFullscreen();

  // Shows or hides the host cursor with the emulated pointer; where frames
  // draw the pointer, a change of it asks for a frame.
  void FollowPointer(Mouse& mouse);

  // The next frame uploads the whole screen, as after the screen reopened.
  void UploadAll() { full_upload_ = true; }
  bool FramePending(const Framebuffer& screen) const {
    return redraw_ || full_upload_ || screen.AnyDirty() || (pointer_changed_ && !cursor_.Made());
  }
  // When the next frame may be presented.
  Clock::time_point NextFrame() const { return next_frame_; }
  bool FrameDue() const { return Clock::now() >= next_frame_; }
  // Uploads the rows that changed and shows the frame, with the pointer
  // drawn over it where the host makes no cursor.
  void Present(Framebuffer& screen, const Mouse& mouse);
  // Turns a mouse event's place in the window into one on the screen, as
  // the renderer does for its own events: the surface path's are the
  // window's pixels.
  void MapPointer(SDL_Event& event) const;
  // The path taken; only while the window is open.
  bool ThroughSurface() const { return surface_path_; }

 private:
  // Undoes what Open made, SDL itself last.
  void Destroy();
  bool ShowsAScreen() const;
  int ChooseScale() const;
  bool KeepOnDisplay();
  // Makes the renderer and its textures; false, with SDL's reason left,
  // when it cannot.
  bool CreateRenderer();
  bool CreateTextures();
  void DestroyTextures();
  // The size frames are drawn at: the renderer's output, or the window's.
  bool OutputSize(int& w, int& h) const;
  // Where the picture shows in a surface of w x h: its scale and top-left
  // corner.
  void PlacePicture(int w, int h);
  void PresentThroughRenderer(const Mouse& mouse);
  void PresentThroughSurface(Framebuffer& screen, const Mouse& mouse);
  // Draws the pointer over the surface where the host makes no cursor, and
  // takes back the last one drawn, through the rectangles to update.
  void PointerOnSurface(SDL_Surface& surface, const Mouse& mouse, bool whole);
  // Makes the host cursor at the scale the screen shows at; where the host
  // makes none, frames draw the pointer from then on.
  void MakeCursor();

  int requested_scale_;
  PresentPath requested_path_;
  bool surface_path_ = false;  // frames go to the window's surface, not a renderer
  const Sdl* sdl_ = nullptr;
  bool display_lost_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_texture_ = nullptr;
  SDL_Texture* pointer_texture_ = nullptr;  // drawn when there is no host cursor
  HostCursor cursor_;
  int fit_tries_ = 0;  // window events left at which to fit the window to the display
  bool fullscreen_ = false;
  bool covering_ = false;          // fullscreen by covering the display, with no frame
  SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before fullscreen

  std::vector<std::uint32_t> pixels_;  // the rows being uploaded, as ARGB
  std::vector<RowRun> runs_;
  // The surface path's: the screen as last shown (stored as PackedRow), the
  // surface's size and the picture's place in it, the pointer's last place
  // drawn, and the rectangles a frame updates.
  std::vector<std::uint8_t> shown_;
  int surface_w_ = 0, surface_h_ = 0, shown_scale_ = 1, origin_x_ = 0, origin_y_ = 0;
  SDL_Rect pointer_drawn_{0, 0, 0, 0};
  int pointer_scale_ = 0;
  std::vector<std::uint32_t> pointer_picture_;
  std::vector<SDL_Rect> update_;
  bool pointer_changed_ = false;
  bool redraw_ = false;      // the window needs the last frame again
  bool full_upload_ = true;  // the texture holds nothing usable yet
  Clock::time_point next_frame_{};
};

}  // namespace guikit::platform
