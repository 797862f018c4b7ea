// The toolkit's strings: at most 255 code page 437 characters, held in place
// with their length, so that zeroed storage is an empty string.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "guikit/machine/cxx20.h"

namespace guikit {

class String {
 public:
  static constexpr std::size_t kMaxLength = 255;

  constexpr String() = default;
  // Texts longer than 255 characters keep their first 255.
  constexpr String(std::string_view text) { Assign(text); }  // NOLINT: implicit by design
  constexpr String(const char* text) : String(std::string_view(text)) {}  // NOLINT

  constexpr void Assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(std::min(text.size(), kMaxLength));
    std::copy_n(text.begin(), length_, chars_.begin());
  }
  // Puts c in at the 0-based index, dropping the last character of a full
  // string; and takes out the character at the index.
  constexpr void Insert(std::size_t index, char c) {
    if (index > length_) return;
    const std::size_t kept = std::min<std::size_t>(length_, kMaxLength - 1);
    std::copy_backward(chars_.begin() + index, chars_.begin() + kept, chars_.begin() + kept + 1);
    chars_[index] = c;
    length_ = static_cast<std::uint8_t>(kept + 1);
  }
  constexpr void Erase(std::size_t index) {
    if (index >= length_) return;
    std::copy(chars_.begin() + index + 1, chars_.begin() + length_, chars_.begin() + index);
    --length_;
  }
  // Appends as much of text as fits.
  constexpr void Append(std::string_view text) {
    const std::size_t n = std::min(text.size(), kMaxLength - length_);
    std::copy_n(text.begin(), n, chars_.begin() + length_);
    length_ = static_cast<std::uint8_t>(length_ + n);
  }

  constexpr std::uint8_t Length() const { return length_; }
  constexpr bool Empty() const { return length_ == 0; }
  // The character at a 0-based index.
  constexpr char operator[](std::size_t i) const { return chars_[i]; }
  constexpr std::string_view View() const { return {chars_.data(), length_}; }
  constexpr operator std::string_view() const { return View(); }  // NOLINT: implicit by design

  friend constexpr bool operator==(const String& a, const String& b) {
    return a.View() == b.View();
  }

 private:
  std::uint8_t length_ = 0;
  std::array<char, kMaxLength> chars_{};
};

}  // namespace guikit
