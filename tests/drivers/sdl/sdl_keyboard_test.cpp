/*
 * Checks that SDL events reach the emulated keyboard as the right keystrokes. Hand-built events go
 * through ReportKeyboardEvent into a HostInput, and HandedOn then does one HandOn and reads the
 * keyboard empty. No window or SDL start-up is needed. The last test looks at the command
 * ReportKeyboardEvent returns instead of the keys.
 */
#include "guikit/drivers/sdl/sdl_keyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "guikit/machine/keyboard.h"
#include "guikit/machine/mouse.h"

namespace guikit::platform {
namespace {

// The scancode is the key's position, sym the layout's symbol on it and mod the modifier and lock
// state SDL reports with the press.
SDL_Event KeyDown(SDL_Scancode scancode, SDL_Keycode sym = SDLK_UNKNOWN, Uint16 mod = KMOD_NONE,
                  bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

SDL_Event KeyUp(SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = SDL_KEYUP;
  event.key.keysym.scancode = scancode;
  return event;
}

SDL_Event Text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // Copying at most one byte less than the array holds keeps its last place for the closing zero.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

SDL_Event Motion() {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 10;
  event.motion.y = 20;
  return event;
}

Keystroke Ch(std::uint8_t c) {
  return {c, 0};
}
Keystroke Ext(std::uint8_t scan) {
  return {0, scan};
}

// What the keyboard holds after one idle step.
std::vector<Keystroke> HandedOn(const std::vector<SDL_Event>& events) {
  HostInput input;
  // All events are reported before the single HandOn. One step is enough because none of them is a
  // button change, which could hold later keys back.
  for (const SDL_Event& event : events)
    ReportKeyboardEvent(event, input);
  Mouse mouse;
  Keyboard keyboard;
  input.HandOn(mouse, keyboard);
  std::vector<Keystroke> keys;
  while (keyboard.KeyPressed()) {
    const std::uint8_t ch = keyboard.ReadKey();
    // Character 0 means the scan code is the next read, so both reads make one keystroke.
    keys.push_back(ch == 0 ? Keystroke{0, keyboard.ReadKey()} : Keystroke{ch, 0});
  }
  return keys;
}

// The Ctrl case has the Q scancode with the symbol for a: the result is 1, for Ctrl+A, where the
// position would have given 17. With Num Lock, keypad 8 must yield one '8' from the text event and
// nothing from the press.
TEST(SdlKeyboard, KeysAndTextReachTheKeyboardAsTheirKeystrokes) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<Keystroke> keys;
  } const cases[] = {
      {"an arrow key by its scancode", {KeyDown(SDL_SCANCODE_UP)}, {Ext(72)}},
      {"Enter by its scancode", {KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN)}, {Ch(13)}},
      {"typed text in code page 437", {Text("h\xC3\xA9")}, {Ch('h'), Ch(0x82)}},
      {"the keypad without Num Lock is arrows", {KeyDown(SDL_SCANCODE_KP_8)}, {Ext(72)}},
      {"the keypad with Num Lock is its text",
       {KeyDown(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), Text("8")},
       {Ch('8')}},
      {"with Ctrl a letter goes by the layout's letter on the key",
       {KeyDown(SDL_SCANCODE_LCTRL), KeyDown(SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL)},
       {Ch(1)}},
      {"a key let go no longer counts",
       {KeyDown(SDL_SCANCODE_LCTRL), KeyUp(SDL_SCANCODE_LCTRL), KeyDown(SDL_SCANCODE_A, SDLK_a),
        Text("a")},
       {Ch('a')}},
      {"a mouse event is no keyboard event", {Motion()}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HandedOn(c.events), c.keys) << c.what;
  }
}

// All the events go to one HostInput, so their order matters: Alt stays held from the first call
// until its key-up, and Return after that is an ordinary key again.
TEST(SdlKeyboard, AltEnterAsksForFullscreenOnceAndTheHostsRepeatDoesNot) {
  HostInput input;
  EXPECT_EQ(ReportKeyboardEvent(KeyDown(SDL_SCANCODE_LALT, SDLK_LALT), input), HostCommand::kNone);
  EXPECT_EQ(ReportKeyboardEvent(KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), input),
            HostCommand::kToggleFullscreen);
  EXPECT_EQ(ReportKeyboardEvent(KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true), input),
            HostCommand::kNone);
  EXPECT_EQ(ReportKeyboardEvent(KeyUp(SDL_SCANCODE_LALT), input), HostCommand::kNone);
  EXPECT_EQ(ReportKeyboardEvent(KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN), input),
            HostCommand::kNone);
}

}  // namespace
}  // namespace guikit::platform
