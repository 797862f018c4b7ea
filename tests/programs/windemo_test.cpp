// windemo as a user sees it: one titled window, 150 wide, at (10, 10), which
// can be dragged by its title bar and closed by its close box; Escape ends
// the program and leaves the window on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/screen_facts.h"

namespace guikit::testing {
namespace {

using platform::IndexedImage;

constexpr int kScreenW = 640, kScreenH = 480;
constexpr char kStartLine[] = "Modo Grafico [ OK ]\n";
constexpr char kTitle[] = "Kestrovan c.a.";

// Colour numbers the window is drawn in.
constexpr std::uint8_t kBlack = 0, kBlue = 1, kLightGrey = 7, kWhite = 15;

struct Rect {
  int left, top, right, bottom;
};

// The window as windemo first shows it.
constexpr Rect kStartWindow = {10, 10, 160, 127};

std::string Name(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// Pixels of the on-screen part of area (corners included) that are not colour c.
Difference AreaDifference(const IndexedImage& image, const Rect& area, std::uint8_t c) {
  Difference d;
  for (int y = std::max(area.top, 0); y <= std::min(area.bottom, kScreenH - 1); ++y) {
    for (int x = std::max(area.left, 0); x <= std::min(area.right, kScreenW - 1); ++x) {
      if (image.At(x, y) == c) continue;
      if (d.count++ == 0) d.first_x = x, d.first_y = y;
    }
  }
  return d;
}

// Pixels outside r that differ from the bare desktop.
Difference DesktopDifferenceOutside(const IndexedImage& image, const Rect& r) {
  Difference d;
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) continue;
      if (image.At(x, y) == DesktopColor(x, y)) continue;
      if (d.count++ == 0) d.first_x = x, d.first_y = y;
    }
  }
  return d;
}

int CountColour(const IndexedImage& image, const Rect& area, std::uint8_t c) {
  const Difference d = AreaDifference(image, area, c);
  const int w = std::min(area.right, kScreenW - 1) - std::max(area.left, 0) + 1;
  const int h = std::min(area.bottom, kScreenH - 1) - std::max(area.top, 0) + 1;
  return w > 0 && h > 0 ? w * h - d.count : 0;
}

#define EXPECT_AREA(image, area, colour, what)                                                 \
  do {                                                                                         \
    const Difference d_ = AreaDifference(image, area, colour);                                 \
    EXPECT_EQ(d_.count, 0) << what << " " << Name(area) << " should be colour " << int(colour) \
                           << ": " << Describe(d_) << " (that one is "                         \
                           << (d_.count ? int(image.At(d_.first_x, d_.first_y)) : -1) << ")";  \
  } while (0)

enum class CloseBox { kRaised, kPressed };

// The close box at the right of the title bar: two light and two dark lines
// (which pair is light tells raised from pressed) around an "x" in black.
void ExpectCloseBox(const IndexedImage& image, const Rect& w, CloseBox state) {
  const int l = w.right - 18, r = w.right - 2, t = w.top + 3, b = w.top + 18;
  const std::uint8_t first = state == CloseBox::kRaised ? kWhite : kBlack;
  const std::uint8_t second = state == CloseBox::kRaised ? kBlack : kWhite;
  // The lower-right pair is drawn last and keeps the corners it shares.
  EXPECT_AREA(image, (Rect{l, t, l, b - 1}), first, "close box left line");
  EXPECT_AREA(image, (Rect{l, t, r - 1, t}), first, "close box top line");
  EXPECT_AREA(image, (Rect{r, t - 1, r, b}), second, "close box right line");
  EXPECT_AREA(image, (Rect{l, b, r, b}), second, "close box bottom line");

  // Inside: the body colour, and the black "x" in the character cell at
  // the box's middle less half a character, on the row of the title text.
  const Rect inside = {l + 1, t + 1, r - 1, b - 1};
  const Rect cell = {(l + r) / 2 - 4, w.top + 6, (l + r) / 2 + 3, w.top + 13};
  for (int y = inside.top; y <= inside.bottom; ++y) {
    for (int x = inside.left; x <= inside.right; ++x) {
      const bool in_cell = x >= cell.left && x <= cell.right && y >= cell.top && y <= cell.bottom;
      const std::uint8_t c = image.At(x, y);
      if (c == kLightGrey || (in_cell && c == kBlack)) continue;
      ADD_FAILURE() << "close box pixel (" << x << ", " << y << ") is " << int(c);
      return;
    }
  }
  EXPECT_GT(CountColour(image, cell, kBlack), 0)
      << "no black \"x\" in the close box cell " << Name(cell);
}

// The title text: white characters 8 pixels apart from the title bar's left
// edge + 1, with a black shadow one pixel up and left; only the characters
// that end before the title bar's right line are drawn.
void ExpectTitleText(const IndexedImage& image, const Rect& w) {
  const int title_left = w.left + 3, title_right = w.right - 20, text_y = w.top + 6;
  const Rect bar = {w.left + 2, w.top + 3, title_right - 1, w.top + 18};
  int fitted = 0;
  for (int x = title_left + 1; kTitle[fitted] != '\0' && x + 8 < title_right; x += 8)
    ++fitted;
  const int text_end = title_left + 1 + 8 * fitted;  // first column after the text

  for (int y = bar.top; y <= bar.bottom; ++y) {
    for (int x = bar.left; x <= bar.right; ++x) {
      const std::uint8_t c = image.At(x, y);
      bool fine = c == kBlue;
      if (c == kWhite) {
        // A character pixel, whose shadow was drawn before it.
        const std::uint8_t up_left = image.At(x - 1, y - 1);
        fine = x > title_left && x < text_end && y >= text_y && y < text_y + 8 &&
               (up_left == kBlack || up_left == kWhite);
      } else if (c == kBlack) {
        fine = x >= title_left && x < text_end - 1 && y >= text_y - 1 && y < text_y + 7;
      }
      if (!fine) {
        ADD_FAILURE() << "title bar pixel (" << x << ", " << y << ") is " << int(c) << "; the "
                      << fitted << " characters that fit end before column " << text_end;
        return;
      }
    }
  }
  for (int i = 0; i < fitted; ++i) {
    const Rect cell = {title_left + 1 + 8 * i, text_y, title_left + 8 + 8 * i, text_y + 7};
    const int white = CountColour(image, cell, kWhite);
    if (kTitle[i] == ' ') {
      EXPECT_EQ(white, 0) << "the blank of the title has white pixels in " << Name(cell);
    } else {
      EXPECT_GT(white, 0) << "character " << i << " ('" << kTitle[i]
                          << "') of the title missing in " << Name(cell);
    }
  }
  EXPECT_GT(CountColour(image, bar, kBlack), 0) << "the title has no shadow";
}

// Every pixel of a window with outer rectangle w, and the bare desktop around it.
void ExpectWindowAt(const IndexedImage& image, const Rect& w, CloseBox state = CloseBox::kRaised) {
  SCOPED_TRACE("window " + Name(w));
  const int l = w.left, t = w.top, r = w.right, b = w.bottom;
  // Frame: light top and left edges, then dark right and bottom edges over their ends.
  EXPECT_AREA(image, (Rect{l, t, r - 1, t}), kWhite, "top edge");
  EXPECT_AREA(image, (Rect{l, t, l, b - 1}), kWhite, "left edge");
  EXPECT_AREA(image, (Rect{r, t, r, b}), kBlack, "right edge");
  EXPECT_AREA(image, (Rect{l, b, r, b}), kBlack, "bottom edge");
  // Body around the title bar and below it.
  EXPECT_AREA(image, (Rect{l + 1, t + 1, r - 1, t + 1}), kLightGrey,
              "body row above the title bar");
  EXPECT_AREA(image, (Rect{l + 1, t + 1, l + 1, b - 1}), kLightGrey,
              "body column left of the title bar");
  EXPECT_AREA(image, (Rect{r - 1, t + 1, r - 1, b - 1}), kLightGrey,
              "body column right of the close box");
  EXPECT_AREA(image, (Rect{r - 19, t + 3, r - 19, t + 18}), kLightGrey, "gap before the close box");
  EXPECT_AREA(image, (Rect{l + 1, t + 20, r - 1, b - 1}), kLightGrey, "body below the title bar");
  // Title bar: its black lines, and the blue fill where no line covers it.
  // The line over it stops one short: its last pixel is the close box's.
  EXPECT_AREA(image, (Rect{l + 2, t + 2, r - 3, t + 2}), kBlack, "line over the title bar");
  EXPECT_AREA(image, (Rect{l + 3, t + 19, r - 2, t + 19}), kBlack, "line under the title bar");
  EXPECT_AREA(image, (Rect{r - 20, t + 2, r - 20, t + 19}), kBlack,
              "line between title and close box");
  EXPECT_AREA(image, (Rect{l + 2, t + 19, l + 2, t + 19}), kBlue,
              "title bar corner left of its lower line");
  ExpectTitleText(image, w);
  ExpectCloseBox(image, w, state);
  const Difference outside = DesktopDifferenceOutside(image, w);
  EXPECT_EQ(outside.count, 0) << "outside the window: " << Describe(outside);
}

void ExpectBareDesktop(const IndexedImage& image, const std::string& what) {
  const Difference d = DifferenceFromDesktop(image);
  EXPECT_EQ(d.count, 0) << what << " is not the bare desktop: " << Describe(d);
}

void ExpectSame(const IndexedImage& a, const IndexedImage& b, const std::string& what) {
  const Difference d = DifferenceBetween(a, b);
  EXPECT_EQ(d.count, 0) << what << ": " << Describe(d);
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
  EXPECT_EQ(run.exit_code, 3) << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, kStartLine);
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
// positions off the left or top edge snap to column or row 1; a window that
// no longer fits at the right edge takes the default width, at most 100 and
// cut at the last column, and keeps it. Clicking the close box at the new
// place restores the bare desktop.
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
      {"one column further, 100 wide", {{50, 20, {{529, 20}}}}, {489, 10, 589, 127}},
      {"near the right edge, cut at the last column", {{50, 20, {{590, 20}}}}, {550, 10, 639, 127}},
      {"nearer the right edge", {{50, 20, {{630, 20}}}}, {590, 10, 639, 127}},
      {"to the right edge and back",
       {{50, 20, {{590, 20}}}, {560, 20, {{100, 20}}}},
       {90, 10, 179, 127}},
      {"to 100 wide and back", {{50, 20, {{529, 20}}}, {539, 20, {{60, 20}}}}, {10, 10, 110, 127}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(std::string("dragged ") + c.what);
    TempDir dir;
    // The close box is 16 pixels wide ending 2 before the right edge.
    const int close_x = c.window.right - 11, close_y = c.window.top + 10;
    const RunResult run =
        RunHeadless("windemo",
                    DragScript(c.drags) + "shot moved.png\nclick " + std::to_string(close_x) + " " +
                        std::to_string(close_y) + "\n",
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
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, kStartLine);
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

}  // namespace
}  // namespace guikit::testing
