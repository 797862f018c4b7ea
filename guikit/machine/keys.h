// The PC keyboard as a flat table: named keys and their keystrokes, plain and
// with Shift, Ctrl or Alt, as the BIOS delivers them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "guikit/machine/keyboard.h"

namespace guikit::platform {

enum class Modifier : std::uint8_t { kNone, kShift, kCtrl, kAlt };

enum class Key : std::uint8_t {
  kEnter,
  kEsc,
  kTab,
  kBackspace,
  kSpace,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// A key by its name ("Enter", "Esc", "PgUp", "F11", ...), case as written.
std::optional<Key> KeyByName(std::string_view name);
// The name KeyByName reads for a key.
std::string_view KeyName(Key key);

// The keystroke of a named key with a modifier; nullopt where the BIOS gives
// nothing for that combination.
std::optional<Keystroke> KeystrokeFor(Key key, Modifier modifier);

// The keystroke of a character key (code page 437) with a modifier: the
// character itself plain or with Shift; Ctrl+letter 1-26; Alt+letter, digit,
// minus or equals as extended keys by the physical key. nullopt where the
// combination gives nothing.
std::optional<Keystroke> KeystrokeForChar(std::uint8_t ch, Modifier modifier);

}  // namespace guikit::platform
