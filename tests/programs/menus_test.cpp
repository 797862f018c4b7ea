// menus as a user sees it: a window at (15, 15) titled "Menús desplegables"
// with a menu bar of "Archivo", "Edición" and "Ver" and a label that reads
// "Elegido: nada" until an item is picked and then names the item. A
// release on a caption, F10 or Alt with a caption's first letter opens a
// menu in a raised box below its caption; a picked item goes into the label,
// "Salir" ends the program with the desktop put back; Escape or a click
// outside closes the box and changes nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_program.h"
#include "support/screen_model.h"

namespace guikit::testing {
namespace {

using platform::IndexedImage;

constexpr char kStartLine[] = "Modo Grafico [ OK ]\n";
constexpr char kTitle[] = "Men\xA3s desplegables";

// The window's outer rectangle as the program first shows it, the bar's
// strip, its captions' first columns and top row, and their boxes.
constexpr Rect kWindow = {15, 15, 415, 92};
constexpr Rect kBar = {19, 37, 411, 59};
constexpr int kCaptionTop = 44, kCaptionBoxTop = 39, kCaptionBoxBottom = 57;
// The label's text: from one inside its left edge, on the row that centres
// it in its 22 rows.
constexpr int kLabelTextX = 29, kLabelTextY = 71;

struct Menu {
  const char* caption;  // code page 437
  int caption_x, box_left, box_right;
  std::vector<const char*> items;
};
const std::array<Menu, 3> kMenus = {{
    {"Archivo", 23, 20, 83, {"Nuevo", "Abrir", "Salir"}},
    {"Edici\xA2n", 86, 84, 147, {"Cortar", "Copiar", "Pegar"}},
    {"Ver", 149, 148, 179, {"Opciones", "Cosas"}},
}};
enum MenuIndex { kNone = -1, kArchivo = 0, kEdicion = 1, kVer = 2 };

// The open boxes where the window stands at first: raised, 14 pixels a row
// and 4 more, as wide as the widest item and 16 more.
constexpr Rect kArchivoBox = {20, 60, 75, 105};
constexpr Rect kEdicionBox = {84, 60, 147, 105};
constexpr Rect kVerBox = {148, 60, 227, 91};

// Points on the items of the open boxes, and on the captions.
const std::string kOnCaption[] = {At(50, 48), At(115, 48), At(163, 48)};
std::string OnItem(int menu, int row) {
  const int x[] = {40, 100, 170};
  return At(x[menu], 70 + 14 * row);
}
const std::string kOnCloseBox = At(405, 25);
// A drag of the title bar by (100, 380), to near the screen's bottom.
constexpr int kDragX = 100, kDragY = 380;
const std::string kDrag = "move 100 20\npress\nmove 200 400\nrelease\n";
// A drag by (538, 0), so that the window runs off the screen's right edge.
constexpr int kRightDragX = 538;
const std::string kDragRight = "move 100 20\npress\nmove 638 20\nrelease\n";

// The text's ink pixels, one 8-pixel cell a character from (x, y).
void DrawText(Picture& p, int x, int y, std::string_view text, std::uint8_t ink,
              const std::string& part) {
  for (std::size_t i = 0; i < text.size(); ++i)
    p.Glyph(x + 8 * static_cast<int>(i), y, text[i], ink, part);
}

// What the screen should show: the window moved by (dx, dy), the label's
// text after "Elegido: ", and an open menu in its box with a highlighted row.
struct Screen {
  int dx = 0, dy = 0;
  std::string chosen = "nada";
  int open = kNone;
  Rect box = {};
  int highlight = -1;
};

void DrawBar(Picture& p, const Screen& s) {
  const Rect bar = kBar.Moved(s.dx, s.dy);
  p.Fill(bar, kLightGrey, "the bar's strip");
  p.Fill({bar.left, bar.top, bar.right, bar.top}, kBlack, "the bar's dark top row");
  p.Fill({bar.left, bar.top + 1, bar.right, bar.top + 1}, kWhite, "the bar's light top row");
  p.Fill({bar.left, bar.bottom - 1, bar.right, bar.bottom - 1}, kBlack,
         "the bar's dark bottom row");
  p.Fill({bar.left, bar.bottom, bar.right, bar.bottom}, kWhite, "the bar's light bottom row");
  for (const Menu& m : kMenus)
    DrawText(p, m.caption_x + s.dx, kCaptionTop + s.dy, m.caption, kBlack, m.caption);
  if (s.open == kNone) return;
  // The open menu's caption sunken: dark top and left, light right and bottom.
  const Menu& m = kMenus[static_cast<std::size_t>(s.open)];
  const int l = m.box_left + s.dx, r = m.box_right + s.dx;
  const int t = kCaptionBoxTop + s.dy, b = kCaptionBoxBottom + s.dy;
  p.Fill({l, t, r, t}, kBlack, "the open caption's top line");
  p.Fill({l, t, l, b}, kBlack, "the open caption's left line");
  p.Fill({r, t, r, b}, kWhite, "the open caption's right line");
  p.Fill({l, b, r, b}, kWhite, "the open caption's bottom line");
}

// The box: a light grey face, light top and left edges under dark right and
// bottom ones; rows of 14 pixels from two inside its top, the text 8 in
// from its left edge and 3 down in its row, black, or white on a blue row
// two inside the edges when highlighted.
void DrawBox(Picture& p, const Screen& s) {
  const Rect& b = s.box;
  p.Fill(b, kLightGrey, "the box's face");
  p.Fill({b.left, b.top, b.right, b.top}, kWhite, "the box's top edge");
  p.Fill({b.left, b.top, b.left, b.bottom}, kWhite, "the box's left edge");
  p.Fill({b.right, b.top, b.right, b.bottom}, kBlack, "the box's right edge");
  p.Fill({b.left, b.bottom, b.right, b.bottom}, kBlack, "the box's bottom edge");
  const Menu& m = kMenus[static_cast<std::size_t>(s.open)];
  for (std::size_t row = 0; row < m.items.size(); ++row) {
    const int top = b.top + 2 + 14 * static_cast<int>(row);
    const bool lit = static_cast<int>(row) == s.highlight;
    if (lit) p.Fill({b.left + 2, top, b.right - 2, top + 13}, kBlue, "the highlighted row");
    DrawText(p, b.left + 8, top + 3, m.items[row], lit ? kWhite : kBlack, m.items[row]);
  }
}

void ExpectScreen(const IndexedImage& image, const Screen& s) {
  Picture p;
  DrawWindow(p, kWindow.Moved(s.dx, s.dy), kTitle);
  DrawBar(p, s);
  DrawText(p, kLabelTextX + s.dx, kLabelTextY + s.dy, "Elegido: " + s.chosen, kBlack, "the label");
  if (s.open != kNone) DrawBox(p, s);
  ExpectPicture(
      image, p,
      "the window moved by (" + std::to_string(s.dx) + ", " + std::to_string(s.dy) + ") telling " +
          s.chosen +
          (s.open == kNone
               ? ", no menu open"
               : std::string(", ") + kMenus[static_cast<std::size_t>(s.open)].caption + " open"));
}

TEST(Menus, StartsWithTheBarAndALabelThatNothingIsPickedYet) {
  TempDir dir;
  const RunResult run = RunHeadless("menus", "move 500 400\nwait 20\nshot start.png\n", dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  ExpectScreen(LoadShot(dir, "start.png"), {});
}

TEST(Menus, OpensEachMenuInABoxBelowItsCaption) {
  struct Case {
    const char* what;
    std::string script;
    Screen screen;
  };
  const std::vector<Case> cases = {
      {"a release on Archivo", Click(kOnCaption[kArchivo]), {.open = kArchivo, .box = kArchivoBox}},
      {"a release on Edición", Click(kOnCaption[kEdicion]), {.open = kEdicion, .box = kEdicionBox}},
      {"a release on Ver", Click(kOnCaption[kVer]), {.open = kVer, .box = kVerBox}},
      {"F10", Key("F10"), {.open = kArchivo, .box = kArchivoBox, .highlight = 0}},
      {"Alt-E", Key("Alt-E"), {.open = kEdicion, .box = kEdicionBox, .highlight = 0}},
      {"Alt-V", Key("Alt-V"), {.open = kVer, .box = kVerBox, .highlight = 0}},
      {"Tab, then Alt-E: the Tab leaves the focus where the keys reach the menu",
       Key("Tab") + Key("Alt-E"),
       {.open = kEdicion, .box = kEdicionBox, .highlight = 0}},
      {"a press on Archivo held: open before the release",
       Move(kOnCaption[kArchivo]) + "press\n",
       {.open = kArchivo, .box = kArchivoBox}},
      {"Alt-E, Down, Down",
       Key("Alt-E") + Key("Down", 2),
       {.open = kEdicion, .box = kEdicionBox, .highlight = 2}},
      {"F10, Up round the top",
       Key("F10") + Key("Up"),
       {.open = kArchivo, .box = kArchivoBox, .highlight = 2}},
      {"F10, Left round the left end",
       Key("F10") + Key("Left"),
       {.open = kVer, .box = kVerBox, .highlight = 0}},
      {"Alt-V, Right round the right end, End",
       Key("Alt-V") + Key("Right") + Key("End"),
       {.open = kArchivo, .box = kArchivoBox, .highlight = 2}},
      {"a slide from Archivo to Ver with the button held",
       Click(kOnCaption[kArchivo]) + "press\n" + Move(kOnCaption[kEdicion]) +
           Move(kOnCaption[kVer]) + "release\n",
       {.open = kVer, .box = kVerBox}},
      {"a press on Abrir held and slid onto Salir",
       Click(kOnCaption[kArchivo]) + Move(OnItem(kArchivo, 1)) + "press\n" +
           Move(OnItem(kArchivo, 2)),
       {.open = kArchivo, .box = kArchivoBox, .highlight = 2}},
      {"Archivo after a drag to the bottom: above the bar",
       kDrag + Click(At(150, 428)),
       {.dx = kDragX, .dy = kDragY, .open = kArchivo, .box = {120, 371, 175, 416}}},
      {"Ver after a drag to the bottom: still room below",
       kDrag + Click(At(263, 428)),
       {.dx = kDragX, .dy = kDragY, .open = kVer, .box = {248, 440, 327, 471}}},
      {"Edición after a drag off the right edge: pushed back onto the screen",
       kDragRight + Key("Alt-E"),
       {.dx = kRightDragX, .open = kEdicion, .box = {576, 60, 639, 105}, .highlight = 0}},
      {"Ver, its caption off the screen, opened by the keys",
       kDragRight + Key("Alt-V"),
       {.dx = kRightDragX, .open = kVer, .box = {560, 60, 639, 91}, .highlight = 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless("menus", c.script + Shot("open.png"), dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    ExpectScreen(LoadShot(dir, "open.png"), c.screen);
  }
}

// The screen after the box closes is the screen before it opened, pixel for
// pixel, wherever the box lay.
TEST(Menus, PutsBackEveryPixelBeneathTheBoxWhenItCloses) {
  struct Case {
    const char* what;
    std::string before;  // what happens first
    std::string open, close;
    Rect over;  // where the box lies
  };
  const std::vector<Case> cases = {
      {"over the label and past the window's bottom edge", "", Key("Alt-A"), Key("Esc"),
       kArchivoBox},
      {"over the label inside the window", "", Click(kOnCaption[kVer]), Key("Esc"), kVerBox},
      {"closed by a click on the desktop", "", Click(kOnCaption[kEdicion]), Click(At(500, 300)),
       kEdicionBox},
      {"closed by F10", "", Key("F10"), Key("F10"), kArchivoBox},
      {"after the window was dragged", kDrag, Key("F10"), Key("Esc"), {120, 371, 175, 416}},
      {"at the screen's right edge", kDragRight, Key("Alt-V"), Key("Esc"), {560, 60, 639, 91}},
      {"after a pick, over the label's new text", Key("Alt-V") + Key("Enter"), Key("Alt-V"),
       Key("Esc"), kVerBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless(
        "menus",
        c.before + Shot("before.png") + c.open + Shot("open.png") + c.close + Shot("after.png"),
        dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    const IndexedImage before = LoadShot(dir, "before.png"), open = LoadShot(dir, "open.png");
    ExpectSame(before, LoadShot(dir, "after.png"), "the screen after the box closed");
    int covered = 0;
    for (int y = c.over.top; y <= c.over.bottom; ++y) {
      for (int x = c.over.left; x <= c.over.right; ++x)
        covered += open.At(x, y) != before.At(x, y);
    }
    EXPECT_GT(covered, 100) << "the box did not change the screen where it lies";
  }
}

TEST(Menus, TellsThePickedItemInTheLabel) {
  struct Case {
    const char* what;
    std::string script;
    const char* chosen;
  };
  const std::vector<Case> cases = {
      {"a click on Pegar", Click(kOnCaption[kEdicion]) + Click(OnItem(kEdicion, 2)), "Pegar"},
      {"a click on Opciones", Click(kOnCaption[kVer]) + Click(OnItem(kVer, 0)), "Opciones"},
      {"a press on Nuevo let go on Abrir",
       Click(kOnCaption[kArchivo]) + Move(OnItem(kArchivo, 0)) + "press\n" +
           Move(OnItem(kArchivo, 1)) + "release\n",
       "Abrir"},
      {"a press on Archivo slid onto Nuevo and let go",
       Move(kOnCaption[kArchivo]) + "press\n" + Move(OnItem(kArchivo, 0)) + "release\n", "Nuevo"},
      {"F10, Enter", Key("F10") + Key("Enter"), "Nuevo"},
      {"Alt-E, Down, Enter", Key("Alt-E") + Key("Down") + Key("Enter"), "Copiar"},
      {"Alt-V, End, Enter", Key("Alt-V") + Key("End") + Key("Enter"), "Cosas"},
      {"F10, Right, Enter", Key("F10") + Key("Right") + Key("Enter"), "Cortar"},
      {"Cosas, then Pegar",
       Key("Alt-V") + Key("Down") + Key("Enter") + Key("Alt-E") + Key("Up") + Key("Enter"),
       "Pegar"},
      {"a pick after a close", Key("F10") + Key("Esc") + Key("Alt-E") + Key("Enter"), "Cortar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless("menus", c.script + Shot("after.png"), dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    ExpectScreen(LoadShot(dir, "after.png"), {.chosen = c.chosen});
  }
}

// Escape, a click outside and F10 close the box and pick nothing: the label
// still says nothing was picked and the program runs on, even when the click
// is on the window's close box.
TEST(Menus, ClosingTheBoxPicksNothing) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"Escape", Key("F10") + Key("Down") + Key("Esc")},
      {"a click on the close box", Click(kOnCaption[kArchivo]) + Click(kOnCloseBox)},
      {"a click on the label", Key("Alt-V") + Click(At(100, 75))},
      {"a click on the bar right of the captions", Key("Alt-V") + Click(At(300, 48))},
      {"a click on the desktop", Key("Alt-E") + Click(At(300, 300))},
      {"a release on a box's edge", Click(kOnCaption[kArchivo]) + Click(At(20, 80)) + Key("Esc")},
      {"Escape with no menu open", Key("Esc")},
      {"a second click on the open menu's caption",
       Click(kOnCaption[kEdicion]) + Click(kOnCaption[kEdicion])},
      {"a press on Archivo let go on the desktop",
       Move(kOnCaption[kArchivo]) + "press\n" + Move(At(300, 300)) + "release\n"},
  };
  for (const auto& [what, script] : cases) {
    SCOPED_TRACE(what);
    TempDir dir;
    const RunResult run = RunHeadless("menus", script + Shot("after.png"), dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    ExpectScreen(LoadShot(dir, "after.png"), {});
  }
}

TEST(Menus, SalirAndTheCloseBoxEndTheProgramWithTheDesktopPutBack) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a click on Salir", Click(kOnCaption[kArchivo]) + Click(OnItem(kArchivo, 2))},
      {"Alt-A, End, Enter", Key("Alt-A") + Key("End") + Key("Enter")},
      {"F10, Up, Enter", Key("F10") + Key("Up") + Key("Enter")},
      {"Salir after a drag and a pick",
       kDrag + Key("Alt-E") + Key("Enter") + Key("F10") + Key("Up") + Key("Enter")},
      {"the close box", Click(kOnCloseBox)},
  };
  for (const auto& [what, script] : cases) {
    SCOPED_TRACE(what);
    TempDir dir;
    const RunResult run = RunHeadless("menus", script, dir);
    ExpectEndedByItself(run, kStartLine);
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen at the end");
  }
}

// After a pick, dragged to every edge of the screen and back, the window
// keeps its size and carries the bar and the label; "Salir" then leaves the
// bare desktop, bit for bit.
TEST(Menus, DraggedToEveryEdgeAndBackThenEndedBySalirLeavesTheBareDesktop) {
  TempDir dir;
  const RunResult run =
      RunHeadless("menus",
                  Key("Alt-E") + Key("End") + Key("Enter") + DragToEveryEdgeAndBack(100, 20) +
                      Shot("back.png") + Key("Alt-A") + Key("End") + Key("Enter"),
                  dir);
  ExpectEndedByItself(run, kStartLine);
  ExpectScreen(LoadShot(dir, "back.png"), {.chosen = "Pegar"});
  ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen after Salir");
}

}  // namespace
}  // namespace guikit::testing
