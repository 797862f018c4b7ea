// The canvas driver: the picture goes through the palette into the page's
// `screen` canvas, exactly, the pointer onto a layer above it; the page's
// input comes from the queue that web/page.js fills.
//
// An idle step takes what the page has queued and hands it on, at most one
// change of a mouse button a step and none in the step that moved. When
// nothing came, the step presents the pending frame and waits for the next
// page event or a deadline, giving the browser its turn: a waiting program
// costs the page what a blank one does.
#include "guikit/platform/canvas_driver.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "guikit/platform/cp437.h"
#include "guikit/platform/framebuffer.h"
#include "guikit/platform/keyboard.h"
#include "guikit/platform/keys.h"
#include "guikit/platform/machine.h"
#include "guikit/platform/mouse.h"
#include "guikit/platform/palette.h"
#include "guikit/platform/pointer_shape.h"

extern "C" {
int guikit_page_open_screen();
void guikit_page_pointer_shape(const std::uint8_t* rgba, int width, int height);
void guikit_page_present(const std::uint8_t* rgba, int first, int count);
void guikit_page_pointer(int x, int y, int shown);
int guikit_page_next(int* numbers, char* text, int size);
void guikit_page_wait(int ms);
}

namespace guikit::platform {
namespace {

// How long a waiting step sleeps when no event comes: it only sets how often
// a waiting program's loop turns.
constexpr int kIdleWaitMs = 100;

// The kinds of page input, as web/page.js numbers them.
enum PageInput : int {
  kNoInput = 0,
  kMove = 1,
  kButton = 2,
  kNamedKey = 3,
  kCharKey = 4,
  kText = 5,
  kCode = 6,
  kFocusLost = 7,
};

constexpr std::array<Modifier, 4> kModifiers = {Modifier::kNone, Modifier::kShift, Modifier::kCtrl,
                                                Modifier::kAlt};
constexpr std::array<MouseButton, 3> kButtons = {MouseButton::kLeft, MouseButton::kRight,
                                                 MouseButton::kMiddle};

struct Rgba {
  std::uint8_t r, g, b, a;
};

constexpr Rgba ToRgba(const Rgb& c) {
  return {c.r, c.g, c.b, 0xFF};
}

// One state change of the page's devices, waiting to be handed on.
struct Change {
  enum class Kind : std::uint8_t { kMove, kButton, kKey } kind;
  int x = 0, y = 0;
  MouseButton button = MouseButton::kLeft;
  bool down = false;
  Keystroke key{};
};

class CanvasDriver : public Driver {
 public:
  CanvasDriver() : start_ms_(emscripten_get_now()) {}

  bool OpenScreen() override;
  void Idle() override;
  void Delay(std::uint32_t ms) override;
  std::uint64_t NowMs() const override {
    return static_cast<std::uint64_t>(emscripten_get_now() - start_ms_);
  }
  void Close() override;

 private:
  void TakePageInput();
  void QueueMove(int x, int y);
  void QueueButton(MouseButton button, bool down);
  void QueueKey(std::optional<Keystroke> key);
  void ReleaseButtons();
  bool ApplyPending();
  bool FramePending();
  void Present();

  double start_ms_;
  bool open_ = false;
  std::vector<Rgba> pixels_;  // the picture as the canvas takes it
  bool full_upload_ = true;
  bool pointer_changed_ = false;

  std::deque<Change> pending_;
  std::uint8_t queued_buttons_ = 0;
  int queued_x_ = -1, queued_y_ = -1;
};

bool CanvasDriver::OpenScreen() {
  if (open_) {
    full_upload_ = true;
    return true;
  }
  if (guikit_page_open_screen() == 0) return false;
  open_ = true;
  std::vector<Rgba> shape(static_cast<std::size_t>(kPointerWidth * kPointerHeight), Rgba{});
  for (int y = 0; y < kPointerHeight; ++y) {
    for (int x = 0; x < kPointerWidth; ++x) {
      const char c = kPointerRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      Rgba& out = shape[static_cast<std::size_t>(y * kPointerWidth + x)];
      if (c == 'X') out = ToRgba(kPalette[kPointerOutlineColor]);
      if (c == '#') out = ToRgba(kPalette[kPointerFillColor]);
    }
  }
  guikit_page_pointer_shape(&shape[0].r, kPointerWidth, kPointerHeight);
  pixels_.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, ToRgba(kPalette[0]));
  full_upload_ = true;
  return true;
}

void CanvasDriver::Idle() {
  if (!open_) {
    emscripten_sleep(kIdleWaitMs);
    return;
  }
  if (pending_.empty()) TakePageInput();
  if (ApplyPending()) return;
  // Nothing new: the program is about to wait. The frame goes out, and the
  // browser has its turn until the next event or the deadline.
  if (FramePending()) Present();
  guikit_page_wait(kIdleWaitMs);
  TakePageInput();
  ApplyPending();
}

void CanvasDriver::Delay(std::uint32_t ms) {
  if (open_ && FramePending()) Present();
  emscripten_sleep(ms);
}

void CanvasDriver::Close() {
  if (!open_) return;
  // The last picture stays on the page, without the pointer.
  full_upload_ = true;
  Present();
  guikit_page_pointer(0, 0, 0);
  open_ = false;
}

void CanvasDriver::TakePageInput() {
  std::array<int, 2> numbers{};
  std::array<char, 256> text{};
  for (;;) {
    const int kind = guikit_page_next(numbers.data(), text.data(), static_cast<int>(text.size()));
    if (kind == kNoInput) return;
    const int a = numbers[0], b = numbers[1];
    switch (kind) {
      case kMove:
        QueueMove(a, b);
        break;
      case kButton:
        if (a >= 0 && a < static_cast<int>(kButtons.size())) {
          QueueButton(kButtons[static_cast<std::size_t>(a)], b != 0);
        }
        break;
      case kNamedKey:
        if (const std::optional<Key> key = KeyByName(text.data());
            key && a >= 0 && a < static_cast<int>(kModifiers.size())) {
          QueueKey(KeystrokeFor(*key, kModifiers[static_cast<std::size_t>(a)]));
        }
        break;
      case kCharKey:
        if (a >= 0 && a < static_cast<int>(kModifiers.size()) && b > 0 && b < 128) {
          QueueKey(KeystrokeForChar(static_cast<std::uint8_t>(b),
                                    kModifiers[static_cast<std::size_t>(a)]));
        }
        break;
      case kText:
        if (const std::optional<std::u32string> chars = DecodeUtf8(text.data())) {
          for (char32_t c : *chars) {
            if (c < 0x20 || c == 0x7F) continue;  // control keys come as key events
            if (const std::optional<std::uint8_t> code = UnicodeToCp437(c)) {
              QueueKey(Keystroke{*code, 0});
            }
          }
        }
        break;
      case kCode:
        if (a > 0 && a < 256) QueueKey(Keystroke{static_cast<std::uint8_t>(a), 0});
        break;
      case kFocusLost:
        ReleaseButtons();
        break;
      default:
        break;
    }
  }
}

void CanvasDriver::QueueMove(int x, int y) {
  x = x < 0 ? 0 : (x >= kScreenWidth ? kScreenWidth - 1 : x);
  y = y < 0 ? 0 : (y >= kScreenHeight ? kScreenHeight - 1 : y);
  if (x == queued_x_ && y == queued_y_) return;
  queued_x_ = x;
  queued_y_ = y;
  if (!pending_.empty() && pending_.back().kind == Change::Kind::kMove) {
    pending_.back().x = x;
    pending_.back().y = y;
    return;
  }
  pending_.push_back(Change{.kind = Change::Kind::kMove, .x = x, .y = y});
}

void CanvasDriver::QueueButton(MouseButton button, bool down) {
  const auto bit = static_cast<std::uint8_t>(button);
  if (((queued_buttons_ & bit) != 0) == down) return;
  queued_buttons_ =
      static_cast<std::uint8_t>(down ? queued_buttons_ | bit : queued_buttons_ & ~bit);
  pending_.push_back(Change{.kind = Change::Kind::kButton, .button = button, .down = down});
}

void CanvasDriver::QueueKey(std::optional<Keystroke> key) {
  if (key) pending_.push_back(Change{.kind = Change::Kind::kKey, .key = *key});
}

void CanvasDriver::ReleaseButtons() {
  for (MouseButton button : kButtons) {
    if ((queued_buttons_ & static_cast<std::uint8_t>(button)) != 0) QueueButton(button, false);
  }
}

bool CanvasDriver::ApplyPending() {
  bool any = false, moved = false;
  while (!pending_.empty()) {
    const Change change = pending_.front();
    if (change.kind == Change::Kind::kButton && moved) return true;
    // What the mouse does after keystrokes waits until the program has read
    // them, so that a click after typing finds the text typed.
    if (change.kind != Change::Kind::kKey && machine().keyboard.Waiting() != 0) return any;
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
        return true;
    }
  }
  return any;
}

bool CanvasDriver::FramePending() {
  if (machine().mouse.TakePointerChanged()) pointer_changed_ = true;
  return pointer_changed_ || full_upload_ || machine().screen.AnyDirty();
}

void CanvasDriver::Present() {
  const Framebuffer& screen = machine().screen;
  int first = -1, last = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    if (!full_upload_ && !screen.RowDirty(y)) continue;
    const std::uint8_t* in = screen.Row(y);
    Rgba* out = &pixels_[static_cast<std::size_t>(y) * kScreenWidth];
    for (int x = 0; x < kScreenWidth; ++x)
      out[x] = ToRgba(kPalette[static_cast<std::size_t>(in[x] & 0x0F)]);
    if (first < 0) first = y;
    last = y;
  }
  if (first >= 0) guikit_page_present(&pixels_[0].r, first, last - first + 1);
  machine().screen.ClearDirty();
  full_upload_ = false;
  pointer_changed_ = false;
  const Mouse& mouse = machine().mouse;
  guikit_page_pointer(mouse.X() - kPointerHotX, mouse.Y() - kPointerHotY,
                      mouse.PointerShown() ? 1 : 0);
}

}  // namespace

std::unique_ptr<Driver> MakeCanvasDriver() {
  return std::make_unique<CanvasDriver>();
}

}  // namespace guikit::platform
