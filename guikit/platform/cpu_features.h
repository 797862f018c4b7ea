// What the processor offers beyond the build's baseline, for the drawing and
// colour conversion paths chosen at run time. The processor is asked once,
// on first use, so that a program that never needs to know never asks.
#pragma once

namespace guikit::platform {

bool CpuHasSsse3();
// 32-byte integer vectors, with the system saving their registers.
bool CpuHasAvx2();

}  // namespace guikit::platform
