// The machine's clipboard: the text that copy and paste share, in code page
// 437. A driver with a host clipboard (the window, the page) sets the hooks,
// and the text is read from and written to the host only when a program
// pastes or copies; without them (headless) the machine keeps what was
// copied, or what a script put there, for a later paste.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace guikit::platform {

class Clipboard {
 public:
  // The text to paste: the host's, when it has one, or the one kept here.
  std::string Text() {
    if (read_host)
      if (std::optional<std::string> host = read_host()) text_ = std::move(*host);
    return text_;
  }
  // Copies text, to the host's clipboard too when there is one.
  void SetText(std::string_view text) {
    text_ = text;
    if (write_host) write_host(text_);
  }
  // Keeps text that came from the host (the page's paste), without writing
  // it back there.
  void Keep(std::string_view text) { text_ = text; }
  // The text kept here, without asking the host.
  const std::string& Kept() const { return text_; }

  // The host's clipboard as code page 437 text; nullopt when it has none.
  std::function<std::optional<std::string>()> read_host;
  // Puts code page 437 text on the host's clipboard.
  std::function<void(const std::string&)> write_host;

 private:
  std::string text_;
};

}  // namespace guikit::platform
