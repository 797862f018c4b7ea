// The floor the window driver's cost is held to: a bare SDL2 window that
// presents one whole 640x480 frame through SDL's default renderer for every
// step in which the pointer moved, at most about 60 a second, as the driver
// paces its frames. tools/drag_cpu.sh drags a program and this side by side.
//
// Usage: present_floor [SCALE]   (the window is 640x480 times SCALE; it ends
// when closed)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 640, kHeight = 480;
constexpr std::chrono::microseconds kFrameInterval{16667};

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("present_floor", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, kWidth * scale, kHeight * scale, 0);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_Texture* texture = renderer != nullptr
                             ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                             : nullptr;
  if (texture == nullptr) return 1;
  SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
  // A frame that differs from the last one everywhere, as after a full repaint.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  std::uint32_t shade = 0;
  bool pending = true;
  Clock::time_point next = Clock::now();
  for (;;) {
    SDL_Event event;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
    const bool got = pending ? SDL_WaitEventTimeout(&event, std::max<int>(0, left.count()) + 1)
                             : SDL_WaitEvent(&event);
    while (got) {
      if (event.type == SDL_QUIT) return 0;
      if (event.type == SDL_MOUSEMOTION) pending = true;
      if (SDL_PollEvent(&event) == 0) break;
    }
    if (!pending || Clock::now() < next) continue;
    next = Clock::now() + kFrameInterval;
    pending = false;
    shade = (shade + 0x010101) & 0xFFFFFF;
    for (std::uint32_t& p : pixels)
      p = 0xFF000000u | shade;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
}
