// A window drag step as windemo and buttondemo take it: the window's picture
// moved with its save-under (the first step, after the buttons were drawn,
// paints it again); beside it
// the plain memory work of the same size, as three passes over the window's
// rows (a copy back, a copy out, a fill) of a screen stored as the screen is,
// two pixels a byte.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "guikit/controls/button.h"
#include "guikit/core/memory.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"
#include "guikit/drivers/basic_drivers.h"
#include "guikit/machine/machine.h"
#include "summary.h"

namespace guikit::bench {
namespace {

using platform::kScreenRowBytes;

// A machine with the graphics started, for the toolkit's windows.
struct Desktop {
  Desktop()
      : machine(std::make_unique<platform::Machine>(std::make_unique<platform::QuietDriver>())) {
    StartGraphics();
  }
  std::unique_ptr<platform::Machine> machine;
};

void BuildWindemo(Window& window) {
  window.SetWidth(150);
  window.Init(10, 10, "Kestrovan c.a.");
}

void BuildButtondemo(Window& window) {
  window.SetWidth(220);
  window.SetHeight(100);
  window.Init(150, 150, "Ejemplos (Kestrovan)");
  window.Draw();
  Button* accept = New<Button>();
  accept->Init(2, 60, "Aceptar", 0, &window);
  window.Insert(accept);
  Button* cancel = New<Button>();
  cancel->Init(105, 60, "Cancelar", 2, &window);
  window.Insert(cancel);
}

// The pointer moves the window back and forth by a few pixels.
constexpr int kStepX = 4, kStepY = 3;

Body DragStep(std::function<void(Window&)> build) {
  return [build](benchmark::State& state) {
    Desktop desktop;
    Window window;
    build(window);
    const Word x = window.Left, y = window.Top;
    bool moved = false;
    for (auto _ : state) {
      moved = !moved;
      window.MoveTo(moved ? x + kStepX : x, moved ? y + kStepY : y);
      Touch(desktop.machine->screen.PackedRow(0));
    }
    window.Done(0);
  };
}

Body ThreePasses(std::function<void(Window&)> build) {
  return [build](benchmark::State& state) {
    int left, top, width, height;
    {
      Desktop desktop;
      Window window;
      build(window);
      left = window.Left, top = window.Top;
      width = window.Right - window.Left + 1, height = window.Bottom - window.Top + 1;
      window.Done(0);
    }
    std::vector<std::uint8_t> screen(kScreenRowBytes * platform::kScreenHeight);
    // The bytes a row of the window touches: its columns, two a byte.
    const auto w = static_cast<std::size_t>((left + width - 1) / 2 - left / 2 + 1);
    std::vector<std::uint8_t> saved(w * static_cast<std::size_t>(height));
    auto at = [&](int x, int y) {
      return &screen[static_cast<std::size_t>(y) * kScreenRowBytes + x / 2];
    };
    bool moved = false;
    int old_x = left, old_y = top;
    for (auto _ : state) {
      moved = !moved;
      const int x = moved ? left + kStepX : left, y = moved ? top + kStepY : top;
      for (int r = 0; r < height; ++r)
        Copy(at(old_x, old_y + r), &saved[r * w], w);
      for (int r = 0; r < height; ++r)
        Copy(&saved[r * w], at(x, y + r), w);
      for (int r = 0; r < height; ++r)
        Fill(at(x, y + r), 0x77, w);
      old_x = x, old_y = y;
      Touch(screen.data());
    }
  };
}

const bool registered = [] {
  Compare("window drag step, windemo", "Drag/windemo", DragStep(BuildWindemo),
          "Limit/3passes/windemo", ThreePasses(BuildWindemo), 2);
  Compare("window drag step, buttondemo", "Drag/buttondemo", DragStep(BuildButtondemo),
          "Limit/3passes/buttondemo", ThreePasses(BuildButtondemo), 2);
  return true;
}();

}  // namespace
}  // namespace guikit::bench
