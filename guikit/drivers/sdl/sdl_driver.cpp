// The window driver: the screen shown in an SDL2 window, scaled by a whole
// factor, the host's mouse and keyboard fed to the emulated devices.
//
// SDL2 is loaded when the screen opens, so a program that runs with another
// driver never loads it nor the many libraries it brings. The host's events
// go through the shared input queue (host_input.h). Frames are presented when
// the picture changed, at most about 60 a second, and always before the
// program waits. The pointer is the host's own cursor, made from our
// pointer's picture, so moving it presents nothing; where the host cannot
// make one, the driver draws the pointer over each frame instead. With
// nothing due, an idle step sleeps until the host has something new.
#include "guikit/drivers/sdl_driver.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "guikit/drivers/frame_rgb.h"
#include "guikit/drivers/host_input.h"
#include "guikit/drivers/host_keys.h"
#include "guikit/drivers/host_window.h"
#include "guikit/drivers/pointer_shape.h"
#include "guikit/machine/diagnostics.h"
#include "guikit/machine/framebuffer.h"
#include "guikit/machine/machine.h"
#include "guikit/machine/mouse.h"
#include "guikit/machine/program_exit.h"
#include "guikit/session/recorder.h"

namespace guikit::platform {
namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";
constexpr const char* kX11Library = "libX11.so.6";
constexpr const char* kHeadlessHint = "; GUIKIT_DRIVER=headless runs without a display";

// How long an idle step waits for the host while a mouse button is held: a
// program may be repeating an action for as long as the button stays down.
constexpr int kHeldButtonWaitMs = 10;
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

// The functions of SDL2 the driver calls, looked up when it is loaded.
#define GUIKIT_SDL_FUNCTIONS(F)         \
  F(SDL_CreateColorCursor)              \
  F(SDL_CreateRGBSurfaceWithFormatFrom) \
  F(SDL_CreateRenderer)                 \
  F(SDL_CreateTexture)                  \
  F(SDL_CreateWindow)                   \
  F(SDL_DestroyRenderer)                \
  F(SDL_DestroyTexture)                 \
  F(SDL_DestroyWindow)                  \
  F(SDL_FreeCursor)                     \
  F(SDL_FreeSurface)                    \
  F(SDL_GetCurrentVideoDriver)          \
  F(SDL_GetDisplayBounds)               \
  F(SDL_GetDisplayUsableBounds)         \
  F(SDL_GetError)                       \
  F(SDL_GetRendererOutputSize)          \
  F(SDL_GetWindowBordersSize)           \
  F(SDL_GetWindowDisplayIndex)          \
  F(SDL_GetWindowPosition)              \
  F(SDL_GetWindowSize)                  \
  F(SDL_Init)                           \
  F(SDL_PeepEvents)                     \
  F(SDL_PumpEvents)                     \
  F(SDL_Quit)                           \
  F(SDL_RenderClear)                    \
  F(SDL_RenderCopy)                     \
  F(SDL_RenderPresent)                  \
  F(SDL_RenderSetIntegerScale)          \
  F(SDL_RenderSetLogicalSize)           \
  F(SDL_SetCursor)                      \
  F(SDL_SetHint)                        \
  F(SDL_SetRenderDrawColor)             \
  F(SDL_SetTextureBlendMode)            \
  F(SDL_SetWindowBordered)              \
  F(SDL_SetWindowFullscreen)            \
  F(SDL_SetWindowMinimumSize)           \
  F(SDL_SetWindowPosition)              \
  F(SDL_SetWindowSize)                  \
  F(SDL_ShowCursor)                     \
  F(SDL_StartTextInput)                 \
  F(SDL_StopTextInput)                  \
  F(SDL_UpdateTexture)                  \
  F(SDL_WaitEvent)                      \
  F(SDL_WaitEventTimeout)

struct Sdl {
#define GUIKIT_SDL_POINTER(name) decltype(&::name) name = nullptr;
  GUIKIT_SDL_FUNCTIONS(GUIKIT_SDL_POINTER)
#undef GUIKIT_SDL_POINTER
};

// Loads SDL2 the first time it is asked for; null, with the reason in error,
// when it cannot be loaded. It stays loaded until the program ends.
const Sdl* LoadSdl(std::string& error) {
  static Sdl sdl;
  static bool loaded = false;
  static std::string failure;
  if (loaded) return &sdl;
  if (!failure.empty()) {
    error = failure;
    return nullptr;
  }
  void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    failure = std::string("cannot load SDL2: ") + (why != nullptr ? why : kSdlLibrary);
    error = failure;
    return nullptr;
  }
#define GUIKIT_SDL_LOOKUP(name)                                                  \
  sdl.name = reinterpret_cast<decltype(sdl.name)>(dlsym(library, #name));        \
  if (sdl.name == nullptr) {                                                     \
    failure = std::string("cannot use SDL2: ") + kSdlLibrary + " has no " #name; \
    error = failure;                                                             \
    return nullptr;                                                              \
  }
  GUIKIT_SDL_FUNCTIONS(GUIKIT_SDL_LOOKUP)
#undef GUIKIT_SDL_LOOKUP
  loaded = true;
  return &sdl;
}

// The driver hands SDL's scancodes on as host keys: both are the numbers of
// the USB keyboard usage table.
static_assert(SDL_SCANCODE_A == static_cast<int>(HostKey::kA) &&
              SDL_SCANCODE_0 == static_cast<int>(HostKey::k0) &&
              SDL_SCANCODE_UP == static_cast<int>(HostKey::kUp) &&
              SDL_SCANCODE_F12 == static_cast<int>(HostKey::kF12) &&
              SDL_SCANCODE_KP_0 == static_cast<int>(HostKey::kKeypad0) &&
              SDL_SCANCODE_RGUI == static_cast<int>(HostKey::kRightMeta));

struct ButtonMap {
  std::uint8_t sdl_button;
  MouseButton button;
};

constexpr std::array<ButtonMap, 3> kButtons = {{
    {SDL_BUTTON_LEFT, MouseButton::kLeft},
    {SDL_BUTTON_RIGHT, MouseButton::kRight},
    {SDL_BUTTON_MIDDLE, MouseButton::kMiddle},
}};

class SdlDriver;

// The driver whose window is open, for the display connection's loss, which
// the host reports outside any call of ours that could return an error.
SdlDriver* open_driver = nullptr;

class SdlDriver : public Driver {
 public:
  SdlDriver(int scale, Recorder* recorder)
      : requested_scale_(scale), recorder_(recorder), start_(Clock::now()) {}
  ~SdlDriver() override { Close(); }

  bool OpenScreen() override;
  void Idle() override;
  void Delay(std::uint32_t ms) override;
  std::uint64_t NowMs() const override {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
  }
  void Close() override;

  // Called when the connection to the display is gone: nothing may be asked
  // of the host any more.
  void DisplayLost() {
    display_lost_ = true;
    if (recorder_ != nullptr) recorder_->HostClosed();
  }

 private:
  // Opens the window; false with the reason in error.
  bool OpenWindow(std::string& error);
  bool ShowsAScreen() const;
  int ChooseScale() const;
  bool KeepOnDisplay();
  void FollowXErrors();
  bool CreateTextures();
  void DestroyTextures();

  // Input.
  // Takes the events SDL holds; with pump, asks the host for new ones first.
  void Poll(bool pump);
  // Waits up to timeout_ms (forever when negative) for a host event; true
  // when one came.
  bool WaitForEvent(int timeout_ms);
  void Translate(const SDL_Event& event);
  [[noreturn]] void EndByClose();
  bool HandOn();
  void ToggleFullscreen();

  // Output.
  // Shows or hides the host cursor with the emulated pointer; where frames
  // draw the pointer, a change of it asks for a frame.
  void FollowPointer();
  // Makes the host cursor at the scale the screen shows at; where the host
  // makes none, frames draw the pointer from then on.
  void MakeCursor();
  bool FramePending() const {
    return redraw_ || full_upload_ || machine().screen.AnyDirty() ||
           (pointer_changed_ && cursor_ == nullptr);
  }
  bool FrameDue() const { return Clock::now() >= next_frame_; }
  void Present();
  void SleepUntil(Clock::time_point when);

  int requested_scale_;
  Recorder* recorder_;  // the session's, or null
  Clock::time_point start_;
  const Sdl* sdl_ = nullptr;
  bool reported_ = false;
  bool display_lost_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_texture_ = nullptr;
  SDL_Texture* pointer_texture_ = nullptr;  // drawn when there is no host cursor
  SDL_Cursor* cursor_ = nullptr;            // the host cursor, our pointer's picture
  int fit_tries_ = 0;  // window events left at which to fit the window to the display
  int cursor_scale_ = 0;
  bool cursor_shown_ = false;
  bool fullscreen_ = false;
  bool covering_ = false;          // fullscreen by covering the display, with no frame
  SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before fullscreen

  HostInput input_;

  std::vector<std::uint32_t> pixels_;  // the rows being uploaded, as ARGB
  std::vector<RowRun> runs_;
  bool pointer_changed_ = false;
  bool redraw_ = false;      // the window needs the last frame again
  bool full_upload_ = true;  // the texture holds nothing usable yet
  Clock::time_point next_frame_{};
};

// What Xlib calls when the display connection breaks. It must not return,
// or Xlib ends the program itself: the program ends through the usual path,
// writing its final shot, unless this happens again on the way out.
int OnXDisplayLost(void* /*display*/) {
  static bool lost = false;
  if (lost || open_driver == nullptr) std::_Exit(kDisplayLostExitCode);
  lost = true;
  open_driver->DisplayLost();
  Report("the connection to the display is lost (the X server ended or closed it)");
  throw ProgramExit{kDisplayLostExitCode};
}

bool SdlDriver::OpenScreen() {
  if (window_ != nullptr) {
    full_upload_ = true;
    return true;
  }
  std::string error;
  if (!OpenWindow(error)) {
    if (!reported_) Report(error + kHeadlessHint);
    reported_ = true;
    return false;
  }
  return true;
}

bool SdlDriver::OpenWindow(std::string& error) {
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
  if (!ShowsAScreen()) {
    error = std::string("no display: SDL found only its \"") + sdl.SDL_GetCurrentVideoDriver() +
            "\" video driver, which shows nothing";
    sdl.SDL_Quit();
    return false;
  }

  const int scale = ChooseScale();
  window_ =
      sdl.SDL_CreateWindow(ProgramName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                           kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    error = std::string("SDL cannot open a window: ") + sdl.SDL_GetError();
    sdl.SDL_Quit();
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
    Close();
    return false;
  }
  sdl.SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  sdl.SDL_ShowCursor(SDL_DISABLE);
  cursor_shown_ = false;
  MakeCursor();
  sdl.SDL_StartTextInput();

  open_driver = this;
  FollowXErrors();

  pixels_.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
  full_upload_ = true;
  redraw_ = true;
  pointer_changed_ = true;
  next_frame_ = Clock::now();
  return true;
}

bool SdlDriver::ShowsAScreen() const {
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

int SdlDriver::ChooseScale() const {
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
bool SdlDriver::KeepOnDisplay() {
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

// On X the display's loss and refused requests reach Xlib's own handlers,
// which end the program at once; ours end it our way, or go on. SDL loads
// Xlib itself, so it is found there.
void SdlDriver::FollowXErrors() {
  if (std::string_view(sdl_->SDL_GetCurrentVideoDriver()) != "x11") return;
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

bool SdlDriver::CreateTextures() {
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

void SdlDriver::DestroyTextures() {
  if (pointer_texture_ != nullptr) sdl_->SDL_DestroyTexture(pointer_texture_);
  if (screen_texture_ != nullptr) sdl_->SDL_DestroyTexture(screen_texture_);
  pointer_texture_ = nullptr;
  screen_texture_ = nullptr;
}

void SdlDriver::Close() {
  if (window_ == nullptr) return;
  if (!display_lost_) {
    try {
      const Sdl& sdl = *sdl_;
      sdl.SDL_StopTextInput();
      DestroyTextures();
      if (renderer_ != nullptr) sdl.SDL_DestroyRenderer(renderer_);
      sdl.SDL_DestroyWindow(window_);
      if (cursor_ != nullptr) sdl.SDL_FreeCursor(cursor_);
      sdl.SDL_Quit();
    } catch (const ProgramExit&) {
      // The display went away as the window closed: the program ends anyway.
    }
  }
  // After the display's loss the host is gone with everything it held.
  if (open_driver == this) open_driver = nullptr;
  cursor_ = nullptr;
  screen_texture_ = pointer_texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlDriver::Idle() {
  if (window_ == nullptr) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kHeldButtonWaitMs));
    return;
  }
  // What came in since the last wait. The host is asked only when the step
  // waits (the wait looks before it sleeps), which keeps a busy program's
  // turns cheap.
  Poll(false);
  const bool new_input = HandOn();
  FollowPointer();
  if (new_input) {
    if (FramePending() && FrameDue()) Present();
    return;
  }
  // A recorded session hands input on at the replay's pace, counted in
  // steps: a step that only waits for its turn does not wait for the host.
  if (recorder_ != nullptr && input_.HasQueued() && recorder_->SpacingHolds()) {
    if (FramePending() && FrameDue()) Present();
    return;
  }

  // Nothing new: the program is about to wait. A pending frame goes out
  // first, on its deadline, the step waiting for the host until then.
  if (FramePending()) {
    if (!FrameDue()) {
      const auto left = std::chrono::duration_cast<Micros>(next_frame_ - Clock::now());
      const int wait_ms = static_cast<int>((left.count() + 999) / 1000);
      if (WaitForEvent(wait_ms)) {
        HandOn();
        FollowPointer();
        if (FrameDue()) Present();
      } else {
        Present();
      }
      return;
    }
    Present();
  }
  // Nothing due: the step sleeps until the host has news, or, while a button
  // is held, a short while.
  const int timeout = machine().mouse.Buttons() != 0 ? kHeldButtonWaitMs : -1;
  if (WaitForEvent(timeout)) {
    HandOn();
    FollowPointer();
  }
}

void SdlDriver::Delay(std::uint32_t ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  if (window_ != nullptr && FramePending()) {
    if (next_frame_ <= end) {
      SleepUntil(next_frame_);
      Present();
    }
  }
  SleepUntil(end);
}

void SdlDriver::SleepUntil(Clock::time_point when) {
  const auto now = Clock::now();
  if (when > now) std::this_thread::sleep_for(when - now);
}

void SdlDriver::Poll(bool pump) {
  if (pump) sdl_->SDL_PumpEvents();
  SDL_Event event;
  while (sdl_->SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    Translate(event);
  }
}

bool SdlDriver::WaitForEvent(int timeout_ms) {
  SDL_Event event;
  const int got =
      timeout_ms < 0 ? sdl_->SDL_WaitEvent(&event) : sdl_->SDL_WaitEventTimeout(&event, timeout_ms);
  if (got == 0) return false;
  Translate(event);
  Poll(true);
  return true;
}

// Closing the window ends the program; a recording notes that it ended so.
void SdlDriver::EndByClose() {
  if (recorder_ != nullptr) recorder_->HostClosed();
  machine().Exit(0);
}

void SdlDriver::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      EndByClose();
    case SDL_WINDOWEVENT:
      if (fit_tries_ > 0) fit_tries_ = KeepOnDisplay() ? 0 : fit_tries_ - 1;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          EndByClose();
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.FocusLost();
          break;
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
      break;
    case SDL_RENDER_TARGETS_RESET:
      redraw_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      DestroyTextures();
      CreateTextures();
      full_upload_ = true;
      redraw_ = true;
      break;
    case SDL_MOUSEMOTION:
      input_.PointerMoved(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      for (const ButtonMap& map : kButtons) {
        if (map.sdl_button != event.button.button) continue;
        input_.PointerMoved(event.button.x, event.button.y);
        input_.ButtonChanged(map.button, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      const HostCommand command = input_.KeyDown(HostKeyDown{
          .key = static_cast<HostKey>(key.scancode),
          .repeat = event.key.repeat != 0,
          .num_lock = (key.mod & KMOD_NUM) != 0,
          .layout_letter =
              key.sym >= SDLK_a && key.sym <= SDLK_z ? static_cast<char>(key.sym) : '\0'});
      if (command == HostCommand::kToggleFullscreen) ToggleFullscreen();
      break;
    }
    case SDL_KEYUP:
      input_.KeyUp(static_cast<HostKey>(event.key.keysym.scancode));
      break;
    case SDL_TEXTINPUT:
      input_.TextTyped(event.text.text);
      break;
    default:
      break;
  }
}

bool SdlDriver::HandOn() {
  Machine& m = machine();
  if (recorder_ != nullptr) {
    return input_.HandOnRecorded(m.mouse, m.keyboard, *recorder_, m.screen);
  }
  return input_.HandOn(m.mouse, m.keyboard);
}

// Fullscreen on the desktop's own mode: the screen keeps its whole-number
// scale, centred, with black around it. A window manager makes a window
// fullscreen when asked; without one (no frame around the window) the window
// itself loses its frame and covers the display.
void SdlDriver::ToggleFullscreen() {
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

void SdlDriver::MakeCursor() {
  const Sdl& sdl = *sdl_;
  int out_w = 0, out_h = 0;
  if (sdl.SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0) return;
  const int scale = ShownScale(out_w, out_h);
  if (cursor_ != nullptr && scale == cursor_scale_) return;

  std::vector<std::uint32_t> picture = PointerPicture(scale);
  const int width = kPointerWidth * scale;
  SDL_Surface* surface = sdl.SDL_CreateRGBSurfaceWithFormatFrom(
      picture.data(), width, kPointerHeight * scale, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Cursor* cursor = surface == nullptr ? nullptr
                                          : sdl.SDL_CreateColorCursor(surface, kPointerHotX * scale,
                                                                      kPointerHotY * scale);
  if (surface != nullptr) sdl.SDL_FreeSurface(surface);
  if (cursor == nullptr) {
    // No host cursor: frames show the pointer from now on.
    pointer_changed_ = true;
    return;
  }
  sdl.SDL_SetCursor(cursor);
  if (cursor_ != nullptr) sdl.SDL_FreeCursor(cursor_);
  cursor_ = cursor;
  cursor_scale_ = scale;
}

void SdlDriver::FollowPointer() {
  Mouse& mouse = machine().mouse;
  if (!mouse.TakePointerChanged()) return;
  if (cursor_ == nullptr) {
    pointer_changed_ = true;
    return;
  }
  const bool shown = mouse.PointerShown();
  if (shown == cursor_shown_) return;
  sdl_->SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  cursor_shown_ = shown;
}

void SdlDriver::Present() {
  const Sdl& sdl = *sdl_;
  // The next deadline counts from the start of this frame, so the time a
  // frame takes does not slow the rate down.
  next_frame_ = Clock::now() + kFrameInterval;
  Framebuffer& screen = machine().screen;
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
  const Mouse& mouse = machine().mouse;
  if (cursor_ == nullptr && mouse.PointerShown()) {
    const SDL_Rect at{mouse.X() - kPointerHotX, mouse.Y() - kPointerHotY, kPointerWidth,
                      kPointerHeight};
    sdl.SDL_RenderCopy(renderer_, pointer_texture_, nullptr, &at);
  }
  sdl.SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<Driver> MakeSdlDriver(int scale, Recorder* recorder) {
  return std::make_unique<SdlDriver>(scale, recorder);
}

}  // namespace guikit::platform
