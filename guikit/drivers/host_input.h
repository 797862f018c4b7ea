// The host's input on its way to the emulated mouse and keyboard, the same
// for every driver: a driver reports what the host's devices did, in host-
// neutral terms, and hands the result on at each idle step.
//
// Changes are handed on in the order they happened, with at most one change
// of a mouse button a step, and none in the step that moved the pointer, so
// that a program polling the mouse sees every press and every release, each
// where it happened, even when all came in together.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "guikit/drivers/host_keys.h"
#include "guikit/machine/keyboard.h"
#include "guikit/machine/mouse.h"
#include "guikit/session/recorder.h"

namespace guikit::platform {

// What a key press asks of the window itself rather than of the program.
enum class HostCommand : std::uint8_t { kNone, kToggleFullscreen };

// One key going down, as the host reports it.
struct HostKeyDown {
  HostKey key = HostKey::kNone;
  bool repeat = false;     // the host repeating a key held down
  bool num_lock = false;   // Num Lock is on
  char layout_letter = 0;  // the letter 'a'-'z' the layout puts on the key, or 0
};

class HostInput {
 public:
  // Called when the host pointer moved, in screen pixels; kept on the screen.
  void PointerMoved(int x, int y);
  // Called when a mouse button went down or up, where the pointer last was.
  void ButtonChanged(MouseButton button, bool down);
  // Called when a key went down; Alt+Enter toggles fullscreen and gives no
  // keystroke.
  HostCommand KeyDown(const HostKeyDown& key);
  // Called when a key went up.
  void KeyUp(HostKey key);
  // Called with the characters the host typed, as UTF-8.
  void TextTyped(std::string_view utf8);
  // Called when the mouse wheel turned: notches towards the user positive.
  void WheelTurned(int notches);
  // Called when the window loses the keyboard: keys and buttons held count
  // as let go, since their release may never come.
  void FocusLost();

  // Called once an idle step: hands the queued changes on to the devices.
  // True when anything was handed on.
  bool HandOn(Mouse& mouse, Keyboard& keyboard);
  // Called instead of HandOn while the session is recorded: hands on at
  // most one change, when the recorder allows it, and tells the recorder.
  // The recording's shot key (Ctrl+Alt+S) reaches the recorder the same way.
  bool HandOnRecorded(Mouse& mouse, Keyboard& keyboard, Recorder& recorder,
                      const Framebuffer& screen);
  // True while changes wait for a later step.
  bool HasQueued() const { return !queue_.empty(); }

 private:
  struct Change {
    enum class Kind : std::uint8_t { kMove, kButton, kKey, kShot, kWheel } kind;
    int x = 0, y = 0;
    MouseButton button = MouseButton::kLeft;
    bool down = false;
    Keystroke key{};
    int notches = 0;
  };

  void QueueKey(Keystroke key);

  std::deque<Change> queue_;
  std::uint8_t buttons_ = 0;    // button bits after every queued change
  int x_ = -1, y_ = -1;         // the position after every queued change
  std::uint8_t modifiers_ = 0;  // ModifierBit bits of the keys held
  int alt_code_ = 0;            // Alt+keypad digits typed so far, modulo 256
  bool alt_digits_ = false;
};

}  // namespace guikit::platform
