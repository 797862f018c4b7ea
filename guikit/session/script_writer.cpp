/*
 * Builds single script lines, without a line end, from keystrokes, mouse actions and clipboard
 * text. The mouse, wheel and clipboard lines are plain concatenation; a keystroke takes a search.
 * KeyLine has no reverse table: it runs candidate keys through the keyboard's own forward mapping
 * and takes the first whose keystroke equals the wanted one, so a name is written only if it gives
 * that keystroke. Nothing is kept between calls.
 */
#include "guikit/session/script_writer.h"

#include "guikit/machine/cp437.h"
#include "guikit/machine/keys.h"

namespace guikit::platform {

namespace {

constexpr Modifier kModifiers[] = {Modifier::kNone, Modifier::kShift, Modifier::kCtrl,
                                   Modifier::kAlt};

std::string_view PrefixOf(Modifier modifier) {
  switch (modifier) {
    case Modifier::kNone:
      return "";
    case Modifier::kShift:
      return "Shift-";
    case Modifier::kCtrl:
      return "Ctrl-";
    case Modifier::kAlt:
      return "Alt-";
  }
  return "";
}

// Encodes one code point in one to four bytes, the lead byte telling the length and each later
// byte carrying six bits. U+00F1 gives C3 B1, and U+2592 gives E2 96 92.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The named key that gives the keystroke with the modifier, if any.
std::optional<std::string> NamedKeyFor(Keystroke key, Modifier modifier) {
  // Counts on the Key values running without gaps from 0 to kF12; a key placed after kF12 would
  // never be tried.
  for (int i = 0; i <= static_cast<int>(Key::kF12); ++i) {
    const auto named = static_cast<Key>(i);
    if (KeystrokeFor(named, modifier) == key) {
      return std::string(PrefixOf(modifier)) + std::string(KeyName(named));
    }
  }
  return std::nullopt;
}

// A character key with Ctrl or Alt that gives the keystroke; capitals come
// before small letters, as keyboards are labelled.
std::optional<std::string> CharKeyFor(Keystroke key, Modifier modifier) {
  // The space is left out of the range. Going upwards, 'Q' (81) is met before 'q' (113), so a
  // keystroke both give is written with the capital.
  for (int c = '!'; c <= '~'; ++c) {
    const auto ch = static_cast<std::uint8_t>(c);
    if (KeystrokeForChar(ch, modifier) == key) {
      return std::string(PrefixOf(modifier)) + static_cast<char>(ch);
    }
  }
  return std::nullopt;
}

std::string_view ButtonName(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return "";
    case MouseButton::kRight:
      return " right";
    case MouseButton::kMiddle:
      return " middle";
  }
  return "";
}

}  // namespace

std::optional<std::string> TypedText(Keystroke key) {
  // A scan code rules the keystroke out here, which is why KeyLine clears it first for character
  // codes.
  if (key.ch < ' ' || key.ch == 127 || key.scan != 0) return std::nullopt;
  const char32_t c = Cp437ToUnicode(key.ch);
  // Only characters that read back as the same code.
  if (UnicodeToCp437(c) != key.ch) return std::nullopt;
  return Utf8(c);
}

// Tries the forms from plainest to rawest, and the first match wins, so the order of the steps
// decides the text.
std::string KeyLine(Keystroke key) {
  // A character code reads the same whatever scan code came with it.
  if (key.ch != 0) key.scan = 0;
  if (auto plain = NamedKeyFor(key, Modifier::kNone)) return "key " + *plain;
  if (auto text = TypedText(key)) return "key " + *text;
  for (Modifier modifier : kModifiers) {
    if (auto named = NamedKeyFor(key, modifier)) return "key " + *named;
  }
  for (Modifier modifier : {Modifier::kCtrl, Modifier::kAlt}) {
    if (auto ch = CharKeyFor(key, modifier)) return "key " + *ch;
  }
  // Just one of the two numbers is written: the scan code was cleared above if there is a
  // character code. A keystroke with both zero becomes "scan 0".
  if (key.ch != 0) return "char " + std::to_string(key.ch);
  return "scan " + std::to_string(key.scan);
}

std::string MoveLine(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y);
}

std::string ButtonLine(bool press, MouseButton button) {
  // ButtonName brings its own leading space, so the left button leaves no trailing blank.
  return std::string(press ? "press" : "release") + std::string(ButtonName(button));
}

std::string ClickLine(int x, int y, MouseButton button) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + std::string(ButtonName(button));
}

std::string ClipboardLine(std::string_view text) {
  return "clipboard " + Cp437ToUtf8(text);
}

std::string WheelLine(int notches) {
  return "wheel " + std::to_string(notches);
}

}  // namespace guikit::platform
