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
#include "guikit/platform/keyboard.h"
#include "guikit/platform/keys.h"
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

// Named keys by physical key. Those marked as text also type a character,
// which arrives as text input; from the key event they count only with Ctrl
// or Alt.
struct NamedKey {
  SDL_Scancode scancode;
  Key key;
  bool text;
};

constexpr std::array<NamedKey, 28> kNamedKeys = {{
    {SDL_SCANCODE_RETURN, Key::kEnter, false},
    {SDL_SCANCODE_KP_ENTER, Key::kEnter, false},
    {SDL_SCANCODE_ESCAPE, Key::kEsc, false},
    {SDL_SCANCODE_TAB, Key::kTab, false},
    {SDL_SCANCODE_BACKSPACE, Key::kBackspace, false},
    {SDL_SCANCODE_SPACE, Key::kSpace, true},
    {SDL_SCANCODE_UP, Key::kUp, false},
    {SDL_SCANCODE_DOWN, Key::kDown, false},
    {SDL_SCANCODE_LEFT, Key::kLeft, false},
    {SDL_SCANCODE_RIGHT, Key::kRight, false},
    {SDL_SCANCODE_HOME, Key::kHome, false},
    {SDL_SCANCODE_END, Key::kEnd, false},
    {SDL_SCANCODE_PAGEUP, Key::kPgUp, false},
    {SDL_SCANCODE_PAGEDOWN, Key::kPgDn, false},
    {SDL_SCANCODE_INSERT, Key::kIns, false},
    {SDL_SCANCODE_DELETE, Key::kDel, false},
    {SDL_SCANCODE_F1, Key::kF1, false},
    {SDL_SCANCODE_F2, Key::kF2, false},
    {SDL_SCANCODE_F3, Key::kF3, false},
    {SDL_SCANCODE_F4, Key::kF4, false},
    {SDL_SCANCODE_F5, Key::kF5, false},
    {SDL_SCANCODE_F6, Key::kF6, false},
    {SDL_SCANCODE_F7, Key::kF7, false},
    {SDL_SCANCODE_F8, Key::kF8, false},
    {SDL_SCANCODE_F9, Key::kF9, false},
    {SDL_SCANCODE_F10, Key::kF10, false},
    {SDL_SCANCODE_F11, Key::kF11, false},
    {SDL_SCANCODE_F12, Key::kF12, false},
}};

// The keypad's keys: the digit they add to an Alt+digits code, and the key
// they are without Num Lock (with it they type as text input).
struct KeypadKey {
  SDL_Scancode scancode;
  int digit;  // -1 for none
  std::optional<Key> without_num_lock;
};

constexpr std::array<KeypadKey, 11> kKeypadKeys = {{
    {SDL_SCANCODE_KP_0, 0, Key::kIns},
    {SDL_SCANCODE_KP_1, 1, Key::kEnd},
    {SDL_SCANCODE_KP_2, 2, Key::kDown},
    {SDL_SCANCODE_KP_3, 3, Key::kPgDn},
    {SDL_SCANCODE_KP_4, 4, Key::kLeft},
    {SDL_SCANCODE_KP_5, 5, std::nullopt},
    {SDL_SCANCODE_KP_6, 6, Key::kRight},
    {SDL_SCANCODE_KP_7, 7, Key::kHome},
    {SDL_SCANCODE_KP_8, 8, Key::kUp},
    {SDL_SCANCODE_KP_9, 9, Key::kPgUp},
    {SDL_SCANCODE_KP_PERIOD, -1, Key::kDel},
}};

// The character a key of the main block types on a US keyboard: Alt
// combinations go by the physical key, whatever the layout.
struct CharKey {
  SDL_Scancode scancode;
  char ch;
};

constexpr std::array<CharKey, 47> kCharKeys = {{
    {SDL_SCANCODE_A, 'a'},           {SDL_SCANCODE_B, 'b'},
    {SDL_SCANCODE_C, 'c'},           {SDL_SCANCODE_D, 'd'},
    {SDL_SCANCODE_E, 'e'},           {SDL_SCANCODE_F, 'f'},
    {SDL_SCANCODE_G, 'g'},           {SDL_SCANCODE_H, 'h'},
    {SDL_SCANCODE_I, 'i'},           {SDL_SCANCODE_J, 'j'},
    {SDL_SCANCODE_K, 'k'},           {SDL_SCANCODE_L, 'l'},
    {SDL_SCANCODE_M, 'm'},           {SDL_SCANCODE_N, 'n'},
    {SDL_SCANCODE_O, 'o'},           {SDL_SCANCODE_P, 'p'},
    {SDL_SCANCODE_Q, 'q'},           {SDL_SCANCODE_R, 'r'},
    {SDL_SCANCODE_S, 's'},           {SDL_SCANCODE_T, 't'},
    {SDL_SCANCODE_U, 'u'},           {SDL_SCANCODE_V, 'v'},
    {SDL_SCANCODE_W, 'w'},           {SDL_SCANCODE_X, 'x'},
    {SDL_SCANCODE_Y, 'y'},           {SDL_SCANCODE_Z, 'z'},
    {SDL_SCANCODE_1, '1'},           {SDL_SCANCODE_2, '2'},
    {SDL_SCANCODE_3, '3'},           {SDL_SCANCODE_4, '4'},
    {SDL_SCANCODE_5, '5'},           {SDL_SCANCODE_6, '6'},
    {SDL_SCANCODE_7, '7'},           {SDL_SCANCODE_8, '8'},
    {SDL_SCANCODE_9, '9'},           {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_MINUS, '-'},       {SDL_SCANCODE_EQUALS, '='},
    {SDL_SCANCODE_LEFTBRACKET, '['}, {SDL_SCANCODE_RIGHTBRACKET, ']'},
    {SDL_SCANCODE_BACKSLASH, '\\'},  {SDL_SCANCODE_SEMICOLON, ';'},
    {SDL_SCANCODE_APOSTROPHE, '\''}, {SDL_SCANCODE_GRAVE, '`'},
    {SDL_SCANCODE_COMMA, ','},       {SDL_SCANCODE_PERIOD, '.'},
    {SDL_SCANCODE_SLASH, '/'},
}};

// The modifier keys the driver follows itself, one bit each. Right Alt is
// AltGr, which types characters, so it is not Alt here.
struct ModifierKey {
  SDL_Scancode scancode;
  std::uint8_t bit;
};

constexpr std::array<ModifierKey, 5> kModifierKeys = {{
    {SDL_SCANCODE_LALT, 1},
    {SDL_SCANCODE_LCTRL, 2},
    {SDL_SCANCODE_RCTRL, 4},
    {SDL_SCANCODE_LSHIFT, 8},
    {SDL_SCANCODE_RSHIFT, 16},
}};
constexpr std::uint8_t kAltBits = 1;
constexpr std::uint8_t kCtrlBits = 2 | 4;
constexpr std::uint8_t kShiftBits = 8 | 16;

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

// One state change of the host's devices, waiting to be handed on.
struct Change {
  enum class Kind : std::uint8_t { kMove, kButton, kKey } kind;
  int x = 0, y = 0;
  MouseButton button = MouseButton::kLeft;
  bool down = false;
  Keystroke key{};
};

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
  void OnKeyDown(const SDL_KeyboardEvent& key);
  void OnKeyUp(const SDL_KeyboardEvent& key);
  void OnText(const char* utf8);
  void OnFocusLost();
  void QueueMove(int x, int y);
  void QueueButton(MouseButton button, bool down);
  void QueueKey(std::optional<Keystroke> key);
  Modifier CurrentModifier() const;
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

  std::deque<Change> pending_;
  std::uint8_t queued_buttons_ = 0;  // button bits after every queued change
  int queued_x_ = -1, queued_y_ = -1;
  std::uint8_t modifiers_ = 0;  // kModifierKeys bits of the keys held
  int alt_code_ = 0;            // Alt+keypad digits typed so far, modulo 256
  bool alt_digits_ = false;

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

void SdlDriver::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      machine().Exit(0);
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          machine().Exit(0);
        case SDL_WINDOWEVENT_FOCUS_LOST:
          OnFocusLost();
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
      QueueMove(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const ButtonMap* map = Find(kButtons, &ButtonMap::sdl_button, event.button.button)) {
        QueueMove(event.button.x, event.button.y);
        QueueButton(map->button, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_KEYDOWN:
      OnKeyDown(event.key);
      break;
    case SDL_KEYUP:
      OnKeyUp(event.key);
      break;
    case SDL_TEXTINPUT:
      OnText(event.text.text);
      break;
    default:
      break;
  }
}

Modifier SdlDriver::CurrentModifier() const {
  if ((modifiers_ & kAltBits) != 0) return Modifier::kAlt;
  if ((modifiers_ & kCtrlBits) != 0) return Modifier::kCtrl;
  if ((modifiers_ & kShiftBits) != 0) return Modifier::kShift;
  return Modifier::kNone;
}

void SdlDriver::OnKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  if (const ModifierKey* mod = Find(kModifierKeys, &ModifierKey::scancode, code)) {
    if (mod->bit == kAltBits && key.repeat == 0) {
      alt_code_ = 0;
      alt_digits_ = false;
    }
    modifiers_ |= mod->bit;
    return;
  }
  const Modifier modifier = CurrentModifier();
  const bool with_ctrl_or_alt = modifier == Modifier::kAlt || modifier == Modifier::kCtrl;

  if (const KeypadKey* pad = Find(kKeypadKeys, &KeypadKey::scancode, code)) {
    if (modifier == Modifier::kAlt && pad->digit >= 0) {
      if (key.repeat != 0) return;
      alt_code_ = (alt_code_ * 10 + pad->digit) % 256;  // the number modulo 256
      alt_digits_ = true;
    } else if ((key.keysym.mod & KMOD_NUM) == 0 && pad->without_num_lock) {
      QueueKey(KeystrokeFor(*pad->without_num_lock, modifier));
    }
    return;
  }
  if (const NamedKey* named = Find(kNamedKeys, &NamedKey::scancode, code)) {
    if (!named->text || with_ctrl_or_alt) QueueKey(KeystrokeFor(named->key, modifier));
    return;
  }
  if (!with_ctrl_or_alt) return;  // plain and shifted characters come as text
  const CharKey* ch = Find(kCharKeys, &CharKey::scancode, code);
  if (ch == nullptr) return;
  // Ctrl+letter follows the layout's letters where it has them; Alt goes by
  // the physical key.
  char c = ch->ch;
  if (modifier == Modifier::kCtrl && key.keysym.sym >= SDLK_a && key.keysym.sym <= SDLK_z) {
    c = static_cast<char>(key.keysym.sym);
  }
  QueueKey(KeystrokeForChar(static_cast<std::uint8_t>(c), modifier));
}

void SdlDriver::OnKeyUp(const SDL_KeyboardEvent& key) {
  const ModifierKey* mod = Find(kModifierKeys, &ModifierKey::scancode, key.keysym.scancode);
  if (mod == nullptr) return;
  modifiers_ &= static_cast<std::uint8_t>(~mod->bit);
  if (mod->bit == kAltBits && alt_digits_) {
    if (alt_code_ != 0) QueueKey(Keystroke{static_cast<std::uint8_t>(alt_code_), 0});
    alt_code_ = 0;
    alt_digits_ = false;
  }
}

void SdlDriver::OnText(const char* utf8) {
  // With Ctrl or Alt held the key event has said all there is.
  if ((modifiers_ & (kAltBits | kCtrlBits)) != 0) return;
  const std::optional<std::u32string> text = DecodeUtf8(utf8);
  if (!text) return;
  for (char32_t c : *text) {
    if (c < 0x20 || c == 0x7F) continue;  // control keys come as key events
    if (std::optional<std::uint8_t> code = UnicodeToCp437(c)) QueueKey(Keystroke{*code, 0});
  }
}

void SdlDriver::OnFocusLost() {
  modifiers_ = 0;
  alt_code_ = 0;
  alt_digits_ = false;
  // A release that happens elsewhere may never reach us.
  for (const ButtonMap& map : kButtons) {
    if ((queued_buttons_ & static_cast<std::uint8_t>(map.button)) != 0) {
      QueueButton(map.button, false);
    }
  }
}

void SdlDriver::QueueMove(int x, int y) {
  x = std::clamp(x, 0, kScreenWidth - 1);
  y = std::clamp(y, 0, kScreenHeight - 1);
  if (x == queued_x_ && y == queued_y_) return;
  queued_x_ = x;
  queued_y_ = y;
  // Moves in a row come to the same thing as the last of them.
  if (!pending_.empty() && pending_.back().kind == Change::Kind::kMove) {
    pending_.back().x = x;
    pending_.back().y = y;
    return;
  }
  pending_.push_back(Change{.kind = Change::Kind::kMove, .x = x, .y = y});
}

void SdlDriver::QueueButton(MouseButton button, bool down) {
  const auto bit = static_cast<std::uint8_t>(button);
  if (((queued_buttons_ & bit) != 0) == down) return;
  queued_buttons_ =
      static_cast<std::uint8_t>(down ? queued_buttons_ | bit : queued_buttons_ & ~bit);
  pending_.push_back(Change{.kind = Change::Kind::kButton, .button = button, .down = down});
}

void SdlDriver::QueueKey(std::optional<Keystroke> key) {
  if (key) pending_.push_back(Change{.kind = Change::Kind::kKey, .key = *key});
}

// Hands the queued changes on in order, up to one change of a button. A
// button change also waits for the next step when the pointer moved in this
// one: a program polling the mouse sees the pointer arrive, then the press
// where it is, as it would with a real mouse.
bool SdlDriver::ApplyPending() {
  bool any = false, moved = false;
  while (!pending_.empty()) {
    const Change change = pending_.front();
    if (change.kind == Change::Kind::kButton && moved) return true;
    pending_.pop_front();
    any = true;
    switch (change.kind) {
      case Change::Kind::kMove:
        machine().mouse.MoveTo(change.x, change.y);
        moved = true;
        break;
      case Change::Kind::kKey:
        machine().keyboard.Push(change.key);
        break;
      case Change::Kind::kButton:
        machine().mouse.SetButton(change.button, change.down);
        return true;  // the rest waits for the next step
    }
  }
  return any;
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
