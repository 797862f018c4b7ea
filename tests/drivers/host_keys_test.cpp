/*
 * Checks how a single host key press becomes the keystroke a PC BIOS would deliver, and the
 * helpers around that mapping: modifier bits, keypad digits and browser key codes. The functions
 * are called with tables of raw USB usage numbers, turned into HostKey by Usage, and no state
 * passes from one case to the next. Keystrokes are compared through Describe, so a mismatch prints
 * as text.
 */
#include "guikit/drivers/host_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "support/keystroke_cases.h"

namespace guikit::platform {
namespace {

constexpr Modifier kNone = Modifier::kNone;
constexpr Modifier kShift = Modifier::kShift;
constexpr Modifier kCtrl = Modifier::kCtrl;
constexpr Modifier kAlt = Modifier::kAlt;

// A key by its number in the USB keyboard usage table, written out here so
// that a wrong number on our side shows.
constexpr HostKey Usage(int n) {
  // The cast takes the number unchecked, so the tables can also hold values such as 0x00, for
  // which no keystroke is expected.
  return static_cast<HostKey>(n);
}

struct PressCase {
  int usage;
  // One modifier per case is enough here, because ModifierOf has already reduced a set of held
  // keys to the one that counts; its own test below covers the combinations.
  Modifier modifier;
  // Matters for the keypad: with it off, keypad 8 gives scan code 72 like Up, and with it on the
  // press gives nothing because the digit arrives as text.
  bool num_lock;
  // The lower-case letter the layout puts on the key, or 0 for none. Ctrl follows it and falls
  // back to the position: usage 0x14 gives 1 with 'a' here but 17, for Q, with 0. Alt ignores it
  // and gives scan code 16 for that key either way.
  char layout_letter;
  // Empty means the press gives no keystroke of its own. That covers modifier keys as well as
  // plain letters, whose characters come separately as text and would be doubled if the press gave
  // them too.
  std::optional<Keystroke> expected;
  const char* what;
};

// What pressing each key gives by itself, as the BIOS would deliver it.
constexpr PressCase kPressCases[] = {
    // The arrows and the block above them, by position.
    {0x52, kNone, false, 0, Ext(72), "Up"},
    {0x51, kNone, false, 0, Ext(80), "Down"},
    {0x50, kNone, false, 0, Ext(75), "Left"},
    {0x4F, kNone, false, 0, Ext(77), "Right"},
    {0x4A, kNone, false, 0, Ext(71), "Home"},
    {0x4D, kNone, false, 0, Ext(79), "End"},
    {0x4B, kNone, false, 0, Ext(73), "Page Up"},
    {0x4E, kNone, false, 0, Ext(81), "Page Down"},
    {0x49, kNone, false, 0, Ext(82), "Insert"},
    {0x4C, kNone, false, 0, Ext(83), "Delete"},
    {0x52, kCtrl, false, 0, Ext(141), "Ctrl+Up"},
    {0x51, kAlt, false, 0, Ext(160), "Alt+Down"},
    {0x50, kCtrl, false, 0, Ext(115), "Ctrl+Left"},
    {0x4F, kShift, false, 0, Ext(77), "Shift+Right"},
    // Control keys.
    {0x28, kNone, false, 0, Ch(13), "Return"},
    {0x58, kNone, false, 0, Ch(13), "keypad Enter"},
    {0x28, kCtrl, false, 0, Ch(10), "Ctrl+Return"},
    {0x29, kNone, false, 0, Ch(27), "Escape"},
    {0x2A, kNone, false, 0, Ch(8), "Backspace"},
    {0x2A, kCtrl, false, 0, Ch(127), "Ctrl+Backspace"},
    {0x2B, kNone, false, 0, Ch(9), "Tab"},
    {0x2B, kShift, false, 0, Ext(15), "Shift+Tab"},
    // Function keys, first and last.
    {0x3A, kNone, false, 0, Ext(59), "F1"},
    {0x3B, kNone, false, 0, Ext(60), "F2"},
    {0x43, kNone, false, 0, Ext(68), "F10"},
    {0x44, kNone, false, 0, Ext(133), "F11"},
    {0x45, kNone, false, 0, Ext(134), "F12"},
    {0x3A, kShift, false, 0, Ext(84), "Shift+F1"},
    {0x45, kAlt, false, 0, Ext(140), "Alt+F12"},
    // Space types as text, except with Ctrl or Alt.
    {0x2C, kNone, false, 0, kNothing, "Space"},
    {0x2C, kShift, false, 0, kNothing, "Shift+Space"},
    {0x2C, kCtrl, false, 0, Ch(32), "Ctrl+Space"},
    {0x2C, kAlt, false, 0, Ch(32), "Alt+Space"},
    // Letters and digits type as text; Ctrl follows the layout, Alt the
    // position.
    {0x04, kNone, false, 'a', kNothing, "A"},
    {0x04, kShift, false, 'a', kNothing, "Shift+A"},
    {0x04, kCtrl, false, 'a', Ch(1), "Ctrl+A"},
    {0x06, kCtrl, false, 'c', Ch(3), "Ctrl+C"},
    {0x1D, kCtrl, false, 'z', Ch(26), "Ctrl+Z"},
    {0x14, kCtrl, false, 'a', Ch(1), "Ctrl on the Q key of a layout that puts A there"},
    {0x14, kCtrl, false, 0, Ch(17), "Ctrl+Q with no layout letter"},
    {0x14, kAlt, false, 'a', Ext(16), "Alt on the Q key, whatever the layout"},
    {0x04, kAlt, false, 'q', Ext(30), "Alt on the A key, whatever the layout"},
    {0x1D, kAlt, false, 'z', Ext(44), "Alt+Z"},
    {0x10, kAlt, false, 'm', Ext(50), "Alt+M"},
    {0x1E, kAlt, false, 0, Ext(120), "Alt+1"},
    {0x26, kAlt, false, 0, Ext(128), "Alt+9"},
    {0x27, kAlt, false, 0, Ext(129), "Alt+0"},
    {0x2D, kAlt, false, 0, Ext(130), "Alt+minus"},
    {0x2E, kAlt, false, 0, Ext(131), "Alt+equals"},
    {0x1E, kCtrl, false, 0, kNothing, "Ctrl+1"},
    {0x36, kAlt, false, 0, kNothing, "Alt+comma"},
    {0x27, kNone, false, 0, kNothing, "0"},
    // The keypad: keys without Num Lock, text with it, Alt digits for codes.
    {0x60, kNone, false, 0, Ext(72), "keypad 8 without Num Lock"},
    {0x5A, kNone, false, 0, Ext(80), "keypad 2 without Num Lock"},
    {0x5C, kNone, false, 0, Ext(75), "keypad 4 without Num Lock"},
    {0x5E, kNone, false, 0, Ext(77), "keypad 6 without Num Lock"},
    {0x5F, kNone, false, 0, Ext(71), "keypad 7 without Num Lock"},
    {0x59, kNone, false, 0, Ext(79), "keypad 1 without Num Lock"},
    {0x61, kNone, false, 0, Ext(73), "keypad 9 without Num Lock"},
    {0x5B, kNone, false, 0, Ext(81), "keypad 3 without Num Lock"},
    {0x62, kNone, false, 0, Ext(82), "keypad 0 without Num Lock"},
    {0x63, kNone, false, 0, Ext(83), "keypad period without Num Lock"},
    {0x5D, kNone, false, 0, kNothing, "keypad 5 without Num Lock"},
    {0x60, kCtrl, false, 0, Ext(141), "Ctrl+keypad 8 without Num Lock"},
    {0x60, kNone, true, 0, kNothing, "keypad 8 with Num Lock"},
    {0x60, kAlt, false, 0, kNothing, "Alt+keypad 8, part of a code"},
    {0x63, kAlt, false, 0, Ext(163), "Alt+keypad period without Num Lock"},
    {0x57, kNone, false, 0, kNothing, "keypad plus"},
    // Keys that give nothing.
    {0xE2, kNone, false, 0, kNothing, "left Alt"},
    {0xE6, kNone, false, 0, kNothing, "right Alt"},
    {0xE0, kNone, false, 0, kNothing, "left Ctrl"},
    {0x39, kNone, false, 0, kNothing, "Caps Lock"},
    {0x53, kNone, false, 0, kNothing, "Num Lock"},
    {0xE3, kAlt, false, 0, kNothing, "Alt+left Meta"},
    {0x00, kAlt, false, 0, kNothing, "no key"},
};

// The expected numbers come in runs, which helps when adding a row. Ctrl with a letter is its
// place in the alphabet, so C is 3 and Z is 26. F1 to F10 are scan codes 59 to 68, but F11 jumps
// to 133, so both sides of the gap are in the table. Alt with the top row runs from 120 for 1 to
// 128 for 9, with 0 after it at 129.
TEST(HostKeys, EachKeyPressGivesItsBiosKeystroke) {
  for (const PressCase& c : kPressCases) {
    const HostKeyPress press{.key = Usage(c.usage),
                             .modifier = c.modifier,
                             .num_lock = c.num_lock,
                             .layout_letter = c.layout_letter};
    EXPECT_EQ(Describe(KeystrokeForPress(press)), Describe(c.expected)) << c.what;
  }
}

// Usage numbers follow the alphabet while scan codes follow the keyboard rows, so the mapping
// cannot be a fixed offset. This goes through all 26 letters, where the table above samples a few.
TEST(HostKeys, EveryLetterWithAltGoesByItsPositionInTheRows) {
  // The letters of the US rows and the scan code of each row's first key.
  const std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // Scan codes rise by one along a row, so a letter's code is the row's first plus its index. For
  // s, in row 1 at index 1, the usage is 0x04 + 18 = 0x16 and the scan code 30 + 1 = 31.
  const int first[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      const int usage = 0x04 + (rows[r][i] - 'a');  // the letter keys run a to z
      const auto scan = static_cast<std::uint8_t>(first[r] + static_cast<int>(i));
      // The layout letter is left out, as Alt must work without one.
      EXPECT_EQ(Describe(KeystrokeForPress({.key = Usage(usage), .modifier = kAlt})),
                Describe(Ext(scan)))
          << "Alt+" << rows[r][i];
    }
  }
}

TEST(HostKeys, ModifierKeysAreTheLeftAltBothCtrlsAndBothShifts) {
  struct Case {
    int usage;
    // The modifier that results when this key alone is held. Right Alt gives kNone because it
    // serves to type characters on many layouts, and treating it as Alt would turn those into scan
    // codes.
    Modifier alone;
  } const cases[] = {
      {0xE2, kAlt},   {0xE0, kCtrl}, {0xE4, kCtrl}, {0xE1, kShift},
      {0xE5, kShift}, {0xE6, kNone}, {0xE3, kNone}, {0x04, kNone},
  };
  for (const Case& c : cases) {
    // ModifierBit turns a key into its bit of the held set, and ModifierOf turns a set into one
    // modifier. Going through both checks that they agree on the bits without fixing their values.
    EXPECT_EQ(ModifierOf(ModifierBit(Usage(c.usage))), c.alone) << "usage " << c.usage;
  }
  // Held together, Alt wins over Ctrl, and Ctrl over Shift.
  const auto bits = [](int a, int b) {
    // The | of two bytes is an int, so the result is cast back to the byte that holds a set.
    return static_cast<std::uint8_t>(ModifierBit(Usage(a)) | ModifierBit(Usage(b)));
  };
  EXPECT_EQ(ModifierOf(bits(0xE2, 0xE0)), kAlt);
  EXPECT_EQ(ModifierOf(bits(0xE1, 0xE4)), kCtrl);
  // Both Shift keys held at once must still read as plain Shift.
  EXPECT_EQ(ModifierOf(bits(0xE1, 0xE5)), kShift);
}

TEST(HostKeys, KeypadDigitsAreThoseOfTheKeysFaces) {
  // Pairs of usage number and digit. The 0 key comes after 9 in the numbering, so taking 0x59 away
  // and adding 1 would give 10 for it.
  const int digit_at[][2] = {{0x62, 0}, {0x59, 1}, {0x5A, 2}, {0x5B, 3}, {0x5C, 4},
                             {0x5D, 5}, {0x5E, 6}, {0x5F, 7}, {0x60, 8}, {0x61, 9}};
  for (const auto& [usage, digit] : digit_at) {
    // Digit 0 is a value in its own right and must not be confused with the empty result for a key
    // that is no keypad digit.
    EXPECT_EQ(KeypadDigit(Usage(usage)), std::optional<int>(digit)) << "usage " << usage;
  }
  // 0x58 and 0x63 lie just outside the digit range 0x59 to 0x62, 0x27 and 0x1E are the 0 and 1 of
  // the top row, and 0x00 is no key.
  for (int usage : {0x63, 0x58, 0x27, 0x1E, 0x00}) {
    EXPECT_EQ(KeypadDigit(Usage(usage)), std::nullopt) << "usage " << usage;
  }
}

// A browser code names a physical key and not the character on it, so it can map to a usage number
// without knowing the layout.
TEST(HostKeys, BrowserKeyCodesNameTheSameKeys) {
  struct Case {
    std::string_view code;
    int usage;
  } const cases[] = {
      {"KeyA", 0x04},      {"KeyQ", 0x14},          {"KeyZ", 0x1D},        {"Digit1", 0x1E},
      {"Digit9", 0x26},    {"Digit0", 0x27},        {"Enter", 0x28},       {"Escape", 0x29},
      {"Backspace", 0x2A}, {"Tab", 0x2B},           {"Space", 0x2C},       {"Minus", 0x2D},
      {"Equal", 0x2E},     {"BracketLeft", 0x2F},   {"Backquote", 0x35},   {"Slash", 0x38},
      {"F1", 0x3A},        {"F10", 0x43},           {"F12", 0x45},         {"Insert", 0x49},
      {"Home", 0x4A},      {"PageUp", 0x4B},        {"Delete", 0x4C},      {"End", 0x4D},
      {"PageDown", 0x4E},  {"ArrowRight", 0x4F},    {"ArrowLeft", 0x50},   {"ArrowDown", 0x51},
      {"ArrowUp", 0x52},   {"NumpadEnter", 0x58},   {"Numpad1", 0x59},     {"Numpad9", 0x61},
      {"Numpad0", 0x62},   {"NumpadDecimal", 0x63}, {"ControlLeft", 0xE0}, {"ShiftLeft", 0xE1},
      {"AltLeft", 0xE2},   {"ControlRight", 0xE4},  {"ShiftRight", 0xE5},  {"AltRight", 0xE6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostKeyFromDomCode(c.code), std::optional<HostKey>(Usage(c.usage))) << c.code;
  }
  // Near misses must give nothing: a prefix without its letter or digit, a wrong case, extra
  // characters, function keys outside 1 to 12 and a leading zero. A parser that checks just the
  // prefix and reads a number would let several of these through.
  for (std::string_view unknown : {"", "Key", "Keya", "KeyAA", "Digit", "Digit10", "F0", "F13",
                                   "F01", "Numpad", "arrowup", "Up", "Return", "Unidentified"}) {
    // The quotes make the empty code visible in a failure message.
    EXPECT_EQ(HostKeyFromDomCode(unknown), std::nullopt) << '"' << unknown << '"';
  }
}

}  // namespace
}  // namespace guikit::platform
