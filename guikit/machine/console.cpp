#include "guikit/machine/console.h"

#ifdef __EMSCRIPTEN__
#include "guikit/machine/page_console.h"
#else
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#endif

namespace guikit::platform {

#ifdef __EMSCRIPTEN__
// On a web page the console is a strip of the page.
Console::Console() : write_(PageConsoleWriteLine), read_(PageConsoleReadLine) {}
#else
namespace {

// A line goes out whole at once, with no buffer to flush: the console is the
// only writer of standard output.
void WriteStandardOutput(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 1);
  out.append(line).push_back('\n');
  for (std::size_t done = 0; done < out.size();) {
    const ssize_t put = write(STDOUT_FILENO, out.data() + done, out.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // an output that fails loses the line; the program goes on
    done += static_cast<std::size_t>(put);
  }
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
