/*
 * Hands keystrokes on in the order they came, one byte a read.
 */
#include "guikit/platform/keyboard.h"

namespace guikit::platform {

std::uint8_t Keyboard::ReadKey() {
  // The second half of an extended key goes out before another keystroke is taken.
  if (scan_pending_) {
    scan_pending_ = false;
    return pending_scan_;
  }
  if (buffer_.empty()) return 0;
  const Keystroke key = buffer_.front();
  buffer_.pop_front();
  if (key.ch == 0) {
    scan_pending_ = true;
    pending_scan_ = key.scan;
  }
  return key.ch;
}

bool Keyboard::Push(Keystroke key) {
  if (buffer_.size() >= kCapacity) return false;
  buffer_.push_back(key);
  return true;
}

}  // namespace guikit::platform
