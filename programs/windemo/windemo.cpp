// windemo: one empty titled window that can be dragged and closed. Escape
// ends the program and leaves the window on the screen.
#include "guikit/core/program.h"
#include "guikit/core/window.h"

namespace {

guikit::Window window;

}  // namespace

void guikit::ProgramMain() {
  window.SetWidth(150);
  window.Init(10, 10, "Kestrovan c.a.");
  for (;;) {
    const std::uint8_t r = window.Execute();
    if (r == 0 || r == EscapeKey) break;
  }
}
