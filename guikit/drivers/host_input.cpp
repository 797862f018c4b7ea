#include "guikit/drivers/host_input.h"

#include <algorithm>
#include <optional>
#include <string>

#include "guikit/machine/cp437.h"
#include "guikit/machine/framebuffer.h"

namespace guikit::platform {

namespace {

constexpr MouseButton kButtons[] = {MouseButton::kLeft, MouseButton::kRight, MouseButton::kMiddle};

// The key that, with Ctrl and Alt, puts a shot in the recording.
constexpr auto kShotKey = static_cast<HostKey>(static_cast<int>(HostKey::kA) + ('s' - 'a'));

}  // namespace

void HostInput::PointerMoved(int x, int y) {
  x = std::clamp(x, 0, kScreenWidth - 1);
  y = std::clamp(y, 0, kScreenHeight - 1);
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  // Moves in a row come to the same thing as the last of them.
  if (!queue_.empty() && queue_.back().kind == Change::Kind::kMove) {
    queue_.back().x = x;
    queue_.back().y = y;
    return;
  }
  queue_.push_back(Change{.kind = Change::Kind::kMove, .x = x, .y = y});
}

void HostInput::ButtonChanged(MouseButton button, bool down) {
  const auto bit = static_cast<std::uint8_t>(button);
  if (((buttons_ & bit) != 0) == down) return;
  buttons_ = static_cast<std::uint8_t>(down ? buttons_ | bit : buttons_ & ~bit);
  queue_.push_back(Change{.kind = Change::Kind::kButton, .button = button, .down = down});
}

HostCommand HostInput::KeyDown(const HostKeyDown& key) {
  if (const std::uint8_t bit = ModifierBit(key.key)) {
    if (bit == kLeftAltBit && !key.repeat) {
      alt_code_ = 0;
      alt_digits_ = false;
    }
    modifiers_ |= bit;
    return HostCommand::kNone;
  }
  // Ctrl+Alt+S is the recording's own: no program receives it.
  if ((modifiers_ & kCtrlBits) != 0 && (modifiers_ & kLeftAltBit) != 0 && key.key == kShotKey) {
    if (!key.repeat) queue_.push_back(Change{.kind = Change::Kind::kShot});
    return HostCommand::kNone;
  }
  const Modifier modifier = ModifierOf(modifiers_);
  if (modifier == Modifier::kAlt &&
      (key.key == HostKey::kReturn || key.key == HostKey::kKeypadEnter)) {
    return key.repeat ? HostCommand::kNone : HostCommand::kToggleFullscreen;
  }
  if (modifier == Modifier::kAlt) {
    if (const std::optional<int> digit = KeypadDigit(key.key)) {
      if (!key.repeat) {
        alt_code_ = (alt_code_ * 10 + *digit) % 256;  // the number modulo 256
        alt_digits_ = true;
      }
      return HostCommand::kNone;
    }
  }
  if (const auto stroke = KeystrokeForPress({.key = key.key,
                                             .modifier = modifier,
                                             .num_lock = key.num_lock,
                                             .layout_letter = key.layout_letter})) {
    QueueKey(*stroke);
  }
  return HostCommand::kNone;
}

void HostInput::KeyUp(HostKey key) {
  const std::uint8_t bit = ModifierBit(key);
  if (bit == 0) return;
  modifiers_ &= static_cast<std::uint8_t>(~bit);
  if (bit == kLeftAltBit && alt_digits_) {
    if (alt_code_ != 0) QueueKey(Keystroke{static_cast<std::uint8_t>(alt_code_), 0});
    alt_code_ = 0;
    alt_digits_ = false;
  }
}

void HostInput::TextTyped(std::string_view utf8) {
  // With Ctrl or Alt held the key press has said all there is.
  if ((modifiers_ & (kLeftAltBit | kCtrlBits)) != 0) return;
  const std::optional<std::u32string> text = DecodeUtf8(utf8);
  if (!text) return;
  for (char32_t c : *text) {
    if (c < 0x20 || c == 0x7F) continue;  // control keys come as key presses
    if (std::optional<std::uint8_t> code = UnicodeToCp437(c)) QueueKey(Keystroke{*code, 0});
  }
}

void HostInput::WheelTurned(int notches) {
  if (notches == 0) return;
  // Turns in a row come to their sum, as the emulated wheel counts them.
  if (!queue_.empty() && queue_.back().kind == Change::Kind::kWheel) {
    queue_.back().notches += notches;
    return;
  }
  queue_.push_back(Change{.kind = Change::Kind::kWheel, .notches = notches});
}

void HostInput::FocusLost() {
  modifiers_ = 0;
  alt_code_ = 0;
  alt_digits_ = false;
  for (MouseButton button : kButtons) {
    if ((buttons_ & static_cast<std::uint8_t>(button)) != 0) ButtonChanged(button, false);
  }
}

void HostInput::QueueKey(Keystroke key) {
  queue_.push_back(Change{.kind = Change::Kind::kKey, .key = key});
}

// A button change waits for the next step when the pointer moved in this one:
// a program polling the mouse sees the pointer arrive, then the press where
// it is, as it would with a real mouse.
bool HostInput::HandOn(Mouse& mouse, Keyboard& keyboard) {
  bool any = false, moved = false;
  while (!queue_.empty()) {
    const Change change = queue_.front();
    if (change.kind == Change::Kind::kButton && moved) return true;
    queue_.pop_front();
    any = true;
    switch (change.kind) {
      case Change::Kind::kMove:
        mouse.MoveTo(change.x, change.y);
        moved = true;
        break;
      case Change::Kind::kKey:
        keyboard.Push(change.key);
        break;
      case Change::Kind::kButton:
        mouse.SetButton(change.button, change.down);
        return true;  // the rest waits for the next step
      case Change::Kind::kShot:
        break;  // only a recording takes shots
      case Change::Kind::kWheel:
        mouse.TurnWheel(change.notches);
        break;
    }
  }
  return any;
}

bool HostInput::HandOnRecorded(Mouse& mouse, Keyboard& keyboard, Recorder& recorder,
                               const Framebuffer& screen) {
  if (queue_.empty()) return false;
  // Keys wait for the program to read the one before them; the mouse goes
  // on meanwhile, ahead of them, as in a replay.
  auto next = queue_.begin();
  if (next->kind == Change::Kind::kKey && !recorder.MayApply(ScriptAction::Kind::kKey)) {
    next = std::find_if(queue_.begin(), queue_.end(),
                        [](const Change& c) { return c.kind != Change::Kind::kKey; });
    if (next == queue_.end()) return false;
  }
  const Change change = *next;
  ScriptAction action;
  switch (change.kind) {
    case Change::Kind::kMove:
      action.kind = ScriptAction::Kind::kMove;
      action.x = change.x;
      action.y = change.y;
      break;
    case Change::Kind::kButton:
      action.kind = change.down ? ScriptAction::Kind::kPress : ScriptAction::Kind::kRelease;
      action.button = change.button;
      break;
    case Change::Kind::kKey:
      action.kind = ScriptAction::Kind::kKey;
      action.key = change.key;
      break;
    case Change::Kind::kShot:
      action.kind = ScriptAction::Kind::kShot;
      break;
    case Change::Kind::kWheel:
      action.kind = ScriptAction::Kind::kWheel;
      action.notches = change.notches;
      break;
  }
  if (!recorder.MayApply(action.kind)) return false;
  queue_.erase(next);
  if (change.kind == Change::Kind::kMove) mouse.MoveTo(change.x, change.y);
  if (change.kind == Change::Kind::kButton) mouse.SetButton(change.button, change.down);
  if (change.kind == Change::Kind::kKey) keyboard.Push(change.key);
  if (change.kind == Change::Kind::kWheel) mouse.TurnWheel(change.notches);
  recorder.Applied(action, screen);
  return true;
}

}  // namespace guikit::platform
