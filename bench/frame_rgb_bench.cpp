// A whole frame turned into 32-bit pixels, beside a copy of such a frame.
#include <cstring>
#include <memory>
#include <vector>

#include "guikit/drivers/frame_rgb.h"
#include "summary.h"

namespace guikit::bench {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

// The braces make the product a std::size_t from the start: 307,200 pixels.
constexpr std::size_t kFramePixels = std::size_t{kScreenWidth} * kScreenHeight;

// The framebuffer is painted and the output allocated before the loop, so only the conversion is
// timed.
void Conversion(benchmark::State& state) {
  auto screen = std::make_unique<platform::Framebuffer>();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      screen->PutPixel(x, y, (x / 3 + y) % 16);
  }
  std::vector<std::uint32_t> out(kFramePixels);
  for (auto _ : state) {
    platform::FrameToRgb(*screen, 0, kScreenHeight, out.data(), kScreenWidth);
    Touch(out.data());
  }
}

// Both vectors are written when they are built, so their memory is already in use when timing
// starts. Each pass copies 307,200 * 4 = 1,228,800 bytes.
void FrameCopy(benchmark::State& state) {
  std::vector<std::uint32_t> from(kFramePixels, 0xFF00AAAA), to(kFramePixels);
  for (auto _ : state) {
    Copy(to.data(), from.data(), kFramePixels * sizeof(std::uint32_t));
    Touch(to.data());
  }
}

// Registers the pair before RunAll starts the benchmarks.
const bool registered = [] {
  Compare("colour conversion of a full frame", "FrameToRgb/640x480", Conversion,
          "Limit/memcpy/rgb-frame", FrameCopy, 1.5);
  return true;
}();

}  // namespace
}  // namespace guikit::bench
