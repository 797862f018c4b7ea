#include "guikit/drivers/sdl/sdl_window.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "guikit/drivers/frame_rgb.h"
#include "guikit/drivers/pointer_shape.h"
#include "guikit/drivers/sdl/scope_exit.h"
#include "guikit/drivers/sdl/sdl_library.h"
#include "guikit/machine/diagnostics.h"
#include "guikit/machine/program_exit.h"

namespace guikit::platform {
namespace {

using Micros = std::chrono::microseconds;

// The shortest time between two presented frames (about 60 a second).
constexpr Micros kFrameInterval{16667};
// Room left around the window for its frame, before the window manager tells
// how large the frame is: twice a frame of borders and a title bar, since
// managers differ in whether a centred window has its inside or its frame at
// the requested place; with twice the frame around it, the whole frame stays
// on the display either way.
constexpr int kGuessedFrameWidth = 2 * 8;
constexpr int kGuessedFrameHeight = 2 * 40;
constexpr int kMaxScale = 16;
// How many of the window's first events may tell its frame's size.
constexpr int kFitTries = 20;

// SDL's video drivers that draw nowhere a person can see.
constexpr std::array<std::string_view, 2> kHeadlessVideoDrivers = {"offscreen", "dummy"};

}  // namespace

bool SdlWindow::Open(std::string& error) {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  sdl_ = LoadSdl(error);
  if (sdl_ == nullptr) return false;
  const Sdl& sdl = *sdl_;

  // Keep the default signal handling: Ctrl+C must stop a program that is busy.
  sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // With only an X display named, SDL has nothing else to try; so it says
  // why that display did not open, instead of falling back on a video
  // driver that shows nothing.
  const bool x_only = set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
  if (x_only) sdl.SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (sdl.SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = x_only ? std::string("cannot open the X display ") + std::getenv("DISPLAY") +
                         " (SDL: " + sdl.SDL_GetError() + ")"
                   : std::string("SDL cannot open a display: ") + sdl.SDL_GetError();
    return false;
  }
  // From here on, a failure undoes whatever was made, down to SDL itself.
  // The reason is taken from SDL before that.
  ScopeExit undo([this] { Destroy(); });
  if (!ShowsAScreen()) {
    error = std::string("no display: SDL found only its \"") + sdl.SDL_GetCurrentVideoDriver() +
            "\" video driver, which shows nothing";
    return false;
  }

  const int scale = ChooseScale();
  window_ =
      sdl.SDL_CreateWindow(ProgramName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                           kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    error = std::string("SDL cannot open a window: ") + sdl.SDL_GetError();
    return false;
  }
  sdl.SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  fit_tries_ = requested_scale_ == 0 ? kFitTries : 0;

  sdl.SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  renderer_ = sdl.SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = sdl.SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr ||
      sdl.SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight) != 0 ||
      !CreateTextures()) {
    error = std::string("SDL cannot draw in its window: ") + sdl.SDL_GetError();
    return false;
  }
  undo.Dismiss();

  sdl.SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  cursor_.Hide(sdl);
  MakeCursor();
  sdl.SDL_StartTextInput();

  pixels_.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
  full_upload_ = true;
  redraw_ = true;
  pointer_changed_ = true;
  next_frame_ = Clock::now();
  return true;
}

bool SdlWindow::ShowsAScreen() const {
  // Without a display SDL may fall back on video drivers that show nothing;
  // those count as no screen unless asked for by name.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && *asked != '\0') return true;
  const char* driver = sdl_->SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view name = driver;
  return std::find(kHeadlessVideoDrivers.begin(), kHeadlessVideoDrivers.end(), name) ==
         kHeadlessVideoDrivers.end();
}

int SdlWindow::ChooseScale() const {
  if (requested_scale_ > 0) return requested_scale_;
  SDL_Rect usable;
  if (sdl_->SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return FittingScale(usable.w, usable.h, kGuessedFrameWidth, kGuessedFrameHeight, kMaxScale);
}

// Once the window has its frame, the window manager tells how large the
// frame is; a scale chosen on the guess that proves too large then comes
// down (twice the frame left around the window, as for the guess). True once
// that is settled; false while the frame is not known (a frame of nothing
// may only mean that the manager has not said yet).
bool SdlWindow::KeepOnDisplay() {
  const Sdl& sdl = *sdl_;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (sdl.SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return false;
  if (top == 0 && left == 0 && bottom == 0 && right == 0) return false;
  const int display = std::max(0, sdl.SDL_GetWindowDisplayIndex(window_));
  SDL_Rect usable;
  if (sdl.SDL_GetDisplayUsableBounds(display, &usable) != 0) return true;
  const int scale =
      FittingScale(usable.w, usable.h, 2 * (left + right), 2 * (top + bottom), kMaxScale);
  int shown_w = 0, shown_h = 0;
  sdl.SDL_GetWindowSize(window_, &shown_w, &shown_h);
  if (kScreenWidth * scale >= shown_w) return true;
  sdl.SDL_SetWindowSize(window_, kScreenWidth * scale, kScreenHeight * scale);
  sdl.SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                            SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  return true;
}

bool SdlWindow::CreateTextures() {
  const Sdl& sdl = *sdl_;
  screen_texture_ = sdl.SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  pointer_texture_ = sdl.SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, kPointerWidth, kPointerHeight);
  if (screen_texture_ == nullptr || pointer_texture_ == nullptr) return false;
  const std::vector<std::uint32_t> shape = PointerPicture(1);
  sdl.SDL_UpdateTexture(pointer_texture_, nullptr, shape.data(), kPointerWidth * 4);
  sdl.SDL_SetTextureBlendMode(pointer_texture_, SDL_BLENDMODE_BLEND);
  return true;
}

void SdlWindow::DestroyTextures() {
  if (pointer_texture_ != nullptr) sdl_->SDL_DestroyTexture(pointer_texture_);
  if (screen_texture_ != nullptr) sdl_->SDL_DestroyTexture(screen_texture_);
  pointer_texture_ = nullptr;
  screen_texture_ = nullptr;
}

void SdlWindow::Close() {
  if (window_ != nullptr) Destroy();
}

void SdlWindow::Destroy() {
  if (!display_lost_) {
    try {
      const Sdl& sdl = *sdl_;
      if (window_ != nullptr) sdl.SDL_StopTextInput();
      DestroyTextures();
      if (renderer_ != nullptr) sdl.SDL_DestroyRenderer(renderer_);
      if (window_ != nullptr) sdl.SDL_DestroyWindow(window_);
      cursor_.Free(sdl);
      sdl.SDL_Quit();
    } catch (const ProgramExit&) {
      // The display went away as the window closed: the program ends anyway.
    }
  }
  // After the display's loss the host is gone with everything it held.
  cursor_.Forget();
  screen_texture_ = pointer_texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlWindow::WindowChanged(const SDL_WindowEvent& event) {
  if (fit_tries_ > 0) fit_tries_ = KeepOnDisplay() ? 0 : fit_tries_ - 1;
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      MakeCursor();
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      redraw_ = true;
      break;
    default:
      break;
  }
}

void SdlWindow::RenderDeviceReset() {
  DestroyTextures();
  CreateTextures();
  full_upload_ = true;
  redraw_ = true;
}

// Fullscreen on the desktop's own mode: the screen keeps its whole-number
// scale, centred, with black around it. A window manager makes a window
// fullscreen when asked; without one (no frame around the window) the window
// itself loses its frame and covers the display.
void SdlWindow::ToggleFullscreen() {
  const Sdl& sdl = *sdl_;
  fit_tries_ = 0;
  if (!fullscreen_) {
    sdl.SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    sdl.SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool framed = sdl.SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                        top + left + bottom + right > 0;
    SDL_Rect display;
    if (!framed && sdl.SDL_GetDisplayBounds(std::max(0, sdl.SDL_GetWindowDisplayIndex(window_)),
                                            &display) == 0) {
      sdl.SDL_SetWindowBordered(window_, SDL_FALSE);
      sdl.SDL_SetWindowSize(window_, display.w, display.h);
      sdl.SDL_PumpEvents();
      sdl.SDL_SetWindowPosition(window_, display.x, display.y);
      covering_ = true;
    } else {
      sdl.SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    fullscreen_ = true;
  } else {
    if (covering_) {
      sdl.SDL_SetWindowBordered(window_, SDL_TRUE);
    } else {
      sdl.SDL_SetWindowFullscreen(window_, 0);
    }
    sdl.SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    sdl.SDL_PumpEvents();
    sdl.SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    fullscreen_ = covering_ = false;
  }
  MakeCursor();
  redraw_ = true;
}

void SdlWindow::MakeCursor() {
  int out_w = 0, out_h = 0;
  if (sdl_->SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0) return;
  // No host cursor: frames show the pointer from now on.
  if (!cursor_.Make(*sdl_, ShownScale(out_w, out_h))) pointer_changed_ = true;
}

void SdlWindow::FollowPointer(Mouse& mouse) {
  if (!mouse.TakePointerChanged()) return;
  if (!cursor_.Made()) {
    pointer_changed_ = true;
    return;
  }
  cursor_.Follow(*sdl_, mouse.PointerShown());
}

void SdlWindow::Present(Framebuffer& screen, const Mouse& mouse) {
  const Sdl& sdl = *sdl_;
  // The next deadline counts from the start of this frame, so the time a
  // frame takes does not slow the rate down.
  next_frame_ = Clock::now() + kFrameInterval;
  ChangedRowRuns(screen, full_upload_, runs_);
  for (const RowRun& run : runs_) {
    std::uint32_t* rows_rgb = &pixels_[static_cast<std::size_t>(run.first) * kScreenWidth];
    FrameToRgb(screen, run.first, run.count, rows_rgb, kScreenWidth);
    const SDL_Rect rows{0, run.first, kScreenWidth, run.count};
    sdl.SDL_UpdateTexture(screen_texture_, &rows, rows_rgb,
                          kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
  }
  screen.ClearDirty();
  full_upload_ = false;
  redraw_ = false;
  pointer_changed_ = false;

  sdl.SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl.SDL_RenderClear(renderer_);
  sdl.SDL_RenderCopy(renderer_, screen_texture_, nullptr, nullptr);
  if (!cursor_.Made() && mouse.PointerShown()) {
    const SDL_Rect at{mouse.X() - kPointerHotX, mouse.Y() - kPointerHotY, kPointerWidth,
                      kPointerHeight};
    sdl.SDL_RenderCopy(renderer_, pointer_texture_, nullptr, &at);
  }
  sdl.SDL_RenderPresent(renderer_);
}

}  // namespace guikit::platform
