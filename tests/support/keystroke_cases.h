// What the key-translation tests write their tables with: a keystroke as a
// plain character or an extended scan code, nothing, and a readable form of
// either for failure messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "guikit/machine/keyboard.h"

namespace guikit::platform {

inline std::string Describe(const std::optional<Keystroke>& k) {
  if (!k) return "nothing";
  return "{ch " + std::to_string(k->ch) + ", scan " + std::to_string(k->scan) + "}";
}

constexpr std::optional<Keystroke> Ch(std::uint8_t ch) {
  return Keystroke{ch, 0};
}
constexpr std::optional<Keystroke> Ext(std::uint8_t scan) {
  return Keystroke{0, scan};
}
inline constexpr std::optional<Keystroke> kNothing = std::nullopt;

}  // namespace guikit::platform
