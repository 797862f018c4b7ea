#include "guikit/platform/console.h"

#include <iostream>

namespace guikit::platform {

Console::Console() : out_(&std::cout), in_(&std::cin) {}

void Console::WriteLine(std::string_view line) {
  *out_ << line << '\n' << std::flush;
}

std::string Console::ReadLine() {
  std::string line;
  if (!std::getline(*in_, line)) return {};
  return line;
}

}  // namespace guikit::platform
