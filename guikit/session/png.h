// Screenshots: the screen as an indexed-colour PNG whose palette is the 16
// colours in colour-number order, so a pixel's value is its colour number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "guikit/machine/cxx20.h"
#include "guikit/machine/framebuffer.h"

namespace guikit::platform {

// Writes the screen to path, or to the file a link at path leads to. False,
// with the reason in error when one is given, when it cannot be written or
// when something that is not a regular file is there; nothing else in the
// folder is touched.
bool WritePng(const Framebuffer& screen, const std::string& path, std::string* error = nullptr);

// An indexed-colour PNG of any size read back as colour numbers (palette
// indices), row by row; nullopt when it cannot be read or is not indexed.
// For tests and tools.
struct IndexedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
std::optional<IndexedImage> ReadPng(const std::string& path);

}  // namespace guikit::platform
