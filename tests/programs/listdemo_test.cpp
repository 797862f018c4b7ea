// listdemo as a user sees it: a window at (100, 100) titled "Ejemplo de una
// lista" with a list box of nine computer parts (seven rows and a scroll bar),
// a label that reads "Caben: 7" until the list first reports a command and
// then shows the current item's position and text, and an "Aceptar" button.
// The label has the focus at the start; the arrow keys reach the list after
// two Tabs or a click on an item, which gives it the focus; clicks on the
// arrow buttons work at any time without moving the focus. "Aceptar", Escape and the close box end
// the program and put the desktop back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "guikit/machine/font.h"
#include "support/glyph_art.h"
#include "support/run_program.h"
#include "support/screen_model.h"

namespace guikit::testing {
namespace {

using platform::IndexedImage;

// The toolkit starts the graphics once; the program does not start them again.
constexpr char kStartLine[] = "Modo Grafico [ OK ]\n";
constexpr char kTitle[] = "Ejemplo de una lista";
constexpr char kCount[] = "Caben: 7";

// The window and its controls as the program first shows them.
constexpr Rect kWindow = {100, 100, 400, 267};
constexpr Rect kList = {104, 126, 204, 236};
constexpr int kRowCount = 7, kFirstRowTop = 129, kRowPitch = 15;
constexpr int kBarLeft = 107;    // the selection bar's left edge
constexpr int kTextLeft = 109;   // where an item's text starts
constexpr int kTextRight = 184;  // text stays left of it; the scroll bar starts there
constexpr Rect kUpButton = {185, 196, 201, 214};
constexpr Rect kDownButton = {185, 216, 201, 233};
constexpr Rect kAceptar = {253, 241, 328, 263};
constexpr Rect kLabel = {213, 146, 393, 168};
// The label's text: 8-pixel cells from one inside its left edge, on the row
// that centres it; the cells that end before its right edge.
constexpr int kLabelTextX = 214, kLabelTextY = 153, kLabelCells = 22;

// The items from position 1 to 9.
constexpr std::array<const char*, 9> kItems = {"Memoria",  "Disco Duro", "Procesador",
                                               "Disquete", "Cornetas",   "Unidad de CDROM",
                                               "Mouse",    "Teclado",    "Monitor"};

// Points well inside the targets, clear of the 1-based hit tests' edges.
std::string OnRow(int row, int dx = 0, int dy = 0) {
  return At(140 + dx, kFirstRowTop + kRowPitch * row + 3 + dy);
}
const std::string kOnUpButton = At(193, 205);
const std::string kOnDownButton = At(193, 224);
const std::string kOnAceptar = At(290, 252);
std::string OnCloseBox(int dx = 0, int dy = 0) {
  return At(390 + dx, 110 + dy);
}

// What the screen should show. The list's rows are given by one character
// each, from the first row down; rows past the end of the string are '.':
//   '.'  as the whole list paints it: the item's text on white at the row top
//   'l'  painted again without the highlight, the text at the row top as well
//   'S'  highlighted: white text on the blue selection bar
//   'd'  painted again without the highlight and with a dotted black outline
struct Screen {
  int dx = 0, dy = 0;  // how far the window was moved from its first place
  int top = 0;         // position - 1 of the item in the first row
  std::string rows = "";
  std::string label = kCount;
  bool aceptar_focused = false;
};

std::string Explain(const Screen& s) {
  return "window moved by (" + std::to_string(s.dx) + ", " + std::to_string(s.dy) +
         "), first row \"" + kItems[static_cast<std::size_t>(s.top)] + "\", rows \"" + s.rows +
         "\", label \"" + s.label + "\", Aceptar " + (s.aceptar_focused ? "focused" : "plain");
}

// An item's text from (x, y), one character at a time while the character
// ends left of the text limit.
void DrawItemText(Picture& p, int x, int y, int text_right, const char* text, std::uint8_t c) {
  for (int i = 0; text[i] != '\0' && x + 8 < text_right; ++i, x += 8)
    p.Glyph(x, y, text[i], c, text);
}

// The list box: white, with a raised ridge (light outer top and left, dark
// outer bottom and right, and the reverse one pixel inside), the rows as the
// screen says, and the sunken scroll bar trough with the two raised arrow
// buttons at its foot. The arrows inside the buttons are checked on their own
// (ExpectArrow), so their insides are left open here.
void DrawList(Picture& p, const Screen& s) {
  const Rect box = kList.Moved(s.dx, s.dy);
  const int l = box.left, t = box.top, r = box.right, b = box.bottom;
  const int text_right = kTextRight + s.dx;
  p.Fill(box, kWhite, "the list's background");
  p.Fill({l, t, r, t}, kWhite, "the list's outer top edge");
  p.Fill({l, t, l, b}, kWhite, "the list's outer left edge");
  p.Fill({l + 1, b - 1, r - 1, b - 1}, kWhite, "the list's inner bottom edge");
  p.Fill({r - 1, t + 1, r - 1, b - 1}, kWhite, "the list's inner right edge");
  p.Fill({l, b, r, b}, kBlack, "the list's outer bottom edge");
  p.Fill({r, t, r, b}, kBlack, "the list's outer right edge");
  p.Fill({l + 1, t + 1, r - 1, t + 1}, kBlack, "the list's inner top edge");
  p.Fill({l + 1, t + 1, l + 1, b - 1}, kBlack, "the list's inner left edge");
  p.Fill({l + 2, t + 2, text_right - 1, b - 2}, kWhite, "the list's item area");

  for (int row = 0; row < kRowCount; ++row) {
    const int top = kFirstRowTop + kRowPitch * row + s.dy;
    const char* text = kItems[static_cast<std::size_t>(s.top + row)];
    const char look = row < static_cast<int>(s.rows.size()) ? s.rows[row] : '.';
    const Rect bar = {kBarLeft + s.dx, top, text_right - 1, top + 10};
    const int x = kTextLeft + s.dx;
    switch (look) {
      case '.':
        DrawItemText(p, x, top, text_right, text, kBlack);
        break;
      case 'l':
      case 'd':
        p.Fill(bar, kWhite, "a row painted again without the highlight");
        if (look == 'd') {
          // Each pixel of the outline black or a white gap.
          p.Outline(bar, kBlack, "a dotted row outline");
          p.Allow({bar.left, bar.top, bar.right, bar.top}, kWhite);
          p.Allow({bar.left, bar.bottom, bar.right, bar.bottom}, kWhite);
          p.Allow({bar.left, bar.top, bar.left, bar.bottom}, kWhite);
          p.Allow({bar.right, bar.top, bar.right, bar.bottom}, kWhite);
        }
        DrawItemText(p, x, top, text_right, text, kBlack);
        break;
      case 'S':
        p.Fill(bar, kBlue, "the selection bar");
        DrawItemText(p, x, top, text_right, text, kWhite);
        break;
      default:
        ADD_FAILURE() << "unknown row look '" << look << "'";
    }
  }

  p.Fill({text_right, t + 2, r - 2, b - 2}, kLightGrey, "the scroll bar's trough");
  p.Fill({text_right, t + 2, r - 2, t + 2}, kBlack, "the trough's dark top line");
  p.Fill({text_right, t + 2, text_right, b - 2}, kBlack, "the trough's dark left line");
  p.Fill({text_right, b - 2, r - 2, b - 2}, kWhite, "the trough's light bottom line");
  p.Fill({r - 2, t + 2, r - 2, b - 2}, kWhite, "the trough's light right line");
  // The thumb, raised, in the track from y 129 to 194 above the arrow
  // buttons: 51 of its 66 rows for the 7 of 9 items shown, 7 rows further
  // down for each item scrolled past.
  {
    const int thumb_top = (s.top == 0 ? 129 : s.top == 1 ? 136 : 143) + s.dy;
    const Rect thumb = {185 + s.dx, thumb_top, 201 + s.dx, thumb_top + 50};
    p.Fill({thumb.left, thumb.top, thumb.right, thumb.top}, kWhite, "the thumb's top line");
    p.Fill({thumb.left, thumb.top, thumb.left, thumb.bottom}, kWhite, "the thumb's left line");
    p.Fill({thumb.left, thumb.bottom, thumb.right, thumb.bottom}, kBlack,
           "the thumb's bottom line");
    p.Fill({thumb.right, thumb.top, thumb.right, thumb.bottom}, kBlack, "the thumb's right line");
  }
  for (const Rect& button : {kUpButton.Moved(s.dx, s.dy), kDownButton.Moved(s.dx, s.dy)}) {
    const int bl = button.left, bt = button.top, br = button.right, bb = button.bottom;
    p.Fill({bl, bt, br, bt}, kWhite, "an arrow button's top line");
    p.Fill({bl, bt, bl, bb}, kWhite, "an arrow button's left line");
    p.Fill({bl, bb, br, bb}, kBlack, "an arrow button's bottom line");
    p.Fill({br, bt, br, bb}, kBlack, "an arrow button's right line");
    p.Fill({bl + 1, bt + 1, br - 1, bb - 1}, kAnyColour, "an arrow button's inside");
  }
}

// The label: a light grey panel, as the body around it, with its text in
// black; characters that would reach its right edge are not drawn.
void DrawLabel(Picture& p, const Screen& s) {
  const Rect panel = kLabel.Moved(s.dx, s.dy);
  p.Fill(panel, kLightGrey, "the label's panel");
  for (std::size_t i = 0; i < s.label.size() && static_cast<int>(i) < kLabelCells; ++i) {
    p.Glyph(kLabelTextX + s.dx + 8 * static_cast<int>(i), kLabelTextY + s.dy, s.label[i], kBlack,
            "the label's text");
  }
}

// The text in a row of 8x8 cells from (x, y), read back from the pixels of
// colour ink: each cell gives the printable character whose glyph has exactly
// that ink ('?' when none has), and the spaces at the end are dropped.
std::string ReadText(const IndexedImage& image, int x, int y, int cells, std::uint8_t ink) {
  std::string text;
  for (int cell = 0; cell < cells; ++cell) {
    platform::Glyph seen{};
    for (int row = 0; row < platform::kGlyphSize; ++row) {
      for (int col = 0; col < platform::kGlyphSize; ++col) {
        if (image.At(x + 8 * cell + col, y + row) == ink)
          seen[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80 >> col);
      }
    }
    char found = '?';
    for (int code = 32; code < 127; ++code) {
      if (HasArt(static_cast<std::uint8_t>(code)) &&
          ArtBits(static_cast<std::uint8_t>(code)) == seen) {
        found = static_cast<char>(code);
        break;
      }
    }
    text += found;
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The label's text as it reads on the screen.
std::string LabelText(const IndexedImage& image, int dx = 0, int dy = 0) {
  return ReadText(image, kLabelTextX + dx, kLabelTextY + dy, kLabelCells, kBlack);
}

// The inside of an arrow button: light grey, and black only where the glyph
// of code lies, turned a quarter turn counter-clockwise (so that the
// right-pointing triangle points up and the left-pointing one down), all of it
// inside.
void ExpectArrow(const IndexedImage& image, const Rect& button, std::uint8_t code,
                 const char* what) {
  SCOPED_TRACE(std::string(what) + " " + Name(button));
  const Rect inside = {button.left + 1, button.top + 1, button.right - 1, button.bottom - 1};
  // The turned glyph: its column c is the original's row c standing on its
  // left end, so that bit 0 (the rightmost pixel) comes to the top.
  const auto g = ArtBits(code);
  auto turned = [&](int col, int row) { return ((g[col] >> row) & 1) != 0; };
  Rect ink = {1000, 1000, -1, -1}, want = {1000, 1000, -1, -1};
  for (int y = inside.top; y <= inside.bottom; ++y) {
    for (int x = inside.left; x <= inside.right; ++x) {
      if (image.At(x, y) != kBlack) continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
             std::max(ink.bottom, y)};
    }
  }
  for (int row = 0; row < platform::kGlyphSize; ++row) {
    for (int col = 0; col < platform::kGlyphSize; ++col) {
      if (!turned(col, row)) continue;
      want = {std::min(want.left, col), std::min(want.top, row), std::max(want.right, col),
              std::max(want.bottom, row)};
    }
  }
  ASSERT_GE(want.right, 0) << "the font has no ink for code " << int(code);
  ASSERT_GE(ink.right, 0) << "no arrow drawn";
  const int ox = ink.left - want.left, oy = ink.top - want.top;
  for (int y = inside.top; y <= inside.bottom; ++y) {
    for (int x = inside.left; x <= inside.right; ++x) {
      const int col = x - ox, row = y - oy;
      const bool in_glyph = col >= 0 && col < 8 && row >= 0 && row < 8 && turned(col, row);
      const std::uint8_t c = image.At(x, y);
      if (c == (in_glyph ? kBlack : kLightGrey)) continue;
      ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(c) << ", should be "
                    << (in_glyph ? "the arrow's black" : "the light grey around the arrow")
                    << "; the arrow's ink spans " << Name(ink);
      return;
    }
  }
}

// Every pixel of the screen against the picture the facts give; the first
// differences are named by the part they belong to. The label's text and the
// arrows are also read on their own, so that a wrong one reads plainly.
void ExpectScreen(const IndexedImage& image, const Screen& s) {
  SCOPED_TRACE(Explain(s));
  EXPECT_EQ(LabelText(image, s.dx, s.dy), s.label) << "the label's text";
  Picture p;
  DrawWindow(p, kWindow.Moved(s.dx, s.dy), kTitle);
  DrawList(p, s);
  DrawButton(p, kAceptar.Moved(s.dx, s.dy), "Aceptar",
             s.aceptar_focused ? Look::kHighlighted : Look::kRaised);
  DrawLabel(p, s);
  ExpectPicture(image, p, "the screen");
  ExpectArrow(image, kUpButton.Moved(s.dx, s.dy), 16, "the up button's arrow");
  ExpectArrow(image, kDownButton.Moved(s.dx, s.dy), 17, "the down button's arrow");
}

// One step of a walk through the list: the first row's item, the rows, and
// what the label reads afterwards.
struct Step {
  int top;
  const char* rows;
  const char* label;
};

// From the first item, one Down (a key or an arrow button) at a time: the
// highlight walks to the seventh row, then the list scrolls under it; on
// "Monitor" nothing moves and the label shows it again.
constexpr std::array<Step, 9> kDownWalk = {{
    {0, "lS", "2. Disco Duro"},
    {0, "llS", "3. Procesador"},
    {0, "lllS", "4. Disquete"},
    {0, "llllS", "5. Cornetas"},
    {0, "lllllS", "6. Unidad de CDROM"},
    {0, "llllllS", "7. Mouse"},
    {1, "......S", "8. Teclado"},
    {2, "......S", "9. Monitor"},
    {2, "......S", "9. Monitor"},
}};

// From "Monitor" at the foot of the scrolled list, one Up at a time: the
// highlight walks to the first row, then the list scrolls back under it; on
// "Memoria" nothing moves and the label shows it again.
constexpr std::array<Step, 9> kUpWalk = {{
    {2, ".....Sl", "8. Teclado"},
    {2, "....Sll", "7. Mouse"},
    {2, "...Slll", "6. Unidad de CDROM"},
    {2, "..Sllll", "5. Cornetas"},
    {2, ".Slllll", "4. Disquete"},
    {2, "Sllllll", "3. Procesador"},
    {1, "S", "2. Disco Duro"},
    {0, "S", "1. Memoria"},
    {0, "S", "1. Memoria"},
}};

// The rows of a walk in a list that is not its window's Current view: the
// current row has the dotted outline where the focus mark would be.
std::string WithoutTheMark(std::string rows) {
  for (char& c : rows)
    if (c == 'S') c = 'd';
  return rows;
}

// Runs a script made of the actions of a walk, with a shot after each, and
// checks every shot against the walk's steps; the list is Current, or not.
void ExpectWalk(const std::string& before, const std::string& action,
                const std::array<Step, 9>& walk, const std::string& what,
                bool list_current = true) {
  SCOPED_TRACE(what);
  TempDir dir;
  std::string script = before;
  for (std::size_t i = 0; i < walk.size(); ++i)
    script += action + "shot step" + std::to_string(i + 1) + ".png\n";
  const RunResult run = RunHeadless("listdemo", script, dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  for (std::size_t i = 0; i < walk.size(); ++i) {
    SCOPED_TRACE("after " + std::to_string(i + 1) + " of them");
    const std::string rows = list_current ? walk[i].rows : WithoutTheMark(walk[i].rows);
    ExpectScreen(LoadShot(dir, "step" + std::to_string(i + 1) + ".png"),
                 {.top = walk[i].top, .rows = rows, .label = walk[i].label});
  }
}

TEST(Listdemo, StartsWithTheCountInTheLabelAndNineItemsBehindAScrollBar) {
  TempDir dir;
  const RunResult run = RunHeadless("listdemo", "move 500 400\nwait 20\nshot start.png\n", dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  const IndexedImage start = LoadShot(dir, "start.png");
  ExpectScreen(start, {});
  EXPECT_EQ(LabelText(start), "Caben: 7");
  // A few facts on their own, so that a wrong place reads plainly.
  EXPECT_EQ(start.At(104, 126), kWhite) << "the list's top left corner";
  EXPECT_EQ(start.At(103, 126), kLightGrey) << "the client area's first column, left of the list";
  EXPECT_EQ(start.At(204, 236), kBlack) << "the list's bottom right corner";
  EXPECT_EQ(start.At(205, 200), kLightGrey) << "the body right of the list";
  EXPECT_EQ(start.At(184, 180), kBlack) << "the trough's left line, 20 left of the list's right";
  EXPECT_EQ(start.At(183, 180), kWhite) << "the item area next to the trough";
  EXPECT_EQ(start.At(110, 220), kBlack) << "the seventh row's text (\"Mouse\")";
  EXPECT_EQ(ReadText(start, kTextLeft, 129, 9, kBlack), "Memoria") << "the first row";
  EXPECT_EQ(ReadText(start, kTextLeft, 144, 9, kBlack), "Disco Dur")
      << "the second row, cut at the scroll bar";
  EXPECT_EQ(ReadText(start, kTextLeft, 219, 9, kBlack), "Mouse") << "the seventh row";
  ExpectSame(start, LoadShot(dir, "final.png"), "final screen against the start");
}

// A click on an item makes it current, shows it on the blue bar and in the
// label, and gives the list the focus, so that the arrow keys after it go on
// from there; the row it leaves is painted again without the highlight. A
// click between rows or on the trough picks nothing and leaves the focus
// where it was (on the label, which ignores the arrow keys): the current row
// is marked with the dotted outline.
TEST(Listdemo, AClickOnAnItemShowsItOnTheBarAndInTheLabelAndGivesTheListTheFocus) {
  struct Case {
    const char* what;
    std::string script;
    Screen screen;
    Screen keys;  // after Down, Up and Down
  };
  const std::vector<Case> cases = {
      {"a click on Disquete",
       "click " + OnRow(3) + "\n",
       {.rows = "l..S", .label = "4. Disquete"},
       {.rows = "l..lS", .label = "5. Cornetas"}},
      {"a click on Memoria",
       "click " + OnRow(0) + "\n",
       {.rows = "S", .label = "1. Memoria"},
       {.rows = "lS", .label = "2. Disco Duro"}},
      {"a click on Memoria after Disquete",
       "click " + OnRow(3) + "\nclick " + OnRow(0) + "\n",
       {.rows = "S..l", .label = "1. Memoria"},
       {.rows = "lS.l", .label = "2. Disco Duro"}},
      {"a click on Mouse in the last row",
       "click " + OnRow(6) + "\n",
       {.rows = "l.....S", .label = "7. Mouse"},
       {.top = 1, .rows = ".....lS", .label = "8. Teclado"}},
      {"a click at the right end of Procesador's row",
       "click 181 162\n",
       {.rows = "l.S", .label = "3. Procesador"},
       {.rows = "l.lS", .label = "4. Disquete"}},
      {"a press on Memoria released on Disquete",
       "move " + OnRow(0) + "\npress\nmove " + OnRow(3) + "\nrelease\n",
       {.rows = "l..S", .label = "4. Disquete"},
       {.rows = "l..lS", .label = "5. Cornetas"}},
      {"a click between Memoria and Disco Duro", "click 140 140\n", {.rows = "d"}, {.rows = "d"}},
      {"a click between Disquete and Cornetas after Disquete",
       "click " + OnRow(3) + "\nclick 140 185\n",
       {.rows = "l..S", .label = "4. Disquete"},
       {.rows = "l..lS", .label = "5. Cornetas"}},
      {"a click on the trough above the arrow buttons",
       "click 193 150\n",
       {.rows = "d"},
       {.rows = "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless(
        "listdemo", c.script + "shot after.png\nkey Down\nkey Up\nkey Down\nshot keys.png\n", dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    const IndexedImage after = LoadShot(dir, "after.png");
    ExpectScreen(after, c.screen);
    {
      SCOPED_TRACE("after Down, Up and Down");
      ExpectScreen(LoadShot(dir, "keys.png"), c.keys);
    }
  }
  // The picked row on the blue bar, in pixels: Disquete's row (top 174)
  // blue at its bar's last column, white text on it.
  TempDir dir;
  const RunResult run = RunHeadless("listdemo", "click " + OnRow(3) + "\nshot picked.png\n", dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  const IndexedImage picked = LoadShot(dir, "picked.png");
  EXPECT_EQ(picked.At(kTextRight - 1, 174), kBlue) << "the bar's last column on Disquete's row";
  EXPECT_EQ(picked.At(kBarLeft, 184), kBlue) << "the bar's bottom left corner";
  EXPECT_EQ(ReadText(picked, kTextLeft, 174, 8, kWhite), "Disquete") << "white on the bar";
}

// The chain runs label, Aceptar, list, and the label has the focus at the
// start: the first Tab highlights Aceptar, the second takes its highlight and
// gives the list the focus, which highlights "Memoria"; the third gives it
// back to Aceptar and leaves the list's row outlined. Only the list takes the
// arrow keys, and Enter does nothing where it reaches no button.
TEST(Listdemo, TabWalksFromTheLabelToAceptarToTheListAndOnlyTheListTakesTheArrowKeys) {
  struct Case {
    const char* what;
    std::string keys;
    Screen screen;
  };
  const std::vector<Case> cases = {
      {"no key", "", {}},
      {"Down and Up with the label focused", "key Down\nkey Up\nkey Down\n", {}},
      {"Enter with the label focused", "key Enter\n", {}},
      {"one Tab", "key Tab\n", {.aceptar_focused = true}},
      {"Down and Up with Aceptar focused",
       "key Tab\nkey Down\nkey Up\nkey Down\n",
       {.aceptar_focused = true}},
      {"two Tabs", "key Tab\nkey Tab\n", {.rows = "S"}},
      {"Enter with the list focused", "key Tab\nkey Tab\nkey Enter\n", {.rows = "S"}},
      {"Up on Memoria with the list focused",
       "key Tab\nkey Tab\nkey Up\n",
       {.rows = "S", .label = "1. Memoria"}},
      {"three Tabs", "key Tab\nkey Tab\nkey Tab\n", {.rows = "d", .aceptar_focused = true}},
      {"Down after three Tabs",
       "key Tab\nkey Tab\nkey Tab\nkey Down\n",
       {.rows = "d", .aceptar_focused = true}},
      {"four Tabs", "key Tab\nkey Tab\nkey Tab\nkey Tab\n", {.rows = "S"}},
      {"Down after four Tabs",
       "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Down\n",
       {.rows = "lS", .label = "2. Disco Duro"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run =
        RunHeadless("listdemo", "move 500 400\n" + c.keys + "shot after.png\n", dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    ExpectScreen(LoadShot(dir, "after.png"), c.screen);
  }
}

// With the list focused, Down walks the highlight to the seventh row and
// then scrolls ("8. Teclado" after seven), and Up walks it back; Down on
// "Monitor" and Up on "Memoria" move nothing and show the same text again.
TEST(Listdemo, ArrowKeysWalkTheListAndScrollItAtBothEnds) {
  const std::string focus = "move 500 400\nkey Tab\nkey Tab\n";
  ExpectWalk(focus, "key Down\n", kDownWalk, "Down keys from Memoria");
  ExpectWalk(focus + Repeat("key Down\n", 8), "key Up\n", kUpWalk, "Up keys from Monitor");
}

// Each click on an arrow button moves the current item one step, as the
// arrow keys do, whichever control has the focus.
TEST(Listdemo, EachClickOnAnArrowButtonMovesTheCurrentItemOneStep) {
  const std::string down = "click " + kOnDownButton + "\n", up = "click " + kOnUpButton + "\n";
  ExpectWalk("", down, kDownWalk, "clicks on the down button from the start", false);
  ExpectWalk("key Tab\nkey Tab\n", down, kDownWalk,
             "clicks on the down button with the list focused");
  ExpectWalk(Repeat(down, 8), up, kUpWalk, "clicks on the up button from Monitor", false);

  // The up button on the first item moves nothing, draws no highlight and
  // shows "Memoria"; the arrow keys after a click on either button still go
  // to the label.
  struct Case {
    const char* what;
    std::string script;
    Screen screen;
  };
  const std::vector<Case> cases = {
      {"the up button at the start", up, {.label = "1. Memoria"}},
      {"the down button and Down", down + "key Down\n", {.rows = "ld", .label = "2. Disco Duro"}},
      {"the down button, the up button and Up",
       down + up + "key Up\nkey Down\n",
       {.rows = "dl", .label = "1. Memoria"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless("listdemo", c.script + "shot after.png\n", dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    ExpectScreen(LoadShot(dir, "after.png"), c.screen);
  }
}

// A held left button is reported on every event step, and each step on the
// down button shows it pressed for 100 milliseconds and moves one item: the
// press itself makes the first step, every later script action comes after
// one more, and the label follows each.
TEST(Listdemo, HoldingTheDownButtonStepsOneItemPerEventStep) {
  for (const int held_shots : {3, 9}) {
    SCOPED_TRACE(std::to_string(held_shots) + " shots while held");
    TempDir dir;
    std::string script = "move " + kOnDownButton + "\npress\n";
    for (int i = 1; i <= held_shots; ++i)
      script += "shot held" + std::to_string(i) + ".png\n";
    script += "release\nshot released.png\nwait 300\nshot later.png\n";
    const RunResult run = RunHeadless("listdemo", script, dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    for (int i = 1; i <= held_shots; ++i) {
      SCOPED_TRACE("after " + std::to_string(i) + " steps");
      const Step& s = kDownWalk[static_cast<std::size_t>(i - 1)];
      ExpectScreen(LoadShot(dir, "held" + std::to_string(i) + ".png"),
                   {.top = s.top, .rows = WithoutTheMark(s.rows), .label = s.label});
    }
    const Step& s = kDownWalk[static_cast<std::size_t>(std::min(held_shots, 8))];
    const IndexedImage released = LoadShot(dir, "released.png");
    {
      SCOPED_TRACE("after the release, one step more");
      ExpectScreen(released, {.top = s.top, .rows = WithoutTheMark(s.rows), .label = s.label});
    }
    ExpectSame(released, LoadShot(dir, "later.png"), "the screen a while after the release");
  }
}

// A click on a row gives the list the focus, taking Aceptar's highlight
// away, and the list goes on from the clicked item with the arrow keys; a
// click on an arrow button hands its command to the window and leaves the
// focus where it was: on the list, or on Aceptar, which keeps its highlight
// and ignores the keys.
TEST(Listdemo, AClickOnARowGivesTheListTheFocusAndOneOnAnArrowButtonLeavesIt) {
  struct Case {
    const char* what;
    std::string script;
    Screen screen;
  };
  const std::vector<Case> cases = {
      {"Disquete clicked with the list focused, then Down",
       "key Tab\nkey Tab\nclick " + OnRow(3) + "\nkey Down\n",
       {.rows = "l..lS", .label = "5. Cornetas"}},
      {"the down button clicked with the list focused, then Down",
       "key Tab\nkey Tab\nclick " + kOnDownButton + "\nkey Down\n",
       {.rows = "llS", .label = "3. Procesador"}},
      {"Cornetas clicked with the list focused, then Up twice",
       "key Tab\nkey Tab\nclick " + OnRow(4) + "\nkey Up\nkey Up\n",
       {.rows = "l.Sll", .label = "3. Procesador"}},
      {"Disquete clicked with Aceptar focused, then Down",
       "key Tab\nclick " + OnRow(3) + "\nkey Down\n",
       {.rows = "l..lS", .label = "5. Cornetas"}},
      {"the down button clicked with Aceptar focused, then Down",
       "key Tab\nclick " + kOnDownButton + "\nkey Down\n",
       {.rows = "ld", .label = "2. Disco Duro", .aceptar_focused = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless("listdemo", c.script + "shot after.png\n", dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    ExpectScreen(LoadShot(dir, "after.png"), c.screen);
  }
}

// Dragging the title bar repaints the window and its controls at the new
// place. The list keeps its first row and its current item, highlighted only
// if the list has the focus; the drag's click, outside the list, then paints
// the current row again with a dotted outline, unless the list is Current
// with the focus mark (after Tab or a click on a row), which stays on it.
// The list goes on from there at its new place, and the close box there ends
// the program.
TEST(Listdemo, ADragKeepsTheListsScrollPositionAndCurrentItem) {
  constexpr int dx = 50, dy = 60;
  const std::string drag =
      "move 200 110\npress\nmove " + At(200 + dx, 110 + dy) + "\nrelease\nshot moved.png\n";
  struct Case {
    const char* what;
    std::string before, after;
    Screen moved, then;
  };
  const std::vector<Case> cases = {
      {"at the start, then a click on Cornetas",
       "",
       "click " + OnRow(4, dx, dy) + "\n",
       {.dx = dx, .dy = dy, .rows = "d"},
       {.dx = dx, .dy = dy, .rows = "l...S", .label = "5. Cornetas"}},
      {"after a click on Disquete, then a click on the down button",
       "click " + OnRow(3) + "\n",
       "click " + At(193 + dx, 224 + dy) + "\n",
       {.dx = dx, .dy = dy, .rows = "...S", .label = "4. Disquete"},
       {.dx = dx, .dy = dy, .rows = "...lS", .label = "5. Cornetas"}},
      {"with the list focused and scrolled to Teclado, then Down and Up",
       "key Tab\nkey Tab\n" + Repeat("key Down\n", 7),
       "key Down\nkey Up\n",
       {.dx = dx, .dy = dy, .top = 1, .rows = "......S", .label = "8. Teclado"},
       {.dx = dx, .dy = dy, .top = 2, .rows = ".....Sl", .label = "8. Teclado"}},
      {"with Aceptar focused, then a click on Memoria",
       "key Tab\n",
       "click " + OnRow(0, dx, dy) + "\n",
       {.dx = dx, .dy = dy, .rows = "d", .aceptar_focused = true},
       {.dx = dx, .dy = dy, .rows = "S", .label = "1. Memoria"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("dragged ") + c.what);
    TempDir dir;
    const RunResult run = RunHeadless(
        "listdemo", c.before + drag + c.after + "shot then.png\nclick " + OnCloseBox(dx, dy) + "\n",
        dir);
    ExpectEndedByItself(run, kStartLine);
    {
      SCOPED_TRACE("after the drag");
      ExpectScreen(LoadShot(dir, "moved.png"), c.moved);
    }
    {
      SCOPED_TRACE("after " + c.after);
      ExpectScreen(LoadShot(dir, "then.png"), c.then);
    }
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen after closing the moved window");
  }
}

// "Aceptar" (clicked, or Enter while it has the focus), Escape from any
// state and the close box end the program with code 0; the controls and the
// window put back what was under them, and no row of the list is left on the
// desktop, also when the list had the focus.
TEST(Listdemo, AceptarEscapeAndTheCloseBoxEndTheProgramWithTheBareDesktop) {
  const std::string focus_list = "key Tab\nkey Tab\n";
  const std::string scrolled = focus_list + Repeat("key Down\n", 8);
  const std::string close = "click " + OnCloseBox() + "\n";
  struct Case {
    const char* what;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"Aceptar at the start", "click " + kOnAceptar + "\n"},
      {"Enter on Aceptar after one Tab", "key Tab\nkey Enter\n"},
      {"Enter on Aceptar after a click on Disquete and Shift-Tab",
       "key Tab\nclick " + OnRow(3) + "\nkey Shift-Tab\nkey Enter\n"},
      {"Aceptar with the list focused", focus_list + "click " + kOnAceptar + "\n"},
      {"Aceptar with the list scrolled", scrolled + "click " + kOnAceptar + "\n"},
      {"Aceptar after a click on Disquete", "click " + OnRow(3) + "\nclick " + kOnAceptar + "\n"},
      {"Escape at the start", "key Esc\n"},
      {"Escape after one Tab", "key Tab\nkey Esc\n"},
      {"Escape with the list focused", focus_list + "key Esc\n"},
      {"Escape with the list scrolled", scrolled + "key Esc\n"},
      {"Escape after three Tabs", "key Tab\nkey Tab\nkey Tab\nkey Esc\n"},
      {"Escape after a click on Disquete", "click " + OnRow(3) + "\nkey Esc\n"},
      {"Escape after the down button was held",
       "move " + kOnDownButton + "\npress\nwait 50\nrelease\nkey Esc\n"},
      {"Escape after a press on Aceptar released elsewhere",
       "move " + kOnAceptar + "\npress\nmove 500 400\nrelease\nkey Esc\n"},
      {"the close box at the start", close},
      {"the close box after one Tab", "key Tab\n" + close},
      {"the close box with the list focused", focus_list + close},
      {"the close box with the list focused on Cornetas",
       focus_list + Repeat("key Down\n", 4) + close},
      {"the close box with the list scrolled", scrolled + close},
      {"the close box after a click on Disquete", "click " + OnRow(3) + "\n" + close},
      {"the close box with the list focused after a click on Disquete",
       focus_list + "click " + OnRow(3) + "\n" + close},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless("listdemo", c.script, dir);
    ExpectEndedByItself(run, kStartLine);
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the final screen");
  }
}

// After a few list actions, dragged to every edge of the screen and back,
// the window keeps its size and carries its controls; closing it leaves the
// bare desktop, bit for bit.
TEST(Listdemo, DraggedToEveryEdgeAndBackThenClosedLeavesTheBareDesktop) {
  struct Case {
    const char* what;
    std::string close;
  };
  const std::vector<Case> cases = {{"closed by its close box", Click(At(390, 110))},
                                   {"closed by Escape", Key("Esc")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string act = Key("Tab", 2) + Key("Down", 8) + Key("Up", 3);
    const RunResult run =
        RunHeadless("listdemo", act + DragToEveryEdgeAndBack(150, 105) + c.close, dir);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen after closing the dragged window");
  }
}

}  // namespace
}  // namespace guikit::testing
