// What the processor offers beyond the build's baseline, for the colour
// conversion path chosen at run time. The processor is asked once, on first
// use, so that a program that never needs to know never asks.
#pragma once

namespace guikit::platform {

bool CpuHasSsse3();

}  // namespace guikit::platform
