// Code page 437 and Unicode, one table for the whole toolkit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace guikit::platform {

// The Unicode character that a code page 437 code shows.
char32_t Cp437ToUnicode(std::uint8_t code);

// The code page 437 code for a Unicode character. An accented capital that
// code page 437 lacks (such as Á or Ó) gives its base letter; other characters
// outside it give nullopt. Control characters 1-31 map to themselves.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);

// Decodes UTF-8; nullopt when the bytes are not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// UTF-8 text as code page 437 bytes, dropping what code page 437 cannot show.
std::string Utf8ToCp437(std::string_view text);

// The host's clipboard text (UTF-8) as code page 437 for a paste: each
// character that code page 437 lacks, a control character (a line end, a tab)
// or a byte that is not UTF-8 becomes '?'.
std::string ClipboardToCp437(std::string_view text);
// Code page 437 text as UTF-8 for the host's clipboard: every code as the
// character it shows (0 as a space).
std::string Cp437ToUtf8(std::string_view text);

}  // namespace guikit::platform
