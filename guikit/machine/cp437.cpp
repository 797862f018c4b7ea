/*
 * Converts text between UTF-8 and code page 437 by table lookup. The functions that read UTF-8
 * walk the text through DecodeAt, whose length of 0 marks an invalid sequence, and differ in their
 * answer to it: DecodeUtf8 gives up, Utf8ToCp437 drops the byte and ClipboardToCp437 writes '?'.
 * The last two map characters through UnicodeToCp437; Cp437ToUtf8 goes the other way and builds
 * the UTF-8 bytes itself.
 */
#include "guikit/machine/cp437.h"

#include <cstddef>

#include "guikit/machine/cp437_table.h"

namespace guikit::platform {

using cp437::DecodeAt;
using cp437::Decoded;

char32_t Cp437ToUnicode(std::uint8_t code) {
  return cp437::kCp437[code];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t c) {
  // Both lookups return 0 for no match, so U+0000 itself gives nullopt.
  if (const std::uint8_t code = cp437::ExactCode(c); code != 0) return code;
  if (const char base = cp437::BaseLetterOf(c); base != 0) return static_cast<std::uint8_t>(base);
  return std::nullopt;
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());  // a character is a byte or more
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = DecodeAt(text, at);
    if (d.length == 0) return std::nullopt;
    out.push_back(d.c);
    at += d.length;
  }
  return out;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = DecodeAt(text, at);
    if (d.length == 0) {
      ++at;  // not UTF-8: drop the byte and carry on with the next
      continue;
    }
    if (const auto code = UnicodeToCp437(d.c)) out.push_back(static_cast<char>(*code));
    at += d.length;
  }
  return out;
}

}  // namespace guikit::platform

namespace guikit::platform {

std::string ClipboardToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = DecodeAt(text, at);
    // Tested on the character, not on its code: U+000A becomes '?', while U+25D9, which is shown
    // by code 10, passes and yields that byte.
    const bool control = d.c < 0x20 || d.c == 0x7F;
    const auto code = d.length == 0 || control ? std::nullopt : UnicodeToCp437(d.c);
    out.push_back(code ? static_cast<char>(*code) : '?');
    // An invalid byte still advances by one, or the loop would never end.
    at += d.length == 0 ? 1 : d.length;
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char byte : text) {
    const char32_t c = byte == '\0' ? U' ' : Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Code 0x82 is U+00E9, which goes out as 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Code page 437 shows nothing beyond the Basic Multilingual Plane.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace guikit::platform
