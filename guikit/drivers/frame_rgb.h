// The screen's colour numbers turned into 32-bit pixels through the palette,
// for the drivers that show frames on a true-colour display.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guikit/machine/framebuffer.h"

namespace guikit::platform {

// Writes rows first_row .. first_row + rows - 1 of the screen as pixels
// 0xAARRGGBB (alpha 0xFF): the screen's row first_row + k goes to
// out + k * pitch_pixels, kScreenWidth pixels of it. Rows outside the screen
// are left out, and so is their place in out.
void FrameToRgb(const Framebuffer& screen, int first_row, int rows, std::uint32_t* out,
                std::size_t pitch_pixels);

}  // namespace guikit::platform
