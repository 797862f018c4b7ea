// The canvas driver: the picture goes through the palette into the page's
// `screen` canvas, exactly, the pointer onto a layer above it; the page's
// input comes from the queue that web/page.js fills.
//
// An idle step takes what the page has queued and hands it on, at most one
// change of a mouse button a step and none in the step that moved. When
// nothing came, the step presents the pending frame and waits for the next
// page event or a deadline, giving the browser its turn: a waiting program
// costs the page next to nothing.
#include "guikit/drivers/canvas_driver.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "guikit/drivers/host_input.h"
#include "guikit/drivers/host_keys.h"
#include "guikit/drivers/pointer_shape.h"
#include "guikit/machine/cp437.h"
#include "guikit/machine/framebuffer.h"
#include "guikit/machine/machine.h"
#include "guikit/machine/mouse.h"
#include "guikit/machine/palette.h"

extern "C" {
int guikit_page_open_screen();
void guikit_page_pointer_shape(const std::uint8_t* rgba, int width, int height);
void guikit_page_present(const std::uint8_t* rgba, int first, int count);
void guikit_page_pointer(int x, int y, int shown);
int guikit_page_next(int* numbers, char* text, int size);
void guikit_page_wait(int ms);  // ms < 0: until the next input
void guikit_page_toggle_fullscreen();
void guikit_page_copy(const char* text);
}

namespace guikit::platform {
namespace {

// A waiting step's deadline while a mouse button is held, so that a program
// repeating an action under a held button goes on; otherwise the step waits
// for the next page event alone.
constexpr int kHeldButtonWaitMs = 10;
constexpr int kNoDeadline = -1;

// How long an idle step sleeps before the screen is open: there is no page
// input to wait for.
constexpr int kNoScreenWaitMs = 500;

// The kinds of page input, as web/page.js numbers them.
enum PageInput : int {
  kNoInput = 0,
  kMove = 1,
  kButton = 2,
  kKeyDown = 3,
  kKeyUp = 4,
  kText = 5,
  kFocusLost = 6,
  kWheel = 7,
  kClipboard = 8,  // the text of a paste, just before its Ctrl+V
};

// Flags of a key press.
constexpr int kRepeatFlag = 1;
constexpr int kNumLockFlag = 2;

constexpr std::array<MouseButton, 3> kButtons = {MouseButton::kLeft, MouseButton::kRight,
                                                 MouseButton::kMiddle};

struct Rgba {
  std::uint8_t r, g, b, a;
};

constexpr Rgba ToRgba(const Rgb& c) {
  return {c.r, c.g, c.b, 0xFF};
}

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
  bool HandOn() { return input_.HandOn(machine().mouse, machine().keyboard); }
  bool FramePending();
  void Present();
  int WaitMs();

  double start_ms_;
  bool open_ = false;
  std::vector<Rgba> pixels_;  // the picture as the canvas takes it
  bool full_upload_ = true;
  bool pointer_changed_ = false;
  HostInput input_;
};

bool CanvasDriver::OpenScreen() {
  if (open_) {
    full_upload_ = true;
    return true;
  }
  if (guikit_page_open_screen() == 0) return false;
  open_ = true;
  // A copy goes to the browser's clipboard too; a paste brings the
  // browser's text with its event (kClipboard).
  machine().clipboard.write_host = [](const std::string& cp437) {
    guikit_page_copy(Cp437ToUtf8(cp437).c_str());
  };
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
    emscripten_sleep(kNoScreenWaitMs);
    return;
  }
  if (!input_.HasQueued()) TakePageInput();
  if (HandOn()) return;
  // Nothing new: the program is about to wait. The frame goes out, and the
  // browser has its turn until the next event.
  if (FramePending()) Present();
  guikit_page_wait(WaitMs());
  TakePageInput();
  HandOn();
}

// A held button's short while, or the tick of a timer the program waits
// for, whichever comes first; otherwise the next page event alone.
int CanvasDriver::WaitMs() {
  int wait = machine().mouse.Buttons() != 0 ? kHeldButtonWaitMs : kNoDeadline;
  const std::uint64_t wake = machine().wake_at_ms;
  if (wake == kNeverMs) return wait;
  const std::uint64_t now = NowMs();
  const std::uint64_t left = wake > now ? wake - now : 0;
  if (wait < 0 || left < static_cast<std::uint64_t>(wait))
    wait = static_cast<int>(left < 0x7FFFFFFF ? left : 0x7FFFFFFF);
  return wait;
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
  // A paste's 255 characters take up to three bytes each in UTF-8.
  std::array<char, 1024> text{};
  for (;;) {
    const int kind = guikit_page_next(numbers.data(), text.data(), static_cast<int>(text.size()));
    if (kind == kNoInput) return;
    const int a = numbers[0], b = numbers[1];
    switch (kind) {
      case kMove:
        input_.PointerMoved(a, b);
        break;
      case kButton:
        if (a >= 0 && a < static_cast<int>(kButtons.size())) {
          input_.ButtonChanged(kButtons[static_cast<std::size_t>(a)], b != 0);
        }
        break;
      case kKeyDown:
        if (const std::optional<HostKey> key = HostKeyFromDomCode(text.data())) {
          const HostKeyDown press{
              .key = *key,
              .repeat = (a & kRepeatFlag) != 0,
              .num_lock = (a & kNumLockFlag) != 0,
              .layout_letter = b >= 'a' && b <= 'z' ? static_cast<char>(b) : '\0'};
          if (input_.KeyDown(press) == HostCommand::kToggleFullscreen) {
            guikit_page_toggle_fullscreen();
          }
        }
        break;
      case kKeyUp:
        if (const std::optional<HostKey> key = HostKeyFromDomCode(text.data())) input_.KeyUp(*key);
        break;
      case kText:
        input_.TextTyped(text.data());
        break;
      case kFocusLost:
        input_.FocusLost();
        break;
      case kWheel:
        input_.WheelTurned(a);
        break;
      case kClipboard:
        machine().clipboard.Keep(ClipboardToCp437(text.data()));
        break;
      default:
        break;
    }
  }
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
    const std::uint8_t* in = screen.PackedRow(y);
    Rgba* out = &pixels_[static_cast<std::size_t>(y) * kScreenWidth];
    for (std::size_t i = 0; i < kScreenRowBytes; ++i) {
      out[2 * i] = ToRgba(kPalette[in[i] >> 4]);
      out[2 * i + 1] = ToRgba(kPalette[in[i] & 0x0F]);
    }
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
