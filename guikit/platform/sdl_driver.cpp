// The window driver: the screen shown in an SDL2 window, scaled by a whole
// factor, the host's mouse and keyboard fed to the emulated devices.
//
// Host events are gathered into a queue of changes (pointer moves, button
// changes, keystrokes) and handed to the machine in the order they happened,
// with at most one change of a mouse button an idle step, and none in the step
// that moved the pointer, so that a program polling the mouse sees every
// press and every release, each where it happened, even when all came in
// together. Frames are presented when the picture or the pointer changed,
// at most about 60 times a second, and always before the program waits.
#include "guikit/platform/sdl_driver.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "guikit/platform/cp437.h"
#include "guikit/platform/framebuffer.h"
#include "guikit/platform/host_input.h"
#include "guikit/platform/host_keys.h"
#include "guikit/platform/keyboard.h"
#include "guikit/platform/machine.h"
#include "guikit/platform/mouse.h"
#include "guikit/platform/palette.h"
#include "guikit/platform/pointer_shape.h"

namespace guikit::platform {
namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

// How long an idle step with nothing to do waits for the host. A host event
// ends the wait at once; the bound only sets how often a waiting program's
// loop turns, and each turn costs SDL a dozen calls to the display server, so
// a shorter one shows as processor time while the program sits idle.
constexpr int kIdleWaitMs = 10;
// The shortest time between two presented frames (about 60 a second).
constexpr Micros kFrameInterval{16667};
// Room left for the window's frame when choosing the scale.
constexpr int kFrameAllowance = 32;

// SDL's video drivers that draw nowhere a person can see.
constexpr std::array<std::string_view, 2> kHeadlessVideoDrivers = {"offscreen", "dummy"};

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

template <typename Table, typename Field, typename Value>
auto Find(const Table& table, Field field, Value value) -> decltype(&table[0]) {
  auto it = std::find_if(std::begin(table), std::end(table),
                         [&](const auto& entry) { return entry.*field == value; });
  return it == std::end(table) ? nullptr : &*it;
}

constexpr std::uint32_t Argb(const Rgb& c) {
  return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

constexpr std::array<std::uint32_t, kColorCount> MakeArgbPalette() {
  std::array<std::uint32_t, kColorCount> argb{};
  for (int i = 0; i < kColorCount; ++i)
    argb[static_cast<std::size_t>(i)] = Argb(kPalette[i]);
  return argb;
}

constexpr std::array<std::uint32_t, kColorCount> kArgbPalette = MakeArgbPalette();

class SdlDriver : public Driver {
 public:
  explicit SdlDriver(int scale) : requested_scale_(scale), start_(Clock::now()) {}
  ~SdlDriver() override { Close(); }

  bool OpenScreen() override;
  void Idle() override;
  void Delay(std::uint32_t ms) override;
  std::uint64_t NowMs() const override {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
  }
  void Close() override;

 private:
  static bool ShowsAScreen();
  int ChooseScale() const;
  bool CreateTextures();
  void DestroyTextures();

  // Input.
  // Takes the events SDL holds; with pump, asks the host for new ones first.
  void Poll(bool pump);
  // Waits up to timeout_ms for a host event; true when one came.
  bool WaitForEvent(int timeout_ms);
  void Translate(const SDL_Event& event);
  [[noreturn]] void EndByClose();
  bool ApplyPending();

  // Output.
  bool FramePending();
  bool FrameDue() const { return Clock::now() >= next_frame_; }
  void Present();
  void SleepUntil(Clock::time_point when);

  int requested_scale_;
  Clock::time_point start_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_texture_ = nullptr;
  SDL_Texture* pointer_texture_ = nullptr;

  HostInput input_;

  std::vector<std::uint32_t> pixels_;  // the picture as ARGB, kept between frames
  bool pointer_changed_ = false;
  bool redraw_ = false;      // the window needs the last frame again
  bool full_upload_ = true;  // the texture holds nothing usable yet
  Clock::time_point next_frame_{};
};

bool SdlDriver::OpenScreen() {
  if (window_ != nullptr) {
    full_upload_ = true;
    return true;
  }
  // Keep the default signal handling: Ctrl+C must stop a program that is busy.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  if (!ShowsAScreen()) {
    SDL_Quit();
    return false;
  }

  const int scale = ChooseScale();
  window_ = SDL_CreateWindow("guikit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    SDL_Quit();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr ||
      SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight) != 0 || !CreateTextures()) {
    Close();
    return false;
  }
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();

  pixels_.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, kArgbPalette[0]);
  full_upload_ = true;
  redraw_ = true;
  next_frame_ = Clock::now();
  return true;
}

bool SdlDriver::ShowsAScreen() {
  // Without a display SDL falls back on video drivers that show nothing;
  // those count as no screen unless asked for by name.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && *asked != '\0') return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view name = driver;
  return std::find(kHeadlessVideoDrivers.begin(), kHeadlessVideoDrivers.end(), name) ==
         kHeadlessVideoDrivers.end();
}

int SdlDriver::ChooseScale() const {
  if (requested_scale_ > 0) return requested_scale_;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * kScreenWidth &&
      usable.h >= 2 * kScreenHeight + kFrameAllowance) {
    return 2;
  }
  return 1;
}

bool SdlDriver::CreateTextures() {
  screen_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  pointer_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, kPointerWidth, kPointerHeight);
  if (screen_texture_ == nullptr || pointer_texture_ == nullptr) return false;

  std::array<std::uint32_t, kPointerWidth * kPointerHeight> shape{};
  for (int y = 0; y < kPointerHeight; ++y) {
    for (int x = 0; x < kPointerWidth; ++x) {
      const char c = kPointerRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      std::uint32_t& out = shape[static_cast<std::size_t>(y * kPointerWidth + x)];
      if (c == 'X') out = kArgbPalette[kPointerOutlineColor];
      if (c == '#') out = kArgbPalette[kPointerFillColor];
    }
  }
  SDL_UpdateTexture(pointer_texture_, nullptr, shape.data(), kPointerWidth * 4);
  SDL_SetTextureBlendMode(pointer_texture_, SDL_BLENDMODE_BLEND);
  return true;
}

void SdlDriver::DestroyTextures() {
  if (pointer_texture_ != nullptr) SDL_DestroyTexture(pointer_texture_);
  if (screen_texture_ != nullptr) SDL_DestroyTexture(screen_texture_);
  pointer_texture_ = nullptr;
  screen_texture_ = nullptr;
}

void SdlDriver::Close() {
  if (window_ == nullptr) return;
  SDL_StopTextInput();
  DestroyTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

void SdlDriver::Idle() {
  if (window_ == nullptr) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kIdleWaitMs));
    return;
  }
  // What came in since the last wait. The host is asked only when the step
  // waits (the wait looks before it sleeps), which keeps an idle program's
  // turns cheap.
  Poll(false);
  if (ApplyPending()) {
    if (FramePending() && FrameDue()) Present();
    return;
  }
  // A recorded session hands input on at the replay's pace, counted in
  // steps: a step that only waits for its turn does not wait for the host.
  if (const Recorder* recorder = machine().recorder();
      recorder != nullptr && input_.HasQueued() && recorder->SpacingHolds()) {
    if (FramePending() && FrameDue()) Present();
    return;
  }

  // Nothing new: the program is about to wait. A pending frame goes out
  // first, on its deadline, the step waiting for the host until then; then,
  // or with no frame to show, the step waits the usual short while.
  if (FramePending()) {
    if (!FrameDue()) {
      const auto left = std::chrono::duration_cast<Micros>(next_frame_ - Clock::now());
      const int wait_ms = static_cast<int>((left.count() + 999) / 1000);
      if (WaitForEvent(wait_ms)) {
        ApplyPending();
        if (FrameDue()) Present();
      } else {
        Present();
      }
      return;
    }
    Present();
  }
  if (WaitForEvent(kIdleWaitMs)) ApplyPending();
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
  if (pump) SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    Translate(event);
  }
}

bool SdlDriver::WaitForEvent(int timeout_ms) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, std::max(timeout_ms, 0)) == 0) return false;
  Translate(event);
  Poll(true);
  return true;
}

// Closing the window ends the program; a recording notes that it ended so.
void SdlDriver::EndByClose() {
  if (Recorder* recorder = machine().recorder()) recorder->HostClosed();
  machine().Exit(0);
}

void SdlDriver::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      EndByClose();
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          EndByClose();
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.FocusLost();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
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
      if (const ButtonMap* map = Find(kButtons, &ButtonMap::sdl_button, event.button.button)) {
        input_.PointerMoved(event.button.x, event.button.y);
        input_.ButtonChanged(map->button, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_KEYDOWN:
      input_.KeyDown(HostKeyDown{
          .key = static_cast<HostKey>(event.key.keysym.scancode),
          .repeat = event.key.repeat != 0,
          .num_lock = (event.key.keysym.mod & KMOD_NUM) != 0,
          .layout_letter = event.key.keysym.sym >= SDLK_a && event.key.keysym.sym <= SDLK_z
                               ? static_cast<char>(event.key.keysym.sym)
                               : '\0'});
      break;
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

bool SdlDriver::ApplyPending() {
  Machine& m = machine();
  if (Recorder* recorder = m.recorder()) {
    return input_.HandOnRecorded(m.mouse, m.keyboard, *recorder, m.screen);
  }
  return input_.HandOn(m.mouse, m.keyboard);
}

bool SdlDriver::FramePending() {
  if (machine().mouse.TakePointerChanged()) pointer_changed_ = true;
  return redraw_ || pointer_changed_ || full_upload_ || machine().screen.AnyDirty();
}

void SdlDriver::Present() {
  // The next deadline counts from the start of this frame, so the time a
  // frame takes does not slow the rate down.
  next_frame_ = Clock::now() + kFrameInterval;
  const Framebuffer& screen = machine().screen;
  int first = -1, last = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    if (!full_upload_ && !screen.RowDirty(y)) continue;
    const std::uint8_t* in = screen.Row(y);
    std::uint32_t* out = &pixels_[static_cast<std::size_t>(y) * kScreenWidth];
    for (int x = 0; x < kScreenWidth; ++x)
      out[x] = kArgbPalette[in[x] & 0x0F];
    if (first < 0) first = y;
    last = y;
  }
  if (first >= 0) {
    const SDL_Rect rows{0, first, kScreenWidth, last - first + 1};
    SDL_UpdateTexture(screen_texture_, &rows,
                      &pixels_[static_cast<std::size_t>(first) * kScreenWidth],
                      kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
  }
  machine().screen.ClearDirty();
  full_upload_ = false;
  redraw_ = false;
  pointer_changed_ = false;

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, screen_texture_, nullptr, nullptr);
  const Mouse& mouse = machine().mouse;
  if (mouse.PointerShown()) {
    const SDL_Rect at{mouse.X() - kPointerHotX, mouse.Y() - kPointerHotY, kPointerWidth,
                      kPointerHeight};
    SDL_RenderCopy(renderer_, pointer_texture_, nullptr, &at);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<Driver> MakeSdlDriver(int scale) {
  return std::make_unique<SdlDriver>(scale);
}

}  // namespace guikit::platform
