// agenda as a user sees it: a window at (20, 20) titled "Kestrovan Agenda
// v0.1" with an empty list on the left, and on the right a line holding one
// space above the buttons "Agregar", "Eliminar" and "Salir". A text typed
// into the line goes to the top of the list when "Agregar" is pressed, and
// the line is cleared again; "Eliminar" and Escape do nothing; "Salir" and
// the close box end the program and put the desktop back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "guikit/machine/font.h"
#include "support/glyph_art.h"
#include "support/run_program.h"
#include "support/screen_model.h"

namespace guikit::testing {
namespace {

using platform::IndexedImage;

// The program starts the graphics once, in the toolkit's initialisation.
constexpr char kStartLine[] = "Modo Grafico [ OK ]\n";
constexpr char kTitle[] = "Kestrovan Agenda v0.1";

// The window's outer rectangle; its client area is (23, 41)-(296, 203).
constexpr Rect kWindow = {20, 20, 300, 207};
// The list box: 110 x 150 at (5, 10) of the client area; ten rows of 15
// pixels whose tops start 3 below its top edge; text from x = 33.
constexpr Rect kList = {28, 51, 138, 201};
constexpr int kRows = 10, kFirstRowTop = 54, kRowPitch = 15, kItemTextX = 33;
// The item text stays left of x2 - 2, or of x2 - 20 when the scroll bar shows.
constexpr int kTextLimit = 136, kTextLimitWithBar = 118;
// The input line: 120 pixels wide at (130, 15), 22 high, with its 8-pixel
// cells starting at x1 + 5 on the text row.
constexpr Rect kLine = {153, 56, 273, 78};
constexpr int kLineCells = 14, kFirstCellX = 158, kLineTextY = 63;

struct ButtonFacts {
  const char* caption;  // code page 437
  Rect rect;
};
// Eleven characters each: 114 x 22 pixels.
constexpr ButtonFacts kAdd = {"\x01 Agregar  ", {153, 91, 267, 113}};
constexpr ButtonFacts kDelete = {"\x02 Eliminar ", {153, 131, 267, 153}};
constexpr ButtonFacts kExit = {" -> Salir  ", {153, 171, 267, 193}};

// Points well inside the targets, clear of the 1-based hit tests' edges.
const std::string kOnLine = At(213, 67);
const std::string kOnAdd = At(210, 102);
const std::string kOnDelete = At(210, 142);
const std::string kOnExit = At(210, 182);
const std::string kOnCloseBox = At(290, 30);  // the box spans (282, 23)-(298, 38)
const std::string kOnBody = At(200, 122);     // between "Agregar" and "Eliminar"
std::string OnRow(int row) {
  return At(60, kFirstRowTop + kRowPitch * row + 4);
}

int RowTop(int row) {
  return kFirstRowTop + kRowPitch * row;
}

// ---------------------------------------------------------------------------
// What the screen should show.

// How a row of the list was last painted, when not with the rest of the list:
// on the blue bar with white text, or cleared to white with black text; both
// carry their text at the row's top, as the rows painted with the list. An
// outlined row is a cleared one with a dotted black outline.
enum class Mark { kSelected, kCleared, kOutlined };

struct ListLook {
  std::vector<std::string> entries;  // newest first, as stored
  int top = 0;                       // the entry shown in the first row
  std::map<int, Mark> marks;         // by row
};

struct LineLook {
  std::string cells = " ";  // the text shown from the first visible character
  int cursor = -1;          // the cell under the block cursor, -1 for none
};

struct Screen {
  ListLook list;
  LineLook line;
  Look add = Look::kRaised, del = Look::kRaised, exit = Look::kRaised;

  Screen& Entries(std::vector<std::string> e) {
    list.entries = std::move(e);
    return *this;
  }
  Screen& Top(int t) {
    list.top = t;
    return *this;
  }
  Screen& Marks(std::map<int, Mark> m) {
    list.marks = std::move(m);
    return *this;
  }
  Screen& Line(std::string cells, int cursor) {
    line = {std::move(cells), cursor};
    return *this;
  }
  Screen& Cursor(int cell) {
    line.cursor = cell;
    return *this;
  }
  Screen& Highlight(Look Screen::*button) {
    this->*button = Look::kHighlighted;
    return *this;
  }
};

// The input line: white field, light outer and black inner frame, black
// top and left and white right and bottom lines inside them; the black text
// one character a cell, and the block cursor in black with the character
// under it in white.
void DrawLine(Picture& p, const LineLook& line) {
  const int l = kLine.left, t = kLine.top, r = kLine.right, b = kLine.bottom;
  p.Fill(kLine, kWhite, "the input line");
  p.Fill({l, t, r, t}, kWhite, "the line's outer frame");
  p.Fill({l, b, r, b}, kWhite, "the line's outer frame");
  p.Fill({l, t, l, b}, kWhite, "the line's outer frame");
  p.Fill({r, t, r, b}, kWhite, "the line's outer frame");
  p.Fill({l + 1, t + 1, r - 1, t + 1}, kBlack, "the line's inner frame");
  p.Fill({l + 1, b - 1, r - 1, b - 1}, kBlack, "the line's inner frame");
  p.Fill({l + 1, t + 1, l + 1, b - 1}, kBlack, "the line's inner frame");
  p.Fill({r - 1, t + 1, r - 1, b - 1}, kBlack, "the line's inner frame");
  p.Fill({l + 2, t + 2, r - 2, t + 2}, kBlack, "the line's dark top line");
  p.Fill({l + 2, t + 2, l + 2, b - 2}, kBlack, "the line's dark left line");
  p.Fill({r - 2, t + 2, r - 2, b - 2}, kWhite, "the line's light right line");
  p.Fill({l + 2, b - 2, r - 2, b - 2}, kWhite, "the line's light bottom line");
  for (int i = 0; i < static_cast<int>(line.cells.size()) && i < kLineCells; ++i)
    p.Glyph(kFirstCellX + 8 * i, kLineTextY, line.cells[i], kBlack, "the line's text");
  if (line.cursor < 0) return;
  const int x = kFirstCellX + 8 * line.cursor;
  p.Glyph(x, kLineTextY, static_cast<char>(219), kBlack, "the line's cursor");
  if (line.cursor < static_cast<int>(line.cells.size()))
    p.Glyph(x, kLineTextY, line.cells[line.cursor], kWhite, "the character under the cursor");
}

// An item's text from x = 33 at row top y, a character only while it ends
// left of the text limit.
void DrawItemText(Picture& p, const std::string& text, int y, int limit, std::uint8_t c) {
  int x = kItemTextX;
  for (char ch : text) {
    if (x + 8 >= limit) continue;
    p.Glyph(x, y, ch, c, "an entry's text");
    x += 8;
  }
}

// An arrow button of the scroll bar, raised; its arrow is checked apart.
void DrawArrowButton(Picture& p, const Rect& b) {
  p.Fill({b.left, b.top, b.right, b.top}, kWhite, "an arrow button's light top line");
  p.Fill({b.left, b.top, b.left, b.bottom}, kWhite, "an arrow button's light left line");
  p.Fill({b.left, b.bottom, b.right, b.bottom}, kBlack, "an arrow button's dark bottom line");
  p.Fill({b.right, b.top, b.right, b.bottom}, kBlack, "an arrow button's dark right line");
  p.Allow({b.left + 1, b.top + 1, b.right - 1, b.bottom - 1}, kBlack);
}

constexpr Rect kUpButton = {119, 161, 135, 179}, kDownButton = {119, 181, 135, 198};

// The list box: white, a raised ridge for a frame (light outside at the top
// and left, dark inside there, the reverse at the bottom and right), the
// entries from the top one down, one a row, the marked rows, and the sunken
// light grey scroll bar with its two arrow buttons when the entries do not
// all fit.
void DrawList(Picture& p, const ListLook& list) {
  const int l = kList.left, t = kList.top, r = kList.right, b = kList.bottom;
  const int count = static_cast<int>(list.entries.size());
  const bool bar = count > kRows;
  const int limit = bar ? kTextLimitWithBar : kTextLimit;
  p.Fill(kList, kWhite, "the list");
  p.Fill({l, t, r, t}, kWhite, "the list's light top edge");
  p.Fill({l, t, l, b}, kWhite, "the list's light left edge");
  p.Fill({l + 1, b - 1, r - 1, b - 1}, kWhite, "the list's light inner bottom line");
  p.Fill({r - 1, t + 1, r - 1, b - 1}, kWhite, "the list's light inner right line");
  p.Fill({l, b, r, b}, kBlack, "the list's dark bottom edge");
  p.Fill({r, t, r, b}, kBlack, "the list's dark right edge");
  p.Fill({l + 1, t + 1, r - 1, t + 1}, kBlack, "the list's dark inner top line");
  p.Fill({l + 1, t + 1, l + 1, b - 1}, kBlack, "the list's dark inner left line");
  for (int row = 0; row < kRows && list.top + row < count; ++row) {
    if (list.marks.count(row) == 0)
      DrawItemText(p, list.entries[list.top + row], RowTop(row), limit, kBlack);
  }
  for (const auto& [row, mark] : list.marks) {
    const Rect band = {l + 3, RowTop(row), limit - 1, RowTop(row) + 10};
    const bool has_entry = list.top + row < count;
    p.Fill(band, mark == Mark::kSelected && has_entry ? kBlue : kWhite, "a marked row");
    if (mark == Mark::kOutlined || !has_entry) {
      // Dotted: each pixel of the outline black or a white gap.
      p.Outline(band, kBlack, "a dotted row outline");
      p.Allow({band.left, band.top, band.right, band.top}, kWhite);
      p.Allow({band.left, band.bottom, band.right, band.bottom}, kWhite);
      p.Allow({band.left, band.top, band.left, band.bottom}, kWhite);
      p.Allow({band.right, band.top, band.right, band.bottom}, kWhite);
    }
    if (has_entry) {
      DrawItemText(p, list.entries[list.top + row], RowTop(row), limit,
                   mark == Mark::kSelected ? kWhite : kBlack);
    }
  }
  if (!bar) return;
  p.Fill({limit, t + 2, r - 2, b - 2}, kLightGrey, "the scroll bar");
  p.Fill({limit, t + 2, r - 2, t + 2}, kBlack, "the scroll bar's dark top line");
  p.Fill({limit, t + 2, limit, b - 2}, kBlack, "the scroll bar's dark left line");
  p.Fill({limit, b - 2, r - 2, b - 2}, kWhite, "the scroll bar's light bottom line");
  p.Fill({r - 2, t + 2, r - 2, b - 2}, kWhite, "the scroll bar's light right line");
  // The thumb, raised, in the track from y 54 to 159 (106 rows) above the
  // arrow buttons: its share of the track is the ten rows' share of the
  // entries, its place the share of the entries above the first row.
  const int size = 106 * kRows / count;
  const int thumb_top = 54 + std::min(106 * list.top / count, 106 - size);
  const Rect thumb = {limit + 1, thumb_top, r - 3, thumb_top + size - 1};
  p.Fill({thumb.left, thumb.top, thumb.right, thumb.top}, kWhite, "the thumb's top line");
  p.Fill({thumb.left, thumb.top, thumb.left, thumb.bottom}, kWhite, "the thumb's left line");
  p.Fill({thumb.left, thumb.bottom, thumb.right, thumb.bottom}, kBlack, "the thumb's bottom line");
  p.Fill({thumb.right, thumb.top, thumb.right, thumb.bottom}, kBlack, "the thumb's right line");
  DrawArrowButton(p, kUpButton);
  DrawArrowButton(p, kDownButton);
}

std::string Describe(const Screen& s) {
  std::string d = "entries [";
  for (const std::string& e : s.list.entries)
    d += "\"" + e + "\" ";
  d += "] from " + std::to_string(s.list.top) + ", line \"" + s.line.cells + "\" cursor " +
       std::to_string(s.line.cursor);
  return d;
}

// Every pixel of the screen against the picture the facts give; the first
// differences are named by the part they belong to.
void ExpectScreen(const IndexedImage& image, const Screen& s) {
  Picture p;
  DrawWindow(p, kWindow, kTitle);
  DrawList(p, s.list);
  DrawLine(p, s.line);
  DrawButton(p, kAdd.rect, kAdd.caption, s.add);
  DrawButton(p, kDelete.rect, kDelete.caption, s.del);
  DrawButton(p, kExit.rect, kExit.caption, s.exit);
  ExpectPicture(image, p, Describe(s));
}

// The arrow of a scroll-bar button: exactly the pixels of the font's
// triangle glyph turned a quarter turn counter-clockwise, in black, inside
// the button.
void ExpectArrow(const IndexedImage& image, const Rect& button, std::uint8_t code,
                 const char* what) {
  std::set<std::pair<int, int>> want, got;
  const auto g = ArtBits(code);
  for (int row = 0; row < platform::kGlyphSize; ++row) {
    for (int col = 0; col < platform::kGlyphSize; ++col) {
      if ((g[row] >> (7 - col)) & 1) want.insert({row, 7 - col});
    }
  }
  for (int y = button.top + 1; y < button.bottom; ++y) {
    for (int x = button.left + 1; x < button.right; ++x) {
      if (image.At(x, y) == kBlack) got.insert({x, y});
    }
  }
  ASSERT_FALSE(want.empty());
  ASSERT_EQ(got.size(), want.size()) << what << ": black pixels inside the button";
  const auto shift = [](const std::set<std::pair<int, int>>& s) {
    int min_x = s.begin()->first, min_y = s.begin()->second;
    for (const auto& [x, y] : s)
      min_x = std::min(min_x, x), min_y = std::min(min_y, y);
    std::set<std::pair<int, int>> out;
    for (const auto& [x, y] : s)
      out.insert({x - min_x, y - min_y});
    return out;
  };
  EXPECT_EQ(shift(got), shift(want)) << what << " is not the turned triangle";
}

// A dotted outline around a row's band: each of its four sides has ink and
// gaps.
void ExpectDottedOutline(const IndexedImage& image, int row, int limit) {
  const int l = kList.left + 3, r = limit - 1, t = RowTop(row), b = RowTop(row) + 10;
  struct Side {
    const char* name;
    Rect r;
  };
  for (const Side& side : {Side{"top", {l, t, r, t}}, Side{"bottom", {l, b, r, b}},
                           Side{"left", {l, t, l, b}}, Side{"right", {r, t, r, b}}}) {
    int ink = 0, gaps = 0;
    for (int y = side.r.top; y <= side.r.bottom; ++y) {
      for (int x = side.r.left; x <= side.r.right; ++x)
        (image.At(x, y) == kWhite ? gaps : ink) += 1;
    }
    EXPECT_GT(ink, 0) << "the outline's " << side.name << " side on row " << row << " has no ink";
    EXPECT_GT(gaps, 0) << "the outline's " << side.name << " side on row " << row
                       << " is not dotted";
  }
}

// The stored form of a text typed into the fresh line: typing goes in front
// of its one space.
std::string Typed(const std::string& text) {
  return text + " ";
}

// A press on a button dragged off onto the body and released there.
std::string PressReleasedElsewhere(const std::string& where) {
  return "move " + where + "\npress\nmove " + kOnBody + "\nrelease\n";
}

// ---------------------------------------------------------------------------

TEST(Agenda, StartsWithAnEmptyListALineOfOneSpaceAndThreeRaisedButtons) {
  TempDir dir;
  const RunResult run = RunHeadless("agenda", "move 500 400\nwait 20\n" + Shot("start.png"), dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  const IndexedImage start = LoadShot(dir, "start.png");
  ExpectScreen(start, {});
  // A few of the facts on their own, so that a wrong place reads plainly.
  EXPECT_EQ(start.At(28, 51), kWhite) << "the list's top left corner";
  EXPECT_EQ(start.At(138, 201), kBlack) << "the list's bottom right corner";
  EXPECT_EQ(start.At(139, 120), kLightGrey) << "the body right of the list";
  EXPECT_EQ(start.At(153, 56), kWhite) << "the line's top left corner";
  EXPECT_EQ(start.At(272, 77), kBlack) << "the line's inner frame, bottom right";
  EXPECT_EQ(start.At(274, 67), kLightGrey) << "the body right of the line";
  EXPECT_EQ(start.At(267, 113), kWhite) << "the bottom right corner of Agregar";
  EXPECT_EQ(start.At(153, 131), kWhite) << "the top left corner of Eliminar";
  EXPECT_EQ(start.At(153, 194), kLightGrey) << "the body under Salir";
  ExpectSame(start, LoadShot(dir, "final.png"), "final screen against the start");
}

// However the text gets into the line and however the add button is
// pressed, the entry shows in the first row and the line holds its single
// space again, with the cursor at the start when the line has the focus.
TEST(Agenda, AddsTheLineTextAsTheFirstEntryAndClearsTheLine) {
  struct Case {
    const char* what;
    std::string script;  // "typed.png" is shot before the add, if at all
    std::optional<Screen> typed;
    Screen added;
  };
  const Screen uno_typed = Screen().Marks({{0, Mark::kOutlined}}).Line(Typed("Uno"), 3);
  const std::vector<Case> cases = {
      {"typed after a click into the line, added by a click",
       Click(kOnLine) + Type("Uno") + Shot("typed.png") + Click(kOnAdd), uno_typed,
       Screen().Entries({Typed("Uno")}).Cursor(0)},
      {"typed after two Tabs, added by a click",
       Key("Tab", 2) + Type("Uno") + Shot("typed.png") + Click(kOnAdd), uno_typed,
       Screen().Entries({Typed("Uno")}).Cursor(0)},
      {"nothing typed, added by a click", Click(kOnAdd), {}, Screen().Entries({" "})},
      {"typed after two Tabs, added by Enter after a third Tab",
       Key("Tab", 2) + Type("Uno") + Key("Tab") + Shot("typed.png") + Key("Enter"),
       Screen().Marks({{0, Mark::kOutlined}}).Line(Typed("Uno"), -1).Highlight(&Screen::add),
       Screen().Entries({Typed("Uno")}).Highlight(&Screen::add)},
      {"nothing typed, added by Enter after three Tabs",
       Key("Tab", 3) + Key("Enter"),
       {},
       Screen().Entries({" "}).Highlight(&Screen::add)},
      {"nothing typed, added by Enter once a press released elsewhere made it Current",
       PressReleasedElsewhere(kOnAdd) + Shot("typed.png") + Key("Enter"),
       Screen().Marks({{0, Mark::kOutlined}}), Screen().Entries({" "})},
      {"typed after a click into the line, added by Enter once a press released elsewhere made "
       "it Current",
       Click(kOnLine) + Type("Uno") + PressReleasedElsewhere(kOnAdd) + Key("Enter"),
       {},
       Screen().Entries({Typed("Uno")}).Highlight(&Screen::add)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless("agenda", c.script + Shot("added.png"), dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    if (c.typed) {
      SCOPED_TRACE("before the add");
      ExpectScreen(LoadShot(dir, "typed.png"), *c.typed);
    }
    ExpectScreen(LoadShot(dir, "added.png"), c.added);
  }
}

// Each entry goes into the first row and pushes the older ones down a row;
// the line starts afresh each time, so the next text typed shows from its
// first cell with the cursor behind it.
TEST(Agenda, PutsEachNewEntryAboveTheOlderOnes) {
  TempDir dir;
  const RunResult run =
      RunHeadless("agenda",
                  Click(kOnLine) + Type("Uno") + Click(kOnAdd) + Shot("one.png") + Type("Dos") +
                      Click(kOnAdd) + Shot("two.png") + Type("Tres") + Click(kOnAdd) +
                      Shot("three.png") + Type("X") + Shot("typing.png"),
                  dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  const std::vector<std::string> three = {Typed("Tres"), Typed("Dos"), Typed("Uno")};
  {
    SCOPED_TRACE("after one add");
    ExpectScreen(LoadShot(dir, "one.png"), Screen().Entries({Typed("Uno")}).Cursor(0));
  }
  {
    SCOPED_TRACE("after two adds");
    ExpectScreen(LoadShot(dir, "two.png"),
                 Screen().Entries({Typed("Dos"), Typed("Uno")}).Cursor(0));
  }
  {
    SCOPED_TRACE("after three adds");
    ExpectScreen(LoadShot(dir, "three.png"), Screen().Entries(three).Cursor(0));
  }
  {
    SCOPED_TRACE("typing after the third add");
    ExpectScreen(LoadShot(dir, "typing.png"), Screen().Entries(three).Line(Typed("X"), 1));
  }
}

// Ten entries fill the ten rows without a scroll bar; the eleventh brings
// the scroll bar with its two arrow buttons, the rows show the newest ten,
// and a Down on the last row scrolls the list by one entry.
TEST(Agenda, ShowsTheScrollBarFromTheEleventhEntryOn) {
  const std::vector<std::string> names = {"Lunes",   "Martes", "Miercoles", "Jueves",
                                          "Viernes", "Sabado", "Domingo",   "Enero",
                                          "Febrero", "Marzo",  "Abril"};
  std::string script = Click(kOnLine);
  std::vector<std::string> entries;  // newest first
  for (std::size_t i = 0; i < names.size(); ++i) {
    script += Type(names[i]) + Click(kOnAdd);
    entries.insert(entries.begin(), Typed(names[i]));
    if (entries.size() == 10) script += Shot("ten.png");
  }
  script += Shot("eleven.png") + Click(OnRow(9)) + Shot("picked.png") + Key("Down") +
            Shot("scrolled.png") + Key("Down") + Shot("at_the_end.png");
  TempDir dir;
  const RunResult run = RunHeadless("agenda", script, dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);

  const std::vector<std::string> ten(entries.begin() + 1, entries.end());
  const IndexedImage ten_shot = LoadShot(dir, "ten.png");
  {
    SCOPED_TRACE("ten entries");
    ExpectScreen(ten_shot, Screen().Entries(ten).Cursor(0));
    EXPECT_EQ(ten_shot.At(120, 170), kWhite) << "where the scroll bar would be";
  }
  const IndexedImage eleven = LoadShot(dir, "eleven.png");
  {
    SCOPED_TRACE("eleven entries");
    ExpectScreen(eleven, Screen().Entries(entries).Cursor(0));
    EXPECT_EQ(eleven.At(125, 100), kLightGrey) << "the scroll bar's trough";
    // The thumb: 96 of the track's 106 rows for ten of eleven entries.
    EXPECT_EQ(eleven.At(125, 53), kBlack) << "the trough's top line";
    EXPECT_EQ(eleven.At(125, 54), kWhite) << "the thumb's top line";
    EXPECT_EQ(eleven.At(125, 149), kBlack) << "the thumb's bottom line";
    EXPECT_EQ(eleven.At(125, 150), kLightGrey) << "the track under the thumb";
    ExpectArrow(eleven, kUpButton, 16, "the up button's arrow");
    ExpectArrow(eleven, kDownButton, 17, "the down button's arrow");
  }
  {
    SCOPED_TRACE("the tenth row picked");
    ExpectScreen(LoadShot(dir, "picked.png"),
                 Screen().Entries(entries).Marks({{0, Mark::kCleared}, {9, Mark::kSelected}}));
  }
  const Screen scrolled = Screen().Entries(entries).Top(1).Marks({{9, Mark::kSelected}});
  {
    SCOPED_TRACE("Down on the tenth row");
    const IndexedImage shot = LoadShot(dir, "scrolled.png");
    ExpectScreen(shot, scrolled);
    // Scrolled by one of eleven: the thumb 9 rows lower, to the track's foot.
    EXPECT_EQ(shot.At(125, 62), kLightGrey) << "the track above the thumb";
    EXPECT_EQ(shot.At(125, 63), kWhite) << "the thumb's top line";
    EXPECT_EQ(shot.At(125, 158), kBlack) << "the thumb's bottom line";
  }
  {
    SCOPED_TRACE("Down on the last entry");
    ExpectScreen(LoadShot(dir, "at_the_end.png"), scrolled);
  }
}

// Fourteen entries that look the same above a last one, and the down arrow
// held for three seconds: each turn of the held button moves the bar a row
// or scrolls the list by one, 100 ms a turn, so the bar reaches the last
// entry, although the screen does not change while the list scrolls through
// the same rows. A shot taken while the arrow is held changes nothing of it.
TEST(Agenda, TheDownArrowHeldOverEntriesThatLookTheSameReachesTheLastOneShotOrNot) {
  std::string fill = Click(kOnLine) + Type("z") + Click(kOnAdd);
  for (int i = 0; i < 14; ++i)
    fill += Type("x") + Click(kOnAdd);
  std::vector<std::string> entries(14, "x");
  entries.push_back("z");
  const std::string on_arrow = Move(At(127, 190));
  struct Case {
    const char* what;
    std::string hold;
  };
  const Case cases[] = {
      {"held", "press\nwait 3000\nrelease\n"},
      {"held with a shot halfway",
       "press\nwait 1500\n" + Shot("halfway.png") + "wait 1490\nrelease\n"},
  };
  std::vector<IndexedImage> finals;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless("agenda", fill + on_arrow + c.hold, dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    finals.push_back(LoadShot(dir, "final.png"));
    ExpectScreen(finals.back(), Screen().Entries(entries).Top(5).Marks(
                                    {{0, Mark::kCleared}, {9, Mark::kSelected}}));
  }
  ExpectSame(finals[0], finals[1], "the final screens with and without the shot");
}

// An entry wider than the list shows only the characters that end left of
// the text limit: twelve without the scroll bar, ten with it. The line
// scrolls one character at a time while it is typed.
TEST(Agenda, CutsAnEntryWiderThanTheListAtTheTextLimit) {
  const std::string text = "ABCDEFGHIJKLMNOPQ";
  struct Case {
    const char* what;
    int blanks_before;  // entries of one space added first
    int limit;
    int shown;
  };
  for (const Case& c : {Case{"without the scroll bar", 0, kTextLimit, 12},
                        Case{"with the scroll bar", 10, kTextLimitWithBar, 10}}) {
    SCOPED_TRACE(c.what);
    std::string script;
    std::vector<std::string> entries;
    for (int i = 0; i < c.blanks_before; ++i) {
      script += Click(kOnAdd);
      entries.push_back(" ");
    }
    script += Click(kOnLine) + Type(text) + Shot("typed.png") + Click(kOnAdd) + Shot("added.png");
    TempDir dir;
    const RunResult run = RunHeadless("agenda", script, dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    {
      SCOPED_TRACE("typed");
      ExpectScreen(
          LoadShot(dir, "typed.png"),
          Screen().Entries(entries).Marks({{0, Mark::kOutlined}}).Line(Typed(text).substr(4), 13));
    }
    entries.insert(entries.begin(), Typed(text));
    const IndexedImage added = LoadShot(dir, "added.png");
    ExpectScreen(added, Screen().Entries(entries).Cursor(0));
    // The row's last character ends just left of the limit; nothing is right of it.
    const int last_left = kItemTextX + 8 * (c.shown - 1);
    int ink_after = 0, ink_in_last = 0;
    for (int y = RowTop(0); y < RowTop(0) + 8; ++y) {
      for (int x = last_left; x < c.limit; ++x)
        (x < last_left + 8 ? ink_in_last : ink_after) += added.At(x, y) == kBlack;
    }
    EXPECT_GT(ink_in_last, 0) << "character " << c.shown << " ('" << text[c.shown - 1]
                              << "') missing at x = " << last_left;
    EXPECT_EQ(ink_after, 0) << "ink right of character " << c.shown << " in the first row";
  }
}

// A click on the delete button, Enter on it, and Escape whichever control
// is Current leave the screen as it was, and the text in the line and the
// entries are still there for the next add. The line is Current after the
// setup, with its cursor; one Tab leaves it.
TEST(Agenda, TheDeleteButtonAndEscapeChangeNothing) {
  const std::string setup =
      Click(kOnLine) + Type("Uno") + Click(kOnAdd) + Type("Dos") + Click(kOnAdd) + Type("Tres");
  const std::vector<std::string> three = {Typed("Tres"), Typed("Dos"), Typed("Uno")};
  struct Case {
    const char* what;
    std::string before;  // after the setup, before the shot
    std::string action;
    Screen added;  // after a click on the add button that follows
  };
  const std::vector<Case> cases = {
      {"a click on the delete button", Click(kOnBody), Click(kOnDelete),
       Screen().Entries(three).Cursor(0)},
      {"a click on the delete button with the list Current", Click(OnRow(1)) + Click(kOnBody),
       Click(kOnDelete), Screen().Entries(three).Marks({{0, Mark::kSelected}})},
      {"Enter on the delete button", Key("Tab", 2), Key("Enter"),
       Screen().Entries(three).Highlight(&Screen::del)},
      {"Escape with the line Current", "", Key("Esc"), Screen().Entries(three).Cursor(0)},
      {"Escape with the line focused by the Tab walk", Key("Tab", 5), Key("Esc"),
       Screen().Entries(three).Cursor(0)},
      {"Escape with the list Current", Click(OnRow(0)), Key("Esc"),
       Screen().Entries(three).Marks({{0, Mark::kSelected}})},
      {"Escape with the list focused by the Tab walk", Key("Tab", 4), Key("Esc"),
       Screen().Entries(three).Marks({{0, Mark::kSelected}})},
      {"Escape with the add button Current", Key("Tab"), Key("Esc"),
       Screen().Entries(three).Highlight(&Screen::add)},
      {"Escape with the delete button Current", Key("Tab", 2), Key("Esc"),
       Screen().Entries(three).Highlight(&Screen::del)},
      {"Escape with the exit button Current", Key("Tab", 3), Key("Esc"),
       Screen().Entries(three).Highlight(&Screen::exit)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless("agenda",
                                      setup + c.before + Shot("before.png") + c.action +
                                          Shot("after.png") + Click(kOnAdd) + Shot("added.png"),
                                      dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    const IndexedImage before = LoadShot(dir, "before.png");
    ExpectSame(before, LoadShot(dir, "after.png"), "the screen after against the one before");
    ExpectScreen(LoadShot(dir, "added.png"), c.added);
  }
}

// The first Tab gives the empty list the focus, a dotted outline one text
// line high at its first row; the second moves the focus on to the line,
// which shows its cursor at the start; the next three highlight the buttons
// in turn. The sixth wraps round to the list, which takes the focus again,
// and the walk goes on from there; Salir still ends the program after it.
TEST(Agenda, TabWalksFromTheListToTheLineAndAlongTheButtons) {
  TempDir dir;
  std::string script;
  for (int i = 1; i <= 8; ++i)
    script += Key("Tab") + Shot("tab" + std::to_string(i) + ".png");
  const RunResult run = RunHeadless("agenda", script + Click(kOnExit), dir);
  ExpectEndedByItself(run, kStartLine);
  ExpectBareDesktop(LoadShot(dir, "final.png"), "the final screen");
  const Screen outlined = Screen().Marks({{0, Mark::kOutlined}});
  const std::vector<Screen> screens = {
      outlined,
      Screen(outlined).Cursor(0),
      Screen(outlined).Highlight(&Screen::add),
      Screen(outlined).Highlight(&Screen::del),
      Screen(outlined).Highlight(&Screen::exit),
      outlined,
      Screen(outlined).Cursor(0),
      Screen(outlined).Highlight(&Screen::add),
  };
  for (std::size_t i = 0; i < screens.size(); ++i) {
    SCOPED_TRACE("after Tab " + std::to_string(i + 1));
    ExpectScreen(LoadShot(dir, "tab" + std::to_string(i + 1) + ".png"), screens[i]);
  }
  {
    SCOPED_TRACE("after the first Tab");
    ExpectDottedOutline(LoadShot(dir, "tab1.png"), 0, kTextLimit);
  }
  {
    SCOPED_TRACE("after the sixth Tab");
    ExpectDottedOutline(LoadShot(dir, "tab6.png"), 0, kTextLimit);
  }
}

// At the start the list is Current: entries added by clicks on the add
// button leave it so, and the arrow keys move the blue bar along them; the
// line is not touched.
TEST(Agenda, ArrowKeysMoveInTheListFromTheStart) {
  TempDir dir;
  const RunResult run =
      RunHeadless("agenda",
                  Click(kOnAdd) + Click(kOnAdd) + Click(kOnAdd) + Shot("added.png") + Key("Down") +
                      Shot("down1.png") + Key("Down") + Shot("down2.png") + Key("Down") +
                      Shot("down3.png") + Key("Up") + Shot("up.png"),
                  dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  const std::vector<std::string> blanks = {" ", " ", " "};
  struct Step {
    const char* shot;
    std::map<int, Mark> marks;
  };
  const std::vector<Step> steps = {
      {"added.png", {}},
      {"down1.png", {{0, Mark::kCleared}, {1, Mark::kSelected}}},
      {"down2.png", {{0, Mark::kCleared}, {1, Mark::kCleared}, {2, Mark::kSelected}}},
      {"down3.png", {{0, Mark::kCleared}, {1, Mark::kCleared}, {2, Mark::kSelected}}},
      {"up.png", {{0, Mark::kCleared}, {1, Mark::kSelected}, {2, Mark::kCleared}}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.shot);
    ExpectScreen(LoadShot(dir, s.shot), Screen().Entries(blanks).Marks(s.marks));
  }
}

// A click on an entry picks it and makes the list Current: the arrow keys
// then move in the list, typed characters reach neither the list nor the
// line, and the next add takes the line's single space.
TEST(Agenda, AClickOnAnEntryMakesTheListCurrent) {
  TempDir dir;
  const RunResult run =
      RunHeadless("agenda",
                  Click(kOnLine) + Type("Uno") + Click(kOnAdd) + Type("Dos") + Click(kOnAdd) +
                      Type("Tres") + Click(kOnAdd) + Click(OnRow(1)) + Shot("picked.png") +
                      Key("Down") + Shot("down.png") + Type("Z") + Shot("typed.png") + Key("Up") +
                      Key("Up") + Shot("up.png") + Click(kOnAdd) + Shot("added.png"),
                  dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  const std::vector<std::string> three = {Typed("Tres"), Typed("Dos"), Typed("Uno")};
  const Screen down = Screen().Entries(three).Marks(
      {{0, Mark::kCleared}, {1, Mark::kCleared}, {2, Mark::kSelected}});
  {
    SCOPED_TRACE("after the click on \"Dos\"");
    ExpectScreen(LoadShot(dir, "picked.png"),
                 Screen().Entries(three).Marks({{0, Mark::kCleared}, {1, Mark::kSelected}}));
  }
  {
    SCOPED_TRACE("after Down");
    ExpectScreen(LoadShot(dir, "down.png"), down);
  }
  {
    SCOPED_TRACE("after typing");
    ExpectScreen(LoadShot(dir, "typed.png"), down);
  }
  {
    SCOPED_TRACE("after Up twice");
    ExpectScreen(LoadShot(dir, "up.png"),
                 Screen().Entries(three).Marks(
                     {{0, Mark::kSelected}, {1, Mark::kCleared}, {2, Mark::kCleared}}));
  }
  {
    SCOPED_TRACE("after an add");
    // The list keeps the focus mark: the bar on the new entry.
    ExpectScreen(LoadShot(dir, "added.png"),
                 Screen()
                     .Entries({" ", Typed("Tres"), Typed("Dos"), Typed("Uno")})
                     .Marks({{0, Mark::kSelected}}));
  }
}

// The exit button (clicked, or Enter while it is Current) and the close box
// end the program with exit code 0 and put the bare desktop back, whichever
// control is Current at the time.
TEST(Agenda, TheExitButtonAndTheCloseBoxEndTheProgramWhicheverControlIsCurrent) {
  struct Setup {
    const char* what;
    std::string script;
  };
  const std::vector<Setup> setups = {
      {"the empty list at the start", ""},
      {"the list with entries and the focus", Click(kOnAdd) + Click(kOnAdd) + Key("Tab")},
      {"the list after a click on an entry",
       Click(kOnLine) + Type("Uno") + Click(kOnAdd) + Click(OnRow(0))},
      {"the list after a Down", Click(kOnAdd) + Click(kOnAdd) + Key("Down")},
      {"the line after a click", Click(kOnLine) + Type("Uno")},
      {"the line with the focus", Key("Tab", 2) + Type("Uno")},
      {"the add button", Key("Tab", 3)},
      {"the add button after a press released elsewhere", PressReleasedElsewhere(kOnAdd)},
      {"the delete button", Key("Tab", 4)},
      {"the exit button", Key("Tab", 5)},
      {"the list after the Tab walk came round to it again", Key("Tab", 6)},
  };
  struct Ending {
    const char* what;
    std::string script;
  };
  const std::vector<Ending> endings = {{"a click on Salir", Click(kOnExit)},
                                       {"a click on the close box", Click(kOnCloseBox)}};
  for (const Setup& s : setups) {
    for (const Ending& e : endings) {
      SCOPED_TRACE(std::string(e.what) + " with " + s.what + " Current");
      TempDir dir;
      const RunResult run = RunHeadless("agenda", s.script + e.script, dir);
      ExpectEndedByItself(run, kStartLine);
      ExpectBareDesktop(LoadShot(dir, "final.png"), "the final screen");
    }
  }
  const std::vector<Ending> enters = {
      {"Enter after five Tabs", Key("Tab", 5) + Key("Enter")},
      {"Enter once a press on Salir released elsewhere made it Current",
       PressReleasedElsewhere(kOnExit) + Key("Enter")},
      {"Enter after an entry was added from the line and three Tabs",
       Click(kOnLine) + Type("Uno") + Click(kOnAdd) + Key("Tab", 3) + Key("Enter")},
  };
  for (const Ending& e : enters) {
    SCOPED_TRACE(e.what);
    TempDir dir;
    const RunResult run = RunHeadless("agenda", e.script, dir);
    ExpectEndedByItself(run, kStartLine);
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the final screen");
  }
}

// After an add the line holds one space again, not nothing: Right moves
// the cursor behind that space, into the second cell, and the next text
// typed goes in front of it.
TEST(Agenda, AfterAnAddTheLineHoldsOneSpace) {
  TempDir dir;
  const RunResult run =
      RunHeadless("agenda",
                  Click(kOnLine) + Type("ab") + Click(kOnAdd) + Key("Right") + Shot("right.png") +
                      Key("Home") + Type("c") + Key("End") + Shot("typed.png"),
                  dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  {
    SCOPED_TRACE("Right after the add");
    ExpectScreen(LoadShot(dir, "right.png"), Screen().Entries({Typed("ab")}).Line(" ", 1));
  }
  {
    SCOPED_TRACE("c typed in front of the space, End behind it");
    ExpectScreen(LoadShot(dir, "typed.png"), Screen().Entries({Typed("ab")}).Line("c ", 2));
  }
}

// The line shows its cursor exactly while it is Current: a click into it
// shows the cursor, one Tab leaves it for the add button, and a click on the
// window's body, which no control takes, leaves the line Current with its
// cursor, so that what is typed next shows where it goes.
TEST(Agenda, TheLineShowsItsCursorExactlyWhileItIsCurrent) {
  TempDir dir;
  const RunResult run = RunHeadless(
      "agenda",
      Click(kOnLine) + Shot("clicked.png") + Key("Tab") + Shot("tab.png") + Key("Tab", 4) +
          Shot("back.png") + Click(kOnBody) + Shot("body.png") + Type("a") + Shot("typed.png"),
      dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  {
    SCOPED_TRACE("a click into the line");
    ExpectScreen(LoadShot(dir, "clicked.png"), Screen().Marks({{0, Mark::kOutlined}}).Cursor(0));
  }
  {
    SCOPED_TRACE("one Tab after it");
    ExpectScreen(LoadShot(dir, "tab.png"),
                 Screen().Marks({{0, Mark::kOutlined}}).Highlight(&Screen::add));
  }
  {
    SCOPED_TRACE("the Tab walk round to the line again");
    ExpectScreen(LoadShot(dir, "back.png"), Screen().Marks({{0, Mark::kOutlined}}).Cursor(0));
  }
  {
    SCOPED_TRACE("a click on the body");
    ExpectScreen(LoadShot(dir, "body.png"), Screen().Marks({{0, Mark::kOutlined}}).Cursor(0));
  }
  {
    SCOPED_TRACE("a letter typed after it");
    ExpectScreen(LoadShot(dir, "typed.png"),
                 Screen().Marks({{0, Mark::kOutlined}}).Line(Typed("a"), 1));
  }
}

// Dragging the window by its title bar (away and back to its place) repaints
// the line, which keeps its insertion point and the part of the text it
// shows: the next letter goes where the cursor was.
TEST(Agenda, ADragKeepsWhereTheNextLetterGoesInTheLine) {
  const std::string drag = "move 100 30\npress\nmove 150 80\nmove 100 30\nrelease\n";
  struct Case {
    const char* what;
    std::string typed;
    LineLook want;
  };
  const std::vector<Case> cases = {
      {"abc, then X", "abc", {"abcX ", 4}},
      {"a text scrolled by three, then X", "abcdefghijklmnop", {"efghijklmnopX ", 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless(
        "agenda", Click(kOnLine) + Type(c.typed) + drag + Type("X") + Shot("after.png"), dir);
    ExpectStillRunningAtTheEnd(run, kStartLine);
    Screen want;
    want.list.marks = {{0, Mark::kOutlined}};
    want.line = c.want;
    ExpectScreen(LoadShot(dir, "after.png"), want);
  }
}

// Every accented letter of code page 437 goes into the line, the capital C
// with cedilla (code 128) too.
TEST(Agenda, TheLineTakesTheAccentedLettersOfCodePage437) {
  TempDir dir;
  const RunResult run = RunHeadless(
      "agenda", Click(kOnLine) + Type("\u00C7\u00E7\u00E9\u00D1") + Shot("typed.png"), dir);
  ExpectStillRunningAtTheEnd(run, kStartLine);
  ExpectScreen(LoadShot(dir, "typed.png"),
               Screen().Marks({{0, Mark::kOutlined}}).Line("\x80\x87\x82\xA5 ", 4));
}

// With entries in the list (one of them wider than the list), dragged to every
// edge of the screen and back, the window keeps its size and carries its
// controls; closing it leaves the bare desktop, bit for bit.
TEST(Agenda, DraggedToEveryEdgeAndBackThenClosedLeavesTheBareDesktop) {
  struct Case {
    const char* what;
    std::string close;
  };
  const std::vector<Case> cases = {{"closed by its close box", Click(At(290, 30))},
                                   {"closed by the exit button", Click(At(210, 182))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string fill = Click(At(200, 67)) + Type("uno") + Click(At(210, 102)) +
                             Type("una entrada mucho mas ancha que la lista") +
                             Click(At(210, 102)) + Key("Tab");
    const RunResult run =
        RunHeadless("agenda", fill + DragToEveryEdgeAndBack(60, 25) + c.close, dir);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen after closing the dragged window");
  }
}

}  // namespace
}  // namespace guikit::testing
