#include "guikit/core/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "guikit/controls/button.h"
#include "guikit/controls/check_box.h"
#include "guikit/controls/input_line.h"
#include "guikit/controls/label.h"
#include "guikit/controls/list_box.h"
#include "guikit/controls/menu_bar.h"
#include "guikit/controls/radio_group.h"
#include "guikit/core/memory.h"
#include "guikit/core/startup.h"
#include "guikit/machine/machine.h"
#include "support/fake_input.h"
#include "support/screen_facts.h"

namespace guikit {
namespace {

using testing::DifferenceFromDesktop;
using testing::FakeMachine;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGraphics(); }
  // Runs Execute until the fake input has been used up or the window closed.
  void RunInput() { testing::RunInput(window); }
  platform::Framebuffer& screen() { return fm.screen(); }
  FakeMachine fm;
  Window window;
};

TEST_F(WindowTest, AWindowWithOnlyAWidthGetsTheDefaultHeightBelowItsTitleBar) {
  window.SetWidth(150);
  window.Init(10, 10, "Kestrovan c.a.");
  EXPECT_EQ((Rect{window.Left, window.Top, window.Right, window.Bottom}), (Rect{10, 10, 160, 127}));
  EXPECT_EQ(window.Bounds, (Rect{13, 31, 156, 123}));
  EXPECT_EQ((Rect{window.TitleLeft, window.TitleTop, window.TitleRight, window.TitleBottom}),
            (Rect{13, 12, 140, 29}));
  EXPECT_EQ(window.TitleHeight, 17);
  EXPECT_EQ(window.TitleTextY, 16);
  EXPECT_EQ(window.Shown, 1);
  EXPECT_EQ(window.Active, 1);
  // Raised edges, body, title bar.
  EXPECT_EQ(screen().Pixel(80, 10), 15);
  EXPECT_EQ(screen().Pixel(10, 80), 15);
  EXPECT_EQ(screen().Pixel(160, 80), 0);
  EXPECT_EQ(screen().Pixel(80, 127), 0);
  EXPECT_EQ(screen().Pixel(80, 80), 7);
  EXPECT_EQ(screen().Pixel(135, 20), 1);
  EXPECT_EQ(screen().Pixel(142, 20), 15);  // close box raised: light left edge
  EXPECT_EQ(screen().Pixel(158, 20), 0);   // dark right edge
}

TEST_F(WindowTest, SettersReplaceInvalidValuesByDefaults) {
  struct Case {
    const char* what;
    void (*set)(Window&);
    int (*get)(const Window&);
    int want;
  };
  const Case cases[] = {
      {"body colour 15", [](Window& w) { w.SetBodyColor(15); },
       [](const Window& w) { return int{w.BodyColor}; }, 7},
      {"body colour 0", [](Window& w) { w.SetBodyColor(0); },
       [](const Window& w) { return int{w.BodyColor}; }, 7},
      {"body colour 14", [](Window& w) { w.SetBodyColor(14); },
       [](const Window& w) { return int{w.BodyColor}; }, 14},
      {"pattern 9", [](Window& w) { w.SetFillPattern(9); },
       [](const Window& w) { return int{w.FillPattern}; }, 1},
      {"pattern 8", [](Window& w) { w.SetFillPattern(8); },
       [](const Window& w) { return int{w.FillPattern}; }, 8},
      {"x 0", [](Window& w) { w.SetX(0); }, [](const Window& w) { return int{w.X}; }, 1},
      {"x 639", [](Window& w) { w.SetX(639); }, [](const Window& w) { return int{w.X}; }, 1},
      {"x 638", [](Window& w) { w.SetX(638); }, [](const Window& w) { return int{w.X}; }, 638},
      {"y 479", [](Window& w) { w.SetY(479); }, [](const Window& w) { return int{w.Y}; }, 1},
      {"width 11, narrower than the title bar", [](Window& w) { w.SetWidth(11); },
       [](const Window& w) { return int{w.Width}; }, 100},
      {"width 23", [](Window& w) { w.SetWidth(23); }, [](const Window& w) { return int{w.Width}; },
       100},
      {"width 24", [](Window& w) { w.SetWidth(24); }, [](const Window& w) { return int{w.Width}; },
       24},
      {"width 10", [](Window& w) { w.SetWidth(10); }, [](const Window& w) { return int{w.Width}; },
       100},
      {"width to column 638", [](Window& w) { w.SetX(10), w.SetWidth(628); },
       [](const Window& w) { return int{w.Width}; }, 628},
      {"width to column 639", [](Window& w) { w.SetX(10), w.SetWidth(629); },
       [](const Window& w) { return int{w.Width}; }, 100},
      {"width near the right edge", [](Window& w) { w.SetX(600), w.SetWidth(0); },
       [](const Window& w) { return int{w.Width}; }, 39},
      {"width nearer the right edge, as wide as the title bar needs",
       [](Window& w) { w.SetX(630), w.SetWidth(0); }, [](const Window& w) { return int{w.Width}; },
       24},
      {"width wrapping 16 bits", [](Window& w) { w.SetX(10), w.SetWidth(65530); },
       [](const Window& w) { return int{w.Width}; }, 100},
      {"height 6", [](Window& w) { w.SetHeight(6); }, [](const Window& w) { return int{w.Height}; },
       6},
      {"height 5", [](Window& w) { w.SetHeight(5); }, [](const Window& w) { return int{w.Height}; },
       100},
      {"height too tall keeps its value",
       [](Window& w) { w.SetY(100), w.SetHeight(200), w.SetHeight(500); },
       [](const Window& w) { return int{w.Height}; }, 200},
      {"height near the bottom", [](Window& w) { w.SetY(400), w.SetHeight(0); },
       [](const Window& w) { return int{w.Height}; }, 79},
  };
  for (const Case& c : cases) {
    Window w;
    c.set(w);
    EXPECT_EQ(c.get(w), c.want) << c.what;
  }
}

TEST_F(WindowTest, ATitleLongerThanTheBarShowsOnlyWhatFits) {
  window.SetWidth(150);
  window.Init(10, 10, std::string(30, '\xDB'));
  // Blocks start at x = 14 and are drawn while their right end stays left of
  // TitleRight (140): 15 of them, up to column 133. Each block's shadow, one
  // pixel up-left, darkens the last column of the block before it.
  for (int x = 14; x < 134; ++x) {
    const bool shadowed = (x - 14) % 8 == 7 && x != 133;
    EXPECT_EQ(screen().Pixel(x, 20), shadowed ? 0 : 15) << x;
  }
  for (int x = 134; x < 140; ++x)
    EXPECT_EQ(screen().Pixel(x, 20), 1) << x;
  EXPECT_EQ(screen().Pixel(13, 15), 0);  // shadow of the first block
}

// Title characters are drawn while they end before TitleRight - 1: a window
// W wide shows (W - 33) / 8 + 1 of them for W > 32, so that one more fits
// at each W = 33 + 8k and none in a window of 32.
TEST_F(WindowTest, ALongTitleShowsTheCharactersThatFitForEveryWidth) {
  struct Case {
    Word width;
    int shown;
  };
  const Case cases[] = {{24, 0}, {32, 0},  {33, 1},   {40, 1},   {41, 2},   {48, 2},   {49, 3},
                        {56, 3}, {104, 9}, {105, 10}, {112, 10}, {150, 15}, {152, 15}, {153, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    FakeMachine machine;
    StartGraphics();
    Window w;
    w.SetWidth(c.width);
    w.Init(100, 100, std::string(40, '\xDB'));
    ASSERT_EQ(w.Width, c.width);
    // Block k covers x = 104 + 8k to 111 + 8k on the rows 106 to 113; its
    // middle column is white when it is drawn, blue (the bar) when not.
    int shown = 0;
    while (shown < 40 && machine.screen().Pixel(108 + 8 * shown, 110) == 15)
      ++shown;
    EXPECT_EQ(shown, c.shown);
    // Nothing white right of the last block in the bar.
    for (int x = 104 + 8 * c.shown; x < w.TitleRight; ++x)
      EXPECT_EQ(machine.screen().Pixel(x, 110), 1) << x;
    w.Done(0);
  }
}

// A title set on a shown window repaints the bar and keeps its black lines:
// over and under it, and left of the close box.
TEST_F(WindowTest, SetTitleOnAShownWindowKeepsTheTitleBarsLines) {
  window.SetWidth(150);
  window.Init(10, 10, "Kestrovan c.a.");
  window.SetTitle("Otro");
  for (int x = 12; x <= 158; ++x)
    EXPECT_EQ(screen().Pixel(x, 12), 0) << "over the bar at " << x;
  for (int x = 13; x <= 158; ++x)
    EXPECT_EQ(screen().Pixel(x, 29), 0) << "under the bar at " << x;
  for (int y = 12; y <= 29; ++y)
    EXPECT_EQ(screen().Pixel(140, y), 0) << "left of the close box at " << y;
  EXPECT_EQ(screen().Pixel(50, 20), 1);  // the bar, where the old title was
  window.Done(0);
  EXPECT_EQ(DifferenceFromDesktop(screen()).count, 0);
}

// A window too narrow for its title bar is not made: at the right edge of
// the screen it gets the width the bar needs, runs off the screen, and can
// still be dragged by its title bar.
TEST_F(WindowTest, ANarrowWindowAtTheRightEdgeKeepsRoomForItsTitleBar) {
  window.Init(630, 100, "T");
  EXPECT_EQ(window.Width, 24);
  EXPECT_EQ(window.TitleRight, 634);
  fm.Move(631, 105).Press().Move(331, 205).Release();
  RunInput();
  EXPECT_EQ(window.Left, 330);
  EXPECT_EQ(window.Top, 200);
  window.Done(0);
  EXPECT_EQ(DifferenceFromDesktop(screen()).count, 0);
}

TEST_F(WindowTest, ClosingRestoresTheDesktopAndGivesBackTheSaveUnder) {
  const std::size_t free_before = MemAvail();
  window.SetWidth(150);
  window.Init(10, 10, "Kestrovan c.a.");
  EXPECT_LT(MemAvail(), free_before);
  fm.Click(150, 20);
  EXPECT_EQ(window.Execute(), MoveLeft);    // the pointer came from the centre
  EXPECT_EQ(window.Execute(), LeftButton);  // the step that closes
  EXPECT_EQ(window.Shown, 0);
  EXPECT_EQ(window.Execute(), 0);
  const testing::Difference d = DifferenceFromDesktop(screen());
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
  EXPECT_EQ(MemAvail(), free_before);
}

TEST_F(WindowTest, TheCloseBoxShowsPressedOnlyWhileTheHeldPointerIsOverIt) {
  window.SetWidth(150);
  window.Init(10, 10, "Kestrovan c.a.");
  fm.Move(150, 20).Press();
  fm.input().Then([](platform::Machine& m) {
    EXPECT_EQ(m.screen.Pixel(142, 20), 0);  // pressed: the light edge turned dark
    EXPECT_EQ(m.screen.Pixel(158, 20), 15);
    m.mouse.MoveTo(300, 300);
  });
  fm.input().Then([](platform::Machine& m) {
    EXPECT_EQ(m.screen.Pixel(142, 20), 15);  // left the box: raised again
    m.mouse.MoveTo(151, 21);
  });
  fm.input().Then([](platform::Machine& m) {
    EXPECT_EQ(m.screen.Pixel(142, 20), 0);  // back over it: pressed
    m.mouse.MoveTo(300, 300);
  });
  fm.Release();
  RunInput();
  EXPECT_EQ(window.Shown, 1);  // released outside: still open
  EXPECT_EQ(window.Active, 1);
  EXPECT_EQ(screen().Pixel(142, 20), 15);
  EXPECT_EQ(fm.input().StepsLeft(), 0u);
}

// The hit tests look at the pixel under the pointer: the close box takes the
// clicks on the pixels it is drawn on, (142, 13)-(158, 28), and the title bar
// the drags that start on (10, 10)-(140, 29).
TEST_F(WindowTest, TheCloseBoxAndTheTitleBarAreHitOnTheirOwnPixels) {
  struct Case {
    const char* what;
    int x, y;
    bool closes;
  };
  const Case boxes[] = {
      {"one left of the box", 141, 20, false},   {"the box's left column", 142, 20, true},
      {"the box's right column", 158, 20, true}, {"one right of the box", 159, 20, false},
      {"one above the box", 150, 12, false},     {"the box's top row", 150, 13, true},
      {"the box's bottom row", 150, 28, true},   {"one below the box", 150, 29, false},
  };
  for (const Case& c : boxes) {
    SCOPED_TRACE(c.what);
    FakeMachine machine;
    StartGraphics();
    Window w;
    w.SetWidth(150);
    w.Init(10, 10, "Kestrovan c.a.");
    machine.Click(c.x, c.y);
    testing::RunInput(w);
    EXPECT_EQ(w.Shown, c.closes ? 0 : 1);
    w.Done(0);
  }
  struct Grab {
    const char* what;
    int x, y;
    bool moves;
  };
  const Grab grabs[] = {
      {"one left of the window", 9, 20, false},       {"the left edge", 10, 20, true},
      {"the title bar's last column", 140, 20, true}, {"the line left of the box", 141, 20, false},
      {"one above the window", 50, 9, false},         {"the top edge", 50, 10, true},
      {"the line under the title bar", 50, 29, true}, {"one below it", 50, 30, false},
  };
  for (const Grab& g : grabs) {
    SCOPED_TRACE(g.what);
    FakeMachine machine;
    StartGraphics();
    Window w;
    w.SetWidth(150);
    w.Init(10, 10, "Kestrovan c.a.");
    machine.Move(g.x, g.y).Press().Move(g.x + 20, g.y + 30).Release();
    testing::RunInput(w);
    EXPECT_EQ(w.Left, g.moves ? 30 : 10);
    EXPECT_EQ(w.Top, g.moves ? 40 : 10);
    w.Done(0);
  }
}

TEST_F(WindowTest, DraggingTheTitleBarMovesTheWindowAndRestoresItsOldPlace) {
  window.SetWidth(150);
  window.Init(10, 10, "Kestrovan c.a.");
  // Straight down, then straight sideways, then both.
  fm.Move(50, 20).Press().Move(50, 120).Move(150, 120).Move(250, 200).Release();
  RunInput();
  EXPECT_EQ(window.Left, 210);
  EXPECT_EQ(window.Top, 190);
  EXPECT_EQ(window.Right, 360);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool in_window = x >= 210 && x <= 360 && y >= 190 && y <= 307;
      if (!in_window) {
        ASSERT_EQ(screen().Pixel(x, y), testing::DesktopColor(x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(screen().Pixel(280, 190), 15);
  window.Done(0);
  EXPECT_EQ(DifferenceFromDesktop(screen()).count, 0);
}

TEST_F(WindowTest, PushedPastTheLeftOrTopEdgeItSnapsToColumnOrRowOne) {
  window.SetWidth(150);
  window.Init(100, 100, "T");
  fm.Move(150, 110).Press().Move(10, 110).Release();
  RunInput();
  EXPECT_EQ(window.Left, 1);
  EXPECT_EQ(window.Top, 100);
  EXPECT_EQ(screen().Pixel(1, 150), 15);
  fm.Move(60, 110).Press().Move(60, 3).Release();
  RunInput();
  EXPECT_EQ(window.Top, 1);
}

// A drag never changes the size: a window dragged to the right edge runs off
// the screen there, its save-under keeps what is on the screen, and dragged
// back and closed it leaves the bare desktop.
TEST_F(WindowTest, AWideWindowDraggedToTheRightEdgeKeepsItsWidthAndRunsOffTheScreen) {
  window.SetWidth(300);
  window.Init(100, 100, "T");
  fm.Move(150, 110).Press().Move(450, 110).Release();  // X = 400
  RunInput();
  EXPECT_EQ(window.Left, 400);
  EXPECT_EQ(window.Width, 300);
  EXPECT_EQ(window.Right, 700);
  EXPECT_EQ(screen().Pixel(639, 150), 7);              // the body reaches the last column
  fm.Move(450, 110).Press().Move(150, 110).Release();  // back to X = 100
  RunInput();
  EXPECT_EQ(window.Left, 100);
  EXPECT_EQ(window.Width, 300);
  EXPECT_EQ(window.Right, 400);
  fm.Move(150, 110).Press().Move(640, 110).Release();  // pointer held at 638: X = 588
  RunInput();
  EXPECT_EQ(window.Left, 588);
  EXPECT_EQ(window.Width, 300);
  fm.Move(600, 110).Press().Move(112, 110).Release();  // X = 100 again
  RunInput();
  EXPECT_EQ(window.Left, 100);
  window.Done(0);
  EXPECT_EQ(DifferenceFromDesktop(screen()).count, 0);
}

// The height stays as well, also for a window that was placed so low that
// its body got only a few rows.
TEST_F(WindowTest, ALowWindowDraggedUpKeepsItsHeight) {
  window.SetWidth(100);
  window.Init(100, 476, "T");
  const Word height = window.Height;
  fm.Move(120, 477).Press().Move(120, 200).Release();
  RunInput();
  EXPECT_EQ(window.Top, 199);
  EXPECT_EQ(window.Height, height);
  EXPECT_EQ(window.Bottom, 199 + 17 + height);
  window.Done(0);
  EXPECT_EQ(DifferenceFromDesktop(screen()).count, 0);
}

TEST_F(WindowTest, ALargeWindowSavesItsHalvesAndRestoresTheDesktopExactly) {
  const std::size_t free_before = MemAvail();
  window.SetWidth(500);
  window.SetHeight(200);
  window.Init(50, 50, "Grande");
  EXPECT_NE(window.Save.Block(), nullptr);
  EXPECT_NE(window.Save.SecondBlock(), nullptr);
  fm.Move(100, 60).Press().Move(120, 200).Release();
  RunInput();
  EXPECT_EQ(window.Left, 70);
  EXPECT_EQ(window.Top, 190);
  window.Done(0);
  const testing::Difference d = DifferenceFromDesktop(screen());
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
  EXPECT_EQ(MemAvail(), free_before);
}

TEST_F(WindowTest, AWindowReachingBelowTheScreenDrawsAndRestoresWhatIsOnIt) {
  window.Init(200, 400, "Abajo");
  EXPECT_EQ(window.Height, 79);
  EXPECT_EQ(window.Bottom, 496);
  EXPECT_EQ(screen().Pixel(250, 479), 7);  // the body reaches the last row
  window.Done(0);
  EXPECT_EQ(DifferenceFromDesktop(screen()).count, 0);
}

TEST_F(WindowTest, FramedWindowsDrawAnInnerRectangle) {
  window.Framed = 1;
  window.SetWidth(150);
  window.Init(10, 10, "T");
  EXPECT_EQ(screen().Pixel(11, 80), 0);   // Left + 1
  EXPECT_EQ(screen().Pixel(158, 80), 0);  // Right - 2
  EXPECT_EQ(screen().Pixel(80, 125), 0);  // Bottom - 2
}

TEST_F(WindowTest, AHeapTooSmallForTheSaveUnderEndsTheProgram) {
  FakeMachine small(2048);
  StartGraphics();
  Window w;
  w.SetWidth(150);
  ::testing::internal::CaptureStderr();
  try {
    w.Init(10, 10, "T");
    FAIL() << "the save-under fitted in 2048 bytes";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 203);
  }
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Heap overflow"), std::string::npos);
}

}  // namespace
}  // namespace guikit

namespace guikit {
namespace {

// Hides are counted by the mouse driver: every drawing must leave the pointer
// shown again, wherever it is.
TEST_F(WindowTest, EveryDrawingLeavesThePointerShown) {
  const std::pair<int, int> places[] = {{300, 300}, {80, 80}, {50, 20}, {150, 20}};
  for (auto [x, y] : places) {
    fm.machine().mouse.MoveTo(x, y);
    Window w;
    w.SetWidth(150);
    w.Init(10, 10, "T");
    EXPECT_TRUE(fm.machine().mouse.PointerShown()) << "after Init at " << x << "," << y;
    w.Draw();
    EXPECT_TRUE(fm.machine().mouse.PointerShown()) << "after Draw at " << x << "," << y;
    w.MoveTo(20, 20);
    EXPECT_TRUE(fm.machine().mouse.PointerShown()) << "after MoveTo at " << x << "," << y;
    w.Done(0);
    EXPECT_TRUE(fm.machine().mouse.PointerShown()) << "after Done at " << x << "," << y;
  }
  window.SetWidth(150);
  window.Init(10, 10, "T");
  fm.Move(50, 20).Press().Move(60, 30).Release().Move(160, 30).Press().Move(300, 300).Release();
  RunInput();
  EXPECT_TRUE(fm.machine().mouse.PointerShown());
  fm.Move(160, 30).Press().Release();
  RunInput();
  EXPECT_EQ(window.Shown, 0);
  EXPECT_TRUE(fm.machine().mouse.PointerShown());
}

// Layout works out where everything goes; only Draw paints. A window that
// records the screen when its Draw begins, after its own layout, and then
// draws as a window does.
class LayoutWindow : public Window {
 public:
  using Window::Layout;
  void Draw() override {
    Layout();
    dirty_before_draw = platform::TheMachine().screen.AnyDirty();
    direction_before_draw = GetTextDirection();
    Window::Draw();
  }
  bool dirty_before_draw = false;
  Word direction_before_draw = 0;
};

TEST_F(WindowTest, LayoutOfAShownWindowDrawsNothingAndLeavesTheTextStyle) {
  LayoutWindow w;
  w.SetWidth(150);
  w.Init(10, 10, "Kestrovan c.a.");
  SetTextStyle(DefaultFont, VertDir, 2);
  screen().ClearDirty();
  w.SetX(200);
  w.SetY(150);
  w.Layout();
  EXPECT_FALSE(screen().AnyDirty());
  EXPECT_EQ(screen().Pixel(50, 20), 1) << "the title bar at the old place";
  EXPECT_EQ(screen().Pixel(240, 160), testing::DesktopColor(240, 160)) << "nothing at the new";
  // The title bar is already placed at the new corner.
  EXPECT_EQ((Rect{w.TitleLeft, w.TitleTop, w.TitleRight, w.TitleBottom}),
            (Rect{203, 152, 330, 169}));
  EXPECT_EQ(GetTextSettings().direction, VertDir);
  EXPECT_EQ(GetTextSettings().size, 2);
  w.Done(0);
}

// Moving a shown window, also by dragging its title bar: nothing is painted
// before its Draw, which then shows it at the new place only.
TEST_F(WindowTest, MoveToPaintsNothingBeforeDrawAndTheWindowOnceAtItsNewPlace) {
  LayoutWindow w;
  w.SetWidth(150);
  w.Init(10, 10, "Kestrovan c.a.");
  SetTextStyle(DefaultFont, VertDir, 0);
  screen().ClearDirty();
  w.MoveTo(200, 150);
  EXPECT_FALSE(w.dirty_before_draw);
  EXPECT_EQ(w.direction_before_draw, VertDir);
  EXPECT_EQ(screen().Pixel(50, 20), testing::DesktopColor(50, 20)) << "the old place is bare";
  EXPECT_EQ(screen().Pixel(240, 160), 1) << "the title bar at the new place";
  EXPECT_EQ(screen().Pixel(240, 200), 7) << "the body at the new place";
  screen().ClearDirty();
  fm.Move(240, 160).Press().Move(250, 170).Release();
  testing::RunInput(w);
  EXPECT_EQ(w.Left, 210);
  EXPECT_FALSE(w.dirty_before_draw);
  w.Done(0);
  EXPECT_EQ(DifferenceFromDesktop(screen()).count, 0);
}

}  // namespace
}  // namespace guikit

namespace guikit {
namespace {

// A size the window cannot take where it stands is said once on standard
// error, with the program's name, what was asked, the place and what is used.
TEST(WindowMisuse, ASizeThatDoesNotFitIsReportedOnceAndFallsBack) {
  struct Case {
    const char* what;
    Word width, height;
    Integer x, y;
    const char* report;
    Word used_width, used_height;
  };
  const Case cases[] = {
      {"440 wide at x 300", 440, 60, 300, 20,
       "guikit: a window width of 440 does not fit at (300, 20); it is 100 instead\n", 100, 60},
      {"a height of 470 at y 100, which stays", 200, 470, 10, 100,
       "guikit: a window height of 470 does not fit at (10, 100); it runs off the screen\n", 200,
       470},
      {"a height of 3, too low, set before Init", 200, 3, 10, 100,
       "guikit: a window height of 3 does not fit on the screen; it is 100 instead\n", 200, 100},
      {"a width of 700, set before Init", 700, 60, 10, 100,
       "guikit: a window width of 700 does not fit on the screen; it is 100 instead\n", 100, 60},
      {"a width that fits says nothing", 300, 100, 10, 10, "", 300, 100},
      {"no size asked says nothing", 0, 0, 10, 10, "", 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FakeMachine fm;
    StartGraphics();
    Window w;
    ::testing::internal::CaptureStderr();
    w.SetWidth(c.width);
    w.SetHeight(c.height);
    w.Init(c.x, c.y, "Grande");
    w.MoveTo(static_cast<Word>(c.x + 5), static_cast<Word>(c.y + 5));  // nothing said again
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.report);
    EXPECT_EQ(w.Width, c.used_width);
    EXPECT_EQ(w.Height, c.used_height);
  }
}

// A control initialised with the window as its owner but never inserted is
// ended by the window's Done: its save-under goes back to the heap, the
// desktop comes back bit for bit, and it is said once.
TEST(WindowMisuse, AControlNeverInsertedIsEndedByItsOwnersDone) {
  testing::FakeMachine fm;
  StartGraphics();
  const std::size_t free_before = MemAvail();
  Window w;
  w.SetWidth(300);
  w.SetHeight(100);
  w.Init(50, 50, "Olvido");
  Button forgotten;
  forgotten.Init(10, 10, "Olvidado", 1, &w);
  w.MoveTo(120, 200);  // a drag: the forgotten button is not drawn again
  ::testing::internal::CaptureStderr();
  w.Done(0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "guikit: a control was initialised with a window as its owner but never inserted into "
            "it; the window's Done ends it\n");
  EXPECT_EQ(forgotten.Shown, 0);
  EXPECT_EQ(MemAvail(), free_before);
  EXPECT_EQ(testing::DifferenceFromDesktop(fm.screen()).count, 0);
}

// A move as an image against the repaint it stands for. Each case builds the
// same window twice on a fresh machine, moves it back and forth once (so
// that its picture is its own), and then takes the move by MoveTo, or by the
// repaint MoveTo stands for (the place set, then Draw). Screen, save-under
// bytes, the children's places and the heap figures must come out the same;
// the count of the screen's writes tells which way MoveTo went.
enum class Way { kImage, kRepaint };

// A control of a program's own kind: it draws as a button does.
class OwnButton : public Button {};

struct Outcome {
  platform::IndexedImage screen;
  std::vector<std::uint8_t> save;
  std::vector<Rect> places;
  std::size_t mem_avail = 0, largest = 0;
  std::uint64_t writes = 0;
};

Outcome RunMove(const std::function<void(Window&)>& build,
                const std::function<void(Window&)>& prepare, Word x, Word y, bool repaint) {
  FakeMachine fm;
  StartGraphics();
  Outcome out;
  Window* w = New<Window>();
  build(*w);
  const Word x0 = w->Left, y0 = w->Top;
  w->MoveTo(WordAdd(x0, 2), y0);
  w->MoveTo(x0, y0);
  if (prepare) prepare(*w);
  const std::uint64_t before = fm.screen().Writes();
  if (repaint) {
    w->SetX(x);
    w->SetY(y);
    w->Draw();
  } else {
    w->MoveTo(x, y);
  }
  out.writes = fm.screen().Writes() - before;
  out.screen = testing::Snapshot(fm.screen());
  const auto* block = static_cast<const std::uint8_t*>(w->Save.Block());
  out.save.assign(block, block + w->Save.BlockSize());
  if (w->Save.SecondBlock() != nullptr) {
    const auto* second = static_cast<const std::uint8_t*>(w->Save.SecondBlock());
    out.save.insert(out.save.end(), second, second + w->Save.BlockSize());
  }
  out.places.push_back(w->Bounds);
  for (View* v = w->First; v != nullptr; v = v->Next)
    if (auto* c = dynamic_cast<Control*>(v)) out.places.push_back(c->Bounds);
  out.mem_avail = MemAvail();
  out.largest = platform::TheMachine().heap.LargestFree();
  w->Done(1);
  return out;
}

struct MoveAsImageCase {
  std::string what;
  std::function<void(Window&)> build;
  int dx, dy;
  Way way;
  std::function<void(Window&)> prepare = nullptr;  // after the moves to and fro
};

void Plain(Window& w) {
  w.SetWidth(150);
  w.Init(100, 100, "Kestrovan c.a.");
}

template <class T, class... Args>
std::function<void(Window&)> WithChild(Args... args) {
  return [=](Window& w) {
    Plain(w);
    T* c = New<T>();
    c->Init(args..., &w);
    w.Insert(c);
  };
}

std::vector<MoveAsImageCase> MoveAsImageCases() {
  std::vector<MoveAsImageCase> cases;
  for (int dx : {-9, -8, -1, 0, 1, 4, 8, 9})
    for (int dy : {-9, -8, -1, 0, 1, 4, 8, 9})
      cases.push_back({"plain", Plain, dx, dy, Way::kImage});
  auto at = [](Integer x, Integer y, Word width, Word height) {
    return [=](Window& w) {
      w.SetWidth(width);
      w.SetHeight(height);
      w.Init(x, y, "Edge");
    };
  };
  cases.push_back({"at the left and top edges", at(1, 1, 60, 40), 1, 1, Way::kImage});
  cases.push_back(
      {"pushed past the left edge, to column one", at(3, 50, 60, 40), -5, 0, Way::kImage});
  cases.push_back({"up to the right edge", at(500, 50, 130, 40), 9, 0, Way::kImage});
  cases.push_back({"off the right edge", at(500, 50, 130, 40), 10, 0, Way::kRepaint});
  cases.push_back({"off the bottom", at(50, 380, 100, 60), 0, 40, Way::kRepaint});
  cases.push_back({"large, in two halves", at(10, 10, 500, 300), 4, 3, Way::kRepaint});
  auto patterned = [](Window& w) {
    w.SetFillPattern(3);
    Plain(w);
  };
  cases.push_back({"patterned, off the grid", patterned, 4, 0, Way::kRepaint});
  cases.push_back({"patterned, on the grid", patterned, 8, -16, Way::kImage});
  cases.push_back({"a button", WithChild<Button>(10, 10, "Aceptar", 1), 4, 3, Way::kImage});
  cases.push_back(
      {"a button, odd move", WithChild<Button>(10, 10, "Aceptar", 1), -1, 9, Way::kImage});
  auto patterned_button = [](Window& w) {
    Plain(w);
    Button* b = New<Button>();
    b->FillPattern = 4;
    b->Init(10, 10, "Cancelar", 2, &w);
    w.Insert(b);
  };
  cases.push_back({"a patterned button", patterned_button, 1, 0, Way::kRepaint});
  cases.push_back({"a patterned button, on the grid", patterned_button, -8, 8, Way::kImage});
  auto narrow_button = [](Window& w) {
    Plain(w);
    Button* b = New<Button>();
    b->Width = 50;  // more than half of what the caption asks: kept
    b->Init(10, 10, "Cancelar", 2, &w);
    w.Insert(b);
  };
  cases.push_back({"a button its caption overhangs", narrow_button, 4, 3, Way::kRepaint});
  cases.push_back({"a label", WithChild<Label>(5, 40, "Hola"), 4, 3, Way::kImage});
  cases.push_back({"a check box", WithChild<CheckBox>(5, 5, "Si", 1), 1, -1, Way::kImage});
  cases.push_back({"a radio group",
                   [](Window& w) {
                     Plain(w);
                     RadioGroup* g = New<RadioGroup>();
                     g->Init(5, 5, {"Uno", "Dos"}, 1, &w);
                     w.Insert(g);
                   },
                   9, 4, Way::kImage});
  cases.push_back({"an input line", WithChild<InputLine>(5, 5, "texto"), 4, 3, Way::kRepaint});
  cases.push_back({"a list box",
                   [](Window& w) {
                     Plain(w);
                     ListBox* l = New<ListBox>();
                     l->Init(5, 5, ListItem::Init("uno", ListItem::Init("dos", nullptr)), &w);
                     w.Insert(l);
                   },
                   4, 3, Way::kRepaint});
  cases.push_back(
      {"a menu bar",
       [](Window& w) {
         Plain(w);
         MenuBar* m = New<MenuBar>();
         m->Init(&w, SubMenu::Init("Archivo", MenuItem::Init("Salir", 1, nullptr), nullptr));
         w.Insert(m);
       },
       4, 3, Way::kRepaint});
  cases.push_back({"a control of the program's own kind", WithChild<OwnButton>(10, 10, "Mio", 1), 4,
                   3, Way::kRepaint});
  cases.push_back({"a body colour set and not drawn yet", Plain, 4, 3, Way::kRepaint,
                   [](Window& w) { w.SetBodyColor(3); }});
  cases.push_back({"a bar drawn over it", Plain, 4, 3, Way::kRepaint, [](Window& w) {
                     SetFillStyle(SolidFill, 4);
                     Bar(w.Left + 20, w.Top + 30, w.Left + 40, w.Top + 50);
                   }});
  cases.push_back({"a line style left dotted", Plain, 4, 3, Way::kRepaint,
                   [](Window&) { SetLineStyle(DottedLn, 0, NormWidth); }});
  cases.push_back({"a button's caption changed in place", WithChild<Button>(10, 10, "Aceptar", 1),
                   4, 3, Way::kRepaint,
                   [](Window& w) { static_cast<Button*>(w.First)->Caption = "Otro"; }});
  return cases;
}

TEST(WindowMoveAsImage, GivesTheScreenSaveUnderPlacesAndHeapOfARepaint) {
  for (const MoveAsImageCase& c : MoveAsImageCases()) {
    SCOPED_TRACE(c.what + " by (" + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")");
    // The place the window is built at, from a first run.
    Word x0 = 0, y0 = 0;
    {
      FakeMachine fm;
      StartGraphics();
      Window* w = New<Window>();
      c.build(*w);
      x0 = w->Left, y0 = w->Top;
      w->Done(1);
    }
    const Word x = static_cast<Word>(x0 + c.dx), y = static_cast<Word>(y0 + c.dy);
    const Outcome moved = RunMove(c.build, c.prepare, x, y, false);
    const Outcome painted = RunMove(c.build, c.prepare, x, y, true);
    EXPECT_EQ(testing::DifferenceBetween(moved.screen, painted.screen).count, 0);
    EXPECT_EQ(moved.save, painted.save);
    EXPECT_EQ(moved.places, painted.places);
    EXPECT_EQ(moved.mem_avail, painted.mem_avail);
    EXPECT_EQ(moved.largest, painted.largest);
    // A move as an image writes the screen twice: the old place and the new.
    if (c.way == Way::kImage) {
      EXPECT_EQ(moved.writes, 2u);
    } else {
      EXPECT_GT(moved.writes, 2u);
    }
  }
}

TEST(WindowMoveAsImage, TheStripLeftBehindShowsTheDesktopAndTheWindowItsColours) {
  FakeMachine fm;
  StartGraphics();
  Window window;
  window.SetWidth(150);
  window.Init(100, 100, "Kestrovan c.a.");
  window.MoveTo(102, 100);
  window.MoveTo(100, 100);
  const std::uint64_t before = fm.screen().Writes();
  window.MoveTo(104, 103);
  EXPECT_EQ(fm.screen().Writes() - before, 2u);
  // The desktop's interleave: light grey at x mod 4 < 2 on even rows, at
  // x mod 4 >= 2 on odd ones, black elsewhere.
  EXPECT_EQ(fm.screen().Pixel(100, 100), 7);  // x mod 4 = 0, even row
  EXPECT_EQ(fm.screen().Pixel(102, 100), 0);
  EXPECT_EQ(fm.screen().Pixel(102, 101), 7);
  EXPECT_EQ(fm.screen().Pixel(103, 150), 0);
  // The window's light top edge, its grey body and its blue title bar.
  EXPECT_EQ(fm.screen().Pixel(180, 103), 15);
  EXPECT_EQ(fm.screen().Pixel(104, 150), 15);
  EXPECT_EQ(fm.screen().Pixel(180, 180), 7);
  EXPECT_EQ(fm.screen().Pixel(230, 110), 1);
  EXPECT_EQ((Rect{window.Left, window.Top, window.Right, window.Bottom}),
            (Rect{104, 103, 254, 220}));
  EXPECT_EQ(window.Bounds, (Rect{107, 124, 250, 216}));
  window.Done(0);
  EXPECT_EQ(DifferenceFromDesktop(fm.screen()).count, 0);
}

}  // namespace
}  // namespace guikit
