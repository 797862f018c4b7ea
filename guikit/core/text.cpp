/*
 * Converts at run time; building the String cuts the result to 255 characters.
 */
#include "guikit/core/text.h"

#include "guikit/machine/cp437.h"

namespace guikit {

String FromUtf8(std::string_view utf8) {
  return String(platform::Utf8ToCp437(utf8));
}

}  // namespace guikit
