// The BIOS-style keyboard buffer: plain character codes, and extended keys
// that read as 0 followed by the scan code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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
  bool KeyPressed() const { return scan_pending_ || count_ != 0; }
  // The next character code; an extended key gives 0 now and its scan code on
  // the next call. Only call when KeyPressed.
  std::uint8_t ReadKey();
  // Appends a keystroke; a full buffer drops it, as the BIOS does.
  bool Push(Keystroke key);
  // Keystrokes still waiting, the half-read extended key included.
  std::size_t Waiting() const { return count_ + (scan_pending_ ? 1 : 0); }

 private:
  // A ring of kCapacity keystrokes, as the BIOS keeps them: nothing is
  // allocated while keys come and go.
  std::array<Keystroke, kCapacity> buffer_{};
  std::size_t first_ = 0, count_ = 0;
  bool scan_pending_ = false;
  std::uint8_t pending_scan_ = 0;
};

}  // namespace guikit::platform
