#include "guikit/machine/keys.h"

#include <array>
#include <cstddef>

namespace guikit::platform {

namespace {

// One cell of the key table: a character code, an extended key (0 and a scan
// code) or nothing at all.
struct Code {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  bool present = false;
};

constexpr Code Ch(std::uint8_t ch) {
  return {ch, 0, true};
}
constexpr Code Ext(std::uint8_t scan) {
  return {0, scan, true};
}

// A named key: its name and what the BIOS delivers plain, with Shift, with
// Ctrl and with Alt.
struct NamedKey {
  Key key;
  std::string_view name;
  Code plain, shift, ctrl, alt;
};

constexpr std::array<NamedKey, 27> kNamedKeys = {{
    {Key::kEnter, "Enter", Ch(13), Ch(13), Ch(10), Ext(28)},
    {Key::kEsc, "Esc", Ch(27), Ch(27), Ch(27), Ext(1)},
    {Key::kTab, "Tab", Ch(9), Ext(15), Ext(148), Ext(165)},
    {Key::kBackspace, "Backspace", Ch(8), Ch(8), Ch(127), Ext(14)},
    {Key::kSpace, "Space", Ch(32), Ch(32), Ch(32), Ch(32)},
    {Key::kUp, "Up", Ext(72), Ext(72), Ext(141), Ext(152)},
    {Key::kDown, "Down", Ext(80), Ext(80), Ext(145), Ext(160)},
    {Key::kLeft, "Left", Ext(75), Ext(75), Ext(115), Ext(155)},
    {Key::kRight, "Right", Ext(77), Ext(77), Ext(116), Ext(157)},
    {Key::kHome, "Home", Ext(71), Ext(71), Ext(119), Ext(151)},
    {Key::kEnd, "End", Ext(79), Ext(79), Ext(117), Ext(159)},
    {Key::kPgUp, "PgUp", Ext(73), Ext(73), Ext(132), Ext(153)},
    {Key::kPgDn, "PgDn", Ext(81), Ext(81), Ext(118), Ext(161)},
    {Key::kIns, "Ins", Ext(82), Ext(82), Ext(146), Ext(162)},
    {Key::kDel, "Del", Ext(83), Ext(83), Ext(147), Ext(163)},
    {Key::kF1, "F1", Ext(59), Ext(84), Ext(94), Ext(104)},
    {Key::kF2, "F2", Ext(60), Ext(85), Ext(95), Ext(105)},
    {Key::kF3, "F3", Ext(61), Ext(86), Ext(96), Ext(106)},
    {Key::kF4, "F4", Ext(62), Ext(87), Ext(97), Ext(107)},
    {Key::kF5, "F5", Ext(63), Ext(88), Ext(98), Ext(108)},
    {Key::kF6, "F6", Ext(64), Ext(89), Ext(99), Ext(109)},
    {Key::kF7, "F7", Ext(65), Ext(90), Ext(100), Ext(110)},
    {Key::kF8, "F8", Ext(66), Ext(91), Ext(101), Ext(111)},
    {Key::kF9, "F9", Ext(67), Ext(92), Ext(102), Ext(112)},
    {Key::kF10, "F10", Ext(68), Ext(93), Ext(103), Ext(113)},
    {Key::kF11, "F11", Ext(133), Ext(135), Ext(137), Ext(139)},
    {Key::kF12, "F12", Ext(134), Ext(136), Ext(138), Ext(140)},
}};

// The rows of the keyboard whose keys give extended codes with Alt: the keys
// of a row, in order, have consecutive scan codes from the first one.
struct AltRow {
  std::string_view keys;
  std::uint8_t first_scan;
};

constexpr std::array<AltRow, 4> kAltRows = {{
    {"QWERTYUIOP", 16},
    {"ASDFGHJKL", 30},
    {"ZXCVBNM", 44},
    {"1234567890-=", 120},
}};

std::optional<Keystroke> ToKeystroke(Code code) {
  if (!code.present) return std::nullopt;
  return Keystroke{code.ch, code.scan};
}

bool IsLower(std::uint8_t ch) {
  return ch >= 'a' && ch <= 'z';
}
bool IsUpper(std::uint8_t ch) {
  return ch >= 'A' && ch <= 'Z';
}
std::uint8_t ToUpper(std::uint8_t ch) {
  return IsLower(ch) ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
}

}  // namespace

std::optional<Key> KeyByName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) return k.key;
  }
  return std::nullopt;
}

std::string_view KeyName(Key key) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.key == key) return k.name;
  }
  return {};
}

std::optional<Keystroke> KeystrokeFor(Key key, Modifier modifier) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.key != key) continue;
    switch (modifier) {
      case Modifier::kNone:
        return ToKeystroke(k.plain);
      case Modifier::kShift:
        return ToKeystroke(k.shift);
      case Modifier::kCtrl:
        return ToKeystroke(k.ctrl);
      case Modifier::kAlt:
        return ToKeystroke(k.alt);
    }
  }
  return std::nullopt;
}

std::optional<Keystroke> KeystrokeForChar(std::uint8_t ch, Modifier modifier) {
  if (ch == 0) return std::nullopt;  // code 0 is how extended keys begin
  switch (modifier) {
    case Modifier::kNone:
      return Keystroke{ch, 0};
    case Modifier::kShift:
      return Keystroke{ToUpper(ch), 0};
    case Modifier::kCtrl:
      if (!IsLower(ch) && !IsUpper(ch)) return std::nullopt;
      return Keystroke{static_cast<std::uint8_t>(ToUpper(ch) - 'A' + 1), 0};
    case Modifier::kAlt: {
      const std::uint8_t upper = ToUpper(ch);
      for (const AltRow& row : kAltRows) {
        const std::size_t at = row.keys.find(static_cast<char>(upper));
        if (at != std::string_view::npos) {
          return Keystroke{0, static_cast<std::uint8_t>(row.first_scan + at)};
        }
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace guikit::platform
