// The keyboard's SDL events told to the shared input queue in its own terms:
// keys by their scancodes, which are the host keys' numbers, and typed text.
#pragma once

#include "guikit/drivers/host_input.h"

union SDL_Event;

namespace guikit::platform {

// Tells input of a key going down or up, or of text typed; other events are
// left alone. What a key press asks of the window itself comes back.
HostCommand ReportKeyboardEvent(const SDL_Event& event, HostInput& input);

}  // namespace guikit::platform
