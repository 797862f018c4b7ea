// The host's keys and the PC keystrokes they give: a pure translation that
// every driver shares, whatever the host calls its keys.
//
// Keys are named by their position on the keyboard, not by what the layout
// prints on them, with the numbers of the USB keyboard usage table, which
// most hosts follow (SDL's scancodes are those numbers; a browser's
// KeyboardEvent.code names map onto them with HostKeyFromDomCode).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "guikit/machine/keyboard.h"
#include "guikit/machine/keys.h"

namespace guikit::platform {

enum class HostKey : std::uint16_t {
  kNone = 0,
  kA = 0x04,  // kA..kZ run in alphabetical order to 0x1D
  kZ = 0x1D,
  k1 = 0x1E,  // k1..k9 then k0
  k0 = 0x27,
  kReturn = 0x28,
  kEscape = 0x29,
  kBackspace = 0x2A,
  kTab = 0x2B,
  kSpace = 0x2C,
  kMinus = 0x2D,
  kEquals = 0x2E,
  kLeftBracket = 0x2F,
  kRightBracket = 0x30,
  kBackslash = 0x31,
  kSemicolon = 0x33,
  kApostrophe = 0x34,
  kGrave = 0x35,
  kComma = 0x36,
  kPeriod = 0x37,
  kSlash = 0x38,
  kCapsLock = 0x39,
  kF1 = 0x3A,  // kF1..kF12 in order
  kF12 = 0x45,
  kInsert = 0x49,
  kHome = 0x4A,
  kPageUp = 0x4B,
  kDelete = 0x4C,
  kEnd = 0x4D,
  kPageDown = 0x4E,
  kRight = 0x4F,
  kLeft = 0x50,
  kDown = 0x51,
  kUp = 0x52,
  kNumLock = 0x53,
  kKeypadDivide = 0x54,
  kKeypadMultiply = 0x55,
  kKeypadMinus = 0x56,
  kKeypadPlus = 0x57,
  kKeypadEnter = 0x58,
  kKeypad1 = 0x59,  // kKeypad1..kKeypad9 then kKeypad0
  kKeypad0 = 0x62,
  kKeypadPeriod = 0x63,
  kLeftCtrl = 0xE0,
  kLeftShift = 0xE1,
  kLeftAlt = 0xE2,
  kLeftMeta = 0xE3,
  kRightCtrl = 0xE4,
  kRightShift = 0xE5,
  kRightAlt = 0xE6,
  kRightMeta = 0xE7,
};

// The modifier keys that count, one bit each. Right Alt is AltGr, which types
// characters, so it is not among them.
inline constexpr std::uint8_t kLeftAltBit = 1;
inline constexpr std::uint8_t kCtrlBits = 2 | 4;
inline constexpr std::uint8_t kShiftBits = 8 | 16;

// The bit of a modifier key that counts; 0 for any other key.
std::uint8_t ModifierBit(HostKey key);

// The modifier that held modifier bits give: Alt before Ctrl before Shift.
Modifier ModifierOf(std::uint8_t bits);

// The digit a keypad key adds to an Alt+digits code; nullopt for other keys.
std::optional<int> KeypadDigit(HostKey key);

// What a key's press gives by itself, modifier keys aside.
struct HostKeyPress {
  HostKey key = HostKey::kNone;
  Modifier modifier = Modifier::kNone;
  bool num_lock = false;
  // The letter 'a'-'z' the layout puts on this key, 0 for none: Ctrl+letter
  // follows the layout, Alt+letter the position.
  char layout_letter = 0;
};

// The keystroke a key press gives by itself; nullopt where the key gives
// nothing or types a character that comes as text instead (plain and shifted
// characters, the keypad with Num Lock, Alt with keypad digits).
std::optional<Keystroke> KeystrokeForPress(const HostKeyPress& press);

// The key a browser's KeyboardEvent.code names ("KeyA", "ArrowUp",
// "Numpad0", "AltLeft", ...); nullopt for names it does not know.
std::optional<HostKey> HostKeyFromDomCode(std::string_view code);

}  // namespace guikit::platform
