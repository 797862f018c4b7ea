// memdemo as a user sees it: a window at (10, 10) with the label "Mem
// Disponible", an input line holding "Escirba algo aqui... " and a "->"
// button. The label has the focus at the start and takes nothing; Tab moves
// the focus to the button and on to the line. "->" opens a message box with
// the line's text in rows of 17 characters, and the label shows the free
// heap figure while the box is open and a larger one after it has closed.
// The box is modal and closes by "Aceptar", Escape or its close box; Escape
// and the window's close box end the program with the desktop bare.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "guikit/controls/message_box.h"
#include "guikit/machine/font.h"
#include "guikit/machine/heap.h"
#include "support/glyph_art.h"
#include "support/run_program.h"
#include "support/screen_facts.h"
#include "support/screen_model.h"

namespace guikit::testing {
namespace {

using platform::IndexedImage;

// The graphics start once before the program and once more from it.
constexpr char kStartLines[] = "Modo Grafico [ OK ]\nModo Grafico [ OK ]\n";

// The main window and its controls.
constexpr Rect kWindow = {10, 10, 300, 137};
constexpr char kTitle[] = "Kestrovan (administraci\xA2n de memoria)";
constexpr Rect kMemoryLabel = {14, 33, 264, 55};
constexpr Rect kShowButton = {218, 101, 245, 123};
constexpr Rect kEntryLine = {14, 101, 214, 123};
// The line's character cells: 8 pixels each from x1 + 5, on the row that
// centres the text.
constexpr int kLineTextX = kEntryLine.left + 5, kLineTextY = 108;
constexpr char kStartLabel[] = "Mem Disponible";
constexpr char kStartText[] = "Escirba algo aqui... ";
constexpr char kFigurePrefix[] = "Pila Dinamica : ", kFigureSuffix[] = " Bytes";

// The message box and its controls.
constexpr Rect kBox = {200, 200, 400, 307};
constexpr char kBoxTitle[] = "! ejemplo";
constexpr Rect kMessageLabel = {204, 222, 384, 277};
constexpr Rect kAceptar = {253, 281, 328, 303};
// The message label's character grid.
constexpr int kGridX = 205, kGridY = 223, kCellWidth = 10, kRowHeight = 12;
constexpr int kCellsPerRow = 17, kRows = 5;

// The heap block that holds a message box while it is open: the free figure
// grows by exactly this much when the box is closed.
constexpr std::size_t kBoxBlock = (sizeof(MessageBox) + platform::Heap::kGranule - 1) /
                                  platform::Heap::kGranule * platform::Heap::kGranule;

// Points well inside the targets, clear of the 1-based hit test's edges.
const std::string kOnShow = At(kShowButton.MidX(), kShowButton.MidY());
const std::string kOnAceptar = At(kAceptar.MidX(), kAceptar.MidY());
const std::string kOnLine = At(100, 112);
const std::string kOnMainTitle = At(100, 20);
// The middles of the close boxes, (282, 13)-(298, 28) and (382, 203)-(398, 218).
const std::string kOnMainClose = At(290, 20);
const std::string kOnBoxClose = At(390, 210);

// What the input line shows: its text from the first character on and, when
// the cursor is drawn, the text position under it (0: no cursor).
struct Line {
  std::string text = kStartText;
  int cursor = 0;
};

// What the screen should show. The main window is always up; the label's
// text, the button's highlight, the line, and the box when it is open.
struct Screen {
  std::string label = kStartLabel;
  bool show_highlighted = false;
  Line line = {};
  std::optional<std::string> message = std::nullopt;  // the box is open with this message
  bool aceptar_highlighted = false;
};

// The memory label: light grey like the body, the black text from one pixel
// inside, cut after the last character that ends before the right edge.
void DrawMemoryLabel(Picture& p, const std::string& text) {
  p.Fill(kMemoryLabel, kLightGrey, "the memory label");
  int x = kMemoryLabel.left + 1;
  for (const char c : text) {
    if (x >= kMemoryLabel.right - 8) break;
    p.Glyph(x, kMemoryLabel.MidY() - 4, c, kBlack, "the memory label's " + Quoted(c));
    x += 8;
  }
}

// The input line: a white field in a sunken frame (light outside, dark
// inside, dark top and left lines over light right and bottom ones), the
// black text in its 24 cells and, when drawn, the cursor: a black block with
// the character under it in white.
void DrawEntryLine(Picture& p, const Line& line) {
  const int l = kEntryLine.left, t = kEntryLine.top, r = kEntryLine.right, b = kEntryLine.bottom;
  p.Fill(kEntryLine, kWhite, "the input line's field");
  p.Outline(kEntryLine, kWhite, "the input line's light frame");
  p.Outline({l + 1, t + 1, r - 1, b - 1}, kBlack, "the input line's dark frame");
  p.Fill({l + 2, t + 2, r - 2, t + 2}, kBlack, "the input line's dark top line");
  p.Fill({l + 2, t + 2, l + 2, b - 2}, kBlack, "the input line's dark left line");
  p.Fill({r - 2, t + 2, r - 2, b - 2}, kWhite, "the input line's light right line");
  p.Fill({l + 2, b - 2, r - 2, b - 2}, kWhite, "the input line's light bottom line");
  for (std::size_t i = 0; i < line.text.size(); ++i) {
    const int x = kLineTextX + 8 * static_cast<int>(i);
    if (x >= r - 8) break;
    p.Glyph(x, kLineTextY, line.text[i], kBlack,
            "the input line's character " + std::to_string(i + 1) + " " + Quoted(line.text[i]));
  }
  if (line.cursor == 0) return;
  const int x = kLineTextX + 8 * (line.cursor - 1);
  p.Fill({x, kLineTextY, x + 7, kLineTextY + 7}, kBlack, "the input line's cursor");
  if (line.cursor <= static_cast<int>(line.text.size())) {
    const char c = line.text[static_cast<std::size_t>(line.cursor - 1)];
    p.Glyph(x, kLineTextY, c, kWhite, "the character " + Quoted(c) + " under the cursor");
  }
}

// The message as the grid holds it, 17 cells a row: a word that would be cut
// at a row's end but fits in a row starts the next row, the rest of the row
// blank and the spaces before the word dropped; a longer word runs on and is
// cut at any character.
std::string LaidOut(const std::string& message) {
  constexpr auto kRow = static_cast<std::size_t>(kCellsPerRow);
  std::string out;
  std::size_t column = 0, i = 0;
  while (i < message.size()) {
    std::size_t start = i;
    while (start < message.size() && message[start] == ' ')
      ++start;
    if (start == message.size()) {
      out += message.substr(i);
      break;
    }
    std::size_t end = start;
    while (end < message.size() && message[end] != ' ')
      ++end;
    const std::size_t spaces = start - i, word = end - start;
    if (column == 0 && !out.empty()) {
      // a row's start after a break: no spaces
    } else if (column + spaces + word > kRow && word <= kRow) {
      out.append(kRow - column, ' ');
      column = 0;
    } else {
      out.append(spaces, ' ');
      column += spaces;
    }
    out += message.substr(start, word);
    column = (column + word) % kRow;
    i = end;
  }
  return out;
}

// The box: its window, the message in the label's grid (one character a
// 10-pixel cell, 17 a row, rows 12 pixels apart, at most 5 rows, broken
// between words) on the light grey label, and "Aceptar".
void DrawMessageBox(Picture& p, const std::string& text, bool aceptar_highlighted) {
  DrawWindow(p, kBox, kBoxTitle, "the box");
  p.Fill(kMessageLabel, kLightGrey, "the message label");
  const std::string message = LaidOut(text);
  for (std::size_t i = 0; i < message.size() && i < kCellsPerRow * kRows; ++i) {
    const int row = static_cast<int>(i) / kCellsPerRow, cell = static_cast<int>(i) % kCellsPerRow;
    p.Glyph(kGridX + kCellWidth * cell, kGridY + kRowHeight * row, message[i], kBlack,
            "the message's row " + std::to_string(row + 1) + " cell " + std::to_string(cell + 1) +
                " " + Quoted(message[i]));
  }
  DrawButton(p, kAceptar, "Aceptar", aceptar_highlighted ? Look::kHighlighted : Look::kRaised);
}

// Every pixel of the screen against the picture the facts give; the first
// differences are named by the part they belong to.
void ExpectScreen(const IndexedImage& image, const Screen& s) {
  Picture p;
  DrawWindow(p, kWindow, kTitle, "the window");
  DrawMemoryLabel(p, s.label);
  DrawButton(p, kShowButton, "->", s.show_highlighted ? Look::kHighlighted : Look::kRaised);
  DrawEntryLine(p, s.line);
  if (s.message) DrawMessageBox(p, *s.message, s.aceptar_highlighted);
  ExpectPicture(image, p,
                "label \"" + s.label + "\", line \"" + s.line.text + "\" (cursor " +
                    std::to_string(s.line.cursor) + "), " +
                    (s.message ? "the box open with \"" + *s.message + "\"" : "no box"));
}

// The code whose glyph is exactly the ink of colour c in the 8 x 8 cell at
// (x, y), the printable characters tried first; -1 when none is.
int ReadCharacter(const IndexedImage& image, int x, int y, std::uint8_t c) {
  platform::Glyph ink{};
  for (int row = 0; row < platform::kGlyphSize; ++row) {
    for (int col = 0; col < platform::kGlyphSize; ++col) {
      if (image.At(x + col, y + row) == c) ink[static_cast<std::size_t>(row)] |= 0x80 >> col;
    }
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (int code = 0; code < 256; ++code) {
      const bool printable = code >= 32 && code < 127;
      if (printable != (pass == 0)) continue;
      if (HasArt(static_cast<std::uint8_t>(code)) &&
          ArtBits(static_cast<std::uint8_t>(code)) == ink)
        return code;
    }
  }
  return -1;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  return s;
}

// The memory label's text as its ink reads, cell by cell ('?' for ink that
// is no character), without trailing blanks.
std::string ReadMemoryLabel(const IndexedImage& image) {
  std::string text;
  for (int x = kMemoryLabel.left + 1; x < kMemoryLabel.right - 8; x += 8) {
    const int code = ReadCharacter(image, x, kMemoryLabel.MidY() - 4, kBlack);
    text += code < 0 ? '?' : static_cast<char>(code);
  }
  return TrimRight(text);
}

// The rows of a message as the grid shows them: 17 characters each, broken
// between words, without trailing blanks, and no blank rows at the end.
std::vector<std::string> Rows(const std::string& text) {
  const std::string message = LaidOut(text);
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < message.size(); i += kCellsPerRow)
    rows.push_back(TrimRight(message.substr(i, kCellsPerRow)));
  while (!rows.empty() && rows.back().empty())
    rows.pop_back();
  return rows;
}

// The rows of the box's grid as their ink reads, cell by cell.
std::vector<std::string> ReadMessageRows(const IndexedImage& image) {
  std::vector<std::string> rows;
  for (int row = 0; row < kRows; ++row) {
    std::string text;
    for (int cell = 0; cell < kCellsPerRow; ++cell) {
      const int code =
          ReadCharacter(image, kGridX + kCellWidth * cell, kGridY + kRowHeight * row, kBlack);
      text += code < 0 ? '?' : static_cast<char>(code);
    }
    rows.push_back(TrimRight(text));
  }
  while (!rows.empty() && rows.back().empty())
    rows.pop_back();
  return rows;
}

// The figure in a label text "Pila Dinamica : <n> Bytes": decimal, without
// leading zeros.
std::optional<std::uint64_t> FigureIn(const std::string& label) {
  const std::string prefix = kFigurePrefix, suffix = kFigureSuffix;
  if (label.size() <= prefix.size() + suffix.size()) return std::nullopt;
  if (label.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  if (label.compare(label.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
  const std::string digits =
      label.substr(prefix.size(), label.size() - prefix.size() - suffix.size());
  if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

struct CycleFigures {
  std::uint64_t open = 0, closed = 0;
};

// One message-box cycle seen on two shots, one while the box is open and one
// after it has closed: the label shows a figure on both, larger by the box's
// heap block after the close; the box's grid reads the message in rows of
// 17; every pixel of both screens is as the facts say with those labels.
CycleFigures ExpectCycle(const IndexedImage& open, Screen open_screen, const IndexedImage& closed,
                         Screen closed_screen) {
  CycleFigures figures;
  open_screen.label = ReadMemoryLabel(open);
  closed_screen.label = ReadMemoryLabel(closed);
  const std::optional<std::uint64_t> open_n = FigureIn(open_screen.label);
  const std::optional<std::uint64_t> closed_n = FigureIn(closed_screen.label);
  EXPECT_TRUE(open_n) << "while the box is open the label reads \"" << open_screen.label << "\"";
  EXPECT_TRUE(closed_n) << "after the box closed the label reads \"" << closed_screen.label << "\"";
  if (open_n && closed_n) {
    figures = {*open_n, *closed_n};
    EXPECT_EQ(*closed_n - *open_n, kBoxBlock)
        << "the free figure should grow by the box's block of " << kBoxBlock
        << " bytes: " << *open_n << " while open, " << *closed_n << " after";
  }
  if (open_screen.message) {
    EXPECT_EQ(ReadMessageRows(open), Rows(*open_screen.message))
        << "the rows of the box's grid against the message \"" << *open_screen.message << "\"";
  }
  {
    SCOPED_TRACE("while the box is open");
    ExpectScreen(open, open_screen);
  }
  {
    SCOPED_TRACE("after the box has closed");
    ExpectScreen(closed, closed_screen);
  }
  return figures;
}

// The label is Current at the start and takes nothing: typed characters,
// Enter and the editing keys leave the line and the whole screen as it was.
TEST(Memdemo, StartsWithTheLabelCurrentSoTypingChangesNothing) {
  for (const char* keys : {"type hola\n", "key Enter\n", "key Backspace\nkey Del\nkey Home\n",
                           "key Right\nkey Right\ntype 12,5 xyz\nkey Left\nkey End\n"}) {
    SCOPED_TRACE(keys);
    TempDir dir;
    const RunResult run = RunHeadless(
        "memdemo",
        std::string("move 500 400\nwait 20\nshot start.png\n") + keys + "shot after.png\n", dir);
    ExpectStillRunningAtTheEnd(run, kStartLines);
    const IndexedImage start = LoadShot(dir, "start.png");
    EXPECT_EQ(ReadMemoryLabel(start), kStartLabel);
    ExpectScreen(start, {});
    ExpectSame(start, LoadShot(dir, "after.png"), "the screen after the keys against the start");
    ExpectSame(start, LoadShot(dir, "final.png"), "the final screen against the start");
  }
}

// The chain is label, button, line: the first Tab highlights "->", the
// second takes the highlight off and gives the line its cursor, so typing
// edits the line; the third goes round past the label to "->" again, after
// which typing changes nothing.
TEST(Memdemo, TabMovesTheFocusToTheButtonThenToTheLineAndBack) {
  TempDir dir;
  const RunResult run = RunHeadless("memdemo",
                                    "key Tab\nshot tab1.png\n"
                                    "key Tab\nshot tab2.png\n"
                                    "type Z\nshot typed.png\n"
                                    "key Tab\nshot tab3.png\n"
                                    "type q\nshot after.png\n",
                                    dir);
  ExpectStillRunningAtTheEnd(run, kStartLines);
  const std::string typed = std::string("Z") + kStartText;
  {
    SCOPED_TRACE("after one Tab");
    ExpectScreen(LoadShot(dir, "tab1.png"), {.show_highlighted = true});
  }
  {
    SCOPED_TRACE("after two Tabs");
    ExpectScreen(LoadShot(dir, "tab2.png"), {.line = {.cursor = 1}});
  }
  {
    SCOPED_TRACE("after typing Z");
    ExpectScreen(LoadShot(dir, "typed.png"), {.line = {typed, 2}});
  }
  const IndexedImage tab3 = LoadShot(dir, "tab3.png");
  {
    SCOPED_TRACE("after the third Tab");
    ExpectScreen(tab3, {.show_highlighted = true, .line = {typed, 0}});
  }
  ExpectSame(tab3, LoadShot(dir, "after.png"), "the screen after typing q against the one before");
}

// Every way of activating "->" opens the box with the line's text; while it
// is open the label shows the free figure, and after Escape has closed it a
// figure larger by the box's block, with the desktop back under the box.
TEST(Memdemo, TheArrowButtonOpensTheBoxWithTheLinesTextAndShowsTheFreeFigure) {
  struct Case {
    const char* what;
    std::string open;
    bool show_highlighted;
    int cursor_after;  // the line's cursor cell once the box has closed, 0 for none
  };
  // The line that is Current hides its cursor while the box is open and
  // shows it again once the box has closed.
  const std::vector<Case> cases = {
      {"Enter after a Tab", "key Tab\nkey Enter\n", true, 0},
      {"a click on it", "click " + kOnShow + "\n", false, 0},
      {"a press dragged off it and back on",
       "move " + kOnShow + "\npress\nmove 231 200\nmove 225 108\nrelease\n", false, 0},
      {"Enter after three Tabs", "key Tab\nkey Tab\nkey Tab\nkey Enter\n", true, 0},
      {"a click on it while the line has the focus", "key Tab\nkey Tab\nclick " + kOnShow + "\n",
       false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run =
        RunHeadless("memdemo", c.open + "shot open.png\nkey Esc\nshot closed.png\n", dir);
    ExpectStillRunningAtTheEnd(run, kStartLines);
    const Screen closed = {.show_highlighted = c.show_highlighted,
                           .line = {kStartText, c.cursor_after}};
    Screen open = {.show_highlighted = c.show_highlighted};
    open.message = kStartText;
    ExpectCycle(LoadShot(dir, "open.png"), open, LoadShot(dir, "closed.png"), closed);
  }
}

// The model's rows, as facts: broken at spaces where the next word fits in
// a row, a word longer than a row cut at any character.
TEST(Memdemo, TheMessagesRowsBreakBetweenWords) {
  using Rows_ = std::vector<std::string>;
  EXPECT_EQ(Rows("Escirba algo aqui... "), (Rows_{"Escirba algo", "aqui..."}));
  EXPECT_EQ(Rows("Hola, Escirba algo aqui... "), (Rows_{"Hola, Escirba", "algo aqui..."}));
  EXPECT_EQ(Rows(std::string(45, 'm')),
            (Rows_{std::string(17, 'm'), std::string(17, 'm'), std::string(11, 'm')}));
  EXPECT_EQ(Rows("abcdefghijkl mnop qr"), (Rows_{"abcdefghijkl mnop", "qr"}));
}

// The box shows exactly what the line holds at the moment "->" is pressed,
// 17 characters a row, broken between words where the next word fits in a
// row; an emptied line gives an empty box. The line keeps its text; the click on "->" hides its
// cursor while the box is open, and the line, still Current, shows it again after.
TEST(Memdemo, TheBoxShowsTheLinesTextInRowsOf17Characters) {
  struct Case {
    const char* what;
    std::string edits;  // after two Tabs have given the line the focus
    Line edited;
  };
  const std::vector<Case> cases = {
      {"the text as it starts", "", {kStartText, 1}},
      {"a greeting typed in front", "type Hola, \n", {std::string("Hola, ") + kStartText, 7}},
      {"40 characters, the most that keep the grid 17 wide",
       "type Diecinueve letras: \n",
       {std::string("Diecinueve letras: ") + kStartText, 20}},
      {"an accented word typed in the middle",
       Repeat("key Right\n", 7) + "type  Adi\xC3\xB3s\n",
       {"Escirba Adi\xA2s algo aqui... ", 14}},
      {"a character deleted and one put back",
       Repeat("key Right\n", 3) + "key Del\ntype I\nkey Home\n",
       {"EscIrba algo aqui... ", 1}},
      {"emptied by Delete", Repeat("key Del\n", 21), {"", 1}},
      {"emptied by Backspace from the end",
       Repeat("key Right\n", 21) + Repeat("key Backspace\n", 21),
       {"", 1}},
      {"emptied by Home and Delete",
       Repeat("key Right\n", 5) + "key Home\n" + Repeat("key Del\n", 21),
       {"", 1}},
      {"emptied and one character typed", Repeat("key Del\n", 21) + "type x\n", {"x", 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run =
        RunHeadless("memdemo",
                    "key Tab\nkey Tab\n" + c.edits + "shot edited.png\nclick " + kOnShow +
                        "\nshot open.png\nclick " + kOnAceptar + "\nshot closed.png\n",
                    dir);
    ExpectStillRunningAtTheEnd(run, kStartLines);
    {
      SCOPED_TRACE("after the edits");
      ExpectScreen(LoadShot(dir, "edited.png"), {.line = c.edited});
    }
    const Screen closed = {.line = c.edited};
    Screen open = {.line = {c.edited.text, 0}};
    open.message = c.edited.text;
    ExpectCycle(LoadShot(dir, "open.png"), open, LoadShot(dir, "closed.png"), closed);
  }
}

// Nothing else allocates between the cycles, so each one shows the same
// figure while the box is open and the same larger one after it, whichever
// way the box was opened and closed.
TEST(Memdemo, RepeatedCyclesShowTheSamePairOfFigures) {
  const std::vector<std::string> cycles = {
      "key Enter\nshot open.png\nkey Esc\nshot closed.png\n",
      "click " + kOnShow + "\nshot open.png\nclick " + kOnAceptar + "\nshot closed.png\n",
      "key Enter\nshot open.png\nclick " + kOnBoxClose + "\nshot closed.png\n",
      "key Enter\nshot open.png\nkey Tab\nkey Enter\nshot closed.png\n",
  };
  TempDir dir;
  std::string script = "key Tab\n";
  for (std::size_t i = 0; i < cycles.size(); ++i) {
    std::string cycle = cycles[i];
    for (const std::string shot : {"open", "closed"}) {
      const std::string from = shot + ".png", to = shot + std::to_string(i) + ".png";
      cycle.replace(cycle.find(from), from.size(), to);
    }
    script += cycle;
  }
  const RunResult run = RunHeadless("memdemo", script, dir);
  ExpectStillRunningAtTheEnd(run, kStartLines);
  // The button keeps its highlight: a click on it does not take the focus
  // away, and it stays Current for the next Enter.
  const Screen closed = {.show_highlighted = true};
  Screen open = closed;
  open.message = kStartText;
  std::vector<CycleFigures> figures;
  for (std::size_t i = 0; i < cycles.size(); ++i) {
    SCOPED_TRACE("cycle " + std::to_string(i + 1));
    figures.push_back(ExpectCycle(LoadShot(dir, "open" + std::to_string(i) + ".png"), open,
                                  LoadShot(dir, "closed" + std::to_string(i) + ".png"), closed));
  }
  for (std::size_t i = 1; i < figures.size(); ++i) {
    EXPECT_EQ(figures[i].open, figures[0].open) << "cycle " << i + 1 << " while open";
    EXPECT_EQ(figures[i].closed, figures[0].closed) << "cycle " << i + 1 << " after the close";
  }
}

enum class BoxState { kOpen, kAceptarHighlighted, kClosed };

// The box closes by a click on "Aceptar", by Escape, by its close box, and by
// Enter once "Aceptar" is Current: Enter right after the opening does
// nothing (the label is Current), Tab highlights "Aceptar", and a press on
// it released elsewhere makes it Current without the highlight. A press on
// the close box released elsewhere leaves the box open.
TEST(Memdemo, TheBoxClosesByAceptarEscapeOrItsCloseBox) {
  struct Step {
    std::string action;
    BoxState after;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const std::string kAwayInTheBox = At(300, 250);
  const std::vector<Case> cases = {
      {"a click on Aceptar", {{"click " + kOnAceptar + "\n", BoxState::kClosed}}},
      {"Escape", {{"key Esc\n", BoxState::kClosed}}},
      {"its close box", {{"click " + kOnBoxClose + "\n", BoxState::kClosed}}},
      {"Enter at once: Aceptar has the focus", {{"key Enter\n", BoxState::kClosed}}},
      {"Enter after a Tab, which highlights Aceptar",
       {{"key Tab\n", BoxState::kAceptarHighlighted}, {"key Enter\n", BoxState::kClosed}}},
      {"Enter after a press on Aceptar released elsewhere",
       {{"move " + kOnAceptar + "\npress\nmove " + kAwayInTheBox + "\nrelease\n", BoxState::kOpen},
        {"key Enter\n", BoxState::kClosed}}},
      {"a press on Aceptar dragged off and back on",
       {{"move " + kOnAceptar + "\npress\nmove " + kAwayInTheBox + "\nmove 270 290\nrelease\n",
         BoxState::kClosed}}},
      {"Escape after a Tab",
       {{"key Tab\n", BoxState::kAceptarHighlighted}, {"key Esc\n", BoxState::kClosed}}},
      {"its close box after a Tab",
       {{"key Tab\n", BoxState::kAceptarHighlighted},
        {"click " + kOnBoxClose + "\n", BoxState::kClosed}}},
      {"Escape after a press on its close box released elsewhere",
       {{"move " + kOnBoxClose + "\npress\nmove " + kAwayInTheBox + "\nrelease\n", BoxState::kOpen},
        {"key Esc\n", BoxState::kClosed}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("closed by ") + c.what);
    TempDir dir;
    std::string script = "key Tab\nkey Enter\nshot open.png\n";
    for (std::size_t i = 0; i < c.steps.size(); ++i)
      script += c.steps[i].action + "shot step" + std::to_string(i) + ".png\n";
    const RunResult run = RunHeadless("memdemo", script, dir);
    ExpectStillRunningAtTheEnd(run, kStartLines);
    const IndexedImage open = LoadShot(dir, "open.png");
    const Screen closed = {.show_highlighted = true};
    Screen open_screen = closed;
    open_screen.message = kStartText;
    open_screen.label = ReadMemoryLabel(open);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("after " + c.steps[i].action);
      const IndexedImage shot = LoadShot(dir, "step" + std::to_string(i) + ".png");
      if (c.steps[i].after == BoxState::kClosed) {
        ExpectCycle(open, open_screen, shot, closed);
        ExpectSame(shot, LoadShot(dir, "final.png"), "the final screen against the closed box");
      } else {
        Screen s = open_screen;
        s.aceptar_highlighted = c.steps[i].after == BoxState::kAceptarHighlighted;
        ExpectScreen(shot, s);
      }
    }
  }
}

// While the box is open the main window gets no events: its close box, "->",
// the line, its title bar and the keys do nothing there. After the box has
// closed the line still has the focus and its text as before, and takes the
// next character typed.
TEST(Memdemo, WhileTheBoxIsOpenTheMainWindowGetsNoEvents) {
  struct Case {
    const char* what;
    std::string action;
  };
  const std::vector<Case> cases = {
      {"a click on the main window's close box", "click " + kOnMainClose + "\n"},
      {"a press held on the main window's close box",
       "move " + kOnMainClose + "\npress\nwait 50\nrelease\n"},
      {"a click on ->", "click " + kOnShow + "\n"},
      {"two clicks on ->", "click " + kOnShow + "\nclick " + kOnShow + "\n"},
      {"a click on the input line", "click " + kOnLine + "\n"},
      {"a drag of the main window's title bar",
       "move " + kOnMainTitle + "\npress\nmove 150 60\nmove 200 100\nrelease\n"},
      // Not Enter: it closes the box, whose "Aceptar" has the focus.
      {"typing", "type abc\nkey Backspace\nkey Del\nkey Home\nkey Right\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run =
        RunHeadless("memdemo",
                    "key Tab\nkey Tab\nclick " + kOnShow + "\nshot open.png\n" + c.action +
                        "shot during.png\nkey Esc\nshot closed.png\ntype Z\nshot typed.png\n",
                    dir);
    ExpectStillRunningAtTheEnd(run, kStartLines);
    const IndexedImage open = LoadShot(dir, "open.png");
    const IndexedImage closed = LoadShot(dir, "closed.png");
    ExpectSame(open, LoadShot(dir, "during.png"), "the screen after the action against before");
    // The line, Current, shows its cursor again once the box has closed.
    const Screen closed_screen = {.line = {kStartText, 1}};
    Screen open_screen = {.line = {kStartText, 0}};
    open_screen.message = kStartText;
    ExpectCycle(open, open_screen, closed, closed_screen);
    {
      SCOPED_TRACE("after typing Z once the box has closed");
      Screen typed = closed_screen;
      typed.label = ReadMemoryLabel(closed);
      typed.line = {std::string("Z") + kStartText, 2};
      ExpectScreen(LoadShot(dir, "typed.png"), typed);
    }
  }
}

// Escape and the main window's close box close the window, the controls
// giving back the body and the window the desktop, and end the program with
// code 0, whatever has the focus and after any number of cycles.
TEST(Memdemo, EscapeAndTheCloseBoxEndTheProgramWithTheBareDesktop) {
  struct Case {
    const char* what;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"Escape straight after the start", "key Esc\n"},
      {"Escape with -> highlighted", "key Tab\nkey Esc\n"},
      {"Escape with the line edited", "key Tab\nkey Tab\ntype hola\nkey Esc\n"},
      {"a second Escape after the one that closed the box",
       "key Tab\nkey Enter\nkey Esc\nkey Esc\n"},
      {"Escape after two cycles", "click " + kOnShow + "\nclick " + kOnAceptar + "\nclick " +
                                      kOnShow + "\nkey Esc\nkey Esc\n"},
      {"the close box straight after the start", "click " + kOnMainClose + "\n"},
      {"the close box with -> highlighted", "key Tab\nclick " + kOnMainClose + "\n"},
      {"the close box with the line edited",
       "key Tab\nkey Tab\nkey Del\nclick " + kOnMainClose + "\n"},
      {"the close box after a cycle",
       "key Tab\nkey Enter\nclick " + kOnBoxClose + "\nclick " + kOnMainClose + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless("memdemo", c.script, dir);
    ExpectEndedByItself(run, kStartLines);
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the final screen");
  }
}

// A typed à (the plain character 133) is no click: with "->" focused it
// reaches the button, which ignores it; the line neither takes it nor the
// focus, and the highlight stays on "->".
TEST(Memdemo, APlainCharacter133IsNoClick) {
  TempDir dir;
  const RunResult run =
      RunHeadless("memdemo", Move(kOnLine) + Key("Tab") + "char 133\n" + Shot("after.png"), dir);
  ExpectStillRunningAtTheEnd(run, kStartLines);
  ExpectScreen(LoadShot(dir, "after.png"), {.show_highlighted = true});
}

// The message box with a message longer than its label, and then the main
// window, each dragged to every edge of the screen and back: they keep their
// sizes and carry their controls, and closing both leaves the bare desktop,
// bit for bit.
TEST(Memdemo, TheBoxAndTheWindowDraggedToEveryEdgeAndBackLeaveTheBareDesktop) {
  TempDir dir;
  const std::string message(45, 'm');
  const RunResult run =
      RunHeadless("memdemo",
                  Click(At(100, 112)) + Type(message) + Click(At(231, 112)) +
                      DragToEveryEdgeAndBack(250, 205) + Click(At(390, 210)) +
                      Shot("box_closed.png") + DragToEveryEdgeAndBack(50, 15) + Click(At(290, 20)),
                  dir);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The box has put back the main window as it was, save the figure.
  const IndexedImage closed = LoadShot(dir, "box_closed.png");
  for (int y = 200; y <= 307; ++y) {
    for (int x = 200; x <= 400; ++x)
      ASSERT_EQ(closed.At(x, y), DesktopColor(x, y)) << "(" << x << ", " << y << ")";
  }
  ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen after closing the dragged window");
}

}  // namespace
}  // namespace guikit::testing
