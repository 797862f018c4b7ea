#include "guikit/platform/console.h"

#include <iostream>

#ifdef __EMSCRIPTEN__
#include "guikit/platform/page_console.h"
#endif

namespace guikit::platform {

#ifdef __EMSCRIPTEN__
// On a web page the console is a strip of the page.
Console::Console() : out_(&PageConsoleOut()), in_(&PageConsoleIn()) {}
#else
Console::Console() : out_(&std::cout), in_(&std::cin) {}
#endif

void Console::WriteLine(std::string_view line) {
  *out_ << line << '\n' << std::flush;
}

std::string Console::ReadLine() {
  std::string line;
  if (!std::getline(*in_, line)) return {};
  return line;
}

}  // namespace guikit::platform
