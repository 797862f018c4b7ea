// The emulated mouse driver: the interrupt 33h functions the toolkit calls,
// and the entry points through which a driver reports the host's mouse.
#pragma once

#include <cstdint>
#include <utility>

namespace guikit::platform {

enum class MouseButton : std::uint8_t { kLeft = 1, kRight = 2, kMiddle = 4 };

class Mouse {
 public:
  // Function 0: pointer hidden and centred, range the whole screen.
  void Reset();
  // Function 1: undoes one hide; shows beyond the balance do nothing.
  void Show();
  // Function 2: hides the pointer; hides are counted.
  void Hide();
  // Function 3: button bits (bit 0 left, 1 right, 2 middle) and pixel position.
  std::uint16_t Buttons() const { return buttons_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  // Functions 7 and 8: confine the pointer; the position is pulled inside.
  void SetXRange(int min, int max);
  void SetYRange(int min, int max);

  bool PointerShown() const { return hide_count_ == 0; }
  // How many shows it takes to bring the pointer back: the only record of
  // whether it is hidden.
  int HideLevel() const { return hide_count_; }

  // What a driver reports: the host pointer moved (kept inside the range), a
  // button went down or up.
  void MoveTo(int x, int y);
  void SetButton(MouseButton button, bool down);

  // The wheel: what a driver reports, notches turned towards the user
  // (positive, down the page) or away (negative); and what the program
  // takes, the notches turned since it last took them.
  void TurnWheel(int notches) { wheel_ += notches; }
  int WheelTurned() const { return wheel_; }
  int TakeWheel() { return std::exchange(wheel_, 0); }

  // Function 5 for the left button: how many times it went down since the
  // last call, and the count starts again.
  unsigned TakeLeftPresses() { return std::exchange(left_presses_, 0u); }

  // True once after anything a presented frame shows changed: position or
  // visibility of the pointer.
  bool TakePointerChanged();

 private:
  int x_ = 320, y_ = 240;
  int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 479;
  int hide_count_ = 1;  // hidden until the first show after a reset
  std::uint16_t buttons_ = 0;
  bool pointer_changed_ = true;
  unsigned left_presses_ = 0;
  int wheel_ = 0;
};

}  // namespace guikit::platform
