#include "guikit/machine/page_console.h"

#include <array>
#include <cstdio>
#include <string>

#include "guikit/machine/cp437.h"

extern "C" {
int guikit_page_has_console();
int guikit_page_read_line(char* text, int size);
}

namespace guikit::platform {
namespace {

// Code page 437 text as UTF-8, for the page; ASCII, line ends included,
// stays as it is.
std::string ToUtf8(std::string_view text) {
  std::string out;
  for (char byte : text) {
    const auto code = static_cast<std::uint8_t>(byte);
    const char32_t c = code < 0x80 ? code : Cp437ToUnicode(code);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

// A line goes out whole, in UTF-8 on a page, as it is otherwise.
void PageConsoleWriteLine(std::string_view line) {
  std::string out = guikit_page_has_console() != 0 ? ToUtf8(line) : std::string(line);
  out.push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

// On a page a read waits for the page's answer, in code page 437; otherwise
// it reads standard input up to the line's end or the input's.
std::string PageConsoleReadLine() {
  if (guikit_page_has_console() != 0) {
    std::array<char, 512> text{};
    const int length = guikit_page_read_line(text.data(), static_cast<int>(text.size()));
    return Utf8ToCp437(std::string_view(text.data(), static_cast<std::size_t>(length)));
  }
  std::string line;
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
    line += static_cast<char>(c);
  return line;
}

}  // namespace guikit::platform
