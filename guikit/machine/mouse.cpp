/*
 * Keeps the pointer's position, range, hide count and buttons; every position change goes through
 * MoveTo, and pointer_changed_ collects visible changes until TakePointerChanged clears it.
 */
#include "guikit/machine/mouse.h"

#include <algorithm>
#include <utility>

#include "guikit/machine/framebuffer.h"

namespace guikit::platform {

void Mouse::Reset() {
  // The range is widened first because MoveTo clamps to it; an old, narrower range could hold the
  // pointer off centre.
  min_x_ = 0, max_x_ = kScreenWidth - 1, min_y_ = 0, max_y_ = kScreenHeight - 1;
  MoveTo(kScreenWidth / 2, kScreenHeight / 2);
  hide_count_ = 1;
  pointer_changed_ = true;
}

void Mouse::Show() {
  if (hide_count_ == 0) return;
  if (--hide_count_ == 0) pointer_changed_ = true;
}

void Mouse::Hide() {
  if (hide_count_++ == 0) pointer_changed_ = true;
}

void Mouse::SetXRange(int min, int max) {
  if (min > max) std::swap(min, max);
  min_x_ = min, max_x_ = max;
  MoveTo(x_, y_);
}

void Mouse::SetYRange(int min, int max) {
  if (min > max) std::swap(min, max);
  min_y_ = min, max_y_ = max;
  MoveTo(x_, y_);
}

void Mouse::MoveTo(int x, int y) {
  x = std::clamp(x, min_x_, max_x_);
  y = std::clamp(y, min_y_, max_y_);
  if (x == x_ && y == y_) return;
  x_ = x, y_ = y;
  pointer_changed_ = true;
}

void Mouse::SetButton(MouseButton button, bool down) {
  const auto bit = static_cast<std::uint16_t>(button);
  // Tested before buttons_ is updated, so a repeated down report without a release between counts
  // as one press.
  if (button == MouseButton::kLeft && down && (buttons_ & bit) == 0) ++left_presses_;
  buttons_ = static_cast<std::uint16_t>(down ? (buttons_ | bit) : (buttons_ & ~bit));
}

bool Mouse::TakePointerChanged() {
  return std::exchange(pointer_changed_, false);
}

}  // namespace guikit::platform
