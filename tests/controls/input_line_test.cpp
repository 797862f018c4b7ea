#include "guikit/controls/input_line.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "guikit/controls/button.h"
#include "guikit/controls/input_filter.h"
#include "guikit/core/memory.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"
#include "guikit/machine/machine.h"
#include "support/fake_input.h"
#include "support/glyph_art.h"
#include "support/screen_facts.h"
#include "support/scripted_machine.h"

namespace guikit {
namespace {

using testing::FakeMachine;
using testing::RunInput;
using testing::SameScreen;
using testing::Snapshot;

constexpr int kCell = 8;
constexpr std::uint8_t kCommand = 77;
constexpr char kBlock = '\xDB';

// Where the character c has ink, from its glyph written out.
std::array<std::array<bool, kCell>, kCell> Glyph(char c) {
  const testing::GlyphArt& art = testing::ArtOf(static_cast<std::uint8_t>(c));
  std::array<std::array<bool, kCell>, kCell> ink{};
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x)
      ink[y][x] = testing::Ink(art, y, x);
  return ink;
}

// The cell at (x, y) shows c in ink on paper; columns right of last_x are
// not looked at.
::testing::AssertionResult CellShows(const platform::Framebuffer& screen, int x, int y, char c,
                                     int ink, int paper, int last_x = 1 << 20) {
  const auto glyph = Glyph(c);
  for (int dy = 0; dy < kCell; ++dy) {
    for (int dx = 0; dx < kCell && x + dx <= last_x; ++dx) {
      const int want = glyph[dy][dx] ? ink : paper;
      const int got = screen.Pixel(x + dx, y + dy);
      if (got != want) {
        return ::testing::AssertionFailure()
               << "cell at " << x << " showing code " << int{static_cast<std::uint8_t>(c)} << ": ("
               << x + dx << ", " << y + dy << ") is " << got << ", not " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Cells of the left layout: x1 + 5 + k * 8 while they end inside the frame,
// left of its inner right line at x2 - 2.
int VisibleCells(const guikit::InputLine& line) {
  int n = 0;
  for (int x = line.Bounds.x1 + 5; x + kCell <= line.Bounds.x2 - 2; x += kCell)
    ++n;
  return n;
}

int CellX(const guikit::InputLine& line, int k) {
  return line.Bounds.x1 + 5 + k * kCell;
}

void ExpectInvariants(const guikit::InputLine& line) {
  const int n = VisibleCells(line);
  EXPECT_GE(line.CursorPos, 1);
  EXPECT_LE(line.CursorPos, line.TextLength() + 1);
  EXPECT_LE(line.FirstVisible, line.CursorPos);
  EXPECT_LE(line.CursorPos, line.FirstVisible + n - 1);
  EXPECT_EQ(line.CursorX, CellX(line, line.CursorPos - line.FirstVisible));
}

// Every cell of a left-laid-out line shows the text from FirstVisible on, the
// cursor's cell inverted when the cursor shows, and nothing lies right of the
// last cell.
void ExpectCellsShowText(const platform::Framebuffer& screen, const guikit::InputLine& line,
                         bool cursor_shown) {
  const int ink = line.Style.Color, paper = line.FillColor;
  const int n = VisibleCells(line);
  for (int k = 0; k < n; ++k) {
    const int pos = line.FirstVisible + k;
    const bool on_text = pos <= line.TextLength();
    const char c = on_text ? line.Text[static_cast<std::size_t>(pos - 1)] : ' ';
    const int x = CellX(line, k);
    if (cursor_shown && x == line.CursorX) {
      if (on_text) {
        EXPECT_TRUE(CellShows(screen, x, line.TextY, c, paper, ink)) << "cursor cell " << k;
      } else {
        EXPECT_TRUE(CellShows(screen, x, line.TextY, kBlock, ink, paper)) << "cursor cell " << k;
      }
    } else {
      EXPECT_TRUE(CellShows(screen, x, line.TextY, c, ink, paper)) << "cell " << k;
    }
  }
  for (int x = CellX(line, n); x <= line.Bounds.x2 - 3; ++x)
    EXPECT_EQ(screen.Pixel(x, line.TextY + 3), paper) << "right of the last cell, x " << x;
}

std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += static_cast<char>('A' + i % 26);
  return s;
}

// The suite bears the control's name; the control itself is guikit::InputLine.
class InputLine : public ::testing::Test {
 protected:
  struct Answer {
    std::uint8_t result = 0;
    std::uint8_t handled = 0;
  };

  void SetUp() override { StartGraphics(); }

  // A line 120 pixels wide at (10, 10) on the bare screen: x1 = 11, x2 = 131,
  // 14 cells from x = 16 to x = 120.
  void InitWideLine(std::string_view text, Word left = 10) {
    line.SetWidth(120);
    line.Command = kCommand;
    line.Init(left, 10, text, nullptr);
  }

  // Offers an event as ReadEvent would have given it.
  Answer Offer(std::uint8_t code, bool extended) {
    ExtendedEvent = extended ? 1 : 0;
    Answer a;
    a.handled = 5;  // neither 0 nor 1: every answer must set it
    a.result = line.HandleEvent(0, code, a.handled);
    return a;
  }
  Answer Type(char c) { return Offer(static_cast<std::uint8_t>(c), false); }
  Answer Key(EventCode key) { return Offer(key, true); }
  void Repeat(EventCode key, int times) {
    for (int i = 0; i < times; ++i)
      Key(key);
  }

  platform::Framebuffer& screen() { return fm.screen(); }
  platform::Mouse& mouse() { return fm.machine().mouse; }

  FakeMachine fm;
  guikit::InputLine line;
};

// --- Layout and setters ---

TEST_F(InputLine, SizeRequestsFollowTheirOwnRules) {
  struct Case {
    const char* what;
    Word x, y, width, height;
    Word want_x, want_y, want_width, want_height;
  };
  // Text "ABC": automatic width (24 + 7) * 1.5 = 46, automatic height 22.
  // Without an owner the client area is the screen from (1, 1): 638 x 478.
  const Case cases[] = {
      {"width 16 is automatic", 10, 10, 16, 0, 10, 10, 46, 22},
      {"width 17 is kept", 10, 10, 17, 0, 10, 10, 17, 22},
      {"width 0 is automatic", 10, 10, 0, 0, 10, 10, 46, 22},
      {"a wide request past the edge is replaced and cut", 600, 10, 500, 0, 600, 10, 38, 22},
      {"a request ending just before the edge is kept", 600, 10, 37, 0, 600, 10, 37, 22},
      {"a request ending on the edge is kept", 600, 10, 38, 0, 600, 10, 38, 22},
      {"a request past the edge is replaced and cut", 600, 10, 39, 0, 600, 10, 38, 22},
      {"automatic width cut at the edge", 600, 10, 0, 0, 600, 10, 38, 22},
      {"X at the end of the width falls back to 1", 638, 10, 0, 0, 1, 10, 46, 22},
      {"X beyond the edge falls back to 1", 700, 10, 0, 0, 1, 10, 46, 22},
      {"height 11 is automatic", 10, 10, 0, 11, 10, 10, 46, 22},
      {"height 12 leaves no text line inside the frame", 10, 10, 0, 12, 10, 10, 46, 22},
      {"height 13 leaves no text line inside the frame", 10, 10, 0, 13, 10, 10, 46, 22},
      {"height 14 is kept", 10, 10, 0, 14, 10, 10, 46, 14},
      {"height past the bottom is automatic", 10, 440, 0, 39, 10, 440, 46, 22},
      {"height ending on the bottom is kept", 10, 440, 0, 38, 10, 440, 46, 38},
      {"height ending above the bottom is kept", 10, 440, 0, 37, 10, 440, 46, 37},
      {"automatic height cut at the bottom", 10, 470, 0, 0, 10, 470, 46, 8},
      {"Y at the end of the height falls back to 1", 10, 478, 0, 0, 10, 1, 46, 22},
      {"Y below the bottom falls back to 1", 10, 500, 0, 0, 10, 1, 46, 22},
  };
  for (const Case& c : cases) {
    guikit::InputLine l;
    l.SetX(c.x);
    l.SetY(c.y);
    l.SetWidth(c.width);
    l.SetHeight(c.height);
    l.Init(c.x, c.y, "ABC", nullptr);
    EXPECT_EQ(l.X, c.want_x) << c.what;
    EXPECT_EQ(l.Y, c.want_y) << c.what;
    EXPECT_EQ(l.Width, c.want_width) << c.what;
    EXPECT_EQ(l.Height, c.want_height) << c.what;
    EXPECT_EQ(l.Bounds, (Rect{static_cast<Word>(1 + c.want_x), static_cast<Word>(1 + c.want_y),
                              static_cast<Word>(1 + c.want_x + c.want_width),
                              static_cast<Word>(1 + c.want_y + c.want_height)}))
        << c.what;
    l.Done(0);
  }
}

TEST_F(InputLine, AnAutomaticWidthStopsAtTheOwnersRightEdge) {
  Window window;
  window.SetWidth(150);
  window.Init(10, 10, "Agenda");
  line.Init(120, 5, "ABC", &window);
  EXPECT_EQ(line.OwnerBounds, window.Bounds);
  // The automatic (24 + 7) * 1.5 = 46 is cut to the room left in the client
  // area, 143 wide: the line ends on its right edge.
  EXPECT_EQ(line.Width, 23);
  EXPECT_EQ(line.Bounds.x1, window.Bounds.x1 + 120);
  EXPECT_EQ(line.Bounds.x2, window.Bounds.x2);
  window.Done(0);
}

TEST_F(InputLine, SettersReplaceInvalidValuesByDefaults) {
  using Field = guikit::InputLine;
  struct Case {
    const char* what;
    void (*set)(Field&);
    int (*get)(const Field&);
    int want;
  };
  const Case cases[] = {
      {"x 0", [](Field& l) { l.SetX(0); }, [](const Field& l) { return int{l.X}; }, 1},
      {"x 700", [](Field& l) { l.SetX(700); }, [](const Field& l) { return int{l.X}; }, 1},
      {"x 637", [](Field& l) { l.SetX(637); }, [](const Field& l) { return int{l.X}; }, 637},
      {"y 0", [](Field& l) { l.SetY(0); }, [](const Field& l) { return int{l.Y}; }, 1},
      {"fill colour 0", [](Field& l) { l.SetFillColor(0); },
       [](const Field& l) { return int{l.FillColor}; }, 15},
      {"fill colour 14", [](Field& l) { l.SetFillColor(14); },
       [](const Field& l) { return int{l.FillColor}; }, 14},
      {"fill colour 1", [](Field& l) { l.SetFillColor(1); },
       [](const Field& l) { return int{l.FillColor}; }, 1},
      {"fill colour 16", [](Field& l) { l.SetFillColor(16); },
       [](const Field& l) { return int{l.FillColor}; }, 15},
      {"pattern 0", [](Field& l) { l.SetFillPattern(0); },
       [](const Field& l) { return int{l.FillPattern}; }, 1},
      {"pattern 9", [](Field& l) { l.SetFillPattern(9); },
       [](const Field& l) { return int{l.FillPattern}; }, 9},
      {"pattern 10", [](Field& l) { l.SetFillPattern(10); },
       [](const Field& l) { return int{l.FillPattern}; }, 1},
      {"filter 200", [](Field& l) { l.SetFilter(200); },
       [](const Field& l) { return int{l.Filter}; }, 200},
      {"style with a colour is taken whole",
       [](Field& l) {
         l.SetStyle({4, 1, 0, 2});
       },
       [](const Field& l) {
         return int{l.Style.Color} * 100 + l.Style.Direction * 10 + l.Style.CharSize;
       },
       412},
      {"style colour 0 keeps the other bytes",
       [](Field& l) {
         l.SetStyle({4, 1, 0, 2}), l.SetStyle({0, 0, 0, 0});
       },
       [](const Field& l) {
         return int{l.Style.Color} * 100 + l.Style.Direction * 10 + l.Style.CharSize;
       },
       12},
  };
  for (const Case& c : cases) {
    Field l;
    c.set(l);
    EXPECT_EQ(c.get(l), c.want) << c.what;
  }
}

TEST_F(InputLine, InitDrawsASunkenWhiteFieldWithBlackTextAndNoCursor) {
  InitWideLine("Hola");
  EXPECT_EQ(line.Shown, 1);
  EXPECT_EQ(line.Bounds, (Rect{11, 11, 131, 33}));
  EXPECT_EQ(line.TextY, 18);  // (11 + 33) / 2 - 4
  EXPECT_EQ(line.CursorPos, 1);
  EXPECT_EQ(line.FirstVisible, 1);
  EXPECT_EQ(line.CursorX, 16);
  EXPECT_EQ(line.FillColor, 15);
  EXPECT_EQ(line.Style.Color, 0);
  EXPECT_EQ(screen().Pixel(11, 20), 15);   // light outer edge
  EXPECT_EQ(screen().Pixel(12, 20), 0);    // dark second edge
  EXPECT_EQ(screen().Pixel(13, 20), 0);    // inner left line, dark
  EXPECT_EQ(screen().Pixel(70, 13), 0);    // inner top line, dark
  EXPECT_EQ(screen().Pixel(129, 20), 15);  // inner right line, light
  EXPECT_EQ(screen().Pixel(70, 31), 15);   // inner bottom line, light
  ExpectCellsShowText(screen(), line, false);
  EXPECT_TRUE(mouse().PointerShown());
}

TEST_F(InputLine, AFlatLineDrawsItsInnerFrameDarkAllRound) {
  line.Flat = 1;
  line.SetFillColor(14);
  line.SetStyle({1, 0, 0, 0});
  InitWideLine("Hola");
  EXPECT_EQ(screen().Pixel(129, 20), 0);
  EXPECT_EQ(screen().Pixel(70, 31), 0);
  EXPECT_EQ(screen().Pixel(70, 20), 14);
  ExpectCellsShowText(screen(), line, false);  // blue text on yellow
}

// --- Filters ---

TEST_F(InputLine, EachFilterTakesOnlyItsCharacters) {
  constexpr char X = 0;  // refused
  struct Case {
    const char* what;
    char typed;
    // The character that lands in the text with filter 0, 1, 2, 3, 4, 5, 6, 7, 8, 255.
    std::array<char, 10> lands;
  };
  const Case cases[] = {
      {"space", ' ', {' ', ' ', ' ', X, X, X, X, X, X, X}},
      {"exclamation mark", '!', {'!', '!', '!', X, X, X, X, X, X, X}},
      {"hyphen", '-', {'-', '-', '-', X, X, X, X, X, X, X}},
      {"at sign", '@', {'@', '@', '@', X, X, X, X, X, X, X}},
      {"bracket", '[', {'[', '[', '[', X, X, X, X, X, X, X}},
      {"grave accent", '`', {'`', '`', '`', X, X, X, X, X, X, X}},
      {"left brace", '{', {'{', '{', '{', X, X, X, X, X, X, X}},
      {"right brace", '}', {'}', '}', '}', X, X, X, X, X, X, X}},
      {"capital A", 'A', {'A', 'A', X, X, X, X, X, X, X, X}},
      {"capital Z", 'Z', {'Z', 'Z', X, X, X, X, X, X, X, X}},
      {"small a", 'a', {'a', 'A', 'a', X, X, X, X, X, X, X}},
      {"small z", 'z', {'z', 'Z', 'z', X, X, X, X, X, X, X}},
      {"u with diaeresis", '\x81', {'\x81', '\x81', '\x81', X, X, X, X, X, X, X}},
      {"small e acute", '\x82', {'\x82', '\x82', '\x82', X, X, X, X, X, X, X}},
      {"capital U with diaeresis", '\x9A', {'\x9A', '\x9A', '\x9A', X, X, X, X, X, X, X}},
      {"a acute", '\xA0', {'\xA0', '\xA0', '\xA0', X, X, X, X, X, X, X}},
      {"capital N tilde", '\xA5', {'\xA5', '\xA5', '\xA5', X, X, X, X, X, X, X}},
      {"inverted question mark", '\xA8', {'\xA8', '\xA8', '\xA8', X, X, X, X, X, X, X}},
      {"inverted exclamation mark", '\xAD', {'\xAD', '\xAD', '\xAD', X, X, X, X, X, X, X}},
      {"digit 0", '0', {'0', X, X, '0', X, '0', '0', '0', X, X}},
      {"digit 9", '9', {'9', X, X, '9', X, '9', '9', '9', X, X}},
      {"comma", ',', {',', ',', ',', ',', X, X, X, X, X, X}},
      {"slash", '/', {'/', '/', '/', X, X, '/', X, X, X, X}},
      {"colon", ':', {':', ':', ':', X, X, X, ':', X, X, X}},
      {"vertical bar", '|', {X, X, X, X, X, X, X, X, X, X}},
      {"tilde", '~', {X, X, X, X, X, X, X, X, X, X}},
      {"capital C cedilla", '\x80', {'\x80', '\x80', '\x80', X, X, X, X, X, X, X}},
      {"small c cedilla", '\x87', {'\x87', '\x87', '\x87', X, X, X, X, X, X, X}},
      {"capital E acute", '\x90', {'\x90', '\x90', '\x90', X, X, X, X, X, X, X}},
      {"y with diaeresis", '\x98', {'\x98', '\x98', '\x98', X, X, X, X, X, X, X}},
      {"small n tilde", '\xA4', {'\xA4', '\xA4', '\xA4', X, X, X, X, X, X, X}},
      {"cent sign", '\x9B', {X, X, X, X, X, X, X, X, X, X}},
      {"peseta sign", '\x9E', {X, X, X, X, X, X, X, X, X, X}},
      {"feminine ordinal", '\xA6', {X, X, X, X, X, X, X, X, X, X}},
      {"Enter", '\r', {X, X, X, X, X, X, X, X, X, X}},
      {"Escape", '\x1B', {X, X, X, X, X, X, X, X, X, X}},
  };
  constexpr std::uint8_t kFilters[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 255};
  InitWideLine("");
  for (const Case& c : cases) {
    for (std::size_t f = 0; f < std::size(kFilters); ++f) {
      line.SetFilter(kFilters[f]);
      line.SetText("");
      const Answer a = Type(c.typed);
      EXPECT_EQ(a.handled, 1) << c.what << ", filter " << int{kFilters[f]};
      EXPECT_EQ(a.result, kCommand) << c.what << ", filter " << int{kFilters[f]};
      const std::string want = c.lands[f] == X ? "" : std::string(1, c.lands[f]);
      EXPECT_EQ(std::string(line.GetText().View()), want)
          << c.what << ", filter " << int{kFilters[f]};
      EXPECT_EQ(line.CursorPos, static_cast<int>(want.size()) + 1)
          << c.what << ", filter " << int{kFilters[f]};
    }
  }
}

TEST_F(InputLine, TheDigitsFilterDropsTheCommaThatTheNumberFilterKeeps) {
  struct Case {
    std::uint8_t filter;
    const char* want;
  };
  const Case cases[] = {{NumberFilter, "12,3"}, {DigitsFilter, "123"}};
  EXPECT_EQ(NumberFilter, 3);
  EXPECT_EQ(DigitsFilter, 7);
  InitWideLine("");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "filter " << int{c.filter});
    line.SetFilter(c.filter);
    line.SetText("");
    for (const char ch : std::string_view("12ab,3x"))
      EXPECT_EQ(Type(ch).handled, 1);  // refused characters are consumed too
    EXPECT_EQ(std::string(line.GetText().View()), c.want);
  }
}

TEST_F(InputLine, ARefusingFilterStillLetsTheEditingKeysWork) {
  line.SetFilter(4);
  InitWideLine("ABCD");
  EXPECT_EQ(Type('x').result, kCommand);
  Key(RightKey);
  Key(RightKey);
  Type('\b');
  Key(DelKey);
  EXPECT_EQ(std::string(line.GetText().View()), "AD");
  EXPECT_EQ(line.CursorPos, 2);
}

// --- Typing and the editing keys ---

TEST_F(InputLine, TypingIntoAnEmptyLineAppendsAndScrollsWhenItPassesTheLastCell) {
  InitWideLine("");
  Key(HomeKey);
  ExpectCellsShowText(screen(), line, true);  // a plain block at x1 + 5
  EXPECT_TRUE(CellShows(screen(), 16, line.TextY, kBlock, 0, 15));
  for (int i = 1; i <= 13; ++i) {
    Type(static_cast<char>('a' + i - 1));
    EXPECT_EQ(line.CursorPos, i + 1);
    EXPECT_EQ(line.FirstVisible, 1);
    EXPECT_EQ(line.CursorX, 16 + i * kCell);
  }
  Type('n');  // the 14th character: the cursor behind it needs a 15th cell
  EXPECT_EQ(line.CursorPos, 15);
  EXPECT_EQ(line.FirstVisible, 2);
  EXPECT_EQ(line.CursorX, 120);
  EXPECT_EQ(std::string(line.GetText().View()), "abcdefghijklmn");
  ExpectCellsShowText(screen(), line, true);
}

TEST_F(InputLine, TypingInFrontOfTheAgendasSpaceKeepsTheSpaceAtTheEnd) {
  InitWideLine(" ");
  Type('o');
  Type('k');
  EXPECT_EQ(std::string(line.GetText().View()), "ok ");
  EXPECT_EQ(line.CursorPos, 3);
  EXPECT_EQ(line.CursorX, 32);
  ExpectCellsShowText(screen(), line, true);
}

TEST_F(InputLine, ScrollsByOneCharacterPastTheLastCell) {
  InitWideLine(Letters(20));
  Repeat(RightKey, 13);
  EXPECT_EQ(line.CursorPos, 14);
  EXPECT_EQ(line.FirstVisible, 1);
  EXPECT_EQ(line.CursorX, 120);
  ExpectCellsShowText(screen(), line, true);
  Key(RightKey);
  EXPECT_EQ(line.CursorPos, 15);
  EXPECT_EQ(line.FirstVisible, 2);
  EXPECT_EQ(line.CursorX, 120);
  // The last cell shows the 15th character under the cursor; the first the 2nd.
  EXPECT_TRUE(CellShows(screen(), 120, line.TextY, 'O', 15, 0));
  EXPECT_TRUE(CellShows(screen(), 16, line.TextY, 'B', 0, 15));
  ExpectCellsShowText(screen(), line, true);
  Key(RightKey);
  EXPECT_EQ(line.FirstVisible, 3);
  ExpectCellsShowText(screen(), line, true);
}

TEST_F(InputLine, LeftAtTheFirstCellScrollsBackOneCharacterAtATime) {
  InitWideLine(Letters(20));
  Repeat(RightKey, 19);
  EXPECT_EQ(line.FirstVisible, 7);
  Repeat(LeftKey, 13);
  EXPECT_EQ(line.CursorPos, 7);
  EXPECT_EQ(line.FirstVisible, 7);
  EXPECT_EQ(line.CursorX, 16);
  for (int first = 6; first >= 1; --first) {
    Key(LeftKey);
    EXPECT_EQ(line.FirstVisible, first);
    EXPECT_EQ(line.CursorPos, first);
    EXPECT_EQ(line.CursorX, 16);
    ExpectCellsShowText(screen(), line, true);
  }
  Key(LeftKey);  // at the first character: nothing moves
  EXPECT_EQ(line.CursorPos, 1);
  EXPECT_EQ(line.FirstVisible, 1);
}

// One press in an editing case: a key (extended or typed) `times` times, or,
// with set_text, a SetText call.
struct Press {
  std::uint8_t code;
  bool extended;
  int times;
  const char* set_text;
};
Press Keys(EventCode key, int times = 1) {
  return {key, true, times, nullptr};
}
Press Typed(char c) {
  return {static_cast<std::uint8_t>(c), false, 1, nullptr};
}
Press SetTextTo(const char* text) {
  return {0, false, 1, text};
}

// A wide line (14 cells from x = 16 to x = 120) with its first text and the
// presses, and what they leave: the text, the cursor, the first visible
// character, the cursor's x and what its cell shows: a character in white on
// black, or the block in black on white behind the text; 0 where the presses
// changed nothing and so drew nothing, and the screen is not looked at.
struct Edited {
  std::string text;
  int cursor, first_visible, cursor_x;
  char cursor_shows;
};
struct EditCase {
  const char* name;
  std::string text;
  std::vector<Press> presses;
  Edited want;
};
void PrintTo(const EditCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string kTwenty = "ABCDEFGHIJKLMNOPQRST";
const std::string kThirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
// 255 characters, the most a line holds, the last one an L.
const std::string kFull = std::string(254, 'x') + "L";

const EditCase kEdits[] = {
    {"UpMovesLikeRight", kTwenty, {Keys(UpKey, 15)}, {kTwenty, 16, 3, 120, 'P'}},
    {"DownMovesLikeLeft", kTwenty, {Keys(UpKey, 15), Keys(DownKey, 14)}, {kTwenty, 2, 2, 16, 'B'}},
    {"RightStopsBehindTheLastCharacter", "ABC", {Keys(RightKey, 5)}, {"ABC", 4, 1, 40, kBlock}},
    {"BackspaceOnTheFirstCharacterRemovesNothing", "ABCD", {Typed('\b')}, {"ABCD", 1, 1, 16, 0}},
    {"BackspaceRemovesTheCharacterInFrontOfTheCursor",
     "ABCD",
     {Keys(RightKey, 2), Typed('\b')},
     {"ACD", 2, 1, 24, 'C'}},
    {"BackspaceBehindTheLastCharacterRemovesIt",
     "ABCD",
     {Keys(RightKey, 2), Typed('\b'), Keys(RightKey, 5), Typed('\b')},
     {"AC", 3, 1, 32, kBlock}},
    {"DeleteRemovesTheCharacterUnderTheCursor",
     "ABCD",
     {Keys(RightKey), Keys(DelKey)},
     {"ACD", 2, 1, 24, 'C'}},
    {"DeleteBehindTheLastCharacterRemovesNothing",
     "ABCD",
     {Keys(RightKey), Keys(DelKey), Keys(RightKey, 5), Keys(DelKey)},
     {"ACD", 4, 1, 40, kBlock}},
    {"AnEmptyLineIgnoresBackspaceAndDelete",
     "",
     {Typed('\b'), Keys(DelKey)},
     {"", 1, 1, 16, kBlock}},
    {"HomeGoesBackToTheFirstCharacter",
     kThirty,
     {Keys(RightKey, 25), Keys(HomeKey)},
     {kThirty, 1, 1, 16, 'A'}},
    {"EndMovesBehindTheLastCharacter", "ABC", {Keys(EndKey)}, {"ABC", 4, 1, 40, kBlock}},
    // Fourteen characters: the cursor behind them needs a 15th cell.
    {"EndBehindFourteenCharactersScrollsByOne",
     "ABC",
     {Keys(EndKey), SetTextTo("ABCDEFGHIJKLMN"), Keys(EndKey)},
     {"ABCDEFGHIJKLMN", 15, 2, 120, kBlock}},
    {"EndBehindTwentyCharactersScrollsToTheirEnd",
     "ABC",
     {Keys(EndKey), SetTextTo("ABCDEFGHIJKLMN"), Keys(EndKey), SetTextTo("ABCDEFGHIJKLMNOPQRST"),
      Keys(EndKey)},
     {kTwenty, 21, 8, 120, kBlock}},
    {"LeftPastTheFirstCellScrollsAndRightWithinTheCellsDoesNot",
     "ABC",
     {Keys(EndKey), SetTextTo("ABCDEFGHIJKLMN"), Keys(EndKey), SetTextTo("ABCDEFGHIJKLMNOPQRST"),
      Keys(EndKey), Keys(LeftKey, 16), Keys(RightKey, 2)},
     {kTwenty, 7, 5, 32, 'G'}},
    {"EndOnAScrolledLineScrollsOnToTheEnd",
     "ABC",
     {Keys(EndKey), SetTextTo("ABCDEFGHIJKLMN"), Keys(EndKey), SetTextTo("ABCDEFGHIJKLMNOPQRST"),
      Keys(EndKey), Keys(LeftKey, 16), Keys(RightKey, 2), Keys(EndKey)},
     {kTwenty, 21, 8, 120, kBlock}},
    // The full text.
    {"AFullTextRefusesACharacterTypedInFrontOfItsFirstOne",
     kFull,
     {Typed('A')},
     {kFull, 1, 1, 16, 0}},
    {"AFullTextRefusesACharacterTypedInFrontOfItsLastOne",
     kFull,
     {Typed('A'), Keys(RightKey, 250), Typed('A')},
     {kFull, 251, 238, 120, 'x'}},
    {"EndOnAFullTextStopsOnItsLastCharacter", kFull, {Keys(EndKey)}, {kFull, 255, 242, 120, 'L'}},
    {"AFullTextRefusesACharacterTypedAtItsEnd",
     kFull,
     {Keys(EndKey), Typed('A')},
     {kFull, 255, 242, 120, 'L'}},
    {"EndBehind254CharactersGoesToThe255thPlace",
     std::string(254, 'x'),
     {Keys(EndKey)},
     {std::string(254, 'x'), 255, 242, 120, kBlock}},
    {"The255thCharacterIsTakenAndTheCursorStaysOnIt",
     std::string(254, 'x'),
     {Keys(EndKey), Typed('Q')},
     {std::string(254, 'x') + "Q", 255, 242, 120, 'Q'}},
    {"TheCursorOfAFullTextStopsOnItsLastCharacter",
     std::string(255, 'x'),
     {Keys(RightKey, 300)},
     {std::string(255, 'x'), 255, 242, 120, 'x'}},
    {"HomeThenEndOnAFullTextComeBackToItsLastCharacter",
     std::string(255, 'x'),
     {Keys(RightKey, 300), Keys(HomeKey), Keys(EndKey)},
     {std::string(255, 'x'), 255, 242, 120, 'x'}},
};

class InputLineEditing : public InputLine, public ::testing::WithParamInterface<EditCase> {};

TEST_P(InputLineEditing, KeysLeaveTheTextTheCursorAndTheScrollAsWrittenOut) {
  const EditCase& c = GetParam();
  InitWideLine(c.text);
  for (const Press& press : c.presses) {
    if (press.set_text != nullptr) {
      line.SetText(press.set_text);
      continue;
    }
    for (int i = 0; i < press.times; ++i) {
      const int before = line.CursorPos;
      const Answer a = Offer(press.code, press.extended);
      SCOPED_TRACE("code " + std::to_string(press.code) + ", press " + std::to_string(i + 1));
      // Every editing key and typed character is consumed, even when it
      // changes nothing.
      ASSERT_EQ(a.handled, 1);
      ASSERT_EQ(a.result, kCommand);
      // The cursor never wraps round: the keys that move it right never
      // take it left, nor those that move it left right.
      const bool rightwards = press.code == RightKey || press.code == UpKey || press.code == EndKey;
      const bool leftwards =
          press.code == LeftKey || press.code == DownKey || press.code == HomeKey;
      if (press.extended && rightwards) {
        ASSERT_GE(line.CursorPos, before);
      }
      if (press.extended && leftwards) {
        ASSERT_LE(line.CursorPos, before);
      }
    }
  }
  const Edited& want = c.want;
  EXPECT_EQ(std::string(line.GetText().View()), want.text);
  EXPECT_EQ(line.CursorPos, want.cursor);
  EXPECT_EQ(line.FirstVisible, want.first_visible);
  EXPECT_EQ(line.CursorX, want.cursor_x);
  ExpectInvariants(line);
  if (want.cursor_shows == 0) return;
  if (want.cursor_shows == kBlock) {
    EXPECT_TRUE(CellShows(screen(), want.cursor_x, line.TextY, kBlock, 0, 15));
  } else {
    EXPECT_TRUE(CellShows(screen(), want.cursor_x, line.TextY, want.cursor_shows, 15, 0));
  }
  ExpectCellsShowText(screen(), line, true);
}

INSTANTIATE_TEST_SUITE_P(, InputLineEditing, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase>& edit) {
                           return std::string(edit.param.name);
                         });

// --- Typing repaints only the cells that change ---

// A focused wide line (14 cells from x = 16, the text row from y = 18) with
// its first text and fill pattern, the presses, and what the screen then
// shows: the text, and a few pixels written out (x, y, colour).
struct Pixel {
  int x, y, colour;
};
struct RepaintCase {
  const char* name;
  std::string text;
  std::uint8_t pattern;  // 0 for the default solid fill
  std::vector<Press> presses;
  std::string want_text;
  std::vector<Pixel> pixels;
  Word left = 10;  // 11 puts the cells on odd columns, in the low half of a byte
};
void PrintTo(const RepaintCase& c, std::ostream* out) {
  *out << c.name;
}

const RepaintCase kRepaints[] = {
    // "ok" in front of the space: o at 16, k at 24, the cursor on the space
    // at 32 all black, the cell behind it white.
    {"TypingInFrontOfTheAgendasSpace",
     " ",
     0,
     {Typed('o'), Typed('k')},
     "ok ",
     {{32, 18, 0}, {39, 25, 0}, {40, 18, 15}, {16, 17, 15}}},
    // The cursor behind "abcd" at 48; the d's cell left of it is white in
    // its first column.
    {"TypingAtTheEnd",
     "ab",
     0,
     {Keys(EndKey), Typed('c'), Typed('d')},
     "abcd",
     {{48, 18, 0}, {55, 25, 0}, {40, 18, 15}, {56, 21, 15}}},
    // The cursor on the D at 56, white where the D has ink (its top row
    // ####....) and black where not; the F two cells on, black on white.
    {"TypingInTheMiddleShiftsTheRest",
     "ABCDEFG",
     0,
     {Keys(RightKey, 3), Typed('x'), Typed('y')},
     "ABCxyDEFG",
     {{56, 18, 15}, {63, 18, 0}, {72, 18, 0}, {79, 18, 15}, {95, 25, 15}}},
    {"TypingUpToTheLastCellAndOnScrolls",
     "",
     0,
     {Typed('a'), Typed('b'), Typed('c'), Typed('d'), Typed('e'), Typed('f'), Typed('g'),
      Typed('h'), Typed('i'), Typed('j'), Typed('k'), Typed('l'), Typed('m'), Typed('n')},
     "abcdefghijklmn",
     {{120, 18, 0}, {127, 25, 0}}},
    {"TypingInsideAScrolledLine",
     kThirty,
     0,
     {Keys(RightKey, 20), Keys(LeftKey, 3), Typed('z')},
     kThirty.substr(0, 17) + "z" + kThirty.substr(17),
     {{120, 25, 15}}},
    {"BackspaceAtTheEnd",
     "abcd",
     0,
     {Keys(EndKey), Typed('\b'), Typed('\b')},
     "ab",
     {{32, 18, 0}, {39, 25, 0}, {40, 18, 15}, {48, 21, 15}}},
    {"BackspaceInTheMiddlePullsTheRestIn",
     "ABCDEFG",
     0,
     {Keys(RightKey, 4), Typed('\b'), Typed('\b')},
     "ABEFG",
     {{64, 18, 15}, {71, 25, 15}, {56, 21, 15}}},
    {"BackspaceOnAScrolledLinePullsTheTextBack",
     kTwenty,
     0,
     {Keys(EndKey), Typed('\b')},
     kTwenty.substr(0, 19),
     {{120, 18, 0}, {127, 25, 0}}},
    // A patterned fill lies on the screen's grid, whatever part is painted.
    {"TypingOnAPatternedLine",
     "ABCDEFG",
     9,
     {Keys(RightKey, 2), Typed('x'), Typed('y'), Typed('\b')},
     "ABxCDEFG",
     {}},
    {"TypingAfterRubbingOutAtTheEnd",
     "abcd",
     0,
     {Keys(EndKey), Typed('\b'), Typed('x'), Typed('y'), Typed('\b'), Typed('z')},
     "abcxz",
     {}},
    // The characters shifted run to the frame: the column between the last
    // whole cell and the frame's inner line keeps the fill.
    {"TypingInFrontOfALongTextThatRunsPastTheFrame",
     kTwenty,
     0,
     {Typed('z')},
     "z" + kTwenty,
     {{128, 18, 15}, {128, 25, 15}}},
    {"TypingAndRubbingOutAtTheEndOfAPatternedLine",
     "abc",
     9,
     {Keys(EndKey), Typed('x'), Typed('\b'), Typed('\b')},
     "ab",
     {}},
    {"TypingInTheMiddleOnOddColumns",
     "ABCDEFG",
     0,
     {Keys(RightKey, 3), Typed('x'), Typed('y'), Typed('\b')},
     "ABCxDEFG",
     {},
     11},
    {"TypingAtTheEndOnOddColumnsOfAPatternedLine",
     "ab",
     4,
     {Keys(EndKey), Typed('c'), Typed('d'), Typed('\b')},
     "abc",
     {},
     11},
    {"TypingTheLastCharacterOfAFullText",
     std::string(254, 'x'),
     0,
     {Keys(EndKey), Typed('Q')},
     std::string(254, 'x') + "Q",
     {}},
};

class InputLineRepaint : public InputLine, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(InputLineRepaint, TypingShowsWhatTheSameTextDrawnAtOnceShows) {
  const RepaintCase& c = GetParam();
  if (c.pattern != 0) line.FillPattern = c.pattern;
  InitWideLine(c.text, c.left);
  line.TakeFocus(true);
  ASSERT_EQ(line.TextY, 18);
  for (const Press& press : c.presses) {
    for (int i = 0; i < press.times; ++i)
      Offer(press.code, press.extended);
  }
  EXPECT_EQ(std::string(line.GetText().View()), c.want_text);
  for (const Pixel& p : c.pixels)
    EXPECT_EQ(screen().Pixel(p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
  if (c.pattern == 0) ExpectCellsShowText(screen(), line, true);
  // The whole line drawn at once from the same text, scroll and cursor:
  // frame, inside, every cell and the cursor. Not one pixel differs.
  const platform::IndexedImage typed = Snapshot(screen());
  const int first = line.FirstVisible, cursor = line.CursorPos;
  line.Draw();
  ASSERT_EQ(line.FirstVisible, first);
  ASSERT_EQ(line.CursorPos, cursor);
  EXPECT_TRUE(SameScreen(typed, screen()));
}

INSTANTIATE_TEST_SUITE_P(, InputLineRepaint, ::testing::ValuesIn(kRepaints),
                         [](const ::testing::TestParamInfo<RepaintCase>& repaint) {
                           return std::string(repaint.param.name);
                         });

// --- Copy and paste ---

struct ClipboardCase {
  const char* name;
  std::string text;
  std::uint8_t filter;
  std::string clipboard;  // before the keys
  int rights;             // Right presses before the keys
  std::vector<std::uint8_t> keys;
  std::string want_text;
  int want_cursor;
  std::string want_clipboard;
};
void PrintTo(const ClipboardCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string k253(253, 'x');
const ClipboardCase kClipboardCases[] = {
    {"CtrlCCopiesAndLeavesTheLine", "Hola", 0, "old", 2, {3}, "Hola", 3, "Hola"},
    {"CtrlXCopiesAndClears", "Hola", 0, "old", 2, {24}, "", 1, "Hola"},
    {"CtrlVInsertsAtTheCursor", "AD", 0, "BC", 1, {22}, "ABCD", 4, "BC"},
    {"CtrlVBehindTheEndAppends", "AB", 0, "CD", 5, {22}, "ABCD", 5, "CD"},
    {"WhatTheDigitsFilterRefusesIsLeftOut", "", 7, "1a2,3", 0, {22}, "123", 4, "1a2,3"},
    {"TheCapitalsFilterRaisesSmallLetters", "", 1, "abc", 0, {22}, "ABC", 4, "abc"},
    {"ThePasteStopsAt255Characters", k253, 0, "QRS", 300, {22}, k253 + "QR", 255, "QRS"},
    {"AnEmptyClipboardPastesNothing", "AB", 0, "", 1, {22}, "AB", 2, ""},
    {"ACutPastedTwiceGivesTheTextTwice", "Hola", 0, "", 0, {24, 22, 22}, "HolaHola", 9, "Hola"},
    {"AFilterThatTakesNothingStillCopies", "AB", 4, "CD", 1, {3, 22}, "AB", 2, "AB"},
    {"AccentedLettersOfCodePage437Paste", "", 0, "a\xA4o", 0, {22}, "a\xA4o", 4, "a\xA4o"},
};

class InputLineClipboard : public InputLine, public ::testing::WithParamInterface<ClipboardCase> {};

TEST_P(InputLineClipboard, CtrlCCopiesCtrlXCutsAndCtrlVTypesTheClipboardAtTheCursor) {
  const ClipboardCase& c = GetParam();
  line.SetFilter(c.filter);
  InitWideLine(c.text);
  fm.machine().clipboard.SetText(c.clipboard);
  Repeat(RightKey, c.rights);
  for (const std::uint8_t key : c.keys) {
    const Answer a = Offer(key, false);
    EXPECT_EQ(a.handled, 1);
    EXPECT_EQ(a.result, kCommand);
  }
  EXPECT_EQ(std::string(line.GetText().View()), c.want_text);
  EXPECT_EQ(line.CursorPos, c.want_cursor);
  EXPECT_EQ(fm.machine().clipboard.Kept(), c.want_clipboard);
  ExpectInvariants(line);
  ExpectCellsShowText(screen(), line, true);
}

INSTANTIATE_TEST_SUITE_P(, InputLineClipboard, ::testing::ValuesIn(kClipboardCases),
                         [](const ::testing::TestParamInfo<ClipboardCase>& c) {
                           return std::string(c.param.name);
                         });

// A window with two input lines, run on a headless script until Escape.
class PasteWindow : public Window {
 public:
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Window::HandleEvent(Phase, Code, Handled);
    if (Phase == EventPhase && ExtendedEvent == 0 && Code == EscapeKey) ended = true;
    return 0;
  }
  guikit::InputLine first, second;
  bool ended = false;
};

TEST(InputLineScript, AHeadlessScriptCopiesFromOneLineAndPastesItAndTheClipboardLineIntoAnother) {
  // Ctrl+C on the first line, Tab to the second, a paste of the copy, then a
  // paste of what the script put on the clipboard (the digits filter keeps
  // its digits), then Ctrl+X on the first line after Shift+Tab.
  const char* kScript =
      "key Ctrl-c\nkey Tab\nkey Ctrl-v\nclipboard a1\xC3\xB1"
      "2\nkey Ctrl-v\n"
      "key Shift-Tab\nkey Ctrl-x\nkey Esc\n";
  testing::ScriptedMachine machine(kScript);
  StartGraphics();
  PasteWindow window;
  window.SetWidth(300);
  window.SetHeight(150);
  window.Init(10, 10, "Pegar");
  window.first.SetWidth(120);
  window.first.Init(10, 10, "45", &window);
  window.second.SetWidth(120);
  window.second.SetFilter(DigitsFilter);
  window.second.Init(10, 40, "", &window);
  window.Insert(&window.second);
  window.Insert(&window.first);  // the last one inserted is the current one
  ASSERT_EQ(window.Current, &window.first);
  for (int steps = 0; !window.ended && steps < 1000; ++steps)
    window.Execute();
  ASSERT_TRUE(window.ended);
  EXPECT_EQ(std::string(window.first.GetText().View()), "");
  EXPECT_EQ(std::string(window.second.GetText().View()), "4512");
  EXPECT_EQ(machine->clipboard.Kept(), "45");
  // The picture: "4512" in black on white from the second line's first
  // cell, and the first line blank but for its cursor block.
  const guikit::InputLine& second = window.second;
  const int x = second.Bounds.x1 + 5;
  const char kWant[] = "4512";
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(CellShows(machine->screen, x + k * kCell, second.TextY, kWant[k], 0, 15)) << k;
  EXPECT_TRUE(CellShows(machine->screen, x + 4 * kCell, second.TextY, ' ', 0, 15));
  const guikit::InputLine& first = window.first;
  EXPECT_TRUE(CellShows(machine->screen, first.Bounds.x1 + 5, first.TextY, kBlock, 0, 15));
  EXPECT_TRUE(CellShows(machine->screen, first.Bounds.x1 + 5 + kCell, first.TextY, ' ', 0, 15));
  window.Done(0);
}

TEST_F(InputLine, APastedTextShowsInTheCellsWithTheCursorBehindIt) {
  InitWideLine("");
  fm.machine().clipboard.SetText("Hola");
  Type('\x16');  // Ctrl+V
  // "Hola" in black on white from x = 16, the cursor block in the fifth cell.
  EXPECT_TRUE(CellShows(screen(), 16, line.TextY, 'H', 0, 15));
  EXPECT_TRUE(CellShows(screen(), 24, line.TextY, 'o', 0, 15));
  EXPECT_TRUE(CellShows(screen(), 32, line.TextY, 'l', 0, 15));
  EXPECT_TRUE(CellShows(screen(), 40, line.TextY, 'a', 0, 15));
  EXPECT_TRUE(CellShows(screen(), 48, line.TextY, kBlock, 0, 15));
}

TEST_F(InputLine, CtrlCChangesNoPixel) {
  InitWideLine("Hola");
  Key(RightKey);
  const auto before = Snapshot(screen());
  Type('\x03');
  EXPECT_TRUE(SameScreen(before, screen()));
  EXPECT_EQ(fm.machine().clipboard.Kept(), "Hola");
}

TEST_F(InputLine, ConsumedKeysReportTheCommandAndOthersComeBackUnhandled) {
  InitWideLine("ABC");
  struct Case {
    const char* what;
    std::uint8_t code;
    bool extended;
    std::uint8_t handled, result;
  };
  const Case cases[] = {
      {"Home", HomeKey, true, 1, kCommand},
      {"Right", RightKey, true, 1, kCommand},
      {"Up", UpKey, true, 1, kCommand},
      {"Left", LeftKey, true, 1, kCommand},
      {"Down", DownKey, true, 1, kCommand},
      {"End", EndKey, true, 1, kCommand},
      {"Delete", DelKey, true, 1, kCommand},
      {"Backspace", BackspaceKey, false, 1, kCommand},
      {"Enter", EnterKey, false, 1, kCommand},
      {"Escape", EscapeKey, false, 1, kCommand},
      {"plain 200", 200, false, 1, kCommand},
      {"pointer move", MoveRight, true, 0, MoveRight},
      {"right button", RightButton, true, 0, RightButton},
      {"middle button", MiddleButton, true, 0, MiddleButton},
      {"Page Up", PgUpKey, true, 0, PgUpKey},
      {"Insert", InsKey, true, 0, InsKey},
      {"Shift+Tab", ShiftTabKey, true, 0, ShiftTabKey},
  };
  for (const Case& c : cases) {
    const Answer a = Offer(c.code, c.extended);
    EXPECT_EQ(a.handled, c.handled) << c.what;
    EXPECT_EQ(a.result, c.result) << c.what;
  }
  EXPECT_EQ(std::string(line.GetText().View()), "AB");  // Backspace behind the C
}

TEST_F(InputLine, APhaseOneCallChangesNothing) {
  InitWideLine("ABC");
  ExtendedEvent = 0;
  std::uint8_t handled = 5;
  EXPECT_EQ(line.HandleEvent(1, 'x', handled), 0);
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(std::string(line.GetText().View()), "ABC");
  EXPECT_EQ(line.CursorPos, 1);
}

TEST_F(InputLine, KeepsItsInvariantsAfterEveryEdit) {
  // A long run of keys; the text is followed by a plain model of the edits.
  InitWideLine("");
  Key(HomeKey);
  const std::vector<std::pair<std::uint8_t, bool>> keys = {
      {'a', false},     {'Z', false},  {'5', false},    {' ', false},    {',', false},
      {'|', false},     {'\r', false}, {'\b', false},   {DelKey, true},  {LeftKey, true},
      {RightKey, true}, {UpKey, true}, {DownKey, true}, {HomeKey, true}, {EndKey, true},
  };
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> pick(0, 99);
  std::string model;
  int pos = 1;
  for (int step = 0; step < 3000; ++step) {
    // Mostly characters, so that the text also runs full.
    const int p = pick(random);
    const auto [code, extended] =
        p < 60 ? keys[static_cast<std::size_t>(p % 5)] : keys[static_cast<std::size_t>(p % 15)];
    const int length = static_cast<int>(model.size());
    if (!extended && code >= ' ' && code != '|') {
      if (length < 255) {
        model.insert(static_cast<std::size_t>(pos - 1), 1, static_cast<char>(code));
        pos = std::min(pos + 1, 255);
      }
    } else if (code == '\b') {
      if (pos >= 2) {
        model.erase(static_cast<std::size_t>(pos - 2), 1);
        --pos;
      }
    } else if (code == DelKey) {
      if (pos <= length) model.erase(static_cast<std::size_t>(pos - 1), 1);
    } else if (code == LeftKey || code == DownKey) {
      pos = std::max(pos - 1, 1);
    } else if (code == RightKey || code == UpKey) {
      if (pos <= length && pos < 255) ++pos;
    } else if (code == HomeKey) {
      pos = 1;
    } else if (code == EndKey) {
      pos = std::min(length + 1, 255);
    }
    const Answer a = Offer(code, extended);
    SCOPED_TRACE("step " + std::to_string(step) + ", code " + std::to_string(code));
    ASSERT_EQ(a.handled, 1);
    ASSERT_EQ(std::string(line.GetText().View()), model);
    ASSERT_EQ(line.CursorPos, pos);
    ExpectInvariants(line);
    ExpectCellsShowText(screen(), line, true);
    if (::testing::Test::HasFailure()) return;
  }
}

// --- SetText ---

TEST_F(InputLine, SetTextWithALongTextShowsItsStartAndPutsTheCursorOnIt) {
  InitWideLine("ABC");
  Repeat(RightKey, 3);
  const std::string text = "0123456789abcdefghijklmnopqrstuvwxyz0123";
  line.SetText(text);
  EXPECT_EQ(std::string(line.GetText().View()), text);
  EXPECT_EQ(line.CursorPos, 1);
  EXPECT_EQ(line.FirstVisible, 1);
  EXPECT_EQ(line.CursorX, 16);
  ExpectCellsShowText(screen(), line, false);  // unfocused: no cursor drawn
  Offer(TabKey, false);
  line.SetText(text);
  ExpectCellsShowText(screen(), line, true);  // focused: the cursor on '0'
}

TEST_F(InputLine, SetTextKeepsTheFirst255Characters) {
  InitWideLine("");
  line.SetText(std::string(300, 'y'));
  EXPECT_EQ(line.TextLength(), 255);
}

// --- Focus and the mouse ---

TEST_F(InputLine, TabShowsTheCursorAndKeepsTheFocusThenHidesItAndPassesItOn) {
  InitWideLine("Hola");
  Answer a = Offer(TabKey, false);
  EXPECT_EQ(a.handled, 1);
  EXPECT_EQ(a.result, 0);
  EXPECT_EQ(line.Focused, 1);
  ExpectCellsShowText(screen(), line, true);
  a = Offer(TabKey, false);
  EXPECT_EQ(a.handled, 0);
  EXPECT_EQ(a.result, TabKey);
  EXPECT_EQ(line.Focused, 0);
  ExpectCellsShowText(screen(), line, false);
}

// The cursor shows exactly while the line is its window's Current view: the
// line inserted last is Current and shows it, and one Tab hands the focus to
// the next control, which highlights itself.
TEST_F(InputLine, InAWindowTheCurrentLineShowsItsCursorAndOneTabHandsTheFocusOn) {
  Window window;
  window.SetWidth(300);
  window.SetHeight(150);
  window.Init(10, 10, "Agenda");
  Button button;
  button.Init(10, 60, "Aceptar", 5, &window);
  line.SetWidth(120);
  line.Init(10, 10, "Hola", &window);
  window.Insert(&button);
  window.Insert(&line);
  EXPECT_EQ(window.Current, &line);
  EXPECT_EQ(line.Focused, 1);
  ExpectCellsShowText(screen(), line, true);
  fm.Key(TabKey);
  EXPECT_EQ(window.Execute(), TabKey);
  EXPECT_EQ(window.Current, &button);
  EXPECT_EQ(line.Focused, 0);
  EXPECT_EQ(button.Focused, 1);
  ExpectCellsShowText(screen(), line, false);
  window.Done(0);
}

TEST_F(InputLine, AClickInsideWaitsForTheReleaseAndShowsTheCursorWhereItWas) {
  InitWideLine("Hola");
  ExpectCellsShowText(screen(), line, false);
  mouse().MoveTo(70, 20);  // over the 7th cell; the cursor is on the first
  mouse().SetButton(platform::MouseButton::kLeft, true);
  fm.Nothing(3).Release();
  const Answer a = Key(LeftButton);
  EXPECT_EQ(fm.input().StepsLeft(), 0u);  // it waited for the release
  EXPECT_EQ(a.handled, 1);
  EXPECT_EQ(a.result, 0);
  EXPECT_EQ(line.CursorPos, 1);
  EXPECT_EQ(line.CursorX, 16);
  EXPECT_EQ(line.Focused, 0);
  ExpectCellsShowText(screen(), line, true);
}

TEST_F(InputLine, AClickOutsideHidesTheCursorAndGoesOn) {
  InitWideLine("Hola");
  Key(RightKey);
  ExpectCellsShowText(screen(), line, true);
  mouse().MoveTo(300, 300);
  mouse().SetButton(platform::MouseButton::kLeft, true);
  fm.Release();
  const Answer a = Key(LeftButton);
  EXPECT_EQ(fm.input().StepsLeft(), 1u);  // no waiting
  EXPECT_EQ(a.handled, 0);
  EXPECT_EQ(a.result, LeftButton);
  EXPECT_EQ(line.CursorPos, 2);
  ExpectCellsShowText(screen(), line, false);
}

TEST_F(InputLine, AClickInsideMakesTheLineTheWindowsCurrentControl) {
  Window window;
  window.SetWidth(300);
  window.SetHeight(150);
  window.Init(10, 10, "Agenda");
  line.SetWidth(120);
  line.Init(10, 10, "Hola", &window);
  Button button;
  button.Init(10, 60, "Aceptar", 5, &window);
  window.Insert(&line);
  window.Insert(&button);
  ASSERT_EQ(window.Current, &button);
  fm.Click(line.Bounds.x1 + 20, line.Bounds.y1 + 5);
  RunInput(window);
  EXPECT_EQ(window.Current, &line);
  ExpectCellsShowText(screen(), line, true);
  window.Done(0);
}

// --- Drawing again, and the end ---

TEST_F(InputLine, DrawAfterTheOwnerMovedKeepsTheSaveUnderAndTheCursor) {
  Window window;
  window.SetWidth(300);
  window.SetHeight(150);
  window.Init(10, 10, "Agenda");
  line.SetWidth(120);
  line.Init(10, 10, Letters(20), &window);
  window.Insert(&line);
  Repeat(RightKey, 16);
  ASSERT_EQ(line.FirstVisible, 4);
  void* const buffer = line.Save.Block();
  const Rect offsets = line.SaveOffsets;
  const Rect before = line.Bounds;
  window.MoveTo(100, 120);
  EXPECT_EQ(line.Save.Block(), buffer);
  EXPECT_EQ(line.SaveOffsets, offsets);
  EXPECT_EQ(line.Bounds.x1, before.x1 + 90);
  EXPECT_EQ(line.Bounds.y1, before.y1 + 110);
  // The cursor stays on the 17th letter, Q, in the 14th cell, with D in the
  // first one.
  EXPECT_EQ(line.CursorPos, 17);
  EXPECT_EQ(line.FirstVisible, 4);
  EXPECT_EQ(line.CursorX, line.Bounds.x1 + 5 + 13 * 8);
  EXPECT_TRUE(CellShows(screen(), line.Bounds.x1 + 5, line.TextY, 'D', 0, 15));
  EXPECT_TRUE(CellShows(screen(), line.Bounds.x1 + 5 + 13 * 8, line.TextY, 'Q', 15, 0));
  EXPECT_EQ(screen().Pixel(line.Bounds.x1, line.Bounds.y1 + 5), 15);
  EXPECT_EQ(screen().Pixel(line.Bounds.x1 + 1, line.Bounds.y1 + 5), 0);
  ExpectCellsShowText(screen(), line, true);  // Current: the cursor shows
  window.Done(0);
  const testing::Difference d = testing::DifferenceFromDesktop(screen());
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
}

// A repaint keeps where the next letter goes and what part of the text shows;
// only SetText starts again at the text's start (behind its end in the right
// layout).
TEST_F(InputLine, ARepaintKeepsTheInsertionPointAndOnlySetTextStartsAgain) {
  struct Case {
    const char* what;
    std::uint8_t alignment;
    EventCode key;
    int times;
    int cursor, first;  // CursorPos and FirstVisible, before and after the repaint
    const char* typed;  // the text after an x typed after the repaint
    int reset_cursor;   // CursorPos after SetText("Hola")
  };
  const Case cases[] = {
      {"left layout, the cursor on D", 0, RightKey, 3, 4, 1, "ABCxDEFGHIJKLMNOPQRST", 1},
      {"left layout, scrolled to the end", 0, EndKey, 1, 21, 8, "ABCDEFGHIJKLMNOPQRSTx", 1},
      {"right layout, three to the left", 1, LeftKey, 3, 17, 20, "ABCDEFGHIJKLMNOPQxRST", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMachine machine;
    StartGraphics();
    line.Alignment = c.alignment;
    InitWideLine(Letters(20));
    Repeat(c.key, c.times);
    ASSERT_EQ(line.CursorPos, c.cursor);
    ASSERT_EQ(line.FirstVisible, c.first);
    const Word cursor_x = line.CursorX;
    const platform::IndexedImage before = Snapshot(screen());
    line.Draw();
    EXPECT_EQ(line.CursorPos, c.cursor);
    EXPECT_EQ(line.FirstVisible, c.first);
    EXPECT_EQ(line.CursorX, cursor_x);
    EXPECT_TRUE(SameScreen(before, screen()));
    Type('x');
    EXPECT_EQ(std::string(line.GetText().View()), c.typed);
    line.SetText("Hola");
    EXPECT_EQ(line.CursorPos, c.reset_cursor);
    EXPECT_EQ(line.FirstVisible, c.reset_cursor);
    line.Done(0);
    line.Alignment = 0;
  }
}

TEST_F(InputLine, DrawAfterTheLineMovedInItsOwnerPutsBackWhatWasBeneath) {
  Window window;
  window.SetWidth(300);
  window.SetHeight(150);
  window.Init(10, 10, "Agenda");
  line.SetWidth(120);
  line.Init(10, 10, "Hola", &window);
  window.Insert(&line);
  const Rect before = line.Bounds;
  line.SetX(150);
  line.Draw();
  EXPECT_EQ(line.Bounds.x1, window.Bounds.x1 + 150);
  EXPECT_EQ(line.SaveOffsets.x1, 150);
  // The old place shows the window's body again.
  for (int x = before.x1; x <= before.x2; ++x)
    EXPECT_EQ(screen().Pixel(x, before.y1 + 10), 7) << x;
  ExpectCellsShowText(screen(), line, true);  // Current: the cursor shows
  window.Done(0);
  const testing::Difference d = testing::DifferenceFromDesktop(screen());
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
}

TEST_F(InputLine, ThePointerOverTheLineIsShownAgainAfterEachDrawing) {
  mouse().MoveTo(40, 20);
  InitWideLine("Hola");
  EXPECT_TRUE(mouse().PointerShown()) << "Init";
  Offer(TabKey, false);
  EXPECT_TRUE(mouse().PointerShown()) << "Tab";
  Type('x');
  EXPECT_TRUE(mouse().PointerShown()) << "typing";
  Key(EndKey);
  EXPECT_TRUE(mouse().PointerShown()) << "End";
  line.SetX(20);
  line.Draw();
  EXPECT_TRUE(mouse().PointerShown()) << "Draw at a new place";
  line.SetText("Otra");
  EXPECT_TRUE(mouse().PointerShown()) << "SetText";
  line.Done(0);
  EXPECT_TRUE(mouse().PointerShown()) << "Done";
}

TEST_F(InputLine, DoneRestoresTheScreenExactlyAndGivesBackTheSaveUnder) {
  const platform::IndexedImage bare = Snapshot(screen());
  const std::size_t free_before = MemAvail();
  InitWideLine("Hola");
  Offer(TabKey, false);
  Type('x');
  EXPECT_LT(MemAvail(), free_before);
  line.Done(0);
  EXPECT_EQ(line.Shown, 0);
  EXPECT_EQ(MemAvail(), free_before);
  EXPECT_TRUE(SameScreen(bare, screen()));
  EXPECT_TRUE(mouse().PointerShown());
}

TEST_F(InputLine, ALineThatIsNotShownDrawsNothingAndTakesNoEvents) {
  const platform::IndexedImage bare = Snapshot(screen());
  InitWideLine("Hola");
  line.Done(0);
  line.Draw();
  line.SetText("Otra");
  mouse().MoveTo(40, 20);
  for (const auto& [code, extended] : std::vector<std::pair<std::uint8_t, bool>>{
           {TabKey, false}, {'a', false}, {HomeKey, true}, {DelKey, true}, {LeftButton, true}}) {
    const Answer a = Offer(code, extended);
    EXPECT_EQ(a.handled, 0) << int{code};
  }
  EXPECT_EQ(std::string(line.GetText().View()), "Otra");
  EXPECT_TRUE(SameScreen(bare, screen()));
}

TEST_F(InputLine, TheClickThatClosesTheWindowLeavesTheBareDesktop) {
  Window window;
  window.SetWidth(150);
  window.Init(10, 10, "Agenda");
  line.SetWidth(120);
  line.Init(5, 5, "Hola", &window);
  window.Insert(&line);
  ASSERT_EQ(window.Current, &line);
  fm.Click(150, 20);  // the close box
  RunInput(window);
  EXPECT_EQ(line.Shown, 0);
  EXPECT_EQ(window.Active, 0);
  const testing::Difference d = testing::DifferenceFromDesktop(screen());
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
}

// --- Cells stay filled, and inside the frame ---

// Ink (black) somewhere in the 8 x 8 cell at (x, y), or none at all.
bool CellHasInk(const platform::Framebuffer& screen, int x, int y) {
  for (int dy = 0; dy < kCell; ++dy)
    for (int dx = 0; dx < kCell; ++dx)
      if (screen.Pixel(x + dx, y + dy) == 0) return true;
  return false;
}

// After deletions the visible part pulls back so that the cells stay
// filled: 20 letters typed into 14 cells, then 13 of them deleted, show the
// 7 left in the first 7 cells with the cursor behind them.
TEST_F(InputLine, AfterADeletionTheCellsStayFilled) {
  struct Case {
    const char* what;
    std::vector<std::pair<EventCode, bool>> keys;  // after typing the 20 letters
  };
  std::vector<std::pair<EventCode, bool>> backspaces(13, {BackspaceKey, false});
  std::vector<std::pair<EventCode, bool>> deletes(13, {LeftKey, true});
  for (int i = 0; i < 13; ++i)
    deletes.push_back({DelKey, true});
  const Case cases[] = {{"13 Backspaces", backspaces}, {"13 Lefts and 13 Deletes", deletes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guikit::InputLine l;
    l.SetWidth(120);
    l.Init(10, 10, "", nullptr);  // x1 = 11: 14 cells from x = 16
    auto offer = [&l](EventCode code, bool extended) {
      ExtendedEvent = extended ? 1 : 0;
      std::uint8_t handled = 0;
      l.HandleEvent(0, code, handled);
    };
    offer(TabKey, false);
    for (char ch : Letters(20))
      offer(static_cast<std::uint8_t>(ch), false);
    ASSERT_EQ(l.FirstVisible, 8);
    for (const auto& [code, extended] : c.keys)
      offer(code, extended);
    EXPECT_EQ(std::string(l.GetText().View()), "ABCDEFG");
    EXPECT_EQ(l.FirstVisible, 1);
    EXPECT_EQ(l.CursorPos, 8);
    for (int k = 0; k < 7; ++k)
      EXPECT_TRUE(CellHasInk(screen(), 16 + 8 * k, l.TextY)) << "cell " << k;
    // The cursor behind them: a black block.
    EXPECT_TRUE(testing::AreaIs(screen(), 72, l.TextY, 79, l.TextY + 7, 0));
    for (int k = 8; k < 14; ++k)
      EXPECT_FALSE(CellHasInk(screen(), 16 + 8 * k, l.TextY)) << "cell " << k;
    l.Done(0);
  }
}

// A line whose last cell ends just inside the frame (widths 14 + 8k lose the
// cell that would cover the inner right line), and the right layout's last
// cell, keep the cursor off the frame: the light inner line at x2 - 2 and the
// dark one at x2 - 1 stay whole while the cursor sits in the last cell and
// after it has left it.
TEST_F(InputLine, TheCursorNeverPaintsOverTheFrame) {
  struct Case {
    Word width;
    std::uint8_t alignment;
    int cells;  // of the left layout
  };
  const Case cases[] = {{22, 0, 1}, {30, 0, 2},   {38, 0, 3}, {102, 0, 11}, {118, 0, 13},
                        {31, 0, 3}, {120, 0, 14}, {22, 1, 0}, {120, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << ", alignment " << int{c.alignment});
    guikit::InputLine l;
    l.Alignment = c.alignment;
    l.SetWidth(c.width);
    l.Init(99, 10, "", nullptr);  // x1 = 100
    const int x2 = 100 + c.width;
    ASSERT_EQ(l.Bounds.x2, x2);
    auto offer = [&l](EventCode code, bool extended) {
      ExtendedEvent = extended ? 1 : 0;
      std::uint8_t handled = 0;
      l.HandleEvent(0, code, handled);
    };
    auto frame_whole = [&](const char* when) {
      for (int y = l.Bounds.y1 + 2; y <= l.Bounds.y2 - 2; ++y) {
        EXPECT_EQ(screen().Pixel(x2 - 2, y), 15) << when << ", inner right line at row " << y;
        EXPECT_EQ(screen().Pixel(x2 - 1, y), 0) << when << ", dark right line at row " << y;
      }
    };
    offer(TabKey, false);
    for (char ch : Letters(30))
      offer(static_cast<std::uint8_t>(ch), false);
    if (c.alignment == 0) {
      // The cursor sits in the last cell: x1 + 5 + 8 (cells - 1).
      EXPECT_EQ(l.CursorX, 105 + 8 * (c.cells - 1));
      EXPECT_LE(l.CursorX + 7, x2 - 3);
    } else {
      EXPECT_EQ(l.CursorX, x2 - 10);
    }
    frame_whole("cursor in the last cell");
    offer(TabKey, false);  // the cursor goes
    frame_whole("cursor hidden");
    l.Done(0);
  }
}

// Typing past the last cell scrolls the text by one character under the
// cursor, which stays in the last cell, for widths 21 + 8k, where the last
// cell's start lies exactly two cells left of x2.
TEST_F(InputLine, TypingScrollsUnderTheLastCellAtEveryWidth) {
  struct Case {
    Word width;
    int last_cell_x;  // at x1 = 100
  };
  const Case cases[] = {{21, 105}, {29, 113}, {37, 121}, {45, 129}, {117, 201}, {28, 113}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width);
    guikit::InputLine l;
    l.SetWidth(c.width);
    l.Init(99, 10, "", nullptr);
    const int cells = (c.last_cell_x - 105) / 8 + 1;
    auto offer = [&l](EventCode code, bool extended) {
      ExtendedEvent = extended ? 1 : 0;
      std::uint8_t handled = 0;
      l.HandleEvent(0, code, handled);
    };
    offer(TabKey, false);
    for (char ch : Letters(cells + 2))
      offer(static_cast<std::uint8_t>(ch), false);
    EXPECT_EQ(l.CursorX, c.last_cell_x);
    EXPECT_EQ(l.FirstVisible, 4);  // A, B and C scrolled out
    // The cursor's black block in the last cell, nothing right of it.
    EXPECT_TRUE(
        testing::AreaIs(screen(), c.last_cell_x, l.TextY, c.last_cell_x + 7, l.TextY + 7, 0));
    for (int x = c.last_cell_x + 8; x <= l.Bounds.x2 - 3; ++x)
      EXPECT_EQ(screen().Pixel(x, l.TextY + 3), 15) << x;
    l.Done(0);
  }
}

// --- The right layout ---

class InputLineRightLayout : public InputLine {
 protected:
  // Cells from x2 - 10 leftwards while right of x1 + 8: 13 of them, the last
  // character in the rightmost one, at x = 121, which ends inside the frame.
  void InitRightLine(std::string_view text) {
    line.Alignment = 1;
    InitWideLine(text);
  }
  int RightCellX(int from_right) const { return line.Bounds.x2 - 2 - kCell - from_right * kCell; }
  // The text ends in the rightmost cell; the cursor's cell is inverted.
  void ExpectRightCells(bool cursor_shown) {
    const int length = line.TextLength();
    for (int j = 0; j < 13; ++j) {
      const int pos = length - j;
      const int x = RightCellX(j);
      const char c = pos >= 1 ? line.Text[static_cast<std::size_t>(pos - 1)] : ' ';
      const int inside = line.Bounds.x2 - 3;  // the frame's right edges are not looked at
      if (cursor_shown && x == line.CursorX) {
        if (pos >= 1 && pos == line.CursorPos) {
          EXPECT_TRUE(CellShows(screen(), x, line.TextY, c, 15, 0, inside)) << j;
        } else {
          EXPECT_TRUE(CellShows(screen(), x, line.TextY, kBlock, 0, 15, inside)) << j;
        }
      } else {
        EXPECT_TRUE(CellShows(screen(), x, line.TextY, c, 0, 15, inside)) << j;
      }
    }
    for (int x = line.Bounds.x1 + 3; x < RightCellX(12); ++x)
      EXPECT_EQ(screen().Pixel(x, line.TextY + 3), 15) << "left of the leftmost cell, x " << x;
  }
};

TEST_F(InputLineRightLayout, DrawPutsTheTextsEndInTheRightmostCellWithTheCursorOnIt) {
  InitRightLine("ABC");
  EXPECT_EQ(line.CursorPos, 3);
  EXPECT_EQ(line.FirstVisible, 3);
  EXPECT_EQ(line.CursorX, 121);
  ExpectRightCells(false);
  Offer(TabKey, false);
  ExpectRightCells(true);
}

TEST_F(InputLineRightLayout, TypingAddsBehindTheCursorsCharacterAndPushesTheTextLeft) {
  InitRightLine("");
  EXPECT_EQ(line.CursorPos, 0);
  Type('1');
  Type('2');
  EXPECT_EQ(std::string(line.GetText().View()), "12");
  EXPECT_EQ(line.CursorPos, 2);
  EXPECT_EQ(line.CursorX, 121);
  ExpectRightCells(true);
  Key(LeftKey);
  Type('x');
  EXPECT_EQ(std::string(line.GetText().View()), "1x2");
  EXPECT_EQ(line.CursorPos, 2);
  EXPECT_EQ(line.CursorX, 113);
  ExpectRightCells(true);
}

TEST_F(InputLineRightLayout, BackspaceRemovesTheCursorsCharacterAndDeleteTheOneBehindIt) {
  InitRightLine("ABCD");
  Key(LeftKey);
  Key(LeftKey);  // on B
  Type('\b');
  EXPECT_EQ(std::string(line.GetText().View()), "ACD");
  EXPECT_EQ(line.CursorPos, 1);
  EXPECT_EQ(line.CursorX, 105);
  ExpectRightCells(true);
  Key(DelKey);
  EXPECT_EQ(std::string(line.GetText().View()), "AD");
  EXPECT_EQ(line.CursorPos, 1);
  EXPECT_EQ(line.CursorX, 113);
  ExpectRightCells(true);
  Key(EndKey);
  Key(DelKey);  // nothing behind the last character
  EXPECT_EQ(std::string(line.GetText().View()), "AD");
}

TEST_F(InputLineRightLayout, HomeAndTheLeftKeyStopAtTheLeftmostCell) {
  InitRightLine("ABC");
  Key(HomeKey);
  EXPECT_EQ(line.CursorPos, 0);  // in front of A: a plain block
  EXPECT_EQ(line.CursorX, 97);
  ExpectRightCells(true);
  Type('Z');
  EXPECT_EQ(std::string(line.GetText().View()), "ZABC");
  EXPECT_EQ(line.CursorX, 97);

  line.SetText(Letters(20));
  EXPECT_EQ(line.CursorPos, 20);
  EXPECT_EQ(line.CursorX, 121);
  Repeat(LeftKey, 30);
  EXPECT_EQ(line.CursorPos, 8);
  EXPECT_EQ(line.CursorX, RightCellX(12));
  Key(EndKey);
  Key(HomeKey);
  EXPECT_EQ(line.CursorPos, 8);
  ExpectRightCells(true);
  Repeat(RightKey, 30);
  EXPECT_EQ(line.CursorPos, 20);
  EXPECT_EQ(line.CursorX, 121);
}

TEST_F(InputLineRightLayout, AFullTextRefusesATypedCharacter) {
  InitRightLine(std::string(255, 'x'));
  Type('A');
  EXPECT_EQ(line.TextLength(), 255);
  EXPECT_EQ(line.Text[254], 'x');
  EXPECT_EQ(line.CursorPos, 255);
}

// Measuring the text in the line's style leaves the text style that drawing
// uses as it was: the setters measure cells and text.
TEST_F(InputLine, MeasuringForTheSizeLeavesTheTextStyleAsItWas) {
  line.Init(10, 10, "Hola", nullptr);
  SetTextStyle(2, VertDir, 4);
  line.SetWidth(1);   // under two cells: the text's width decides
  line.SetHeight(1);  // under a text line: the text's height decides
  line.SetWidth(100);
  EXPECT_EQ(line.Width, 100);
  const TextSettings after = GetTextSettings();
  EXPECT_EQ(after.font, 2);
  EXPECT_EQ(after.direction, VertDir);
  EXPECT_EQ(after.size, 4);
}

}  // namespace
}  // namespace guikit
