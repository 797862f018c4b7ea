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

// The table is in the order of Key, so that a key's row is found by its number.
constexpr bool InKeyOrder() {
  for (std::size_t i = 0; i < kNamedKeys.size(); ++i) {
    if (static_cast<std::size_t>(kNamedKeys[i].key) != i) return false;
  }
  return true;
}
static_assert(InKeyOrder(), "kNamedKeys lists the keys in the order of Key");

// Names are looked up by a slot computed from their first and last letters
// and their length, which no two names share (checked below), so that a
// lookup compares the name with one candidate only.
constexpr std::size_t kNameSlots = 64;
constexpr std::size_t NameSlot(std::string_view name) {
  const auto first = static_cast<unsigned char>(name.front());
  const auto last = static_cast<unsigned char>(name.back());
  return (first + 9 * last + 3 * name.size()) % kNameSlots;
}

constexpr std::uint8_t kNoName = 0xFF;

// Each slot's row in kNamedKeys, or kNoName; empty when two names share a slot.
constexpr std::array<std::uint8_t, kNameSlots> BuildNameIndex() {
  std::array<std::uint8_t, kNameSlots> slots{};
  for (std::uint8_t& slot : slots)
    slot = kNoName;
  for (std::size_t i = 0; i < kNamedKeys.size(); ++i) {
    std::uint8_t& slot = slots[NameSlot(kNamedKeys[i].name)];
    if (slot != kNoName) return {};
    slot = static_cast<std::uint8_t>(i);
  }
  return slots;
}

constexpr std::array<std::uint8_t, kNameSlots> kNameIndex = BuildNameIndex();

constexpr bool NameIndexIsWhole() {
  for (const NamedKey& k : kNamedKeys) {
    if (kNameIndex[NameSlot(k.name)] != static_cast<std::uint8_t>(k.key)) return false;
  }
  return true;
}
static_assert(NameIndexIsWhole(), "every key name has a slot of its own");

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
  if (name.empty()) return std::nullopt;
  const std::uint8_t at = kNameIndex[NameSlot(name)];
  if (at == kNoName || kNamedKeys[at].name != name) return std::nullopt;
  return kNamedKeys[at].key;
}

std::string_view KeyName(Key key) {
  const auto at = static_cast<std::size_t>(key);
  return at < kNamedKeys.size() ? kNamedKeys[at].name : std::string_view();
}

std::optional<Keystroke> KeystrokeFor(Key key, Modifier modifier) {
  const auto at = static_cast<std::size_t>(key);
  if (at >= kNamedKeys.size()) return std::nullopt;
  const NamedKey& k = kNamedKeys[at];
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
