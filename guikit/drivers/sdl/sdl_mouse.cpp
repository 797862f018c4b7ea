#include "guikit/drivers/sdl/sdl_mouse.h"

#include <SDL.h>

#include <array>
#include <cstdint>

#include "guikit/machine/mouse.h"

namespace guikit::platform {
namespace {

struct ButtonMap {
  std::uint8_t sdl_button;
  MouseButton button;
};

constexpr std::array<ButtonMap, 3> kButtons = {{
    {SDL_BUTTON_LEFT, MouseButton::kLeft},
    {SDL_BUTTON_RIGHT, MouseButton::kRight},
    {SDL_BUTTON_MIDDLE, MouseButton::kMiddle},
}};

// SDL counts the wheel turned away from the user positive, unless the host
// flips it (natural scrolling); the emulated wheel counts towards the user.
void ReportWheel(const SDL_Event& event, HostInput& input) {
  const int away = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
  input.WheelTurned(-away);
}

}  // namespace

void ReportMouseEvent(const SDL_Event& event, HostInput& input) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      input.PointerMoved(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      for (const ButtonMap& map : kButtons) {
        if (map.sdl_button != event.button.button) continue;
        input.PointerMoved(event.button.x, event.button.y);
        input.ButtonChanged(map.button, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_MOUSEWHEEL:
      ReportWheel(event, input);
      break;
    default:
      break;
  }
}

}  // namespace guikit::platform
