// Toolkit strings from UTF-8 source text. The toolkit's strings hold code
// page 437; a program written in UTF-8 can give its texts as they read.
#pragma once

#include <cstddef>
#include <string_view>

#include "guikit/core/pstring.h"
#include "guikit/machine/cp437_table.h"
#include "guikit/machine/cxx20.h"

namespace guikit {

namespace text_detail {

// Not constexpr on purpose: Cp437 calls these for a text it refuses, so the
// compiler stops there and names the reason.
void CharacterOutsideCodePage437();
void TextIsNotUtf8();
void TextLongerThan255Characters();

template <typename Char, std::size_t N>
consteval String Cp437From(const Char (&utf8)[N]) {
  char bytes[N] = {};
  for (std::size_t i = 0; i + 1 < N; ++i)
    bytes[i] = static_cast<char>(utf8[i]);
  const std::string_view text(bytes, N - 1);
  char out[N] = {};
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size();) {
    const platform::cp437::Decoded d = platform::cp437::DecodeAt(text, at);
    if (d.length == 0) TextIsNotUtf8();
    const std::uint8_t code = platform::cp437::ExactCode(d.c);
    if (code == 0) CharacterOutsideCodePage437();
    out[length++] = static_cast<char>(code);
    at += d.length;
  }
  if (length > String::kMaxLength) TextLongerThan255Characters();
  return String(std::string_view(out, length));
}

}  // namespace text_detail

// A UTF-8 literal as a toolkit string, converted while the program compiles:
//   Init(10, 10, guikit::Cp437(u8"Añadir"));
// Nothing of it runs when the program does. A character code page 437 does
// not have (an accented capital such as Á included: write the letter you
// want shown), bytes that are not UTF-8 and a text over 255 characters stop
// the compilation.
template <std::size_t N>
consteval String Cp437(const char8_t (&utf8)[N]) {
  return text_detail::Cp437From(utf8);
}
// The same for a plain literal of a UTF-8 source file ("Añadir").
template <std::size_t N>
consteval String Cp437(const char (&utf8)[N]) {
  return text_detail::Cp437From(utf8);
}

// The UTF-8 text in code page 437, converted when it runs: an accented
// capital that code page 437 lacks (such as Á or Ó) becomes its base letter,
// other characters outside it and bytes that are not UTF-8 are dropped, and
// the result keeps its first 255 characters.
String FromUtf8(std::string_view utf8);

}  // namespace guikit
