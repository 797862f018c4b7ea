/*
 * Replays scripted host input into a HostInput and checks what a Mouse and a Keyboard show after
 * each hand-over. A scenario is a list of Action values: a kStep calls HandOn, reads the devices
 * back through Observe and compares them with the Seen stored in that action, while the other
 * kinds feed one event in. HostInput keeps queued changes and held keys between calls, so the
 * order of the actions decides the outcome and each scenario starts with fresh objects. Two
 * further tests check HasQueued and the command that KeyDown returns.
 */
#include "guikit/drivers/host_input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace guikit::platform {
namespace {

constexpr MouseButton kLeft = MouseButton::kLeft;
constexpr MouseButton kRight = MouseButton::kRight;
constexpr MouseButton kMiddle = MouseButton::kMiddle;

// Keys by their number in the USB keyboard usage table.
constexpr int kLeftAlt = 0xE2, kRightAlt = 0xE6, kLeftCtrl = 0xE0, kLeftShift = 0xE1;
constexpr int kReturn = 0x28, kKeyA = 0x04, kKeyQ = 0x14, kKeypad8 = 0x60;
// The keypad digits run from 1 at 0x59 to 9 at 0x61 with 0 after them, so 0 is 0x62 and cannot be
// reached by counting down from 1.
constexpr int kKeypad0 = 0x62, kKeypad1 = 0x59, kKeypad2 = 0x5A, kKeypad3 = 0x5B;
constexpr int kKeypad5 = 0x5D, kKeypad6 = 0x5E;

// What the devices show after an idle step.
struct Seen {
  // What HandOn returned: true when the step gave the devices something new, so a step with
  // nothing left to hand on expects false.
  bool handed_on;
  int x, y;
  // A sum of bits, 1 for left, 2 for right and 4 for middle, so left and middle held together show
  // as 5.
  int buttons;
  std::vector<Keystroke> keys;  // read from the keyboard, in order
};

// One thing the host did, or an idle step and what it should hand on.
struct Action {
  // The kind decides which fields the replay reads: x and y for kMove, button and down for
  // kButton, the whole key for kKeyDown but just its key number for kKeyUp, text for kText and
  // seen for kStep. kFocusLost reads none.
  enum class Kind { kMove, kButton, kKeyDown, kKeyUp, kText, kFocusLost, kStep } kind;
  // The defaults here let each maker function below name just the fields its kind needs.
  int x = 0, y = 0;
  MouseButton button = kLeft;
  bool down = false;
  HostKeyDown key{};
  std::string text{};
  Seen seen{};
};

Action Move(int x, int y) {
  return {.kind = Action::Kind::kMove, .x = x, .y = y};
}
Action Press(MouseButton b) {
  return {.kind = Action::Kind::kButton, .button = b, .down = true};
}
Action Release(MouseButton b) {
  return {.kind = Action::Kind::kButton, .button = b, .down = false};
}
// The letter is what the host's layout puts on the key, in lower case, or 0 for none. It can
// differ from the key's position: Down(kKeyQ, 'a') is the Q key on a layout that has A there.
Action Down(int usage, char letter = 0, bool num_lock = false, bool repeat = false) {
  return {.kind = Action::Kind::kKeyDown,
          .key = {.key = static_cast<HostKey>(usage),
                  .repeat = repeat,
                  .num_lock = num_lock,
                  .layout_letter = letter}};
}
Action Up(int usage) {
  return {.kind = Action::Kind::kKeyUp, .key = {.key = static_cast<HostKey>(usage)}};
}
Action Text(std::string utf8) {
  return {.kind = Action::Kind::kText, .text = std::move(utf8)};
}
Action FocusLost() {
  return {.kind = Action::Kind::kFocusLost};
}
Action Step(Seen seen) {
  return {.kind = Action::Kind::kStep, .seen = std::move(seen)};
}

Keystroke Ch(std::uint8_t c) {
  return {c, 0};
}
// An extended key has character 0 and is told apart by its scan code, so Ext(72) is the Up arrow
// while Ch(72) would be the letter H.
Keystroke Ext(std::uint8_t scan) {
  return {0, scan};
}

// Turning both sides into text lets one EXPECT_EQ cover all the fields and print them readably,
// for example "handed on, at (150,20), buttons 1, keys [ ]".
std::string Describe(const Seen& s) {
  std::ostringstream out;
  out << (s.handed_on ? "handed on" : "nothing new") << ", at (" << s.x << "," << s.y
      << "), buttons " << s.buttons << ", keys [";
  // Both bytes go out as int because a stream would print a std::uint8_t as a raw character, which
  // says nothing for codes such as 0 or 130.
  for (const Keystroke& k : s.keys)
    out << " " << int{k.ch} << ":" << int{k.scan};
  out << " ]";
  return out.str();
}

struct Scenario {
  const char* what;
  // The steps expected follow a few rules. Moves in a row merge into the last, a button change
  // behind a move waits for the next step, and a step takes one button change at most. Keys queued
  // ahead of a button change come in the same step as it, and keys behind it wait: press, "a",
  // release, "b" gives buttons 1 with no keys, then buttons 0 with "a", then "b" alone.
  std::vector<Action> actions;
};

// The mouse starts at (320,240) with no button down.
const std::vector<Scenario>& Scenarios() {
  // Alt codes are decimal numbers cut to a byte: 1, 3, 0 gives 130, which is 0x82, and 3, 2, 1
  // gives 321 - 256 = 65, the letter A. With 6 held and then 5 the result is also 65, since
  // counting the repeat would make 665 and so 153. In the code page 437 case the euro sign and the
  // tab vanish, while the two accented letters become 0x82 and 0xA4.
  static const std::vector<Scenario> scenarios = {
      {"a click that came in all at once is seen as arrive, press, release",
       {Move(150, 20), Press(kLeft), Release(kLeft),  //
        Step({true, 150, 20, 0, {}}), Step({true, 150, 20, 1, {}}), Step({true, 150, 20, 0, {}}),
        Step({false, 150, 20, 0, {}})}},
      {"a press where the pointer already is comes in the next step",
       {Move(10, 10), Step({true, 10, 10, 0, {}}), Press(kRight), Step({true, 10, 10, 2, {}}),
        Step({false, 10, 10, 2, {}})}},
      {"moves in a row come to the last of them",
       {Move(1, 1), Move(2, 2), Move(3, 3), Press(kLeft),  //
        Step({true, 3, 3, 0, {}}), Step({true, 3, 3, 1, {}})}},
      {"a drag keeps every move and both changes in order",
       {Move(5, 5), Press(kLeft), Move(6, 6), Release(kLeft),  //
        Step({true, 5, 5, 0, {}}), Step({true, 5, 5, 1, {}}), Step({true, 6, 6, 1, {}}),
        Step({true, 6, 6, 0, {}}), Step({false, 6, 6, 0, {}})}},
      {"two buttons change one a step",
       {Press(kLeft), Press(kRight), Release(kLeft),  //
        Step({true, 320, 240, 1, {}}), Step({true, 320, 240, 3, {}}),
        Step({true, 320, 240, 2, {}})}},
      {"a button reported down twice changes once",
       {Press(kMiddle), Press(kMiddle), Release(kMiddle), Release(kMiddle),  //
        Step({true, 320, 240, 4, {}}), Step({true, 320, 240, 0, {}}),
        Step({false, 320, 240, 0, {}})}},
      {"keys between button changes keep their place",
       {Press(kLeft), Text("a"), Release(kLeft), Text("b"),  //
        Step({true, 320, 240, 1, {}}), Step({true, 320, 240, 0, {Ch('a')}}),
        Step({true, 320, 240, 0, {Ch('b')}})}},
      {"a move does not hold keys back",
       {Move(7, 8), Text("xy"), Step({true, 7, 8, 0, {Ch('x'), Ch('y')}})}},
      {"positions off the screen are kept on it",
       {Move(-5, 900), Step({true, 0, 479, 0, {}}), Move(700, -1), Step({true, 639, 0, 0, {}})}},
      {"losing the keyboard lets go of every button held",
       {Press(kLeft), Press(kMiddle), Step({true, 320, 240, 1, {}}), Step({true, 320, 240, 5, {}}),
        FocusLost(), Step({true, 320, 240, 4, {}}), Step({true, 320, 240, 0, {}}),
        Step({false, 320, 240, 0, {}})}},
      {"text arrives in code page 437, and what it lacks is dropped",
       {Text("h\xC3\xA9\xE2\x82\xAC\tO\xC3\xB1"),
        Step({true, 320, 240, 0, {Ch('h'), Ch(0x82), Ch('O'), Ch(0xA4)}})}},
      {"text that is not UTF-8 gives nothing", {Text("\xFF\xFE"), Step({false, 320, 240, 0, {}})}},
      {"shifted text comes as it is typed",
       {Down(kLeftShift), Text("A"), Down(kKeyA, 'a'), Step({true, 320, 240, 0, {Ch('A')}})}},
      {"with Ctrl the key press counts and the text does not",
       {Down(kLeftCtrl), Down(kKeyA, 'a'), Text("a"), Up(kLeftCtrl), Text("a"),
        Step({true, 320, 240, 0, {Ch(1), Ch('a')}})}},
      {"with Alt a letter goes by its position",
       {Down(kLeftAlt), Down(kKeyQ, 'a'), Text("a"), Up(kLeftAlt),
        Step({true, 320, 240, 0, {Ext(16)}})}},
      {"right Alt types characters",
       {Down(kRightAlt), Down(kKeyQ, 'q'), Text("@"), Up(kRightAlt),
        Step({true, 320, 240, 0, {Ch('@')}})}},
      {"Alt and keypad digits give their code when Alt is let go",
       {Down(kLeftAlt), Down(kKeypad1), Down(kKeypad3), Down(kKeypad0),
        Step({false, 320, 240, 0, {}}), Up(kLeftAlt), Step({true, 320, 240, 0, {Ch(0x82)}})}},
      {"an Alt code counts modulo 256",
       {Down(kLeftAlt), Down(kKeypad3), Down(kKeypad2), Down(kKeypad1), Up(kLeftAlt),
        Step({true, 320, 240, 0, {Ch('A')}})}},
      {"a held keypad digit counts once",
       {Down(kLeftAlt), Down(kKeypad6), Down(kKeypad6, 0, false, true), Down(kKeypad5),
        Up(kLeftAlt), Step({true, 320, 240, 0, {Ch('A')}})}},
      {"an Alt code of 0, or Alt alone, gives nothing",
       {Down(kLeftAlt), Down(kKeypad0), Up(kLeftAlt), Down(kLeftAlt), Up(kLeftAlt),
        Step({false, 320, 240, 0, {}})}},
      {"a new Alt press starts a new code",
       {Down(kLeftAlt), Down(kKeypad6), Up(kLeftAlt), Down(kLeftAlt), Down(kKeypad6),
        Down(kKeypad5), Up(kLeftAlt), Step({true, 320, 240, 0, {Ch(6), Ch('A')}})}},
      {"losing the keyboard forgets the modifiers held",
       {Down(kLeftAlt), Down(kKeypad6), FocusLost(), Text("a"), Up(kLeftAlt),
        Step({true, 320, 240, 0, {Ch('a')}})}},
      {"the keypad is arrows without Num Lock and text with it",
       {Down(kKeypad8), Down(kKeypad8, 0, true), Text("8"), Down(kKeypad2),
        Step({true, 320, 240, 0, {Ext(72), Ch('8'), Ext(80)}})}},
      {"Alt+Enter gives no keystroke, Ctrl+Enter does",
       {Down(kLeftAlt), Down(kReturn), Up(kLeftAlt), Down(kLeftCtrl), Down(kReturn), Up(kLeftCtrl),
        Down(kReturn), Step({true, 320, 240, 0, {Ch(10), Ch(13)}})}},
  };
  return scenarios;
}

// Reading empties the keyboard, so the keys listed for a step are those handed on since the step
// before it.
Seen Observe(bool handed_on, const Mouse& mouse, Keyboard& keyboard) {
  Seen seen{handed_on, mouse.X(), mouse.Y(), mouse.Buttons(), {}};
  while (keyboard.KeyPressed()) {
    const std::uint8_t ch = keyboard.ReadKey();
    // A first read of 0 announces an extended key whose scan code is the next read. Up comes as 0
    // and then 72; without the second read here, the next turn of the loop would take 72 for the
    // letter H.
    seen.keys.push_back(ch == 0 ? Keystroke{0, keyboard.ReadKey()} : Keystroke{ch, 0});
  }
  return seen;
}

TEST(HostInput, HandsTheHostsInputOnInOrderAtMostOneButtonChangeAStep) {
  for (const Scenario& scenario : Scenarios()) {
    // New objects for each scenario keep held modifiers, queued changes and the pointer position
    // from leaking into the next one.
    HostInput input;
    Mouse mouse;
    Keyboard keyboard;
    int step = 0;
    for (const Action& a : scenario.actions) {
      switch (a.kind) {
        case Action::Kind::kMove:
          input.PointerMoved(a.x, a.y);
          break;
        case Action::Kind::kButton:
          input.ButtonChanged(a.button, a.down);
          break;
        case Action::Kind::kKeyDown:
          input.KeyDown(a.key);
          break;
        case Action::Kind::kKeyUp:
          input.KeyUp(a.key.key);
          break;
        case Action::Kind::kText:
          input.TextTyped(a.text);
          break;
        case Action::Kind::kFocusLost:
          input.FocusLost();
          break;
        case Action::Kind::kStep: {
          // Counts idle steps from 1, not actions, so a failure message points to the matching
          // Step in the scenario.
          ++step;
          // HandOn has to run before Observe, since the devices show nothing of the queued input
          // until then.
          const bool handed_on = input.HandOn(mouse, keyboard);
          EXPECT_EQ(Describe(Observe(handed_on, mouse, keyboard)), Describe(a.seen))
              << scenario.what << ", step " << step;
          break;
        }
      }
    }
  }
}

// A move and a press need two steps, so HasQueued must stay true after the first HandOn and turn
// false after the second. A version that looked just at whether the last step did something would
// fail here.
TEST(HostInput, SaysWhileChangesWaitForALaterStep) {
  HostInput input;
  Mouse mouse;
  Keyboard keyboard;
  EXPECT_FALSE(input.HasQueued());
  input.PointerMoved(1, 2);
  input.ButtonChanged(kLeft, true);
  EXPECT_TRUE(input.HasQueued());
  input.HandOn(mouse, keyboard);
  EXPECT_TRUE(input.HasQueued()) << "the press waits behind the move";
  input.HandOn(mouse, keyboard);
  EXPECT_FALSE(input.HasQueued());
}

// The command comes straight from KeyDown, with no HandOn involved. It depends on the left Alt
// press reported earlier to the same HostInput, and a repeat of Return must not toggle the screen
// again while the keys are held.
TEST(HostInput, LeftAltWithEnterAsksForFullscreenOncePerPress) {
  struct Case {
    const char* what;
    std::vector<HostKeyDown> downs;  // modifiers first, the key last
    HostCommand last;
  } const cases[] = {
      {"Alt+Return",
       {{.key = HostKey::kLeftAlt}, {.key = HostKey::kReturn}},
       HostCommand::kToggleFullscreen},
      {"Alt+keypad Enter",
       {{.key = HostKey::kLeftAlt}, {.key = HostKey::kKeypadEnter}},
       HostCommand::kToggleFullscreen},
      {"Alt+Return repeating",
       {{.key = HostKey::kLeftAlt}, {.key = HostKey::kReturn, .repeat = true}},
       HostCommand::kNone},
      {"right Alt+Return",
       {{.key = HostKey::kRightAlt}, {.key = HostKey::kReturn}},
       HostCommand::kNone},
      {"Ctrl+Return", {{.key = HostKey::kLeftCtrl}, {.key = HostKey::kReturn}}, HostCommand::kNone},
      {"Return", {{.key = HostKey::kReturn}}, HostCommand::kNone},
      {"Alt+Space", {{.key = HostKey::kLeftAlt}, {.key = HostKey::kSpace}}, HostCommand::kNone},
  };
  for (const Case& c : cases) {
    // The cases never let a key go, so a shared HostInput would carry Alt from one case into the
    // next.
    HostInput input;
    HostCommand command = HostCommand::kNone;
    // Each press overwrites the command, which leaves the one for the last key to be compared.
    for (const HostKeyDown& down : c.downs)
      command = input.KeyDown(down);
    EXPECT_EQ(command, c.last) << c.what;
  }
}

}  // namespace
}  // namespace guikit::platform
