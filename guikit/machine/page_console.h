// The console of a program on a web page: lines out go to the page's console
// strip (through standard output), a line in is typed there and answered by
// Enter. Without a page (under node) it is the process's own console. C's
// streams carry it, not C++'s, whose locale code would weigh on every page.
#pragma once

#include <string>
#include <string_view>

namespace guikit::platform {

void PageConsoleWriteLine(std::string_view line);
std::string PageConsoleReadLine();

}  // namespace guikit::platform
