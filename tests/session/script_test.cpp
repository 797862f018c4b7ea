/*
 * Checks how ParseScript turns the text of a replay script into a list of actions, and what
 * message it gives when it refuses one. Parse and ErrorOf wrap that call for scripts that must be
 * accepted and refused, and KeyOf narrows Parse to a line that gives one keystroke. Tests whose
 * tables mix both outcomes call ParseScript themselves. The tests share no state, so they can run
 * in any order. Between them they pin down line numbers, waits carried to the next action, texts
 * kept beside the actions, and the wording of errors.
 */
#include "guikit/session/script.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace guikit::platform {
namespace {

using Kind = ScriptAction::Kind;

// Parses a script that must be accepted. A refusal is recorded as a failure and gives an empty
// Script, so the caller carries on; check the number of actions with ASSERT before indexing them.
Script Parse(std::string_view text) {
  std::string error;
  auto script = ParseScript(text, error);
  EXPECT_TRUE(script.has_value()) << error;
  // An accepted script must also leave the error empty, since a message beside a result would be
  // contradictory.
  EXPECT_TRUE(!script || error.empty()) << error;
  return script ? *script : Script{};
}

// Gives the message for a script that must be refused. If it is accepted, the failure is recorded
// here and the caller's comparison still runs on whatever the error holds.
std::string ErrorOf(std::string_view text) {
  std::string error;
  const auto script = ParseScript(text, error);
  EXPECT_FALSE(script.has_value()) << "accepted: " << text;
  return error;
}

// The keystroke of a one-line script that is a single key action.
Keystroke KeyOf(const std::string& line) {
  const Script s = Parse(line);
  EXPECT_EQ(s.actions.size(), 1u) << line;
  // EXPECT_EQ does not stop the function, so this return keeps the indexing below within the list.
  if (s.actions.size() != 1) return {};
  EXPECT_EQ(s.actions[0].kind, Kind::kKey) << line;
  return s.actions[0].key;
}

// A notch count keeps its sign and runs from -1000 to 1000 without 0; the values just outside are
// in the table of RejectsBadLinesNamingTheLine.
TEST(Script, ParsesWheelTurnsTowardsAndAwayFromTheUser) {
  struct Case {
    const char* line;
    int notches;
  };
  const Case cases[] = {{"wheel 1", 1},
                        {"wheel -1", -1},
                        {"wheel 3", 3},
                        {"  wheel   -1000 ", -1000},
                        {"wheel 1000", 1000}};
  for (const Case& c : cases) {
    const Script s = Parse(c.line);
    ASSERT_EQ(s.actions.size(), 1u) << c.line;
    EXPECT_EQ(s.actions[0].kind, Kind::kWheel) << c.line;
    EXPECT_EQ(s.actions[0].notches, c.notches) << c.line;
  }
}

TEST(Script, AClipboardLineGoesWithTheNextActionAsCodePage437Text) {
  struct Case {
    const char* script;
    std::string clipboard;  // of the first action
  };
  // One blank after the verb is a separator and the rest is text, so two blanks before "two" leave
  // one in front and the blank at the end stays. A wait between the clipboard line and the key
  // does not use the text up, and of two clipboard lines in a row the later one wins.
  const Case cases[] = {
      {"clipboard Hola\nkey Ctrl-v", "Hola"},
      {"clipboard a\xC3\xB1o \xC3\xA9\nkey Ctrl-v", "a\xA4o \x82"},  // ñ and é
      {"clipboard  two  spaces \nkey Ctrl-v", " two  spaces "},
      {"clipboard\nkey Ctrl-v", ""},
      {"clipboard \nkey Ctrl-v", ""},
      {"clipboard x\nwait 50\nkey Ctrl-v", "x"},
      {"wait 50\nclipboard x\nkey Ctrl-v", "x"},
      {"clipboard old\nclipboard new\nkey Ctrl-v", "new"},
      {"clipboard \xE2\x98\xBA\nkey Ctrl-v", "\x01"},  // the face that code 1 shows
  };
  for (const Case& c : cases) {
    const Script s = Parse(c.script);
    // One action for each script shows that neither a clipboard line nor a wait makes an action of
    // its own.
    ASSERT_EQ(s.actions.size(), 1u) << c.script;
    // An empty text still counts as a text: "clipboard" alone must give an empty string here, not
    // nullopt, which stands for an action that leaves the clipboard out.
    ASSERT_TRUE(s.ClipboardOf(s.actions[0]).has_value()) << c.script;
    EXPECT_EQ(*s.ClipboardOf(s.actions[0]), c.clipboard) << c.script;
  }
  // Only the action right after it carries the text.
  const Script s = Parse("clipboard x\nkey a\nkey Ctrl-v");
  ASSERT_EQ(s.actions.size(), 2u);
  EXPECT_EQ(s.ClipboardOf(s.actions[0]), std::optional<std::string>("x"));
  EXPECT_FALSE(s.ClipboardOf(s.actions[1]).has_value());
  EXPECT_EQ(s.actions[1].key, (Keystroke{22, 0}));  // Ctrl+V
}

TEST(Script, RejectsBadClipboardLinesNamingTheLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  // A wait is not an action, so it cannot save a clipboard line at the end. Characters are counted
  // from 1 after the separating blank: in "a", tab, "b" the tab is character 2. A raw tab is
  // refused here although a type line takes it as code 9.
  const Case cases[] = {
      {"key a\nclipboard x", "line 2: the clipboard line has no action after it to come with"},
      {"clipboard x\nwait 10", "line 1: the clipboard line has no action after it to come with"},
      {"clipboard \xE2\x82\xAC\nkey a",
       "line 1: character 1 of the text for the clipboard is not in code page 437"},
      {"clipboard a\tb\nkey a",
       "line 1: character 2 of the text for the clipboard is not in code page 437"},
      {"clipboard \xFF\nkey a", "line 1: the text for the clipboard is not valid UTF-8"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf(c.script), c.error) << c.script;
}

TEST(Script, ParsesAMove) {
  const Script s = Parse("move 100 200\n");
  ASSERT_EQ(s.actions.size(), 1u);
  EXPECT_EQ(s.actions[0].kind, Kind::kMove);
  EXPECT_EQ(s.actions[0].x, 100);
  EXPECT_EQ(s.actions[0].y, 200);
  EXPECT_EQ(s.actions[0].line, 1);
  // With no wait line before it an action carries 0, not the replay's own step between actions.
  EXPECT_EQ(s.actions[0].wait_ms, 0u);
}

// The parser passes 5000 on unchanged. It refuses only what is not a plain number it can hold,
// such as the 99999999999 in the table of bad lines.
TEST(Script, LeavesClampingOfLargeCoordinatesToTheMouse) {
  const Script s = Parse("move 5000 0");
  ASSERT_EQ(s.actions.size(), 1u);
  EXPECT_EQ(s.actions[0].x, 5000);
  EXPECT_EQ(s.actions[0].y, 0);
}

TEST(Script, ParsesPressAndReleaseWithLeftWhenNoButtonIsNamed) {
  const struct {
    const char* line;
    Kind kind;
    MouseButton button;
  } kCases[] = {
      {"press", Kind::kPress, MouseButton::kLeft},
      {"press left", Kind::kPress, MouseButton::kLeft},
      {"press right", Kind::kPress, MouseButton::kRight},
      {"press middle", Kind::kPress, MouseButton::kMiddle},
      {"release", Kind::kRelease, MouseButton::kLeft},
      {"release right", Kind::kRelease, MouseButton::kRight},
      {"release middle", Kind::kRelease, MouseButton::kMiddle},
  };
  // Press and release share one table because they take the same optional button name, with left
  // as the default for both.
  for (const auto& c : kCases) {
    const Script s = Parse(c.line);
    ASSERT_EQ(s.actions.size(), 1u) << c.line;
    EXPECT_EQ(s.actions[0].kind, c.kind) << c.line;
    EXPECT_EQ(s.actions[0].button, c.button) << c.line;
  }
}

TEST(Script, ExpandsAClickIntoMovePressAndRelease) {
  const Script s = Parse("# a click\nclick 10 20 right\n");
  ASSERT_EQ(s.actions.size(), 3u);
  EXPECT_EQ(s.actions[0].kind, Kind::kMove);
  EXPECT_EQ(s.actions[0].x, 10);
  EXPECT_EQ(s.actions[0].y, 20);
  EXPECT_EQ(s.actions[1].kind, Kind::kPress);
  EXPECT_EQ(s.actions[1].button, MouseButton::kRight);
  EXPECT_EQ(s.actions[2].kind, Kind::kRelease);
  EXPECT_EQ(s.actions[2].button, MouseButton::kRight);
  for (const ScriptAction& a : s.actions)
    EXPECT_EQ(a.line, 2);
}

// The default button has to reach both the press and the release; if they differed, the pressed
// button would stay down.
TEST(Script, ClicksWithTheLeftButtonWhenNoneIsNamed) {
  const Script s = Parse("click 1 2");
  ASSERT_EQ(s.actions.size(), 3u);
  EXPECT_EQ(s.actions[1].button, MouseButton::kLeft);
  EXPECT_EQ(s.actions[2].button, MouseButton::kLeft);
}

// A keystroke is a character code with scan code 0, or character 0 with a scan code. Alt gives the
// same scan code for either case of a letter, Ctrl gives the letter's place in the alphabet (c is
// 3), and Shift makes a letter upper case. Only the first hyphen after a modifier separates, so
// "Shift--" is the hyphen key with Shift.
TEST(Script, ParsesKeysByCharacterAndByName) {
  const struct {
    const char* line;
    Keystroke key;
  } kCases[] = {
      {"key a", {'a', 0}},         {"key A", {'A', 0}},         {"key -", {'-', 0}},
      {"key #", {'#', 0}},         {"key \xC3\xA9", {0x82, 0}},  // é
      {"key Enter", {13, 0}},      {"key Esc", {27, 0}},        {"key Space", {' ', 0}},
      {"key Up", {0, 72}},         {"key F12", {0, 134}},       {"key Shift-Tab", {0, 15}},
      {"key Ctrl-Left", {0, 115}}, {"key Alt-F12", {0, 140}},   {"key Alt-Enter", {0, 28}},
      {"key Ctrl-Enter", {10, 0}}, {"key Alt-Q", {0, 16}},      {"key Alt-q", {0, 16}},
      {"key Alt-1", {0, 120}},     {"key Alt--", {0, 130}},     {"key Alt-=", {0, 131}},
      {"key Ctrl-c", {3, 0}},      {"key Shift-a", {'A', 0}},   {"key Shift--", {'-', 0}},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(KeyOf(c.line), c.key) << c.line;
}

// The two verbs differ at the low end: "scan 0" is accepted and gives a keystroke of two zeros,
// while "char 0" is refused, because character 0 marks a key that is known by its scan code.
TEST(Script, ParsesCharAndScanCodes) {
  EXPECT_EQ(KeyOf("char 1"), (Keystroke{1, 0}));
  EXPECT_EQ(KeyOf("char 255"), (Keystroke{255, 0}));
  EXPECT_EQ(KeyOf("scan 0"), (Keystroke{0, 0}));
  EXPECT_EQ(KeyOf("scan 72"), (Keystroke{0, 72}));
  EXPECT_EQ(KeyOf("scan 255"), (Keystroke{0, 255}));
}

TEST(Script, TypesEachCharacterOfTheRestOfTheLine) {
  // The two bytes of é make one keystroke, the blank inside the text is typed, and the CR LF
  // belongs to the line end, so four keystrokes remain.
  const Script s = Parse("type h\xC3\xA9 -\r\n");
  const Keystroke expected[] = {{'h', 0}, {0x82, 0}, {' ', 0}, {'-', 0}};
  ASSERT_EQ(s.actions.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(s.actions[i].kind, Kind::kKey);
    EXPECT_EQ(s.actions[i].key, expected[i]) << i;
    EXPECT_EQ(s.actions[i].line, 1);
  }
}

// Text is not trimmed: the first blank separates, the second is typed, and so is the one at the
// end, which gives three keystrokes.
TEST(Script, TypesSpacesAfterTheFirstAsText) {
  const Script s = Parse("type  x ");
  ASSERT_EQ(s.actions.size(), 3u);
  EXPECT_EQ(s.actions[0].key, (Keystroke{' ', 0}));
  EXPECT_EQ(s.actions[1].key, (Keystroke{'x', 0}));
  EXPECT_EQ(s.actions[2].key, (Keystroke{' ', 0}));
}

// The name runs to the end of the line, so it may contain blanks without quotes; the CR of the
// line end must not become part of it.
TEST(Script, ParsesAShotWithTheRestOfTheLineAsFile) {
  const Script s = Parse("shot out/first shot.png\r\n");
  ASSERT_EQ(s.actions.size(), 1u);
  EXPECT_EQ(s.actions[0].kind, Kind::kShot);
  EXPECT_EQ(s.FileOf(s.actions[0]), "out/first shot.png");
}

TEST(Script, AddsWaitsToTheNextActionAndKeepsTheRestForTheEnd) {
  const Script s = Parse(
      "wait 100\n"
      "wait 50\n"
      "click 1 1\n"
      "key a\n"
      "wait 7\n"
      "type xy\n"
      "wait 30\n"
      "wait 2\n");
  ASSERT_EQ(s.actions.size(), 6u);
  // Waits add up until an action takes them. 100 + 50 falls on the move of the click, whose press
  // and release get 0, as does "key a". The 7 goes to the x alone, not to the y typed by the same
  // line.
  const std::uint32_t waits[] = {150, 0, 0, 0, 7, 0};
  for (std::size_t i = 0; i < s.actions.size(); ++i)
    EXPECT_EQ(s.actions[i].wait_ms, waits[i]) << i;
  // 30 + 2 has no action after it, so it is kept on the script itself rather than dropped.
  EXPECT_EQ(s.trailing_wait_ms, 32u);
}

TEST(Script, SkipsBlankLinesAndComments) {
  const Script s = Parse("\n# comment\n   \n\r\n  # indented comment\nmove 1 2\n\nmove 3 4");
  ASSERT_EQ(s.actions.size(), 2u);
  EXPECT_EQ(s.actions[0].line, 6);
  EXPECT_EQ(s.actions[1].line, 8);
  EXPECT_EQ(s.actions[1].x, 3);
}

// Empty text is a valid script, not an error; Parse fails the test if it is refused.
TEST(Script, AnEmptyScriptHasNoActions) {
  const Script s = Parse("");
  EXPECT_TRUE(s.actions.empty());
  EXPECT_EQ(s.trailing_wait_ms, 0u);
}

TEST(Script, RejectsBadLinesNamingTheLine) {
  // Numbers are plain decimal digits, with a minus sign only for the wheel. Verbs and key names
  // are case-sensitive, a key takes at most one modifier, and words left over at the end of a line
  // are refused. The large wait is one more than 2^53.
  const char* kBadLines[] = {
      "move",
      "wheel",
      "wheel 0",
      "wheel -0",
      "wheel +1",
      "wheel 1 2",
      "wheel --1",
      "wheel 1001",
      "wheel -1001",
      "move 1",
      "move 1 2 3",
      "move -1 2",
      "move 1 +2",
      "move 0x10 2",
      "move 1.5 2",
      "move 99999999999 2",
      "press up",
      "press left right",
      "release 1",
      "click",
      "click 1",
      "click 1 2 left extra",
      "click 1 2 up",
      "key",
      "key a b",
      "key ab",
      "key Shift-",
      "key Meta-a",
      "key Ctrl-Alt-x",
      "key enter",
      "key Ctrl-1",
      "key Alt-!",
      "key Ctrl-\xC3\xA9",
      "key \xE2\x82\xAC",  // the euro sign is not in code page 437
      "key \xFF",
      "char",
      "char 0",
      "char 256",
      "char 65 66",
      "char A",
      "scan 256",
      "scan -1",
      "scan",
      "type",
      "type ",
      "type a\xE2\x82\xAC",
      "type \xC3",
      "wait",
      "wait 1 2",
      "wait -5",
      "wait 9007199254740993",
      "wait 1s",
      "shot",
      "shot   ",
      "shot \xFF\xFE.png",  // a file name that is not UTF-8
      "shot a\xC3.png",
      "jump 1 2",
      "Move 1 2",
      "movex 1 2",
  };
  for (const char* bad : kBadLines) {
    // The bad line is always the fourth, after an action, a comment and a blank line. The good
    // line after it shows that the parser reports the bad one instead of skipping it.
    const std::string error = ErrorOf(std::string("move 1 1\n# fine\n\n") + bad + "\nmove 2 2\n");
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << bad << " -> " << error;
    // The message must say something beyond the line number.
    EXPECT_GT(error.size(), std::string("line 4: ").size()) << bad;
  }
}

TEST(Script, KeepsTheTextsOfTheFewActionsThatHaveThemBesideTheActions) {
  // The clipboard line goes with the shot after it; the keys have no texts.
  const Script s = Parse("type ab\nclipboard hi\nshot a.png\nkey c\nclipboard yo\nkey d\n");
  ASSERT_EQ(s.actions.size(), 5u);
  // The shot's file name and clipboard text share one entry, and the last key has the other. An
  // entry for each action would make 5.
  EXPECT_EQ(s.texts.size(), 2u);
  EXPECT_EQ(s.FileOf(s.actions[2]), "a.png");
  EXPECT_EQ(s.ClipboardOf(s.actions[2]), std::optional<std::string>("hi"));
  EXPECT_EQ(s.ClipboardOf(s.actions[4]), std::optional<std::string>("yo"));
  // This action does have an entry, but one with only a clipboard text, so its file name is empty.
  EXPECT_EQ(s.FileOf(s.actions[4]), "");
  for (const int plain : {0, 1, 3}) {
    // Actions without texts give a null pointer, and the two accessors below must cope with that:
    // an empty name and nullopt.
    EXPECT_EQ(s.TextsOf(s.actions[plain]), nullptr) << plain;
    EXPECT_EQ(s.FileOf(s.actions[plain]), "") << plain;
    EXPECT_FALSE(s.ClipboardOf(s.actions[plain]).has_value()) << plain;
  }
}

// The name is kept as its UTF-8 bytes and is not converted to code page 437 as clipboard and typed
// text are.
TEST(Script, AShotNamesItsFileInUtf8) {
  EXPECT_NE(ErrorOf("shot \xFF\xFE.png").find("not valid UTF-8"), std::string::npos);
  const Script s = Parse("shot \xC3\xA9t\xC3\xA9.png\n");
  EXPECT_EQ(s.FileOf(s.actions[0]), "\xC3\xA9t\xC3\xA9.png");
}

// A button may be held for 600000 ms of the replay's schedule, from its
// press to the release of the last button down: 10 ms from one action to
// the next plus the waits before it, and 1000 ms once the script has run out
// plus the waits after it.
TEST(Script, RefusesAButtonHeldLongerThanTenMinutesNamingTheLineOfItsPress) {
  struct Case {
    std::string script;
    int refused_line;  // 0: accepted
  };
  // The bound itself is allowed: a wait of 599990 plus one step of 10 is exactly 600000, and
  // 599991 is too much. A move in between adds another step, hence 599980. With two buttons
  // overlapping, 300010 + 10 + 299980 is again 600000. At the end of a script 599000 + 1000 just
  // fits. In the last case the plain release lifts the left button, so the middle one stays held
  // through the long wait.
  const Case cases[] = {
      {"move 1 1\npress\nwait 599990\nrelease\n", 0},
      {"move 1 1\npress\nwait 599991\nrelease\n", 2},
      {"move 1 1\npress right\nwait 599991\nrelease right\n", 2},
      {"move 1 1\npress\nmove 2 2\nwait 599980\nrelease\n", 0},
      {"move 1 1\npress\nmove 2 2\nwait 599981\nrelease\n", 2},
      // A second button pressed while the first is down keeps the hold going.
      {"press\nwait 300000\npress right\nrelease\nwait 299970\nrelease right\n", 0},
      {"press\nwait 300000\npress right\nrelease\nwait 299971\nrelease right\n", 1},
      // Released in between: two holds, each within the bound.
      {"press\nwait 599990\nrelease\npress\nwait 599990\nrelease\n", 0},
      {"press\nwait 599990\nrelease\nwait 5\npress\nwait 599991\nrelease\n", 5},
      // Still held when the script runs out.
      {"press\nwait 599000\n", 0},
      {"press\nwait 599001\n", 1},
      {"click 5 5\nwait 4294967295\n", 0},
      {"press\nwait 9007199254740992\nrelease\n", 1},
      {"press middle\nrelease middle\nwait 9007199254740992\nmove 1 1\n", 0},
      {"press middle\nrelease\nwait 9007199254740992\nmove 1 1\n", 1},
  };
  for (const Case& c : cases) {
    std::string error;
    const bool accepted = ParseScript(c.script, error).has_value();
    EXPECT_EQ(accepted, c.refused_line == 0) << c.script;
    if (c.refused_line == 0) {
      // An accepted script must leave no message behind.
      EXPECT_EQ(error, "") << c.script;
    } else {
      // The line named is that of the press which began the hold, even when another button's
      // release ends it, since that is where the hold can be found in the script.
      EXPECT_EQ(error, "line " + std::to_string(c.refused_line) +
                           ": the mouse button pressed here stays held for longer than 600000 "
                           "ms; a replay steps through every millisecond of a held button, so "
                           "release it sooner")
          << c.script;
    }
  }
}

// Only the telling part of each message is compared here: the expected form, the unknown verb, the
// refused key or the allowed range.
TEST(Script, ErrorsSayWhatWasExpected) {
  EXPECT_NE(ErrorOf("move 1").find("move X Y"), std::string::npos);
  EXPECT_NE(ErrorOf("jump").find("jump"), std::string::npos);
  EXPECT_NE(ErrorOf("key Ctrl-1").find("Ctrl-1"), std::string::npos);
  EXPECT_NE(ErrorOf("char 0").find("1 to 255"), std::string::npos);
}

// Waits are summed in more than 32 bits: 4294967295 + 1 is 4294967296, which would wrap to 0 in 32
// bits. The two waits at the end likewise add up to 8589934590.
TEST(Script, AddsWaitsBeyondThirtyTwoBits) {
  const Script s = Parse("wait 4294967295\nwait 1\nmove 1 1\nwait 4294967295\nwait 4294967295\n");
  ASSERT_EQ(s.actions.size(), 1u);
  EXPECT_EQ(s.actions[0].wait_ms, 4294967296u);
  EXPECT_EQ(s.trailing_wait_ms, 8589934590u);
}

TEST(Script, RejectsWaitsThatAddUpBeyondTheClock) {
  // 2^53 milliseconds is the most the waits before one action may come to.
  EXPECT_EQ(Parse("wait 9007199254740992\nmove 1 1\n").actions[0].wait_ms, 9007199254740992u);
  const std::string error = ErrorOf("wait 9007199254740992\nwait 1\nmove 1 1\n");
  EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  EXPECT_EQ(ErrorOf("wait 9007199254740993\n").rfind("line 1: ", 0), 0u);
}

TEST(Script, SkipsAByteOrderMarkAndTakesEveryKindOfLineEnd) {
  const Script s = Parse("\xEF\xBB\xBFmove 1 2\r\nmove 3 4\rmove 5 6\n\rmove 7 8\r\r\nkey a");
  ASSERT_EQ(s.actions.size(), 5u);
  const int want[][3] = {{1, 1, 2}, {2, 3, 4}, {3, 5, 6}, {5, 7, 8}, {7, 0, 0}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(s.actions[i].line, want[i][0]) << i;
    // The last action is a key and has no coordinates to compare; its keystroke is checked after
    // the loop.
    if (i == 4) continue;
    EXPECT_EQ(s.actions[i].x, want[i][1]) << i;
    EXPECT_EQ(s.actions[i].y, want[i][2]) << i;
  }
  EXPECT_EQ(s.actions[4].key, (Keystroke{'a', 0}));
  // A mark anywhere else is no action.
  EXPECT_EQ(ErrorOf("move 1 1\n\xEF\xBB\xBFmove 1 1\n").rfind("line 2: ", 0), 0u);
}

TEST(Script, TakesTheListOfActionsOnceAndNoLargerThanItsActions) {
  // Every kind of line, with the line ends and blanks a script may have.
  const std::string text =
      "# a comment\n\n  move 1 2\r\nclick 3 4 right\rpress\nrelease middle\n"
      "key Shift-Tab\nkey \xC3\xA9\nchar 65\nscan 59\nwait 10\n"
      "type Se\xC3\xB1or \xE2\x96\x91!\n\ttype  two\nshot out.png\n";
  std::string error;
  const auto script = ParseScript(text, error);
  ASSERT_TRUE(script.has_value()) << error;
  // move, click (3), press, release, 2 keys, char, scan, 8 + 4 typed, shot
  EXPECT_EQ(script->actions.size(), 1u + 3 + 1 + 1 + 2 + 1 + 1 + 8 + 4 + 1);
  // The list must be sized exactly before it is filled. Spare capacity here means that the count
  // made beforehand and the actions really added disagree, or that the list grew on the way. A new
  // kind of line has to be counted too.
  EXPECT_EQ(script->actions.capacity(), script->actions.size());
}

// A tab ends a verb as well as a blank does. Neither a verb with letters added ("keys", "wait5")
// nor the beginning of one ("ke", "c") may be taken for the verb, and the message quotes the whole
// word as written.
TEST(Script, ReadsAVerbOnlyAsAWholeWord) {
  const struct {
    std::string script;
    std::string error;  // empty for a script that parses
    std::size_t actions;
  } kCases[] = {
      {"key\ta", "", 1},
      {"type\tab", "", 2},
      {"click\t1 2", "", 3},
      {"wait\t5\nkey a", "", 1},
      {"keys a",
       "line 1: unknown action \"keys\"; expected move, press, release, click, key, char, "
       "scan, type, wheel, clipboard, wait or shot",
       0},
      {"ke a",
       "line 1: unknown action \"ke\"; expected move, press, release, click, key, char, "
       "scan, type, wheel, clipboard, wait or shot",
       0},
      {"wait5",
       "line 1: unknown action \"wait5\"; expected move, press, release, click, key, "
       "char, scan, type, wheel, clipboard, wait or shot",
       0},
      {"typed x",
       "line 1: unknown action \"typed\"; expected move, press, release, click, key, "
       "char, scan, type, wheel, clipboard, wait or shot",
       0},
      {"clipboardx\nkey a",
       "line 1: unknown action \"clipboardx\"; expected move, press, "
       "release, click, key, char, scan, type, wheel, clipboard, wait or shot",
       0},
      {"c 1 2",
       "line 1: unknown action \"c\"; expected move, press, release, click, key, char, "
       "scan, type, wheel, clipboard, wait or shot",
       0},
  };
  for (const auto& c : kCases) {
    std::string error;
    const auto script = ParseScript(c.script, error);
    EXPECT_EQ(error, c.error) << c.script;
    if (c.error.empty()) {
      ASSERT_TRUE(script.has_value()) << c.script;
      EXPECT_EQ(script->actions.size(), c.actions) << c.script;
    }
  }
}

TEST(Script, KeyNamesAreFoundWholeWithOrWithoutAModifier) {
  // Builds the message for a name that is not known at all. It takes the name as the message shows
  // it, so bytes that are not UTF-8 are passed in already escaped.
  const auto UnknownKey = [](const std::string& key) {
    return "line 1: unknown key \"" + key +
           "\"; expected one character or a key name such as Enter, Esc, Tab, Up or F1, "
           "optionally after Shift-, Ctrl- or Alt-";
  };
  const struct {
    const char* line;
    std::optional<Keystroke> key;  // nullopt: refused
    std::string error;
  } kCases[] = {
      {"key Backspace", Keystroke{8, 0}, ""},
      {"key Ctrl-Backspace", Keystroke{127, 0}, ""},
      {"key Alt-Backspace", Keystroke{0, 14}, ""},
      {"key Shift-F1", Keystroke{0, 84}, ""},
      {"key Ctrl-PgDn", Keystroke{0, 118}, ""},
      {"key Alt-Del", Keystroke{0, 163}, ""},
      {"key S", Keystroke{'S', 0}, ""},
      {"key Shift-S", Keystroke{'S', 0}, ""},
      {"key C", Keystroke{'C', 0}, ""},
      {"key Alt-A", Keystroke{0, 30}, ""},
      {"key Ctrl-Z", Keystroke{26, 0}, ""},
      {"key Shift-Space", Keystroke{' ', 0}, ""},
      {"key \xE2\x96\x91", Keystroke{0xB0, 0}, ""},  // a light shade, three bytes
      {"key Bxckspace", std::nullopt, UnknownKey("Bxckspace")},
      {"key Backspacf", std::nullopt, UnknownKey("Backspacf")},
      {"key Ctrl-Exd", std::nullopt, UnknownKey("Ctrl-Exd")},
      {"key Alt-F01", std::nullopt, UnknownKey("Alt-F01")},
      {"key Shift-Shift-a", std::nullopt, UnknownKey("Shift-Shift-a")},
      {"key Alt-", std::nullopt, UnknownKey("Alt-")},
      {"key Shif-a", std::nullopt, UnknownKey("Shif-a")},
      {"key Ctrl-1", std::nullopt, "line 1: \"Ctrl-1\" gives no keystroke"},
      {"key Alt-\xC3\xA9", std::nullopt, "line 1: \"Alt-\xC3\xA9\" gives no keystroke"},
      {"key \xE2\x82\xAC", std::nullopt, "line 1: \"\xE2\x82\xAC\" is not in code page 437"},
      {"key \xE2\x82", std::nullopt, UnknownKey("\\xE2\\x82")},
  };
  for (const auto& c : kCases) {
    std::string error;
    const auto script = ParseScript(c.line, error);
    EXPECT_EQ(error, c.error) << c.line;
    // A refused line has no action to look at, so the checks below are left out.
    if (!c.key) {
      EXPECT_FALSE(script.has_value()) << c.line;
      continue;
    }
    ASSERT_TRUE(script.has_value()) << c.line;
    ASSERT_EQ(script->actions.size(), 1u) << c.line;
    EXPECT_EQ(script->actions[0].key, *c.key) << c.line;
  }
}

TEST(Script, TypeLinesDecodeUtf8AndNameTheFirstCharacterNotInCodePage437) {
  // The position in a message counts characters, not bytes, and names the first one that has no
  // code. The text with a zero byte is given its length of 8, because a string made from the bare
  // literal would end at that byte.
  const struct {
    std::string line;
    std::vector<Keystroke> keys;  // when it parses
    const char* error;
  } kCases[] = {
      {"type a\xC3\xA9z", {{'a', 0}, {0x82, 0}, {'z', 0}}, ""},
      {"type \xE2\x96\x91\xE2\x96\x88", {{0xB0, 0}, {0xDB, 0}}, ""},  // shade and full block
      {"type \xC3\x81!", {{'A', 0}, {'!', 0}}, ""},  // Á is shown as its base letter
      {"type \xE2\x98\xBA", {{1, 0}}, ""},           // the face that code 1 shows
      {"type a\xC3", {}, "line 1: the text to type is not valid UTF-8"},
      {"type \xC0\x80", {}, "line 1: the text to type is not valid UTF-8"},      // overlong
      {"type \xED\xA0\x80", {}, "line 1: the text to type is not valid UTF-8"},  // a surrogate
      {"type \xF4\x90\x80\x80", {}, "line 1: the text to type is not valid UTF-8"},
      {"type \x80x", {}, "line 1: the text to type is not valid UTF-8"},
      {"type ab\xE2\x82\xAC",
       {},
       "line 1: character 3 of the text to type is not in code page 437"},
      {"type x\xF0\x9F\x98\x80y",
       {},
       "line 1: character 2 of the text to type is not in code page 437"},
      {std::string("type a\0b", 8),
       {},
       "line 1: character 2 of the text to type is not in code page 437"},
      // A text that is not UTF-8 is reported so, even after a missing character.
      {"type \xE2\x82\xAC\xFF", {}, "line 1: the text to type is not valid UTF-8"},
  };
  for (const auto& c : kCases) {
    std::string error;
    const auto script = ParseScript(c.line, error);
    // ShownText keeps control and broken bytes out of the test's own output.
    EXPECT_EQ(error, c.error) << ShownText(c.line);
    if (*c.error != '\0') continue;
    ASSERT_TRUE(script.has_value()) << ShownText(c.line);
    ASSERT_EQ(script->actions.size(), c.keys.size()) << ShownText(c.line);
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      EXPECT_EQ(script->actions[i].key, c.keys[i]) << ShownText(c.line) << " " << i;
  }
}

TEST(Script, NumbersLinesThroughMixedLineEndsBlanksAndComments) {
  // After the mark: LF, LF, CR, CR LF, LF, an empty line ended by LF, one by
  // CR, a comment ended by CR, a blank line ended by CR LF, and a last line
  // with no end.
  const Script s = Parse("\xEF\xBB\xBFkey a\nkey b\nkey c\rkey d\r\nkey e\n\n\r# c\r \t\r\nkey f");
  const int lines[] = {1, 2, 3, 4, 5, 10};
  const char keys[] = {'a', 'b', 'c', 'd', 'e', 'f'};
  ASSERT_EQ(s.actions.size(), std::size(lines));
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    EXPECT_EQ(s.actions[i].line, lines[i]) << i;
    EXPECT_EQ(s.actions[i].key, (Keystroke{static_cast<std::uint8_t>(keys[i]), 0})) << i;
  }
}

// The literal is split after code 1 because a, b and c are hex digits and would otherwise be read
// as part of that escape.
TEST(Script, TabsAndOtherControlsWithinALineDoNotEndIt) {
  // Tabs, a vertical tab, a form feed and code 1, some of them in the same
  // eight bytes, one on the eighth byte of the text to type.
  const Script s = Parse(
      "type \t\x0B\x0C\x01"
      "abc\tdefgh\t\nkey\ta\rtype x\x0By\r\nkey b");
  // After "type" only the one blank separates, so the tab behind it is typed as code 9, as is the
  // tab at the end of the line. After "key" the tab is the separator and gives no keystroke.
  const struct {
    int line;
    Keystroke key;
  } kWant[] = {
      {1, {9, 0}},   {1, {11, 0}},  {1, {12, 0}},  {1, {1, 0}},   {1, {'a', 0}},
      {1, {'b', 0}}, {1, {'c', 0}}, {1, {9, 0}},   {1, {'d', 0}}, {1, {'e', 0}},
      {1, {'f', 0}}, {1, {'g', 0}}, {1, {'h', 0}}, {1, {9, 0}},   {2, {'a', 0}},
      {3, {'x', 0}}, {3, {11, 0}},  {3, {'y', 0}}, {4, {'b', 0}},
  };
  ASSERT_EQ(s.actions.size(), std::size(kWant));
  for (std::size_t i = 0; i < std::size(kWant); ++i) {
    EXPECT_EQ(s.actions[i].line, kWant[i].line) << i;
    EXPECT_EQ(s.actions[i].key, kWant[i].key) << i;
  }
}

// Half of the 3000 lines give one key and half give two, 4500 in all. Using each line end alone
// shows that CR LF is counted once, not as two lines.
TEST(Script, ReadsLongScriptsWithOnlyOneKindOfLineEnd) {
  for (const char* end : {"\n", "\r", "\r\n"}) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
      text.append(i % 2 == 0 ? "key a" : "type bc").append(end);
    const Script s = Parse(text);
    ASSERT_EQ(s.actions.size(), 1500u * 3) << ShownText(end);
    EXPECT_EQ(s.actions.capacity(), s.actions.size());
    // The last line's two keys.
    EXPECT_EQ(s.actions[4498].line, 3000) << ShownText(end);
    EXPECT_EQ(s.actions[4499].line, 3000) << ShownText(end);
    EXPECT_EQ(s.actions[4499].key, (Keystroke{'c', 0})) << ShownText(end);
    EXPECT_EQ(s.actions[4497].line, 2999) << ShownText(end);
    EXPECT_EQ(s.actions[4497].key, (Keystroke{'a', 0})) << ShownText(end);
  }
}

TEST(Script, MessagesShowControlBytesEscapedAndCutLongLines) {
  // A backslash in the script is doubled, so that it cannot be mistaken for the start of an
  // escape. Valid UTF-8 is shown as it is, except for control characters such as the two-byte one
  // here.
  const struct {
    std::string line;
    std::string shown;  // what the message quotes
  } kCases[] = {
      {std::string("mo\0ve 1 1", 10), "\"mo\\x00ve\""},
      {"\x1B[31mred 1", "\"\\x1B[31mred\""},
      {"key \x7F\x01", "\"\\x7F\\x01\""},
      {"key \xFF\xFE", "\"\\xFF\\xFE\""},
      {"key \xC2\x85", "\"\\xC2\\x85\""},                // a control character beyond ASCII
      {"key \xC3\xA9\xC3\xA9", "\"\xC3\xA9\xC3\xA9\""},  // good UTF-8 passes
      {"key a\\b", "\"a\\\\b\""},
  };
  for (const auto& c : kCases) {
    const std::string error = ErrorOf(c.line + "\n");
    EXPECT_NE(error.find(c.shown), std::string::npos) << error;
    for (char ch : error)
      EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << error;
  }
  // A verb of a million characters must not be copied whole into the message. It is cut after
  // kShownCharacters and marked with three dots inside the quotes.
  const std::string long_verb(1000000, 'x');
  const std::string error = ErrorOf(long_verb + " 1 2\n");
  EXPECT_LT(error.size(), 300u);
  EXPECT_NE(error.find("\"" + std::string(kShownCharacters, 'x') + "...\""), std::string::npos)
      << error;
}

}  // namespace
}  // namespace guikit::platform
