// The console of a program on a web page: lines out go to the page's console
// strip (through standard output), a line in is typed there and answered by
// Enter. Without a page (under node) it is the process's own console.
#pragma once

#include <iosfwd>

namespace guikit::platform {

std::ostream& PageConsoleOut();
std::istream& PageConsoleIn();

}  // namespace guikit::platform
