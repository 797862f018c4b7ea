#include "guikit/core/events.h"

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

namespace {

// One wait of ReadEvent: true with the code, or false when it read only an
// extended key that gives no code.
bool PollOnce(EventCode& code) {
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
  }
  if (found) return true;
  const std::uint8_t ch = ReadKey();
  if (ch != 0) {
    ExtendedEvent = 0;
    code = ch;
    return true;
  }
  const std::uint8_t s = ReadKey();
  ExtendedEvent = 1;
  if (AcceptedScan(s)) {
    code = static_cast<EventCode>(s + 128);
    return true;
  }
  if (s >= 128 && s <= 140) {
    code = static_cast<EventCode>(s + 7);
    return true;
  }
  return false;
}

}  // namespace

// An extended key that gives no code is dropped, and the wait starts again
// from the beginning, watching the mouse as well as the keyboard.
EventCode ReadEvent() {
  for (;;) {
    EventCode code = 0;
    if (!PollOnce(code)) continue;
    // A held button comes again at every event; only the first of a press
    // is where it began.
    if (code == LeftButton && ExtendedEvent == 1)
      platform::TheMachine().press_began = Mouse().TakeLeftPresses() > 0 ? 1 : 0;
    return code;
  }
}

}  // namespace guikit
