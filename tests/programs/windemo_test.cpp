// windemo as a user sees it: one titled window, 150 wide, at (10, 10), which
// can be dragged by its title bar and closed by its close box; Escape ends
// the program and leaves the window on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/screen_model.h"

namespace guikit::testing {
namespace {

using platform::IndexedImage;

constexpr char kStartLine[] = "Modo Grafico [ OK ]\n";
constexpr char kTitle[] = "Kestrovan c.a.";

// The window as windemo first shows it.
constexpr Rect kStartWindow = {10, 10, 160, 127};

// Every pixel of a window with outer rectangle w and its close box in the
// given state, and the bare desktop around it.
void ExpectWindowAt(const IndexedImage& image, const Rect& w, CloseBox box = CloseBox::kRaised) {
  Picture p;
  DrawWindow(p, w, kTitle, "the window", box);
  ExpectPicture(image, p,
                "window " + Name(w) + " with its close box " +
                    (box == CloseBox::kRaised ? "raised" : "pressed"));
}

bool Exists(const TempDir& dir, const std::string& name) {
  return std::filesystem::exists(dir.File(name));
}

// The heap report "N bytes asked, M bytes free"; false when it is not there.
bool ParseHeapOverflow(const std::string& err, long& asked, long& free_bytes) {
  static const std::regex report(R"(([0-9]+) bytes asked, ([0-9]+) bytes free)");
  std::smatch m;
  if (!std::regex_search(err, m, report)) return false;
  asked = std::stol(m[1]), free_bytes = std::stol(m[2]);
  return true;
}

TEST(Windemo, StartsWithOneTitledWindowOnTheBareDesktop) {
  TempDir dir;
  const RunResult run = RunHeadless("windemo", "move 400 300\nwait 20\nshot start.png\n", dir);
  EXPECT_EQ(run.exit_code, 3) << run.err;
  EXPECT_EQ(run.out, kStartLine);
  ExpectWindowAt(LoadShot(dir, "start.png"), kStartWindow);
  // Nothing happened after the shot, so the screen at the end is the same.
  ExpectSame(LoadShot(dir, "start.png"), LoadShot(dir, "final.png"),
             "final screen against the start");
}

// Escape ends the program at once, the window left as it was, wherever the
// pointer is, even over the close box or the title bar.
TEST(Windemo, EscapeEndsWithTheWindowStillDrawnWhereverThePointerIs) {
  struct Case {
    const char* where;
    int x, y;
  };
  for (const Case& c : {Case{"desktop", 400, 300}, Case{"title bar", 50, 20},
                        Case{"close box", 150, 20}, Case{"body", 80, 80}}) {
    SCOPED_TRACE(c.where);
    TempDir dir;
    const RunResult run = RunHeadless("windemo",
                                      "move " + std::to_string(c.x) + " " + std::to_string(c.y) +
                                          "\nwait 20\nshot start.png\nkey Esc\n",
                                      dir);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, kStartLine);
    const IndexedImage start = LoadShot(dir, "start.png");
    ExpectWindowAt(start, kStartWindow);
    ExpectSame(start, LoadShot(dir, "final.png"), "final screen after Escape against the start");
  }
}

// Keys other than Escape, other buttons, clicks on the body and a click on
// the title bar without a move all leave the window as it was.
TEST(Windemo, OtherKeysAndClicksChangeNothing) {
  TempDir dir;
  const RunResult run = RunHeadless("windemo",
                                    "wait 20\n"
                                    "shot start.png\n"
                                    "type hola\nkey Enter\nkey Tab\nkey Alt-Q\nkey Up\nkey F1\n"
                                    "click 150 20 right\nclick 150 20 middle\nclick 50 20 right\n"
                                    "click 80 80\nclick 30 100\nclick 50 20\nclick 400 400\n"
                                    "move 150 20\nmove 20 20\nmove 600 10\n"
                                    "shot after.png\n"
                                    "key Esc\n",
                                    dir);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const IndexedImage start = LoadShot(dir, "start.png");
  ExpectWindowAt(start, kStartWindow);
  ExpectSame(start, LoadShot(dir, "after.png"), "screen after the other input against the start");
}

// A press counts where it began: held down on the desktop or the body and
// slid onto the title bar or the close box, it neither drags nor closes.
TEST(Windemo, AHeldButtonSlidOntoTheTitleBarOrTheCloseBoxDoesNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"from the desktop onto the title bar",
       "move 300 300\npress\nmove 80 20\nwait 20\nmove 120 60\nmove 200 200\nrelease\n"},
      {"from the body onto the title bar",
       "move 80 80\npress\nmove 80 20\nmove 300 300\nrelease\n"},
      {"from the desktop onto the close box",
       "move 300 20\npress\nmove 150 20\nwait 20\nrelease\n"},
  };
  for (const auto& [what, script] : cases) {
    SCOPED_TRACE(what);
    TempDir dir;
    const RunResult run = RunHeadless(
        "windemo", std::string("wait 20\nshot start.png\n") + script + "shot after.png\nkey Esc\n",
        dir);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    ExpectSame(LoadShot(dir, "start.png"), LoadShot(dir, "after.png"),
               "the screen after the held button slid onto the window");
  }
}

TEST(Windemo, ClickingTheCloseBoxRestoresTheBareDesktop) {
  TempDir dir;
  const RunResult run = RunHeadless("windemo", "click 150 20\n", dir);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, kStartLine);
  ExpectBareDesktop(LoadShot(dir, "final.png"), "the final screen");
}

// While the button is held the box shows pressed exactly while the pointer
// is over it; releasing over it closes the window.
TEST(Windemo, TheCloseBoxShowsPressedOnlyWhileTheHeldPointerIsOverIt) {
  TempDir dir;
  const RunResult run = RunHeadless("windemo",
                                    "move 150 20\npress\nshot held.png\n"
                                    "move 300 300\nshot away.png\n"
                                    "move 146 24\nshot back.png\n"
                                    "release\n",
                                    dir);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  {
    SCOPED_TRACE("held over the box");
    ExpectWindowAt(LoadShot(dir, "held.png"), kStartWindow, CloseBox::kPressed);
  }
  {
    SCOPED_TRACE("held away from the box");
    ExpectWindowAt(LoadShot(dir, "away.png"), kStartWindow, CloseBox::kRaised);
  }
  {
    SCOPED_TRACE("held over the box again");
    ExpectWindowAt(LoadShot(dir, "back.png"), kStartWindow, CloseBox::kPressed);
  }
  ExpectBareDesktop(LoadShot(dir, "final.png"), "the final screen");
}

// Releasing outside the box cancels: the window stays, raised, and the
// program runs on until the script has nothing more.
TEST(Windemo, ReleasingOutsideTheCloseBoxKeepsTheWindowOpen) {
  TempDir dir;
  const RunResult run = RunHeadless("windemo",
                                    "wait 20\nshot start.png\n"
                                    "move 150 20\npress\nmove 300 300\nrelease\nshot after.png\n",
                                    dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  const IndexedImage after = LoadShot(dir, "after.png");
  ExpectWindowAt(after, kStartWindow, CloseBox::kRaised);
  ExpectSame(LoadShot(dir, "start.png"), after,
             "screen after the cancelled close against the start");
}

struct Drag {
  int from_x, from_y;
  std::vector<std::pair<int, int>> path;  // pointer positions while held
};

struct DragCase {
  const char* what;
  std::vector<Drag> drags;
  Rect window;  // where the window is afterwards
};

std::string DragScript(const std::vector<Drag>& drags) {
  std::string script;
  for (const Drag& d : drags) {
    script += "move " + std::to_string(d.from_x) + " " + std::to_string(d.from_y) + "\npress\n";
    for (const auto& [x, y] : d.path)
      script += "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    script += "release\n";
  }
  return script;
}

// The window follows the pointer's movement while the title bar is held;
// positions off the left or top edge snap to column or row 1; at the right
// edge, as at the bottom, the window keeps its size and runs off the screen.
// Clicking the close box at the new place (or, when that is off the screen,
// back at the first place) restores the bare desktop.
TEST(Windemo, DraggingTheTitleBarMovesTheWindowAndClosingItRestoresTheDesktop) {
  const std::vector<DragCase> cases = {
      {"diagonally", {{50, 20, {{250, 220}}}}, {210, 210, 360, 327}},
      {"straight sideways", {{50, 20, {{250, 20}}}}, {210, 10, 360, 127}},
      {"straight down", {{50, 20, {{50, 220}}}}, {10, 210, 160, 327}},
      {"in several steps", {{50, 20, {{100, 40}, {200, 100}, {150, 300}}}}, {110, 290, 260, 407}},
      {"held on the title text", {{20, 15, {{120, 215}}}}, {110, 210, 260, 327}},
      {"twice", {{50, 20, {{250, 220}}}, {300, 215, {{100, 100}}}}, {10, 95, 160, 212}},
      {"past the left edge", {{50, 20, {{5, 20}}}}, {1, 10, 151, 127}},
      {"onto column 0", {{50, 20, {{40, 20}}}}, {1, 10, 151, 127}},
      {"past the top edge", {{50, 20, {{50, 5}}}}, {10, 1, 160, 118}},
      {"onto row 0", {{50, 20, {{50, 10}}}}, {10, 1, 160, 118}},
      {"into the top left corner", {{50, 20, {{0, 0}}}}, {1, 1, 151, 118}},
      {"below the screen's bottom", {{50, 20, {{50, 410}}}}, {10, 400, 160, 517}},
      {"to the last place the full width fits", {{50, 20, {{528, 20}}}}, {488, 10, 638, 127}},
      {"one column further, running off the screen", {{50, 20, {{529, 20}}}}, {489, 10, 639, 127}},
      {"near the right edge", {{50, 20, {{590, 20}}}}, {550, 10, 700, 127}},
      {"nearer the right edge", {{50, 20, {{630, 20}}}}, {590, 10, 740, 127}},
      {"onto the last column", {{50, 20, {{638, 20}}}}, {598, 10, 748, 127}},
      {"to the right edge and back",
       {{50, 20, {{590, 20}}}, {560, 20, {{100, 20}}}},
       {90, 10, 240, 127}},
      {"one column past the full width and back",
       {{50, 20, {{529, 20}}}, {539, 20, {{60, 20}}}},
       {10, 10, 160, 127}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(std::string("dragged ") + c.what);
    TempDir dir;
    // The close box is 16 pixels wide ending 2 before the right edge.
    int close_x = c.window.right - 11, close_y = c.window.top + 10;
    std::string back;
    if (close_x > 638) {
      // Held 40 pixels right of the left edge and dragged back to (10, 10).
      back = Move(At(c.window.left + 40, c.window.top + 10)) + "press\n" + Move(At(50, 20)) +
             "release\n";
      close_x = kStartWindow.right - 11, close_y = kStartWindow.top + 10;
    }
    const RunResult run = RunHeadless(
        "windemo", DragScript(c.drags) + "shot moved.png\n" + back + Click(At(close_x, close_y)),
        dir);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    ExpectWindowAt(LoadShot(dir, "moved.png"), c.window);
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen after closing the moved window");
  }
}

TEST(Windemo, ABrokenScriptLineStopsBeforeTheProgramStarts) {
  TempDir dir;
  const RunResult run =
      RunHeadless("windemo", "move 1 1\nshot early.png\njump 1 2\nkey Esc\n", dir);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "") << "the program started although its script is broken";
  EXPECT_FALSE(Exists(dir, "early.png")) << "a line before the broken one was carried out";
}

// However the program ends, the final screen is written: here when its
// script runs out with the window still open, and when the heap cannot hold
// the window's save-under.
TEST(Windemo, AScriptThatRunsOutEndsWithCodeThreeAndTheWindowOnTheFinalShot) {
  TempDir dir;
  const RunResult run = RunHeadless("windemo", "move 300 300\nkey a\n", dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  ExpectWindowAt(LoadShot(dir, "final.png"), kStartWindow);
}

TEST(Windemo, AHeapTooSmallForTheSaveUnderEndsWithCode203) {
  TempDir dir;
  const RunResult run = RunHeadless("windemo", "key Esc\n", dir, {"GUIKIT_HEAP=2000"});
  EXPECT_EQ(run.exit_code, 203) << run.err;
  EXPECT_EQ(run.out, kStartLine) << "the graphics start before the window asks for memory";
  EXPECT_NE(run.err.find("eap overflow"), std::string::npos) << run.err;
  long asked = 0, free_bytes = 0;
  ASSERT_TRUE(ParseHeapOverflow(run.err, asked, free_bytes)) << run.err;
  // 151 x 118 pixels of 16 colours need at least 4 bits each.
  EXPECT_GE(asked, 151 * 118 / 2);
  EXPECT_LT(asked, 65536);
  EXPECT_LE(free_bytes, 2000);
  // The save-under is taken before the window is drawn.
  ExpectBareDesktop(LoadShot(dir, "final.png"), "the final screen after the heap ran out");
}

// Without graphics hardware the program says so, waits for a line and ends
// with code 1, also when its input has ended.
TEST(Windemo, WithoutGraphicsItAsksForEnterAndExitsWithOne) {
  for (const char* input : {"\n", "", "more\nlines\n"}) {
    SCOPED_TRACE(std::string("input \"") + input + "\"");
    TempDir dir;
    const RunResult run = RunProgram("windemo", {"GUIKIT_DRIVER=none"}, dir, input);
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_EQ(run.out, "driver no encontrado. presione enter\n");
  }
}

// Dragged to every edge of the screen and back, the window keeps its size,
// and closing it leaves the bare desktop, bit for bit.
TEST(Windemo, DraggedToEveryEdgeAndBackThenClosedLeavesTheBareDesktop) {
  TempDir dir;
  const RunResult run = RunHeadless(
      "windemo", DragToEveryEdgeAndBack(50, 20) + Shot("back.png") + Click(At(150, 20)), dir);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  ExpectWindowAt(LoadShot(dir, "back.png"), kStartWindow);
  ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen after closing the dragged window");
}

}  // namespace
}  // namespace guikit::testing
