// menudemo as a user sees it: a window at (15, 15) titled "Ejemplos
// (Kestrovan) Menus" whose client area starts with a light grey menu bar
// showing "Archivo", "Edición" and "Ver". A click shows the entry under the
// point of release pressed and wipes the others' outlines; a drag of the
// title bar repaints the bar with no entry pressed; keys do nothing; the
// close box ends the program and puts the desktop back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/screen_model.h"

namespace guikit::testing {
namespace {

using platform::IndexedImage;

// The graphics start once before the program and once more from it.
constexpr char kStartLines[] = "Modo Grafico [ OK ]\nModo Grafico [ OK ]\n";
constexpr char kTitle[] = "Ejemplos (Kestrovan) Menus";

// The window's outer rectangle as the program first shows it.
constexpr Rect kWindow = {15, 15, 515, 232};
// The bar: its strip, the rows its captions start on, and the rows its
// entry boxes span.
constexpr Rect kBar = {19, 37, 511, 59};
constexpr int kCaptionTop = 44, kBoxTop = 39, kBoxBottom = 57;

struct Entry {
  const char* caption;  // code page 437
  int caption_x;
  int box_left, box_right;
};
constexpr std::array<Entry, 3> kEntries = {{
    {"Archivo", 23, 20, 83},
    {"Edici\xA2n", 86, 84, 147},
    {"Ver", 149, 148, 179},
}};
enum EntryIndex { kNone = -1, kArchivo = 0, kEdicion = 1, kVer = 2 };

// Pixels well inside each entry box, clear of the 1-based hit test's edges.
const std::array<std::string, 3> kOnEntry = {At(50, 48), At(115, 48), At(163, 48)};
// The middle of the close box, which spans (497, 18)-(513, 33).
constexpr int kCloseX = 505, kCloseY = 25;

// What the screen should show: the window moved by (dx, dy) from its first
// place and the entry drawn pressed, if any.
struct Screen {
  int dx = 0, dy = 0;
  int pressed = kNone;
};

// The bar: the light grey strip etched black over white at its top and its
// bottom, the black captions, and the sunken outline of the pressed entry
// (dark top and left lines under light right and bottom ones).
void DrawBar(Picture& p, const Screen& s) {
  const Rect bar = kBar.Moved(s.dx, s.dy);
  p.Fill(bar, kLightGrey, "the bar's strip");
  p.Fill({bar.left, bar.top, bar.right, bar.top}, kBlack, "the bar's dark top row");
  p.Fill({bar.left, bar.top + 1, bar.right, bar.top + 1}, kWhite, "the bar's light top row");
  p.Fill({bar.left, bar.bottom - 1, bar.right, bar.bottom - 1}, kBlack,
         "the bar's dark bottom row");
  p.Fill({bar.left, bar.bottom, bar.right, bar.bottom}, kWhite, "the bar's light bottom row");
  for (const Entry& e : kEntries) {
    for (int i = 0; e.caption[i] != '\0'; ++i)
      p.Glyph(e.caption_x + 8 * i + s.dx, kCaptionTop + s.dy, e.caption[i], kBlack, e.caption);
  }
  if (s.pressed == kNone) return;
  const Entry& e = kEntries[static_cast<std::size_t>(s.pressed)];
  const int l = e.box_left + s.dx, r = e.box_right + s.dx;
  const int t = kBoxTop + s.dy, b = kBoxBottom + s.dy;
  p.Fill({l, t, r, t}, kBlack, "the pressed entry's top line");
  p.Fill({l, t, l, b}, kBlack, "the pressed entry's left line");
  p.Fill({r, t, r, b}, kWhite, "the pressed entry's right line");
  p.Fill({l, b, r, b}, kWhite, "the pressed entry's bottom line");
}

// Every pixel of the screen against the picture the facts give; the first
// differences are named by the part they belong to.
void ExpectScreen(const IndexedImage& image, const Screen& s) {
  Picture p;
  DrawWindow(p, kWindow.Moved(s.dx, s.dy), kTitle);
  DrawBar(p, s);
  ExpectPicture(image, p,
                "the window moved by (" + std::to_string(s.dx) + ", " + std::to_string(s.dy) +
                    ") with " +
                    (s.pressed == kNone ? std::string("no entry")
                                        : kEntries[static_cast<std::size_t>(s.pressed)].caption) +
                    " pressed");
}

TEST(Menudemo, StartsWithTheBarAndItsThreeCaptionsAtTheTopOfTheWindow) {
  TempDir dir;
  const RunResult run = RunHeadless("menudemo", "move 400 300\nwait 20\nshot start.png\n", dir);
  ExpectStillRunningAtTheEnd(run, kStartLines);
  const IndexedImage start = LoadShot(dir, "start.png");
  ExpectScreen(start, {});
  // A few of the bar's facts on their own, so that a wrong place reads plainly.
  EXPECT_EQ(start.At(19, 37), kBlack) << "the bar's top left corner";
  EXPECT_EQ(start.At(18, 37), kLightGrey) << "the client area's first column, left of the bar";
  EXPECT_EQ(start.At(511, 59), kWhite) << "the bar's bottom right corner";
  EXPECT_EQ(start.At(512, 59), kLightGrey) << "right of the bar, past the client area";
  EXPECT_EQ(start.At(19, 60), kLightGrey) << "the body under the bar";
  ExpectSame(start, LoadShot(dir, "final.png"), "final screen against the start");
}

// A click on an entry leaves it pressed and the other two plain, whichever
// was pressed before; each box takes the clicks on its own pixels, from its
// left column to its right column and from its top row to its bottom row.
TEST(Menudemo, KeepsTheClickedEntryPressedAndTheOthersPlain) {
  struct Case {
    const char* what;
    std::string script;
    int pressed;
  };
  const std::vector<Case> cases = {
      {"a click on Archivo", "click " + kOnEntry[kArchivo] + "\n", kArchivo},
      {"a click on Edición", "click " + kOnEntry[kEdicion] + "\n", kEdicion},
      {"a click on Ver", "click " + kOnEntry[kVer] + "\n", kVer},
      {"a click on Archivo's caption", "click 30 47\n", kArchivo},
      {"a click on Ver after Archivo",
       "click " + kOnEntry[kArchivo] + "\nclick " + kOnEntry[kVer] + "\n", kVer},
      {"a click on Archivo after Edición",
       "click " + kOnEntry[kEdicion] + "\nclick " + kOnEntry[kArchivo] + "\n", kArchivo},
      {"a second click on Edición",
       "click " + kOnEntry[kEdicion] + "\nclick " + kOnEntry[kEdicion] + "\n", kEdicion},
      {"a click one left of Archivo's left column", "click 19 48\n", kNone},
      {"a click on Archivo's left column", "click 20 48\n", kArchivo},
      {"a click one left of Archivo's right column", "click 82 48\n", kArchivo},
      {"a click on Archivo's right column", "click 83 48\n", kArchivo},
      {"a click on Edición's left column", "click 84 48\n", kEdicion},
      {"a click on Edición's right column", "click 147 48\n", kEdicion},
      {"a click on Ver's left column", "click 148 48\n", kVer},
      {"a click on Ver's right column", "click 179 48\n", kVer},
      {"a click one above Ver's top row", "click 163 38\n", kNone},
      {"a click on Ver's top row", "click 163 39\n", kVer},
      {"a click on Ver's bottom row", "click 163 57\n", kVer},
      {"a click one below Ver's bottom row", "click 163 58\n", kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless("menudemo", c.script + "shot after.png\n", dir);
    ExpectStillRunningAtTheEnd(run, kStartLines);
    ExpectScreen(LoadShot(dir, "after.png"), {.pressed = c.pressed});
  }
}

// A click anywhere but on an entry wipes the pressed outline: on the strip
// right of the last entry, on the bar's rows outside the boxes, on the
// window's body, on the desktop. Neither a plain character 133 nor the
// other mouse buttons are a click.
TEST(Menudemo, AClickOffTheEntriesWipesEveryOutline) {
  struct Case {
    const char* what;
    std::string action;
    int pressed;
  };
  const std::vector<Case> cases = {
      {"a click on the strip right of Ver", "click 300 48\n", kNone},
      {"a click one right of Ver's right column", "click 180 48\n", kNone},
      {"a click on the bar's dark top row", "click 115 37\n", kNone},
      {"a click one below Edición's bottom row", "click 115 58\n", kNone},
      {"a click on the window's body", "click 250 150\n", kNone},
      {"a click on the body left of the bar", "click 17 48\n", kNone},
      {"a click on the desktop", "click 600 400\n", kNone},
      {"a plain character 133 over Ver", "move " + kOnEntry[kVer] + "\nchar 133\n", kEdicion},
      {"a right click on Ver", "click " + kOnEntry[kVer] + " right\n", kEdicion},
      {"a middle click on Ver", "click " + kOnEntry[kVer] + " middle\n", kEdicion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless(
        "menudemo",
        "click " + kOnEntry[kEdicion] + "\nshot before.png\n" + c.action + "shot after.png\n", dir);
    ExpectStillRunningAtTheEnd(run, kStartLines);
    {
      SCOPED_TRACE("after the click on Edición");
      ExpectScreen(LoadShot(dir, "before.png"), {.pressed = kEdicion});
    }
    ExpectScreen(LoadShot(dir, "after.png"), {.pressed = c.pressed});
  }
}

// While the button is held the pressed entry loses its outline when the
// pointer leaves the bar and gets it back when the pointer returns onto it;
// sliding along the bar, or returning onto another entry, draws no other
// entry pressed. After the release only the entry under the pointer stays
// pressed.
TEST(Menudemo, FollowsAHeldPressOffTheBarAndBackOntoIt) {
  struct Step {
    std::string action;
    int pressed;  // the entry shown pressed after it
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"Edición left and found again",
       {{"move " + kOnEntry[kEdicion] + "\npress\n", kEdicion},
        {"move 250 150\n", kNone},
        {"move 120 50\n", kEdicion},
        {"release\n", kEdicion}}},
      {"Edición left and let go off the bar",
       {{"move " + kOnEntry[kEdicion] + "\npress\n", kEdicion},
        {"move 250 150\n", kNone},
        {"release\n", kNone}}},
      {"Edición left for the desktop and found again",
       {{"move " + kOnEntry[kEdicion] + "\npress\n", kEdicion},
        {"move 600 400\n", kNone},
        {"move " + kOnEntry[kEdicion] + "\n", kEdicion},
        {"release\n", kEdicion}}},
      {"Archivo slid to Ver",
       {{"move " + kOnEntry[kArchivo] + "\npress\n", kArchivo},
        {"move " + kOnEntry[kVer] + "\n", kArchivo},
        {"release\n", kVer}}},
      {"Ver slid along the strip past the entries",
       {{"move " + kOnEntry[kVer] + "\npress\n", kVer},
        {"move 400 48\n", kVer},
        {"release\n", kNone}}},
      {"Archivo left, back onto Edición",
       {{"move " + kOnEntry[kArchivo] + "\npress\n", kArchivo},
        {"move 250 150\n", kNone},
        {"move " + kOnEntry[kEdicion] + "\n", kNone},
        {"release\n", kEdicion}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("a press on ") + c.what);
    TempDir dir;
    std::string script;
    for (std::size_t i = 0; i < c.steps.size(); ++i)
      script += c.steps[i].action + "shot step" + std::to_string(i) + ".png\n";
    const RunResult run = RunHeadless("menudemo", script, dir);
    ExpectStillRunningAtTheEnd(run, kStartLines);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("after " + c.steps[i].action);
      ExpectScreen(LoadShot(dir, "step" + std::to_string(i) + ".png"),
                   {.pressed = c.steps[i].pressed});
    }
  }
}

// The window follows the held title bar and paints the bar again at its new
// place, so an entry pressed before is plain; the close box at the new place
// still ends the program and puts the desktop back.
TEST(Menudemo, DraggingTheTitleBarRepaintsTheBarWithNoEntryPressed) {
  struct Case {
    const char* what;
    std::string before;
    int from_x, from_y;
    std::vector<std::pair<int, int>> path;
    int dx, dy;
  };
  const std::vector<Case> cases = {
      {"down and right", "", 100, 25, {{150, 125}}, 50, 100},
      {"with Edición pressed",
       "click " + kOnEntry[kEdicion] + "\n",
       100,
       25,
       {{150, 125}},
       50,
       100},
      {"with Ver pressed, in steps",
       "click " + kOnEntry[kVer] + "\n",
       300,
       22,
       {{320, 100}, {400, 200}},
       100,
       178},
      {"up and left with Archivo pressed",
       "click " + kOnEntry[kArchivo] + "\n",
       200,
       30,
       {{190, 20}},
       -10,
       -10},
      {"held on the title text", "", 40, 24, {{140, 224}}, 100, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("dragged ") + c.what);
    TempDir dir;
    std::string script = c.before + "move " + At(c.from_x, c.from_y) + "\npress\n";
    for (const auto& [x, y] : c.path)
      script += "move " + At(x, y) + "\n";
    script += "release\nshot moved.png\nclick " + At(kCloseX + c.dx, kCloseY + c.dy) + "\n";
    const RunResult run = RunHeadless("menudemo", script, dir);
    ExpectEndedByItself(run, kStartLines);
    ExpectScreen(LoadShot(dir, "moved.png"), {.dx = c.dx, .dy = c.dy});
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen after closing the moved window");
  }
}

// Neither the window nor the bar takes a key: Escape does not end the
// program, Tab finds no other view to give the focus to, and the screen,
// pressed entry included, stays as it was until the script runs out.
TEST(Menudemo, KeysChangeNothingNotEvenEscape) {
  struct Case {
    const char* what;
    std::string before;
    int pressed;
  };
  const std::vector<Case> cases = {
      {"at the start", "", kNone},
      {"with Edición pressed", "click " + kOnEntry[kEdicion] + "\n", kEdicion},
      {"with Ver pressed and the pointer on the close box",
       "click " + kOnEntry[kVer] + "\nmove " + At(kCloseX, kCloseY) + "\n", kVer},
  };
  for (const char* keys : {"key Esc\n", "key Tab\n", "key Tab\nkey Tab\nkey Esc\n",
                           "type hola\nkey Enter\nkey Alt-X\nkey F10\nkey Down\n"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(keys) + c.what);
      TempDir dir;
      const RunResult run =
          RunHeadless("menudemo", c.before + "wait 20\nshot before.png\n" + keys, dir);
      ExpectStillRunningAtTheEnd(run, kStartLines);
      const IndexedImage before = LoadShot(dir, "before.png");
      ExpectScreen(before, {.pressed = c.pressed});
      ExpectSame(before, LoadShot(dir, "final.png"), "the screen after the keys against before");
    }
  }
}

// The close box ends the program with code 0 and leaves the bare desktop:
// no trace of the window or of the bar, with or without a pressed entry.
TEST(Menudemo, TheCloseBoxEndsTheProgramAndLeavesTheBareDesktop) {
  struct Case {
    const char* what;
    std::string before;
  };
  const std::vector<Case> cases = {
      {"straight after the start", ""},
      {"with Archivo pressed", "click " + kOnEntry[kArchivo] + "\n"},
      {"with Edición pressed", "click " + kOnEntry[kEdicion] + "\n"},
      {"with Ver pressed", "click " + kOnEntry[kVer] + "\n"},
      {"after Escape and Tab with Ver pressed", "click " + kOnEntry[kVer] + "\nkey Esc\nkey Tab\n"},
      {"after a press on Edición left for the close box and let go there",
       "move " + kOnEntry[kEdicion] + "\npress\nmove " + At(kCloseX, kCloseY) + "\nrelease\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run =
        RunHeadless("menudemo", c.before + "click " + At(kCloseX, kCloseY) + "\n", dir);
    ExpectEndedByItself(run, kStartLines);
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the final screen");
  }
}

// With an entry drawn pressed, dragged to every edge of the screen and back,
// the window keeps its size and carries the bar; closing it leaves the bare
// desktop, bit for bit.
TEST(Menudemo, DraggedToEveryEdgeAndBackThenClosedLeavesTheBareDesktop) {
  TempDir dir;
  const RunResult run = RunHeadless(
      "menudemo", Click(At(100, 48)) + DragToEveryEdgeAndBack(100, 20) + Click(At(505, 25)), dir);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen after closing the dragged window");
}

}  // namespace
}  // namespace guikit::testing
