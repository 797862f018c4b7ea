// The input line's character filters, a pure translation of a typed code
// page 437 character: refused, or taken with the change its filter makes.
#pragma once

#include <cstdint>

namespace guikit {

// Typing c through filter: false when the filter refuses it; otherwise c is
// what goes into the text (filter 1 raises a to z to capitals). Filters: 0
// any text, 1 capitals, 2 lower case, 3 digits and comma, 5 digits and
// slash, 6 digits and colon; 4 and 7 to 255 take nothing.
bool PassFilter(std::uint8_t filter, std::uint8_t& c);

}  // namespace guikit
