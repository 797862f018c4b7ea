/*
 * Checks how a key and a modifier become the keystroke a BIOS keyboard service would deliver.
 * Named keys take two steps: KeyByName turns text into a Key, then KeystrokeFor applies the
 * modifier. Characters go through KeystrokeForChar in one step. Tables pin chosen results, while
 * loops cover regular runs of scan codes and the names that must be refused. An empty optional
 * means no such key at the first step and no keystroke at the second.
 */
#include "guikit/machine/keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "support/keystroke_cases.h"

namespace guikit::platform {
namespace {

// A name must be spelled just as KeyByName knows it, or the test stops at that row. The expected
// value is optional only to match what KeystrokeFor returns; every row of the table holds a
// keystroke.
struct NamedCase {
  std::string_view name;
  Modifier modifier;
  std::optional<Keystroke> expected;
};

// What the BIOS keyboard services deliver for each named key.
constexpr NamedCase kNamedCases[] = {
    {"Enter", Modifier::kNone, Ch(13)},     {"Enter", Modifier::kShift, Ch(13)},
    {"Enter", Modifier::kCtrl, Ch(10)},     {"Enter", Modifier::kAlt, Ext(28)},
    {"Esc", Modifier::kNone, Ch(27)},       {"Esc", Modifier::kAlt, Ext(1)},
    {"Tab", Modifier::kNone, Ch(9)},        {"Tab", Modifier::kShift, Ext(15)},
    {"Tab", Modifier::kCtrl, Ext(148)},     {"Tab", Modifier::kAlt, Ext(165)},
    {"Backspace", Modifier::kNone, Ch(8)},  {"Backspace", Modifier::kCtrl, Ch(127)},
    {"Backspace", Modifier::kAlt, Ext(14)}, {"Space", Modifier::kNone, Ch(32)},
    {"Space", Modifier::kShift, Ch(32)},    {"Space", Modifier::kCtrl, Ch(32)},
    {"Space", Modifier::kAlt, Ch(32)},      {"Home", Modifier::kNone, Ext(71)},
    {"Up", Modifier::kNone, Ext(72)},       {"PgUp", Modifier::kNone, Ext(73)},
    {"Left", Modifier::kNone, Ext(75)},     {"Right", Modifier::kNone, Ext(77)},
    {"End", Modifier::kNone, Ext(79)},      {"Down", Modifier::kNone, Ext(80)},
    {"PgDn", Modifier::kNone, Ext(81)},     {"Ins", Modifier::kNone, Ext(82)},
    {"Del", Modifier::kNone, Ext(83)},      {"Home", Modifier::kShift, Ext(71)},
    {"Del", Modifier::kShift, Ext(83)},     {"Left", Modifier::kShift, Ext(75)},
    {"Left", Modifier::kCtrl, Ext(115)},    {"Right", Modifier::kCtrl, Ext(116)},
    {"End", Modifier::kCtrl, Ext(117)},     {"PgDn", Modifier::kCtrl, Ext(118)},
    {"Home", Modifier::kCtrl, Ext(119)},    {"PgUp", Modifier::kCtrl, Ext(132)},
    {"Up", Modifier::kCtrl, Ext(141)},      {"Down", Modifier::kCtrl, Ext(145)},
    {"Ins", Modifier::kCtrl, Ext(146)},     {"Del", Modifier::kCtrl, Ext(147)},
    {"Home", Modifier::kAlt, Ext(151)},     {"Up", Modifier::kAlt, Ext(152)},
    {"PgUp", Modifier::kAlt, Ext(153)},     {"Left", Modifier::kAlt, Ext(155)},
    {"Right", Modifier::kAlt, Ext(157)},    {"End", Modifier::kAlt, Ext(159)},
    {"Down", Modifier::kAlt, Ext(160)},     {"PgDn", Modifier::kAlt, Ext(161)},
    {"Ins", Modifier::kAlt, Ext(162)},      {"Del", Modifier::kAlt, Ext(163)},
    {"F1", Modifier::kNone, Ext(59)},       {"F10", Modifier::kNone, Ext(68)},
    {"F1", Modifier::kShift, Ext(84)},      {"F10", Modifier::kShift, Ext(93)},
    {"F1", Modifier::kCtrl, Ext(94)},       {"F10", Modifier::kCtrl, Ext(103)},
    {"F1", Modifier::kAlt, Ext(104)},       {"F10", Modifier::kAlt, Ext(113)},
    {"F5", Modifier::kNone, Ext(63)},       {"F5", Modifier::kShift, Ext(88)},
    {"F5", Modifier::kCtrl, Ext(98)},       {"F5", Modifier::kAlt, Ext(108)},
    {"F11", Modifier::kNone, Ext(133)},     {"F12", Modifier::kNone, Ext(134)},
    {"F11", Modifier::kShift, Ext(135)},    {"F12", Modifier::kShift, Ext(136)},
    {"F11", Modifier::kCtrl, Ext(137)},     {"F12", Modifier::kCtrl, Ext(138)},
    {"F11", Modifier::kAlt, Ext(139)},      {"F12", Modifier::kAlt, Ext(140)},
};

TEST(Keys, NamedKeysGiveTheBiosKeystrokes) {
  for (const NamedCase& c : kNamedCases) {
    const auto key = KeyByName(c.name);
    // The next line dereferences the key, so an unknown name has to end the test here instead of
    // merely being recorded.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(Describe(KeystrokeFor(*key, c.modifier)), Describe(c.expected))
        << c.name << " with modifier " << static_cast<int>(c.modifier);
  }
}

// Each modifier shifts F1 to F10 as one block, so the scan code is a base plus the key's number:
// Shift-F5 is 83 + 5 = 88. F11 and F12 stay out of the loop because their codes start afresh at
// 133 and do not continue from F10's 68.
TEST(Keys, FunctionKeysOneToTenRunInSequence) {
  for (int n = 1; n <= 10; ++n) {
    const auto key = KeyByName(std::string("F").append(std::to_string(n)));
    ASSERT_TRUE(key.has_value()) << n;
    // Dereferencing the result relies on each of these keys having a keystroke under all four
    // modifiers, which EveryNamedKeyGivesAKeystrokeForEveryModifier checks.
    const auto scan = [&](Modifier m) { return static_cast<int>(KeystrokeFor(*key, m)->scan); };
    EXPECT_EQ(scan(Modifier::kNone), 58 + n) << "F" << n;
    EXPECT_EQ(scan(Modifier::kShift), 83 + n) << "Shift-F" << n;
    EXPECT_EQ(scan(Modifier::kCtrl), 93 + n) << "Ctrl-F" << n;
    EXPECT_EQ(scan(Modifier::kAlt), 103 + n) << "Alt-F" << n;
  }
}

// Runs all 27 names against all four modifiers, 108 pairs, and so reaches pairs that kNamedCases
// leaves out, such as Shift-Backspace or Ctrl-Esc. Only the presence of a keystroke is checked
// here, not its value.
TEST(Keys, EveryNamedKeyGivesAKeystrokeForEveryModifier) {
  for (const char* name :
       {"Enter", "Esc", "Tab",  "Backspace", "Space", "Up",  "Down", "Left", "Right",
        "Home",  "End", "PgUp", "PgDn",      "Ins",   "Del", "F1",   "F2",   "F3",
        "F4",    "F5",  "F6",   "F7",        "F8",    "F9",  "F10",  "F11",  "F12"}) {
    const auto key = KeyByName(name);
    ASSERT_TRUE(key.has_value()) << name;
    for (Modifier m : {Modifier::kNone, Modifier::kShift, Modifier::kCtrl, Modifier::kAlt}) {
      const auto stroke = KeystrokeFor(*key, m);
      ASSERT_TRUE(stroke.has_value()) << name << " " << static_cast<int>(m);
      // A keystroke is either a character or an extended key, never neither.
      EXPECT_TRUE(stroke->ch != 0 || stroke->scan != 0) << name;
    }
  }
}

// The lookup neither folds case, trims blanks nor accepts longer spellings. F0 and F13 lie just
// outside the function keys, and a modifier's name is not a key.
TEST(Keys, NamesAreExactAndCaseSensitive) {
  for (const char* name :
       {"enter", "ESC", "F0", "F13", "PageUp", "Escape", "", "Enter ", "Shift"}) {
    EXPECT_FALSE(KeyByName(name).has_value()) << '"' << name << '"';
  }
}

// Ties each name to its enumerator in both directions. The keystroke tests would not notice two
// functions that disagree about a key's name, since they never call KeyName.
TEST(Keys, EveryKeyIsFoundByItsNameAndGivesItBack) {
  const struct {
    std::string_view name;
    Key key;
  } kCases[] = {
      {"Enter", Key::kEnter}, {"Esc", Key::kEsc},
      {"Tab", Key::kTab},     {"Backspace", Key::kBackspace},
      {"Space", Key::kSpace}, {"Up", Key::kUp},
      {"Down", Key::kDown},   {"Left", Key::kLeft},
      {"Right", Key::kRight}, {"Home", Key::kHome},
      {"End", Key::kEnd},     {"PgUp", Key::kPgUp},
      {"PgDn", Key::kPgDn},   {"Ins", Key::kIns},
      {"Del", Key::kDel},     {"F1", Key::kF1},
      {"F2", Key::kF2},       {"F3", Key::kF3},
      {"F4", Key::kF4},       {"F5", Key::kF5},
      {"F6", Key::kF6},       {"F7", Key::kF7},
      {"F8", Key::kF8},       {"F9", Key::kF9},
      {"F10", Key::kF10},     {"F11", Key::kF11},
      {"F12", Key::kF12},
  };
  for (const auto& c : kCases) {
    // An empty optional never equals a Key, so a name that is not found fails here without a
    // separate check.
    EXPECT_EQ(KeyByName(c.name), c.key) << c.name;
    EXPECT_EQ(KeyName(c.key), c.name) << c.name;
  }
}

// Guards a lookup that narrows its candidates by a few letters and the length: F01 shares its ends
// and length with F11, and Exd with End, so only comparing the whole name can refuse them.
TEST(Keys, ANameLikeAKeysInFirstAndLastLettersAndLengthIsNoKey) {
  // Each differs from a key's name in one inner letter only, at every place
  // of the longest name, or in its case.
  for (const char* name :
       {"Bbckspace", "Bxckspace", "Baxkspace", "Bacxspace", "Backxpace", "Backsxace",
        "Backspxce", "BackspaXe", "Entxr",     "EnteR",     "Exc",       "Exd",
        "Txb",       "PgXp",      "PgUP",      "Pgdn",      "Dxwn",      "Lxft",
        "Rigxt",     "Hxme",      "Sxace",     "Ixs",       "Dxl",       "F01",
        "F1 ",       "FX2",       "U",         "F",         "Shift-Up"}) {
    EXPECT_FALSE(KeyByName(name).has_value()) << '"' << name << '"';
  }
}

// The character is an unsigned byte so that codes above 127, such as 0x82, stay positive. An empty
// expected value means the combination produces no keystroke.
struct CharCase {
  std::uint8_t ch;
  Modifier modifier;
  std::optional<Keystroke> expected;
};

// Shift raises a to z and leaves everything else alone, so '1' stays '1'. Ctrl maps letters of
// either case to 1 through 26 by their place in the alphabet; '@' and '[' are the ASCII neighbours
// of 'A' and 'Z' and test both ends of that range. With Alt the digits follow the keyboard row,
// not their value: '1' to '9' give 120 to 128, and '0' comes after '9' with 129.
constexpr CharCase kCharCases[] = {
    {'a', Modifier::kNone, Ch('a')},    {'A', Modifier::kNone, Ch('A')},
    {'-', Modifier::kNone, Ch('-')},    {0x82, Modifier::kNone, Ch(0x82)},
    {'a', Modifier::kShift, Ch('A')},   {'z', Modifier::kShift, Ch('Z')},
    {'Q', Modifier::kShift, Ch('Q')},   {'1', Modifier::kShift, Ch('1')},
    {0x82, Modifier::kShift, Ch(0x82)}, {'a', Modifier::kCtrl, Ch(1)},
    {'A', Modifier::kCtrl, Ch(1)},      {'c', Modifier::kCtrl, Ch(3)},
    {'Z', Modifier::kCtrl, Ch(26)},     {'z', Modifier::kCtrl, Ch(26)},
    {'1', Modifier::kCtrl, kNothing},   {'-', Modifier::kCtrl, kNothing},
    {'@', Modifier::kCtrl, kNothing},   {'[', Modifier::kCtrl, kNothing},
    {0x82, Modifier::kCtrl, kNothing},  {'q', Modifier::kAlt, Ext(16)},
    {'W', Modifier::kAlt, Ext(17)},     {'p', Modifier::kAlt, Ext(25)},
    {'a', Modifier::kAlt, Ext(30)},     {'L', Modifier::kAlt, Ext(38)},
    {'z', Modifier::kAlt, Ext(44)},     {'M', Modifier::kAlt, Ext(50)},
    {'f', Modifier::kAlt, Ext(33)},     {'x', Modifier::kAlt, Ext(45)},
    {'1', Modifier::kAlt, Ext(120)},    {'9', Modifier::kAlt, Ext(128)},
    {'0', Modifier::kAlt, Ext(129)},    {'-', Modifier::kAlt, Ext(130)},
    {'=', Modifier::kAlt, Ext(131)},    {'!', Modifier::kAlt, kNothing},
    {',', Modifier::kAlt, kNothing},    {0x82, Modifier::kAlt, kNothing},
    {0, Modifier::kNone, kNothing},
};

TEST(Keys, CharacterKeysGiveTheBiosKeystrokes) {
  for (const CharCase& c : kCharCases) {
    // Describe takes the optionals whole, so rows that expect nothing are compared in the same way
    // as the others. The casts make the message show numbers instead of raw characters.
    EXPECT_EQ(Describe(KeystrokeForChar(c.ch, c.modifier)), Describe(c.expected))
        << "character " << static_cast<int>(c.ch) << " with modifier "
        << static_cast<int>(c.modifier);
  }
}

TEST(Keys, AltLettersFollowTheKeyboardRows) {
  // Every letter has its own scan code with Alt, the same in either case.
  const std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // Scan codes of q, a and z, the first letter in each row. Codes rise by one along a row but jump
  // between rows: p ends the first at 25, and a starts the second at 30.
  const int first[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      const auto lower = static_cast<std::uint8_t>(rows[r][i]);
      const auto upper = static_cast<std::uint8_t>(lower - 'a' + 'A');
      // For 'l', at index 8 of the second row, this gives 30 + 8 = 38, the same code that
      // kCharCases lists for 'L'.
      const auto scan = static_cast<std::uint8_t>(first[r] + static_cast<int>(i));
      EXPECT_EQ(KeystrokeForChar(lower, Modifier::kAlt), Ext(scan)) << rows[r][i];
      EXPECT_EQ(KeystrokeForChar(upper, Modifier::kAlt), Ext(scan)) << rows[r][i];
    }
  }
}

}  // namespace
}  // namespace guikit::platform
