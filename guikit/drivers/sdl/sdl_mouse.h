// The mouse's SDL events told to the shared input queue in its own terms:
// the pointer's moves, the left, right and middle buttons and the wheel.
// Other buttons mean nothing to the emulated mouse and are left alone.
#pragma once

#include "guikit/drivers/host_input.h"

union SDL_Event;

namespace guikit::platform {

// Tells input of the pointer moving or a button going down or up, where it
// happened; other events are left alone.
void ReportMouseEvent(const SDL_Event& event, HostInput& input);

}  // namespace guikit::platform
