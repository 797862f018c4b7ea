// Code page 437's table and the UTF-8 decoding, usable at compile time: the
// run-time conversions (cp437.h) and the compile-time texts of the toolkit
// (guikit/core/text.h) read the same table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace guikit::platform::cp437 {

// What each code shows. Codes 1-31 and 127 show their graphic symbols; the
// ASCII range in between is itself.
// clang-format off
inline constexpr std::array<char32_t, 256> kCp437 = {
    // 0x00
    U'\0', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 0x10
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    // 0x30
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    // 0x40
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    // 0x50
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    // 0x60
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    // 0x70
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    // 0x90
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    // 0xA0
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    // 0xC0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    // 0xD0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    // 0xF0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

struct Alias {
  char32_t c;
  std::uint8_t code;
};

// Other characters commonly written for what a code shows.
inline constexpr Alias kAliases[] = {
    {U'\u03B2', 0xE1},  // Greek small beta, for the sharp s that doubles as beta
    {U'\u03BC', 0xE6},  // Greek small mu, for the micro sign
    {U'\u2126', 0xEA},  // ohm sign, for capital omega
    {U'\u2211', 0xE4},  // summation sign, for capital sigma
    {U'\u2208', 0xEE},  // element of, for epsilon
    {U'\u03D5', 0xED},  // phi symbol, for phi
};

struct BaseLetter {
  char32_t c;
  char base;
};

// Accented capitals that code page 437 lacks, and the letter they are shown as.
inline constexpr BaseLetter kBaseLetters[] = {
    {U'À', 'A'}, {U'Á', 'A'}, {U'Â', 'A'}, {U'Ã', 'A'}, {U'Ā', 'A'}, {U'Ă', 'A'}, {U'Ą', 'A'},
    {U'Ǎ', 'A'}, {U'Ć', 'C'}, {U'Ĉ', 'C'}, {U'Ċ', 'C'}, {U'Č', 'C'}, {U'Ď', 'D'}, {U'È', 'E'},
    {U'Ê', 'E'}, {U'Ë', 'E'}, {U'Ē', 'E'}, {U'Ĕ', 'E'}, {U'Ė', 'E'}, {U'Ę', 'E'}, {U'Ě', 'E'},
    {U'Ẽ', 'E'}, {U'Ĝ', 'G'}, {U'Ğ', 'G'}, {U'Ġ', 'G'}, {U'Ģ', 'G'}, {U'Ǧ', 'G'}, {U'Ĥ', 'H'},
    {U'Ì', 'I'}, {U'Í', 'I'}, {U'Î', 'I'}, {U'Ï', 'I'}, {U'Ĩ', 'I'}, {U'Ī', 'I'}, {U'Ĭ', 'I'},
    {U'Į', 'I'}, {U'İ', 'I'}, {U'Ǐ', 'I'}, {U'Ĵ', 'J'}, {U'Ķ', 'K'}, {U'Ǩ', 'K'}, {U'Ĺ', 'L'},
    {U'Ļ', 'L'}, {U'Ľ', 'L'}, {U'Ń', 'N'}, {U'Ņ', 'N'}, {U'Ň', 'N'}, {U'Ǹ', 'N'}, {U'Ò', 'O'},
    {U'Ó', 'O'}, {U'Ô', 'O'}, {U'Õ', 'O'}, {U'Ō', 'O'}, {U'Ŏ', 'O'}, {U'Ő', 'O'}, {U'Ǒ', 'O'},
    {U'Ǫ', 'O'}, {U'Ŕ', 'R'}, {U'Ŗ', 'R'}, {U'Ř', 'R'}, {U'Ś', 'S'}, {U'Ŝ', 'S'}, {U'Ş', 'S'},
    {U'Š', 'S'}, {U'Ș', 'S'}, {U'Ţ', 'T'}, {U'Ť', 'T'}, {U'Ț', 'T'}, {U'Ù', 'U'}, {U'Ú', 'U'},
    {U'Û', 'U'}, {U'Ũ', 'U'}, {U'Ū', 'U'}, {U'Ŭ', 'U'}, {U'Ů', 'U'}, {U'Ű', 'U'}, {U'Ų', 'U'},
    {U'Ǔ', 'U'}, {U'Ŵ', 'W'}, {U'Ẁ', 'W'}, {U'Ẃ', 'W'}, {U'Ẅ', 'W'}, {U'Ý', 'Y'}, {U'Ŷ', 'Y'},
    {U'Ÿ', 'Y'}, {U'Ỳ', 'Y'}, {U'Ỹ', 'Y'}, {U'Ź', 'Z'}, {U'Ż', 'Z'}, {U'Ž', 'Z'},
};

// Bytes of a UTF-8 sequence beyond the first, from the first byte; -1 when it
// cannot start one.
constexpr int TrailCount(unsigned char lead) {
  if (lead < 0x80) return 0;
  if (lead >= 0xC2 && lead <= 0xDF) return 1;  // 0xC0 and 0xC1 only start overlong forms
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;  // beyond 0xF4 lies past U+10FFFF
  return -1;
}

// Decodes the sequence at text[at]; the character and its length, or length 0
// when the bytes there are not a valid sequence.
struct Decoded {
  char32_t c = 0;
  std::size_t length = 0;
};

constexpr Decoded DecodeAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const int trail = TrailCount(lead);
  if (trail < 0) return {};
  if (trail == 0) return {lead, 1};
  if (text.size() - at <= static_cast<std::size_t>(trail)) return {};  // cut short
  char32_t c = lead & (0x3F >> trail);
  for (int i = 1; i <= trail; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((byte & 0xC0) != 0x80) return {};
    c = (c << 6) | (byte & 0x3F);
  }
  constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[static_cast<std::size_t>(trail)]) return {};  // overlong
  if (c > 0x10FFFF) return {};
  if (c >= 0xD800 && c <= 0xDFFF) return {};  // surrogates are not characters
  return {c, static_cast<std::size_t>(trail) + 1};
}

// The code page 437 code that shows c itself (or a character commonly written
// for it); 0 when no code does. Code 0 is never given: it ends no text here.
constexpr std::uint8_t ExactCode(char32_t c) {
  if (c == 0) return 0;
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  for (std::size_t code = 1; code < kCp437.size(); ++code) {
    if (kCp437[code] == c) return static_cast<std::uint8_t>(code);
  }
  for (const Alias& alias : kAliases) {
    if (alias.c == c) return alias.code;
  }
  return 0;
}

// The letter an accented capital that code page 437 lacks is shown as; 0 for
// any other character.
constexpr char BaseLetterOf(char32_t c) {
  for (const BaseLetter& letter : kBaseLetters) {
    if (letter.c == c) return letter.base;
  }
  return 0;
}

}  // namespace guikit::platform::cp437
