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

// Pixel columns first..last; empty when first > last.
struct ColumnSpan {
  int first;
  int last;
  bool Empty() const { return first > last; }
  bool operator==(const ColumnSpan&) const = default;
};

// The columns in which rows first_row .. first_row + rows - 1 of the screen
// differ from `shown` (a whole screen stored as PackedRow, row after row),
// widened to whole bytes of the stored rows: what a frame must show anew of
// rows that are marked dirty. Rows outside the screen are left out.
ColumnSpan ChangedColumns(const Framebuffer& screen, const std::uint8_t* shown, int first_row,
                          int rows);

// Writes columns span.first .. span.last of `rows` rows of 32-bit pixels
// (rgb, pitch rgb_pitch) at a whole scale: pixel (x, k) fills the scale x
// scale block at (x * scale, k * scale) of out, whose pitch is out_pitch.
void ScaleRgb(const std::uint32_t* rgb, std::size_t rgb_pitch, ColumnSpan span, int rows, int scale,
              std::uint32_t* out, std::size_t out_pitch);

}  // namespace guikit::platform
