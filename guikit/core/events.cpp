#include "guikit/core/events.h"

#include <utility>

#include "guikit/machine/machine.h"

namespace guikit {
namespace {

platform::Mouse& Mouse() {
  return platform::TheMachine().mouse;
}

// Scan codes that ReadEvent turns into code s + 128.
bool AcceptedScan(std::uint8_t s) {
  return s == 15 || (s >= 16 && s <= 25) || (s >= 30 && s <= 38) || (s >= 44 && s <= 50) ||
         (s >= 59 && s <= 68) || (s >= 71 && s <= 73) || s == 75 || s == 77 ||
         (s >= 79 && s <= 127);
}

Word Position(int pixel) {
  return static_cast<Word>(IsTextMode() ? pixel / 8 + 1 : pixel + 1);
}

}  // namespace

void ResetMouse() {
  Mouse().Reset();
}

ExtendedEventFlag::operator std::uint8_t() const {
  return platform::TheMachine().extended_event;
}

const ExtendedEventFlag& ExtendedEventFlag::operator=(std::uint8_t extended) const {
  platform::TheMachine().extended_event = extended;
  return *this;
}

PointerShownReading::operator std::uint8_t() const {
  return Mouse().PointerShown() ? 1 : 0;
}

void ShowMouse() {
  Mouse().Show();
}

void HideMouse() {
  Mouse().Hide();
}

void ReadMouseButton(std::uint8_t& b) {
  switch (Mouse().Buttons()) {
    case 0:
      b = 0;
      break;
    case 1:
      b = 1;
      break;
    case 2:
      b = 2;
      break;
    case 4:
      b = 3;
      break;
    default:
      break;
  }
}

std::uint8_t MouseButtons() {
  return static_cast<std::uint8_t>(Mouse().Buttons() & 0xFF);
}
Word MouseX() {
  return Position(Mouse().X());
}
Word MouseY() {
  return Position(Mouse().Y());
}
void SetMouseXRange(Word max) {
  Mouse().SetXRange(0, max);
}
void SetMouseYRange(Word max) {
  Mouse().SetYRange(0, max);
}
bool IsTextMode() {
  return !platform::TheMachine().graphics_mode;
}

bool KeyPressed() {
  return platform::TheMachine().keyboard.KeyPressed();
}

std::uint8_t ReadKey() {
  while (!KeyPressed())
    WaitTurn();
  return platform::TheMachine().keyboard.ReadKey();
}

void WaitTurn() {
  platform::TheMachine().Idle();
}
void Delay(Word ms) {
  platform::TheMachine().Delay(ms);
}
int TakeWheel() {
  return Mouse().TakeWheel();
}

namespace {

enum class Poll : std::uint8_t { kCode, kNoCode, kWoken };

// One wait of ReadEvent: kCode with the code, kNoCode when it read only an
// extended key that gives no code, kWoken when the clock reached wake_at or
// the wheel turned, with no other event.
Poll PollOnce(EventCode& code, std::uint64_t wake_at) {
  bool found = false;
  bool stop = false;
  std::uint8_t b = 0;
  const Word x0 = MouseX();
  const Word y0 = MouseY();
  while (!stop) {
    WaitTurn();
    ReadMouseButton(b);
    const Word x1 = MouseX();
    const Word y1 = MouseY();
    if (b == 1) code = LeftButton, found = true;
    if (b == 2) code = RightButton, found = true;
    if (b == 3) code = MiddleButton, found = true;
    // A movement overrides a button seen in the same poll.
    if (x1 > x0) {
      code = MoveRight, found = true;
    } else if (x1 < x0) {
      code = MoveLeft, found = true;
    } else if (y1 > y0) {
      code = MoveDown, found = true;
    } else if (y1 < y0) {
      code = MoveUp, found = true;
    }
    if (KeyPressed() || found) stop = true;
    if (found) ExtendedEvent = 1;
    if (!stop && Mouse().WheelTurned() != 0) return Poll::kWoken;
    if (!stop && wake_at != platform::kNeverMs && platform::TheMachine().NowMs() >= wake_at)
      return Poll::kWoken;
  }
  if (found) return Poll::kCode;
  const std::uint8_t ch = ReadKey();
  if (ch != 0) {
    ExtendedEvent = 0;
    code = ch;
    return Poll::kCode;
  }
  const std::uint8_t s = ReadKey();
  ExtendedEvent = 1;
  if (AcceptedScan(s)) {
    code = static_cast<EventCode>(s + 128);
    return Poll::kCode;
  }
  if (s >= 128 && s <= 140) {
    code = static_cast<EventCode>(s + 7);
    return Poll::kCode;
  }
  return Poll::kNoCode;
}

// Tells the drivers that the program waits for input and when the wait is
// to end, for as long as it lasts.
class WakeAt {
 public:
  explicit WakeAt(std::uint64_t at)
      : saved_(std::exchange(platform::TheMachine().wake_at_ms, at)),
        was_waiting_(std::exchange(platform::TheMachine().waiting_for_input, true)) {}
  ~WakeAt() {
    platform::TheMachine().wake_at_ms = saved_;
    platform::TheMachine().waiting_for_input = was_waiting_;
  }
  WakeAt(const WakeAt&) = delete;
  WakeAt& operator=(const WakeAt&) = delete;

 private:
  std::uint64_t saved_;
  bool was_waiting_;
};

}  // namespace

// An extended key that gives no code is dropped, and the wait starts again
// from the beginning, watching the mouse as well as the keyboard.
bool ReadEventBefore(std::uint64_t wake_at, EventCode& code) {
  const WakeAt wake(wake_at);
  for (;;) {
    const Poll got = PollOnce(code, wake_at);
    if (got == Poll::kWoken) return false;
    if (got == Poll::kNoCode) continue;
    // A held button comes again at every event; only the first of a press
    // is where it began.
    if (code == LeftButton && ExtendedEvent == 1)
      platform::TheMachine().press_began = Mouse().TakeLeftPresses() > 0 ? 1 : 0;
    return true;
  }
}

EventCode ReadEvent() {
  EventCode code = 0;
  ReadEventBefore(platform::kNeverMs, code);
  return code;
}

}  // namespace guikit
