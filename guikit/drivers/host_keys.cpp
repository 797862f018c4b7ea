/*
 * Turns host key presses into keystrokes, and browser key names into host keys, by looking them up
 * in constant tables. A press reaches KeystrokeForPress with its modifier already settled, which
 * ModifierBit and ModifierOf work out from the keys held; it then tries the keypad, the named keys
 * and the character keys in that order. An empty result means that the press gives nothing or that
 * its character comes as text, so a caller must not take it for an error. Nothing here keeps
 * state: the held bits and the Alt+digits number belong to the caller.
 */
#include "guikit/drivers/host_keys.h"

#include <algorithm>
#include <array>

namespace guikit::platform {

namespace {

// Relies on the run of keys having consecutive numbers and checks no range, so n must stay inside
// the run: Plus(kF1, 11) is 0x3A + 11 = 0x45, which is kF12.
constexpr HostKey Plus(HostKey base, int n) {
  return static_cast<HostKey>(static_cast<int>(base) + n);
}

// Named keys by position. Those marked as text also type a character, which
// arrives as text; from the key press they count only with Ctrl or Alt.
struct NamedKey {
  HostKey host;
  Key key;
  bool text;
};

// The size must match the number of rows: a row left out would be filled with zeros, and its host
// of kNone would then match a lookup of kNone.
constexpr std::array<NamedKey, 28> kNamedKeys = {{
    {HostKey::kReturn, Key::kEnter, false},
    {HostKey::kKeypadEnter, Key::kEnter, false},
    {HostKey::kEscape, Key::kEsc, false},
    {HostKey::kTab, Key::kTab, false},
    {HostKey::kBackspace, Key::kBackspace, false},
    {HostKey::kSpace, Key::kSpace, true},
    {HostKey::kUp, Key::kUp, false},
    {HostKey::kDown, Key::kDown, false},
    {HostKey::kLeft, Key::kLeft, false},
    {HostKey::kRight, Key::kRight, false},
    {HostKey::kHome, Key::kHome, false},
    {HostKey::kEnd, Key::kEnd, false},
    {HostKey::kPageUp, Key::kPgUp, false},
    {HostKey::kPageDown, Key::kPgDn, false},
    {HostKey::kInsert, Key::kIns, false},
    {HostKey::kDelete, Key::kDel, false},
    {Plus(HostKey::kF1, 0), Key::kF1, false},
    {Plus(HostKey::kF1, 1), Key::kF2, false},
    {Plus(HostKey::kF1, 2), Key::kF3, false},
    {Plus(HostKey::kF1, 3), Key::kF4, false},
    {Plus(HostKey::kF1, 4), Key::kF5, false},
    {Plus(HostKey::kF1, 5), Key::kF6, false},
    {Plus(HostKey::kF1, 6), Key::kF7, false},
    {Plus(HostKey::kF1, 7), Key::kF8, false},
    {Plus(HostKey::kF1, 8), Key::kF9, false},
    {Plus(HostKey::kF1, 9), Key::kF10, false},
    {Plus(HostKey::kF1, 10), Key::kF11, false},
    {Plus(HostKey::kF1, 11), Key::kF12, false},
}};

// The keypad's keys: the digit they add to an Alt+digits code, and the key
// they are without Num Lock (with it they type as text).
struct KeypadKey {
  HostKey host;
  int digit;  // -1 for none
  // Empty for the 5 in the middle, which gives no keystroke without Num Lock.
  std::optional<Key> without_num_lock;
};

constexpr std::array<KeypadKey, 11> kKeypadKeys = {{
    {HostKey::kKeypad0, 0, Key::kIns},
    {Plus(HostKey::kKeypad1, 0), 1, Key::kEnd},
    {Plus(HostKey::kKeypad1, 1), 2, Key::kDown},
    {Plus(HostKey::kKeypad1, 2), 3, Key::kPgDn},
    {Plus(HostKey::kKeypad1, 3), 4, Key::kLeft},
    {Plus(HostKey::kKeypad1, 4), 5, std::nullopt},
    {Plus(HostKey::kKeypad1, 5), 6, Key::kRight},
    {Plus(HostKey::kKeypad1, 6), 7, Key::kHome},
    {Plus(HostKey::kKeypad1, 7), 8, Key::kUp},
    {Plus(HostKey::kKeypad1, 8), 9, Key::kPgUp},
    {HostKey::kKeypadPeriod, -1, Key::kDel},
}};

// The character a key of the main block types on a US keyboard, besides the
// letters and digits, which run in order.
struct CharKey {
  HostKey host;
  char ch;
};

constexpr std::array<CharKey, 11> kPunctuationKeys = {{
    {HostKey::kMinus, '-'},
    {HostKey::kEquals, '='},
    {HostKey::kLeftBracket, '['},
    {HostKey::kRightBracket, ']'},
    {HostKey::kBackslash, '\\'},
    {HostKey::kSemicolon, ';'},
    {HostKey::kApostrophe, '\''},
    {HostKey::kGrave, '`'},
    {HostKey::kComma, ','},
    {HostKey::kPeriod, '.'},
    {HostKey::kSlash, '/'},
}};

struct ModifierKey {
  HostKey host;
  std::uint8_t bit;
};

// These bits must agree with kCtrlBits (2 | 4) and kShiftBits (8 | 16). Left and right have a bit
// each, so letting go of one Ctrl while the other is held leaves Ctrl in force.
constexpr std::array<ModifierKey, 5> kModifierKeys = {{
    {HostKey::kLeftAlt, kLeftAltBit},
    {HostKey::kLeftCtrl, 2},
    {HostKey::kRightCtrl, 4},
    {HostKey::kLeftShift, 8},
    {HostKey::kRightShift, 16},
}};

// Works for any table whose entries have a host field. The result points into the table itself, so
// it must not outlive it; nullptr means no entry has the key.
template <typename Table>
auto FindHost(const Table& table, HostKey key) -> decltype(&table[0]) {
  auto it = std::find_if(std::begin(table), std::end(table),
                         [&](const auto& entry) { return entry.host == key; });
  return it == std::end(table) ? nullptr : &*it;
}

// The character a main-block key types on a US keyboard; 0 for none.
char UsCharacter(HostKey key) {
  const int n = static_cast<int>(key);
  if (n >= static_cast<int>(HostKey::kA) && n <= static_cast<int>(HostKey::kZ)) {
    return static_cast<char>('a' + (n - static_cast<int>(HostKey::kA)));
  }
  if (n >= static_cast<int>(HostKey::k1) && n <= static_cast<int>(HostKey::k0)) {
    // The digit keys are numbered 1 to 9 and then 0, hence the order of the string: k0 - k1 is
    // 0x27 - 0x1E = 9, which picks '0'.
    return "1234567890"[n - static_cast<int>(HostKey::k1)];
  }
  const CharKey* punct = FindHost(kPunctuationKeys, key);
  return punct == nullptr ? 0 : punct->ch;
}

// The names a browser gives the keys by position.
struct DomCode {
  std::string_view name;
  HostKey host;
};

// Holds just the names that fit no series; letters, digits and function keys are worked out from
// the name in HostKeyFromDomCode.
constexpr std::array<DomCode, 40> kDomNamedCodes = {{
    {"Enter", HostKey::kReturn},
    {"Escape", HostKey::kEscape},
    {"Backspace", HostKey::kBackspace},
    {"Tab", HostKey::kTab},
    {"Space", HostKey::kSpace},
    {"Minus", HostKey::kMinus},
    {"Equal", HostKey::kEquals},
    {"BracketLeft", HostKey::kLeftBracket},
    {"BracketRight", HostKey::kRightBracket},
    {"Backslash", HostKey::kBackslash},
    {"Semicolon", HostKey::kSemicolon},
    {"Quote", HostKey::kApostrophe},
    {"Backquote", HostKey::kGrave},
    {"Comma", HostKey::kComma},
    {"Period", HostKey::kPeriod},
    {"Slash", HostKey::kSlash},
    {"CapsLock", HostKey::kCapsLock},
    {"Insert", HostKey::kInsert},
    {"Home", HostKey::kHome},
    {"PageUp", HostKey::kPageUp},
    {"Delete", HostKey::kDelete},
    {"End", HostKey::kEnd},
    {"PageDown", HostKey::kPageDown},
    {"ArrowRight", HostKey::kRight},
    {"ArrowLeft", HostKey::kLeft},
    {"ArrowDown", HostKey::kDown},
    {"ArrowUp", HostKey::kUp},
    {"NumLock", HostKey::kNumLock},
    {"NumpadDivide", HostKey::kKeypadDivide},
    {"NumpadMultiply", HostKey::kKeypadMultiply},
    {"NumpadSubtract", HostKey::kKeypadMinus},
    {"NumpadAdd", HostKey::kKeypadPlus},
    {"NumpadEnter", HostKey::kKeypadEnter},
    {"NumpadDecimal", HostKey::kKeypadPeriod},
    {"ControlLeft", HostKey::kLeftCtrl},
    {"ShiftLeft", HostKey::kLeftShift},
    {"AltLeft", HostKey::kLeftAlt},
    {"ControlRight", HostKey::kRightCtrl},
    {"ShiftRight", HostKey::kRightShift},
    {"AltRight", HostKey::kRightAlt},
}};

// A name of the form PREFIX and one character of first..last, as "KeyQ" or
// "Digit7": the character's distance from first.
std::optional<int> SeriesIndex(std::string_view code, std::string_view prefix, char first,
                               char last) {
  // The exact length keeps "NumpadEnter" out of the "Numpad" series and guarantees that there is a
  // last character to read.
  if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix) {
    return std::nullopt;
  }
  const char c = code.back();
  if (c < first || c > last) return std::nullopt;
  return c - first;
}

// "F1".."F12".
std::optional<int> FunctionKeyNumber(std::string_view code) {
  // The length limit keeps the number to two digits, and refusing a leading zero keeps "F01" from
  // passing for "F1".
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F' || code[1] == '0') {
    return std::nullopt;
  }
  int n = 0;
  for (char c : code.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // Two digits can still be too many: "F13" stops here, since Plus would run past kF12.
  if (n < 1 || n > 12) return std::nullopt;
  return n;
}

}  // namespace

std::uint8_t ModifierBit(HostKey key) {
  const ModifierKey* mod = FindHost(kModifierKeys, key);
  return mod == nullptr ? 0 : mod->bit;
}

Modifier ModifierOf(std::uint8_t bits) {
  // The order of the tests is the precedence, and just one modifier survives: Ctrl with Shift, 2 |
  // 8, gives kCtrl, and adding left Alt makes it kAlt.
  if ((bits & kLeftAltBit) != 0) return Modifier::kAlt;
  if ((bits & kCtrlBits) != 0) return Modifier::kCtrl;
  if ((bits & kShiftBits) != 0) return Modifier::kShift;
  return Modifier::kNone;
}

std::optional<int> KeypadDigit(HostKey key) {
  const KeypadKey* pad = FindHost(kKeypadKeys, key);
  // The keypad's period is in the table with -1, so it needs this second test. Zero is a real
  // digit, which is why "none" is nullopt.
  if (pad == nullptr || pad->digit < 0) return std::nullopt;
  return pad->digit;
}

std::optional<Keystroke> KeystrokeForPress(const HostKeyPress& press) {
  const Modifier modifier = press.modifier;
  const bool with_ctrl_or_alt = modifier == Modifier::kAlt || modifier == Modifier::kCtrl;

  if (const KeypadKey* pad = FindHost(kKeypadKeys, press.key)) {
    // Tested before Num Lock, so that Alt+digits codes work whether it is on or off. The period
    // has no digit and goes on, giving Alt with Del when Num Lock is off.
    if (modifier == Modifier::kAlt && pad->digit >= 0) return std::nullopt;  // an Alt+digits code
    // Also guards the dereference below, as the middle 5 has no key to give.
    if (press.num_lock || !pad->without_num_lock) return std::nullopt;
    return KeystrokeFor(*pad->without_num_lock, modifier);
  }
  if (const NamedKey* named = FindHost(kNamedKeys, press.key)) {
    // Space alone would otherwise count twice, once here and once as text.
    if (named->text && !with_ctrl_or_alt) return std::nullopt;
    return KeystrokeFor(named->key, modifier);
  }
  if (!with_ctrl_or_alt) return std::nullopt;  // plain and shifted characters come as text
  char c = UsCharacter(press.key);
  // Keys with no US character, such as Caps Lock, end here, before the layout's letter is looked
  // at.
  if (c == 0) return std::nullopt;
  // Where the layout puts 'z' on the key that is Y on a US keyboard, Ctrl gives Ctrl+Z, while Alt
  // keeps the 'y' of the position.
  if (modifier == Modifier::kCtrl && press.layout_letter >= 'a' && press.layout_letter <= 'z') {
    c = press.layout_letter;
  }
  return KeystrokeForChar(static_cast<std::uint8_t>(c), modifier);
}

std::optional<HostKey> HostKeyFromDomCode(std::string_view code) {
  if (const auto i = SeriesIndex(code, "Key", 'A', 'Z')) return Plus(HostKey::kA, *i);
  // Zero is handled apart because k0 comes after k9: "Digit5" gives k1 + 4 = 0x22, but "Digit0"
  // has to name k0 itself.
  if (const auto i = SeriesIndex(code, "Digit", '0', '9')) {
    return *i == 0 ? HostKey::k0 : Plus(HostKey::k1, *i - 1);
  }
  // The keypad is numbered the same way, 1 to 9 and then 0: "Numpad5" gives 0x59 + 4 = 0x5D.
  if (const auto i = SeriesIndex(code, "Numpad", '0', '9')) {
    return *i == 0 ? HostKey::kKeypad0 : Plus(HostKey::kKeypad1, *i - 1);
  }
  if (const auto n = FunctionKeyNumber(code)) return Plus(HostKey::kF1, *n - 1);
  for (const DomCode& d : kDomNamedCodes) {
    if (d.name == code) return d.host;
  }
  return std::nullopt;
}

}  // namespace guikit::platform
