// The BIOS-style keyboard buffer: plain character codes, and extended keys
// that read as 0 followed by the scan code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace guikit::platform {

// One keystroke as the BIOS stores it: a character code, or 0 and a scan code.
struct Keystroke {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  bool operator==(const Keystroke&) const = default;
};

class Keyboard {
 public:
  static constexpr std::size_t kCapacity = 32;

  // True when a read would not wait (a keystroke, or the second half of an
  // extended key, is waiting).
  bool KeyPressed() const { return scan_pending_ || !buffer_.empty(); }
  // The next character code; an extended key gives 0 now and its scan code on
  // the next call. Only call when KeyPressed.
  std::uint8_t ReadKey();
  // Appends a keystroke; a full buffer drops it, as the BIOS does.
  bool Push(Keystroke key);
  // Keystrokes still waiting, the half-read extended key included.
  std::size_t Waiting() const { return buffer_.size() + (scan_pending_ ? 1 : 0); }

 private:
  std::deque<Keystroke> buffer_;
  bool scan_pending_ = false;
  std::uint8_t pending_scan_ = 0;
};

}  // namespace guikit::platform
