/*
 * Checks that the functions which write script lines produce text that ParseScript reads back as
 * the same thing. Fixed tables pin down the spelling chosen for keys and mouse actions, while
 * loops over the code ranges write a line, parse it and compare the result. The writers return a
 * line without its line end, so the tests add one before parsing. ReadBack does the round trip for
 * a single keystroke.
 */
#include "guikit/session/script_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "guikit/session/script.h"

namespace guikit::platform {
namespace {

// The keystroke a one-line script gives, or a marker when it gives none.
Keystroke ReadBack(const std::string& line) {
  std::string error;
  const auto script = ParseScript(line + "\n", error);
  if (!script || script->actions.size() != 1 ||
      script->actions[0].kind != ScriptAction::Kind::kKey) {
    ADD_FAILURE() << "\"" << line << "\" is not one keystroke: " << error;
    // The round trips below use keystrokes with a zero character or a zero scan code, so this
    // value equals none of them and the caller's comparison fails too.
    return {0xEE, 0xEE};
  }
  return script->actions[0].key;
}

// Where a key has a name, the name is preferred to the number: code 13 is Enter and code 10 is
// Ctrl-Enter. Keystrokes without a name fall back to "scan" when the character is 0 and to "char"
// otherwise, as with 200 and 28.
TEST(ScriptWriter, KeysGetTheirNamesAsPeopleWriteThem) {
  const struct {
    Keystroke key;
    const char* line;
  } cases[] = {
      {{13, 0}, "key Enter"},
      {{27, 0}, "key Esc"},
      {{9, 0}, "key Tab"},
      {{8, 0}, "key Backspace"},
      {{32, 0}, "key Space"},
      {{'a', 0}, "key a"},
      {{'Z', 0}, "key Z"},
      {{'-', 0}, "key -"},
      {{130, 0}, "key é"},
      {{0, 72}, "key Up"},
      {{0, 83}, "key Del"},
      {{0, 59}, "key F1"},
      {{0, 134}, "key F12"},
      {{0, 15}, "key Shift-Tab"},
      {{0, 84}, "key Shift-F1"},
      {{0, 115}, "key Ctrl-Left"},
      {{10, 0}, "key Ctrl-Enter"},
      {{1, 0}, "key Ctrl-A"},
      {{26, 0}, "key Ctrl-Z"},
      {{0, 16}, "key Alt-Q"},
      {{0, 120}, "key Alt-1"},
      {{0, 139}, "key Alt-F11"},
      {{0, 28}, "key Alt-Enter"},
      {{127, 0}, "key Ctrl-Backspace"},
      {{0, 0}, "scan 0"},
      {{0, 200}, "scan 200"},
      {{28, 0}, "char 28"},
      // A character code reads the same whatever scan code came with it.
      {{'x', 45}, "key x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyLine(c.key), c.line) << int(c.key.ch) << "/" << int(c.key.scan);
  }
}

// The first loop starts at 1 because a zero character means a key known by its scan code; the pair
// of zeros is covered by the second loop as "scan 0".
TEST(ScriptWriter, EveryKeystrokeReadsBackAsItself) {
  for (int code = 1; code < 256; ++code) {
    const Keystroke key{static_cast<std::uint8_t>(code), 0};
    EXPECT_EQ(ReadBack(KeyLine(key)), key) << KeyLine(key);
  }
  for (int scan = 0; scan < 256; ++scan) {
    const Keystroke key{0, static_cast<std::uint8_t>(scan)};
    EXPECT_EQ(ReadBack(KeyLine(key)), key) << KeyLine(key);
  }
}

TEST(ScriptWriter, AClipboardLineReadsBackAsEveryCodeButZero) {
  EXPECT_EQ(ClipboardLine("a\xA4o"), "clipboard a\xC3\xB1o");
  EXPECT_EQ(ClipboardLine(""), "clipboard ");
  std::string every;
  // The codes include 9, 10 and 13. Written as raw bytes they would be refused or would end the
  // line, so the writer has to use the characters that code page 437 shows for them.
  for (int code = 1; code < 256; ++code)
    every += static_cast<char>(code);
  std::string error;
  // The key line is needed because a clipboard line with no action after it is refused.
  const auto script = ParseScript(ClipboardLine(every) + "\nkey a\n", error);
  ASSERT_TRUE(script.has_value()) << error;
  ASSERT_EQ(script->actions.size(), 1u);
  EXPECT_EQ(script->ClipboardOf(script->actions[0]), std::optional<std::string>(every));
}

TEST(ScriptWriter, OnlyPlainPrintableCharactersAreTyped) {
  EXPECT_EQ(TypedText({'a', 0}), "a");
  EXPECT_EQ(TypedText({' ', 0}), " ");
  EXPECT_EQ(TypedText({'#', 0}), "#");
  EXPECT_EQ(TypedText({164, 0}), "ñ");
  EXPECT_EQ(TypedText({219, 0}), "█");
  EXPECT_EQ(TypedText({13, 0}), std::nullopt);   // Enter
  EXPECT_EQ(TypedText({1, 0}), std::nullopt);    // Ctrl-A shows as a face, but is typed with Ctrl
  EXPECT_EQ(TypedText({127, 0}), std::nullopt);  // Ctrl-Backspace
  EXPECT_EQ(TypedText({0, 72}), std::nullopt);   // Up
  // Every typed character reads back as the keystroke it came from.
  for (int code = 32; code < 256; ++code) {
    const Keystroke key{static_cast<std::uint8_t>(code), 0};
    // Codes that cannot be typed, such as 127, give nullopt and are skipped. For code 32 the line
    // holds two blanks: the first separates and the second is the text.
    if (const auto text = TypedText(key)) {
      std::string error;
      const auto script = ParseScript("type " + *text + "\n", error);
      ASSERT_TRUE(script) << code << ": " << error;
      ASSERT_EQ(script->actions.size(), 1u) << code;
      EXPECT_EQ(script->actions[0].key, key) << code;
    }
  }
}

// The left button is left out because the parser assumes it when none is named. The first argument
// of ButtonLine chooses press (true) or release (false).
TEST(ScriptWriter, MouseLinesNameOnlyButtonsOtherThanTheLeft) {
  EXPECT_EQ(MoveLine(0, 479), "move 0 479");
  EXPECT_EQ(ButtonLine(true, MouseButton::kLeft), "press");
  EXPECT_EQ(ButtonLine(false, MouseButton::kLeft), "release");
  EXPECT_EQ(ButtonLine(true, MouseButton::kRight), "press right");
  EXPECT_EQ(ButtonLine(false, MouseButton::kMiddle), "release middle");
  EXPECT_EQ(ClickLine(150, 20, MouseButton::kLeft), "click 150 20");
  EXPECT_EQ(ClickLine(1, 2, MouseButton::kRight), "click 1 2 right");
}

}  // namespace
}  // namespace guikit::platform
