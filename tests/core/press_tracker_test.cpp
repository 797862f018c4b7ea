// A press counts where it began: a button held down elsewhere and slid onto
// a window's title bar, its close box or a button does nothing there until it
// is let go and pressed again.
#include "guikit/core/press_tracker.h"

#include <gtest/gtest.h>

#include <vector>

#include "guikit/controls/button.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"
#include "support/fake_input.h"

namespace guikit {
namespace {

using testing::FakeMachine;

constexpr std::uint8_t kOk = 7;

// A window at (100, 100), 200 by 100: title bar up to x 280, close box from
// (282, 103) to (298, 118); a button at about (108, 126)-(175, 148).
class Noting : public Window {
 public:
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    if (Phase == ResultPhase && Code != 0) commands.push_back(Code);
    return Window::HandleEvent(Phase, Code, Handled);
  }
  std::vector<int> commands;
};

struct Scene {
  Scene() {
    StartGraphics();
    window.SetWidth(200);
    window.SetHeight(100);
    window.Init(100, 100, "Prensa");
    ok.Init(5, 5, "Aceptar", kOk, &window);
    window.Insert(&ok);
  }
  FakeMachine fm;
  Noting window;
  Button ok;
};

TEST(PressTracker, AHeldButtonSlidOntoATargetDoesNothingThereAPressOnItActs) {
  struct Case {
    const char* what;
    int from_x, from_y;  // where the press begins
    int to_x, to_y;      // where the held button slides, then is let go
    bool moved, closed;
    std::vector<int> commands;
  };
  const Case cases[] = {
      {"from the desktop onto the title bar", 50, 50, 150, 110, false, false, {}},
      {"from the body onto the title bar", 200, 180, 150, 110, false, false, {}},
      {"from the desktop onto the close box", 350, 110, 290, 110, false, false, {}},
      {"from the body onto the button", 250, 180, 130, 135, false, false, {}},
      {"on the title bar, dragged", 150, 110, 170, 130, true, false, {}},
      {"on the close box", 290, 110, 290, 110, false, true, {}},
      {"on the button", 130, 135, 130, 135, false, false, {kOk}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.fm.Move(c.from_x, c.from_y).Press();
    // A few steps with the button held, moving onto the target and resting.
    s.fm.Move((c.from_x + c.to_x) / 2, (c.from_y + c.to_y) / 2).Move(c.to_x, c.to_y);
    s.fm.Move(c.to_x, c.to_y).Release();
    testing::RunInput(s.window);
    EXPECT_EQ(s.window.Left != 100, c.moved);
    EXPECT_EQ(s.window.Shown == 0, c.closed);
    EXPECT_EQ(s.window.commands, c.commands);
  }
}

// The same held button, let go and pressed again on the target, acts.
TEST(PressTracker, APressAfterTheButtonWasLetGoActsAgain) {
  Scene s;
  s.fm.Move(50, 50).Press().Move(150, 110).Release().Press().Move(180, 140).Release();
  testing::RunInput(s.window);
  EXPECT_EQ(s.window.Left, 130);
  EXPECT_TRUE(PressBeganNow());
}

}  // namespace
}  // namespace guikit
