/*
 * Translates one SDL keyboard event into one call on the shared input queue; only a key press can
 * return a command other than kNone.
 */
#include "guikit/drivers/sdl/sdl_keyboard.h"

#include <SDL.h>

#include "guikit/drivers/host_keys.h"

namespace guikit::platform {

// The driver hands SDL's scancodes on as host keys: both are the numbers of
// the USB keyboard usage table.
static_assert(SDL_SCANCODE_A == static_cast<int>(HostKey::kA) &&
              SDL_SCANCODE_0 == static_cast<int>(HostKey::k0) &&
              SDL_SCANCODE_UP == static_cast<int>(HostKey::kUp) &&
              SDL_SCANCODE_F12 == static_cast<int>(HostKey::kF12) &&
              SDL_SCANCODE_KP_0 == static_cast<int>(HostKey::kKeypad0) &&
              SDL_SCANCODE_RGUI == static_cast<int>(HostKey::kRightMeta));

HostCommand ReportKeyboardEvent(const SDL_Event& event, HostInput& input) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      // The scancode names the key's place, the keysym the letter the layout puts there: on a
      // French layout SDL_SCANCODE_Q arrives with SDLK_a, so layout_letter is 'a'. SDLK_a to
      // SDLK_z are the ASCII codes 97 to 122, so the cast to char loses nothing; other keysyms
      // give '\0'.
      return input.KeyDown(HostKeyDown{.key = static_cast<HostKey>(key.scancode),
                                       .repeat = event.key.repeat != 0,
                                       .num_lock = (key.mod & KMOD_NUM) != 0,
                                       .layout_letter = key.sym >= SDLK_a && key.sym <= SDLK_z
                                                            ? static_cast<char>(key.sym)
                                                            : '\0'});
    }
    case SDL_KEYUP:
      input.KeyUp(static_cast<HostKey>(event.key.keysym.scancode));
      break;
    case SDL_TEXTINPUT:
      input.TextTyped(event.text.text);
      break;
    default:
      break;
  }
  return HostCommand::kNone;
}

}  // namespace guikit::platform
