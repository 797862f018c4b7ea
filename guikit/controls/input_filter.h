// The input line's character filters, a pure translation of a typed code
// page 437 character: refused, or taken with the change its filter makes.
#pragma once

#include <cstdint>

namespace guikit {

// The filters an input line can be given (SetFilter); 4 and 8 to 255 take
// nothing.
inline constexpr std::uint8_t AnyTextFilter = 0;    // the default
inline constexpr std::uint8_t CapitalsFilter = 1;   // a to z become capitals
inline constexpr std::uint8_t LowerCaseFilter = 2;  // no capitals, no digits
inline constexpr std::uint8_t NumberFilter = 3;     // digits and the comma
inline constexpr std::uint8_t DateFilter = 5;       // digits and the slash
inline constexpr std::uint8_t TimeFilter = 6;       // digits and the colon
inline constexpr std::uint8_t DigitsFilter = 7;     // digits only

// Typing c through filter: false when the filter refuses it; otherwise c is
// what goes into the text (CapitalsFilter raises a to z to capitals).
bool PassFilter(std::uint8_t filter, std::uint8_t& c);

}  // namespace guikit
