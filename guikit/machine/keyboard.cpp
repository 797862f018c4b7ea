/*
 * Push writes at the ring's tail and ReadKey takes from its head, so keystrokes come out in order.
 */
#include "guikit/machine/keyboard.h"

namespace guikit::platform {

std::uint8_t Keyboard::ReadKey() {
  if (scan_pending_) {
    scan_pending_ = false;
    return pending_scan_;
  }
  if (count_ == 0) return 0;
  const Keystroke key = buffer_[first_];
  first_ = (first_ + 1) % kCapacity;
  --count_;
  // The slot is already given up, so a later Push may overwrite it; the scan code is kept aside.
  if (key.ch == 0) {
    scan_pending_ = true;
    pending_scan_ = key.scan;
  }
  return key.ch;
}

bool Keyboard::Push(Keystroke key) {
  if (count_ == kCapacity) return false;
  // With first_ 30 and count_ 5, the key wraps to slot 3.
  buffer_[(first_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

}  // namespace guikit::platform
