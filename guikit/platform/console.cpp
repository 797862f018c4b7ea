#include "guikit/platform/console.h"

#ifdef __EMSCRIPTEN__
#include <istream>
#include <ostream>

#include "guikit/platform/page_console.h"
#else
#include <cstdio>
#endif

namespace guikit::platform {

#ifdef __EMSCRIPTEN__
// On a web page the console is a strip of the page.
Console::Console() : Console(PageConsoleOut(), PageConsoleIn()) {}
#else
namespace {

void WriteStandardOutput(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string ReadStandardInput() {
  std::string line;
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
    line += static_cast<char>(c);
  return line;
}

}  // namespace

Console::Console() : write_(WriteStandardOutput), read_(ReadStandardInput) {}
#endif

}  // namespace guikit::platform
