#include "guikit/controls/input_filter.h"

#include <iterator>

namespace guikit {
namespace {

// The character classes of code page 437 that the filters are made of.
enum CharClass : std::uint8_t {
  kSymbol = 1,
  kCapital = 2,
  kSmall = 4,
  kDigit = 8,
  kComma = 16,
  kSlash = 32,
  kColon = 64,
};

}  // namespace

bool PassFilter(std::uint8_t filter, std::uint8_t& c) {
  // The space, punctuation and signs, the braces, the accented letters (from
  // Ç to Ü and from á to Ñ) and the inverted question and exclamation marks;
  // not | or ~.
  struct Range {
    std::uint8_t first, last;
  };
  static constexpr Range kSymbols[] = {{32, 47},   {58, 64},   {91, 96},   {123, 123}, {125, 125},
                                       {128, 154}, {160, 165}, {168, 168}, {173, 173}};
  // What each filter takes; filters 4 and 8 to 255 take nothing.
  static constexpr std::uint8_t kTakes[] = {
      kSymbol | kCapital | kSmall | kDigit | kComma,  // 0 any text
      kSymbol | kCapital | kSmall,                    // 1 capitals
      kSymbol | kSmall,                               // 2 lower case
      kDigit | kComma,                                // 3 number with comma
      0,                                              // 4
      kDigit | kSlash,                                // 5 date
      kDigit | kColon,                                // 6 time
      kDigit,                                         // 7 digits only
  };
  if (filter >= std::size(kTakes)) return false;
  std::uint8_t classes = 0;
  for (const Range& r : kSymbols)
    if (c >= r.first && c <= r.last) classes |= kSymbol;
  if (c >= 'A' && c <= 'Z') classes |= kCapital;
  if (c >= 'a' && c <= 'z') classes |= kSmall;
  if (c >= '0' && c <= '9') classes |= kDigit;
  if (c == ',') classes |= kComma;
  if (c == '/') classes |= kSlash;
  if (c == ':') classes |= kColon;
  if ((classes & kTakes[filter]) == 0) return false;
  if (filter == CapitalsFilter && (classes & kSmall) != 0)
    c = static_cast<std::uint8_t>(c - 'a' + 'A');
  return true;
}

}  // namespace guikit
