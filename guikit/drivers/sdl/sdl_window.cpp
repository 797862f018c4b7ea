#include "guikit/drivers/sdl/sdl_window.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "guikit/drivers/frame_rgb.h"
#include "guikit/drivers/pointer_shape.h"
#include "guikit/drivers/sdl/present_path.h"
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

  surface_path_ = ChoosePresentPath(requested_path_, LookAtHost(sdl)) == PresentPath::kSurface;
  if (!surface_path_) {
    if (!CreateRenderer()) {
      error = std::string("SDL cannot draw in its window: ") + sdl.SDL_GetError();
      return false;
    }
    // SDL's own software renderer draws the whole window at every frame,
    // where the surface updates only what changed.
    SDL_RendererInfo info;
    if (requested_path_ == PresentPath::kAuto && sdl.SDL_GetRendererInfo(renderer_, &info) == 0 &&
        std::string_view(info.name) == "software") {
      DestroyTextures();
      sdl.SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      surface_path_ = true;
    }
  }
  if (surface_path_) {
    // The window system's own framebuffer (shared memory on X), not one that
    // SDL backs with a renderer of its own.
    sdl.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const SDL_Surface* surface = sdl.SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
      error = std::string("SDL cannot draw in its window: ") + sdl.SDL_GetError();
      return false;
    }
    // Frames are written as 0xAARRGGBB; a display of another pixel layout
    // is left to the renderer, which converts.
    const SDL_PixelFormat& format = *surface->format;
    if (format.BytesPerPixel != 4 || format.Rmask != 0xFF0000 || format.Gmask != 0xFF00 ||
        format.Bmask != 0xFF) {
      surface_path_ = false;
      if (!CreateRenderer()) {
        error = std::string("SDL cannot draw in its window: ") + sdl.SDL_GetError();
        return false;
      }
    }
  }
  undo.Dismiss();

  cursor_.Hide(sdl);
  MakeCursor();
  sdl.SDL_StartTextInput();

  pixels_.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
  if (surface_path_) shown_.assign(kScreenRowBytes * kScreenHeight, 0);
  surface_w_ = surface_h_ = 0;
  PlacePicture(kScreenWidth * scale, kScreenHeight * scale);
  pointer_drawn_ = SDL_Rect{0, 0, 0, 0};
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

bool SdlWindow::CreateRenderer() {
  const Sdl& sdl = *sdl_;
  sdl.SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  renderer_ = sdl.SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = sdl.SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr ||
      sdl.SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight) != 0 ||
      !CreateTextures()) {
    return false;
  }
  sdl.SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  return true;
}

bool SdlWindow::OutputSize(int& w, int& h) const {
  if (renderer_ != nullptr) return sdl_->SDL_GetRendererOutputSize(renderer_, &w, &h) == 0;
  sdl_->SDL_GetWindowSize(window_, &w, &h);
  return w > 0 && h > 0;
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
      // The pointer's events map to the new place at once, before a frame.
      if (surface_path_) PlacePicture(event.data1, event.data2);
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
  if (!surface_path_) {
    DestroyTextures();
    CreateTextures();
  }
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
  if (!OutputSize(out_w, out_h)) return;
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
  // The next deadline counts from the start of this frame, so the time a
  // frame takes does not slow the rate down.
  next_frame_ = Clock::now() + kFrameInterval;
  if (surface_path_) {
    PresentThroughSurface(screen, mouse);
  } else {
    const Sdl& sdl = *sdl_;
    ChangedRowRuns(screen, full_upload_, runs_);
    for (const RowRun& run : runs_) {
      std::uint32_t* rows_rgb = &pixels_[static_cast<std::size_t>(run.first) * kScreenWidth];
      FrameToRgb(screen, run.first, run.count, rows_rgb, kScreenWidth);
      const SDL_Rect rows{0, run.first, kScreenWidth, run.count};
      sdl.SDL_UpdateTexture(screen_texture_, &rows, rows_rgb,
                            kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
    }
    PresentThroughRenderer(mouse);
  }
  screen.ClearDirty();
  full_upload_ = false;
  redraw_ = false;
  pointer_changed_ = false;
}

void SdlWindow::PlacePicture(int w, int h) {
  shown_scale_ = ShownScale(w, h);
  origin_x_ = (w - kScreenWidth * shown_scale_) / 2;
  origin_y_ = (h - kScreenHeight * shown_scale_) / 2;
}

void SdlWindow::MapPointer(SDL_Event& event) const {
  if (!surface_path_) return;
  // Rounded down, so that the bars left of and above the picture lie off it.
  const auto map = [this](Sint32& x, Sint32& y) {
    const auto down = [](int v, int by) { return v >= 0 ? v / by : -((by - 1 - v) / by); };
    x = down(x - origin_x_, shown_scale_);
    y = down(y - origin_y_, shown_scale_);
  };
  if (event.type == SDL_MOUSEMOTION) map(event.motion.x, event.motion.y);
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    map(event.button.x, event.button.y);
  }
}

void SdlWindow::PresentThroughRenderer(const Mouse& mouse) {
  const Sdl& sdl = *sdl_;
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

// Only what changed is written and updated: of the rows marked dirty, the
// columns that differ from the screen as last shown. A new surface (the
// window's size changed) or a frame asked for again takes everything, the
// black around the picture included.
void SdlWindow::PresentThroughSurface(Framebuffer& screen, const Mouse& mouse) {
  const Sdl& sdl = *sdl_;
  SDL_Surface* surface = sdl.SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    full_upload_ = true;  // the next surface takes everything
    return;
  }
  const bool whole =
      full_upload_ || redraw_ || surface->w != surface_w_ || surface->h != surface_h_;
  if (whole) {
    surface_w_ = surface->w;
    surface_h_ = surface->h;
    PlacePicture(surface_w_, surface_h_);
    pointer_drawn_ = SDL_Rect{0, 0, 0, 0};
  }
  // A window smaller than the screen (the host may not keep to the minimum
  // size asked) shows nothing until it grows.
  if (origin_x_ < 0 || origin_y_ < 0) {
    full_upload_ = true;
    return;
  }
  auto* const base = static_cast<std::uint32_t*>(surface->pixels);
  const auto pitch = static_cast<std::size_t>(surface->pitch) / sizeof(std::uint32_t);
  const int s = shown_scale_;
  update_.clear();
  if (whole) {
    for (int y = 0; y < surface_h_; ++y)
      std::fill_n(base + static_cast<std::size_t>(y) * pitch, surface_w_, 0xFF000000u);
    update_.push_back(SDL_Rect{0, 0, surface_w_, surface_h_});
  }
  ChangedRowRuns(screen, whole, runs_);
  for (const RowRun& run : runs_) {
    const ColumnSpan span = whole ? ColumnSpan{0, kScreenWidth - 1}
                                  : ChangedColumns(screen, shown_.data(), run.first, run.count);
    if (span.Empty()) continue;
    const std::size_t row = static_cast<std::size_t>(run.first);
    std::uint32_t* rows_rgb = &pixels_[row * kScreenWidth];
    FrameToRgb(screen, run.first, run.count, rows_rgb, kScreenWidth);
    ScaleRgb(rows_rgb, kScreenWidth, span, run.count, s,
             base + static_cast<std::size_t>(origin_y_ + run.first * s) * pitch + origin_x_, pitch);
    std::memcpy(&shown_[row * kScreenRowBytes], screen.PackedRow(run.first),
                static_cast<std::size_t>(run.count) * kScreenRowBytes);
    if (!whole) {
      update_.push_back(SDL_Rect{origin_x_ + span.first * s, origin_y_ + run.first * s,
                                 (span.last - span.first + 1) * s, run.count * s});
    }
  }
  PointerOnSurface(*surface, mouse, whole);
  if (!update_.empty()) {
    sdl.SDL_UpdateWindowSurfaceRects(window_, update_.data(), static_cast<int>(update_.size()));
  }
}

void SdlWindow::PointerOnSurface(SDL_Surface& surface, const Mouse& mouse, bool whole) {
  auto* const base = static_cast<std::uint32_t*>(surface.pixels);
  const auto pitch = static_cast<std::size_t>(surface.pitch) / sizeof(std::uint32_t);
  const int s = shown_scale_;
  const auto at = [&](int x, int y) {
    return base + static_cast<std::size_t>(origin_y_ + y * s) * pitch + origin_x_ + x * s;
  };
  const auto scaled = [&](const SDL_Rect& r) {
    return SDL_Rect{origin_x_ + r.x * s, origin_y_ + r.y * s, r.w * s, r.h * s};
  };
  // The picture under the pointer drawn last, from the screen's pixels.
  if (pointer_drawn_.w > 0 && !whole) {
    const SDL_Rect& r = pointer_drawn_;
    ScaleRgb(&pixels_[static_cast<std::size_t>(r.y) * kScreenWidth], kScreenWidth,
             ColumnSpan{r.x, r.x + r.w - 1}, r.h, s, at(0, r.y), pitch);
    update_.push_back(scaled(r));
  }
  pointer_drawn_ = SDL_Rect{0, 0, 0, 0};
  if (cursor_.Made() || !mouse.PointerShown()) return;
  if (pointer_scale_ != s) {
    pointer_picture_ = PointerPicture(s);
    pointer_scale_ = s;
  }
  const int left = mouse.X() - kPointerHotX, top = mouse.Y() - kPointerHotY;
  const int x1 = std::max(left, 0), y1 = std::max(top, 0);
  const int x2 = std::min(left + kPointerWidth, kScreenWidth);
  const int y2 = std::min(top + kPointerHeight, kScreenHeight);
  if (x1 >= x2 || y1 >= y2) return;
  const auto picture_w = static_cast<std::size_t>(kPointerWidth * s);
  for (int y = (y1 - top) * s; y < (y2 - top) * s; ++y) {
    const std::uint32_t* from = &pointer_picture_[static_cast<std::size_t>(y) * picture_w];
    std::uint32_t* to =
        base + static_cast<std::size_t>(origin_y_ + top * s + y) * pitch + origin_x_ + left * s;
    for (int x = (x1 - left) * s; x < (x2 - left) * s; ++x) {
      if (from[x] != 0) to[x] = from[x];
    }
  }
  pointer_drawn_ = SDL_Rect{x1, y1, x2 - x1, y2 - y1};
  update_.push_back(scaled(pointer_drawn_));
}

}  // namespace guikit::platform
