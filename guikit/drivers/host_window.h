// What the window driver works out without the host: the scale at which the
// window fits the display, the rows a frame uploads, and the pointer's
// picture for the host's own cursor.
#pragma once

#include <cstdint>
#include <vector>

#include "guikit/machine/framebuffer.h"

namespace guikit::platform {

// The largest whole scale, up to max_scale, at which the screen with the
// window's frame around it fits a display area of usable_w x usable_h; 1 when
// none does.
int FittingScale(int usable_w, int usable_h, int frame_w, int frame_h, int max_scale);

// The whole scale at which the screen shows in an output of out_w x out_h
// (the rest is letterboxing); at least 1.
int ShownScale(int out_w, int out_h);

// A run of consecutive screen rows.
struct RowRun {
  int first;
  int count;
  bool operator==(const RowRun&) const = default;
};

// The runs of rows changed since the last frame (every row when all), in
// order, into runs.
void ChangedRowRuns(const Framebuffer& screen, bool all, std::vector<RowRun>& runs);

// The pointer's picture at a whole scale, as 32-bit ARGB pixels row by row
// (see-through pixels are 0), kPointerWidth * scale pixels wide.
std::vector<std::uint32_t> PointerPicture(int scale);

}  // namespace guikit::platform
