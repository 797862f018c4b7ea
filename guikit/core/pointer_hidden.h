// Hiding the pointer while drawing. The mouse driver counts hides, so each
// hide must be undone exactly once: a PointerHidden hides the pointer for its
// scope and shows it again when the scope ends, and the driver's count is the
// only record of whether the pointer is hidden.
#pragma once

#include "guikit/core/events.h"
#include "guikit/core/view.h"

namespace guikit {

class PointerHidden {
 public:
  // Hides the pointer wherever it is.
  PointerHidden() : hid_(true) { HideMouse(); }
  // Hides it only when it lies on `over`, the rectangle about to be drawn: a
  // pointer elsewhere is not drawn over and stays in sight.
  explicit PointerHidden(const Rect& over) : hid_(PointerIn(over)) {
    if (hid_) HideMouse();
  }
  ~PointerHidden() {
    if (hid_) ShowMouse();
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  bool hid_;
};

}  // namespace guikit
