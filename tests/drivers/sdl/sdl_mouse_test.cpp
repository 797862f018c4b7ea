/*
 * Builds SDL events by hand, reports them into a HostInput and then lets HandOn pass the input to
 * a Mouse one idle step at a time. After each step the position and the button mask are recorded
 * and compared with a table. The length of a row's expected list sets how many steps run, so a row
 * fixes both what reaches the mouse and at which step.
 */
#include "guikit/drivers/sdl/sdl_mouse.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "guikit/machine/keyboard.h"
#include "guikit/machine/mouse.h"

namespace guikit::platform {
namespace {

// SDL_Event is a union, so the type set here decides that motion is the member to read.
SDL_Event Motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event Button(Uint8 button, bool down, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event Wheel() {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = 1;
  return event;
}

SDL_Event Key() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = SDL_SCANCODE_A;
  return event;
}

// Where the mouse is and which buttons are down after each idle step.
struct Seen {
  int x, y, buttons;
  bool operator==(const Seen&) const = default;
};

// Every event is reported before the first HandOn, so the result shows how a waiting burst is
// spread over the steps.
std::vector<Seen> Steps(const std::vector<SDL_Event>& events, int steps) {
  HostInput input;
  for (const SDL_Event& event : events)
    ReportMouseEvent(event, input);
  Mouse mouse;
  Keyboard keyboard;
  std::vector<Seen> seen;
  for (int i = 0; i < steps; ++i) {
    input.HandOn(mouse, keyboard);
    seen.push_back({mouse.X(), mouse.Y(), mouse.Buttons()});
  }
  // The row with a key depends on this: ReportMouseEvent must leave the key out, or HandOn could
  // give it to the keyboard.
  EXPECT_FALSE(keyboard.KeyPressed());
  return seen;
}

// The mouse starts at (320,240) with no button down.
TEST(SdlMouse, MovesAndTheThreeButtonsReachTheMouseWhereTheyHappened) {
  // A button shows one step after its position. Press at (5,6), release at (7,8): step 1 moves,
  // step 2 sets mask 1, step 3 moves with 1 still held, step 4 clears it.
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<Seen> seen;
  } const cases[] = {
      {"a move", {Motion(10, 20)}, {{10, 20, 0}}},
      {"the left button, pressed elsewhere",
       {Button(SDL_BUTTON_LEFT, true, 5, 6)},
       {{5, 6, 0}, {5, 6, 1}}},
      {"the right button", {Button(SDL_BUTTON_RIGHT, true, 5, 6)}, {{5, 6, 0}, {5, 6, 2}}},
      {"the middle button", {Button(SDL_BUTTON_MIDDLE, true, 5, 6)}, {{5, 6, 0}, {5, 6, 4}}},
      {"a press and its release",
       {Button(SDL_BUTTON_LEFT, true, 5, 6), Button(SDL_BUTTON_LEFT, false, 5, 6)},
       {{5, 6, 0}, {5, 6, 1}, {5, 6, 0}}},
      {"a release where the pointer moved to",
       {Button(SDL_BUTTON_LEFT, true, 5, 6), Button(SDL_BUTTON_LEFT, false, 7, 8)},
       {{5, 6, 0}, {5, 6, 1}, {7, 8, 1}, {7, 8, 0}}},
      {"a fourth button, which moves nothing either",
       {Button(SDL_BUTTON_X1, true, 5, 6)},
       {{320, 240, 0}, {320, 240, 0}}},
      {"the wheel", {Wheel()}, {{320, 240, 0}}},
      {"a key is no mouse event", {Key()}, {{320, 240, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<Seen> seen = Steps(c.events, static_cast<int>(c.seen.size()));
    ASSERT_EQ(seen.size(), c.seen.size()) << c.what;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i], c.seen[i]) << c.what << ", step " << i + 1 << ": at (" << seen[i].x << ","
                                    << seen[i].y << "), buttons " << seen[i].buttons;
    }
  }
}

}  // namespace
}  // namespace guikit::platform
