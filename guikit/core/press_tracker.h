// Following a press of the left mouse button: a button, a window's close box
// and a menu entry show pressed while the held pointer is over them and act
// when the button is let go over them.
#pragma once

#include "guikit/core/events.h"
#include "guikit/core/view.h"
#include "guikit/machine/machine.h"

namespace guikit {

// Whether the LeftButton event just read is the start of a press, not the
// held button coming again: the button went down since the LeftButton event
// before it. A press counts where it began, so a button held down elsewhere
// and slid onto a title bar, a close box, a button or a menu does nothing
// there until it is let go and pressed again.
inline bool PressBeganNow() {
  return platform::TheMachine().press_began != 0;
}

// Waits until the left button is let go (or another button joins it) and
// returns whether the pointer was then over `over`. show(true) paints the
// pressed look when the pointer is over `over`, show(false) the raised one
// when it is not; the look is renewed each time the pointer crosses the edge
// of `zone`, which is `over` itself for a button and the whole bar for a menu
// entry.
template <class Show>
bool TrackPress(const Rect& over, const Rect& zone, Show show) {
  for (;;) {
    const bool on = PointerIn(over);
    show(on);
    bool waited = false;
    while (MouseButtons() == 1 && PointerIn(zone) == on) {
      WaitTurn();
      waited = true;
    }
    if (MouseButtons() != 1) break;
    // Nothing to wait for (over a menu bar but off the entry): still give
    // the mouse a turn before looking again.
    if (!waited) WaitTurn();
  }
  return PointerIn(over);
}

template <class Show>
bool TrackPress(const Rect& over, Show show) {
  return TrackPress(over, over, show);
}

}  // namespace guikit
