// Toolkit strings from UTF-8 source text. The toolkit's strings hold code
// page 437; a program written in UTF-8 can give its texts as they read.
#pragma once

#include <string_view>

#include "guikit/core/pstring.h"

namespace guikit {

// The UTF-8 text in code page 437: an accented capital that code page 437
// lacks (such as Á or Ó) becomes its base letter, other characters outside
// it and bytes that are not UTF-8 are dropped, and the result keeps its
// first 255 characters.
String FromUtf8(std::string_view utf8);

}  // namespace guikit
