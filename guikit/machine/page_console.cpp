#include "guikit/machine/page_console.h"

#include <array>
#include <iostream>
#include <streambuf>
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

// Lines out: collected and written to standard output in UTF-8, which the
// page shows in its console strip.
class LineOut : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    line_.push_back(traits_type::to_char_type(c));
    if (c == '\n') Flush();
    return c;
  }
  int sync() override {
    Flush();
    return 0;
  }

 private:
  void Flush() {
    if (line_.empty()) return;
    std::cout << ToUtf8(line_) << std::flush;
    line_.clear();
  }
  std::string line_;
};

// Lines in: each read waits for the page's answer, in code page 437.
class LineIn : public std::streambuf {
 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    std::array<char, 512> text{};
    const int length = guikit_page_read_line(text.data(), static_cast<int>(text.size()));
    line_ = Utf8ToCp437(std::string_view(text.data(), static_cast<std::size_t>(length)));
    line_.push_back('\n');
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string line_;
};

}  // namespace

std::ostream& PageConsoleOut() {
  if (guikit_page_has_console() == 0) return std::cout;
  static LineOut buffer;
  static std::ostream out(&buffer);
  return out;
}

std::istream& PageConsoleIn() {
  if (guikit_page_has_console() == 0) return std::cin;
  static LineIn buffer;
  static std::istream in(&buffer);
  return in;
}

}  // namespace guikit::platform
