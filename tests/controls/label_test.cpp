/*
 * Checks Label by what it leaves in its public fields, on a simulated screen and in the heap
 * count. Each test first creates a FakeMachine and then calls StartGraphics, because a label
 * measures and draws as soon as Init runs. Size, colour and mode are set before Init; text and
 * size changes on a shown label follow it. Labels without an owner are placed against the screen,
 * the others against a window's client area. Full blocks serve as text wherever ink is measured,
 * so that expected ink is a plain rectangle.
 */
#include "guikit/controls/label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "guikit/controls/button.h"
#include "guikit/core/memory.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"
#include "support/fake_input.h"
#include "support/screen_facts.h"

namespace guikit {
namespace {

using testing::AreaIs;
using testing::FakeMachine;
using testing::HoldLeft;
using testing::PointAt;
using testing::RunInput;
using testing::SameScreen;
using testing::Snapshot;

constexpr char kBlock = '\xDB';  // the full block: an 8 x 8 square in the default font

// The count must not be negative, since the cast to size_t would turn it into a huge length. A
// string of n blocks inks 8 * n columns without a gap, so 14 blocks make 112 solid pixels.
std::string Blocks(int n) {
  return std::string(static_cast<std::size_t>(n), kBlock);
}

// Looked up at every call instead of being kept, so the pixels come from the machine that is
// current at that moment.
platform::Framebuffer& Screen() {
  return platform::TheMachine().screen;
}

// Every pixel of the rectangle r on the current screen has colour c.
::testing::AssertionResult AreaIs(const Rect& r, int c) {
  // Both corners belong to the area. Bounds also counts its far corner as part of the panel, so a
  // label of Width 123 from x = 11 covers columns 11 to 134, which is 124 columns.
  return AreaIs(Screen(), r.x1, r.y1, r.x2, r.y2, c);
}

// Every pixel of the rectangle is the bare desktop's.
::testing::AssertionResult AreaIsDesktop(int x1, int y1, int x2, int y2) {
  // Both ends are included, and the expected colour is asked for pixel by pixel because it depends
  // on the position. The first mismatch in reading order is the one reported; a rectangle with x2
  // < x1 or y2 < y1 passes without any check.
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (Screen().Pixel(x, y) != testing::DesktopColor(x, y)) {
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is not the desktop's";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A width or height of 0 means that no size is requested. The wanted X and Y are relative to the
// owner's corner, like the ones passed in.
struct SizeCase {
  const char* what;
  bool in_window;
  const char* text;
  Word x, y, width, height;
  Word want_x, want_y, want_width, want_height;
};

// A requested size is kept, cut to the room left in the owner's client
// area; only where none is asked for does the size come from the text.
TEST(Label, SizesItselfFromItsTextUnlessASizeIsRequested) {
  FakeMachine fm;
  StartGraphics();
  Window window;
  window.SetWidth(200);
  window.SetHeight(100);
  window.Init(20, 20, "Etiquetas");
  const Rect client = window.Bounds;
  // The window rows of the table are computed from this rectangle, so a change in the window's
  // frame must stop the test here. With X = 100 the panel starts at 123, which leaves 216 - 123 =
  // 93 pixels.
  ASSERT_EQ(client, (Rect{23, 41, 216, 133}));
  // Stands for the owner of a label that has none. Its corner is (1, 1), so X = 10 puts the left
  // edge at 11 and leaves 639 - 11 = 628 pixels, the width to which a request of 629 is cut. An X
  // or Y that reaches the area's width or height is replaced by 1.
  const Rect screen_area{1, 1, 639, 479};
  const char* mem = "Mem Disponible";
  const SizeCase cases[] = {
      {"no request", false, mem, 10, 10, 0, 0, 10, 10, 123, 22},
      {"a wide request that fits", false, mem, 10, 10, 250, 0, 10, 10, 250, 22},
      {"a width of half the automatic one, narrower than the text", false, mem, 10, 10, 61, 0, 10,
       10, 61, 22},
      {"a width below half", false, mem, 10, 10, 30, 0, 10, 10, 30, 22},
      {"a request ending on the right edge", false, mem, 10, 10, 628, 0, 10, 10, 628, 22},
      {"a request past the right edge, cut at it", false, mem, 10, 10, 629, 0, 10, 10, 628, 22},
      {"the automatic width cut at the right edge", false, mem, 600, 10, 0, 0, 600, 10, 38, 22},
      {"a request that does not fit, cut", false, mem, 600, 10, 250, 0, 600, 10, 38, 22},
      {"a height of half the automatic one", false, mem, 10, 10, 0, 11, 10, 10, 123, 11},
      {"a height just over half", false, mem, 10, 10, 0, 12, 10, 10, 123, 12},
      {"the automatic height cut at the bottom edge", false, mem, 10, 470, 0, 0, 10, 470, 123, 8},
      {"X = 0", false, mem, 0, 10, 0, 0, 1, 10, 123, 22},
      {"X on the right edge", false, mem, 639, 10, 0, 0, 1, 10, 123, 22},
      {"Y = 0", false, mem, 10, 0, 0, 0, 10, 1, 123, 22},
      {"Y on the bottom edge", false, mem, 10, 479, 0, 0, 10, 1, 123, 22},
      {"an empty text with no request", false, "", 10, 10, 0, 0, 10, 10, 0, 22},
      {"an empty text keeps any fitting width", false, "", 10, 10, 1, 0, 10, 10, 1, 22},
      {"in a window", true, mem, 10, 10, 0, 0, 10, 10, 123, 22},
      // The client area (23, 41)-(216, 133) is 193 wide and 92 high.
      {"in a window, cut at its right edge", true, mem, 100, 10, 0, 0, 100, 10, 93, 22},
      {"in a window, a wide request cut at its right edge", true, mem, 10, 10, 250, 0, 10, 10, 183,
       22},
      {"in a window, X on its right edge coordinate", true, mem, 216, 10, 0, 0, 1, 10, 123, 22},
      {"in a window, X beyond its width", true, mem, 193, 10, 0, 0, 1, 10, 123, 22},
      {"in a window, cut at its bottom edge", true, mem, 10, 80, 0, 0, 10, 80, 123, 12},
      {"in a window, Y beyond its height", true, mem, 10, 120, 0, 0, 10, 1, 123, 22},
  };
  // The 14 characters of the text take 112 pixels and the automatic width is 123, yet an empty
  // text gives 0, so the extra 11 pixels are not a fixed margin.
  for (const SizeCase& c : cases) {
    Label l;
    l.SetWidth(c.width);
    l.SetHeight(c.height);
    l.Init(c.x, c.y, c.text, c.in_window ? &window : nullptr);
    const Rect owner = c.in_window ? client : screen_area;
    EXPECT_EQ(l.OwnerBounds, owner) << c.what;
    EXPECT_EQ(l.X, c.want_x) << c.what;
    EXPECT_EQ(l.Y, c.want_y) << c.what;
    EXPECT_EQ(l.Width, c.want_width) << c.what;
    EXPECT_EQ(l.Height, c.want_height) << c.what;
    const Word x1 = static_cast<Word>(owner.x1 + c.want_x);
    const Word y1 = static_cast<Word>(owner.y1 + c.want_y);
    EXPECT_EQ(l.Bounds, (Rect{x1, y1, static_cast<Word>(x1 + c.want_width),
                              static_cast<Word>(y1 + c.want_height)}))
        << c.what;
    // Holds for the empty text with no request too: a label of width 0 still counts as shown.
    EXPECT_EQ(l.Shown, 1) << c.what;
    l.Done(0);
  }
}

// Both sizes are smaller than one 8 x 8 character, which shows that neither the setters nor Init
// impose a minimum. The request waits in Width and Height while Shown is 0.
TEST(Label, SettersBeforeInitStoreTheRequestAsItComes) {
  FakeMachine fm;
  StartGraphics();
  Label l;
  l.SetWidth(5);
  l.SetHeight(3);
  EXPECT_EQ(l.Width, 5);
  EXPECT_EQ(l.Height, 3);
  EXPECT_EQ(l.Shown, 0);
  l.Init(10, 10, "Mem Disponible", nullptr);
  EXPECT_EQ(l.Width, 5);  // a requested size is kept
  EXPECT_EQ(l.Height, 3);
  l.Done(0);
}

TEST(Label, ASizeSetOnAShownLabelAppliesAtOnceButShowsOnlyAtTheNextDraw) {
  FakeMachine fm;
  StartGraphics();
  // Taken before Init, so the comparison at the end covers all heap used by the label, including
  // what the redraws at other widths took and gave back.
  const std::size_t free_before = MemAvail();
  Label l;
  l.Init(10, 10, "Mem Disponible", nullptr);
  ASSERT_EQ(l.Bounds, (Rect{11, 11, 134, 33}));
  const platform::IndexedImage before = Snapshot(Screen());

  // Changes the Width field alone; Bounds and the pixels follow at Draw, when x2 becomes 11 + 250
  // = 261.
  l.SetWidth(250);
  EXPECT_EQ(l.Width, 250);
  EXPECT_TRUE(SameScreen(before, Screen())) << "no repaint";
  l.Draw();
  EXPECT_EQ(l.Bounds, (Rect{11, 11, 261, 33}));
  // Starts at column 140, beyond the old right edge at 134, so only the widened panel can have
  // painted these pixels.
  EXPECT_TRUE(AreaIs(Screen(), 140, 11, 261, 33, 7)) << "the wider panel";

  // On a shown label 0 is resolved from the text right away, whereas before Init it would just be
  // stored as no request.
  l.SetWidth(0);
  EXPECT_EQ(l.Width, 123) << "no request: the automatic width at once";
  l.Draw();
  EXPECT_EQ(l.Bounds, (Rect{11, 11, 134, 33}));
  EXPECT_TRUE(AreaIsDesktop(135, 11, 261, 33)) << "the screen beneath the wider panel is back";

  l.Done(0);
  const testing::Difference d = testing::DifferenceFromDesktop(Screen());
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
  EXPECT_EQ(MemAvail(), free_before);
}

// A longer text does not make the panel grow, neither at once nor when its
// window is dragged: the text is cut at the panel's right edge, and closing
// the window leaves the bare desktop.
TEST(Label, KeepsItsSizeWhenItsTextGrowsAndItsWindowIsDragged) {
  FakeMachine fm;
  StartGraphics();
  Window window;
  window.SetWidth(300);
  window.Init(20, 20, "Etiquetas");
  Label l;
  l.SetWidth(100);
  l.Init(10, 10, "Caben: 7", &window);
  // Makes the label a child of the window, which from then on moves it and ends it; that is why
  // only window.Done is called below.
  window.Insert(&l);
  ASSERT_EQ(l.Bounds, (Rect{33, 51, 133, 73}));
  l.SetText(std::string(30, '\xDB'));
  // Grabs the window by its title bar and drags it 100 pixels right and down. Left goes from 20 to
  // 120, and the label's corner from (33, 51) to (133, 151).
  fm.Move(60, 25).Press().Move(160, 125).Release();
  testing::RunInput(window);
  ASSERT_EQ(window.Left, 120);
  EXPECT_EQ(l.Width, 100);
  EXPECT_EQ(l.Bounds, (Rect{133, 151, 233, 173}));
  // Twelve blocks end before x2 - 1; right of the panel the window's body.
  EXPECT_TRUE(AreaIs(Screen(), 134, 158, 229, 165, 0));
  // Starts right after the twelfth block and runs past the panel's edge at 233 into the window's
  // body. Panel and body share colour 7, so stray ink from the other 18 blocks would show.
  EXPECT_TRUE(AreaIs(Screen(), 230, 152, 300, 172, 7));
  window.Done(0);
  const testing::Difference d = testing::DifferenceFromDesktop(Screen());
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
}

TEST(Label, KeepsAValidFillColourAndReplacesAnInvalidOneByTheWindowColour) {
  FakeMachine fm;
  StartGraphics();
  struct Case {
    const char* what;
    std::uint8_t fill_color, fill_pattern;
    std::uint8_t want_color, want_pattern;
  };
  // Colour and pattern are judged separately: a bad colour becomes 7 and a bad pattern becomes 1,
  // while the other value stays. The rows pin the limits at colours 1 to 15 and patterns 1 to 8.
  const Case cases[] = {
      {"white", 15, 1, 15, 1},     {"yellow", 14, 1, 14, 1},    {"blue", 1, 1, 1, 1},
      {"16", 16, 1, 7, 1},         {"0", 0, 1, 7, 1},           {"pattern 0", 15, 0, 15, 1},
      {"pattern 9", 15, 9, 15, 1}, {"pattern 8", 15, 8, 15, 8},
  };
  for (const Case& c : cases) {
    Label l;
    l.FillColor = c.fill_color;
    l.FillPattern = c.fill_pattern;
    // An empty text has an automatic width of 0, so a width must be requested for there to be a
    // panel whose fill can be checked.
    l.SetWidth(50);
    l.Init(10, 10, "", nullptr);
    EXPECT_EQ(l.FillColor, c.want_color) << c.what;
    EXPECT_EQ(l.FillPattern, c.want_pattern) << c.what;
    if (c.want_pattern == 1) {
      // No visible edge: the fill reaches the outermost pixels.
      EXPECT_TRUE(AreaIs(l.Bounds, c.want_color)) << c.what;
    }
    l.Done(0);
  }
}

TEST(Label, DrawsOneLineFromOnePixelInsideVerticallyCentredInItsTextColour) {
  FakeMachine fm;
  StartGraphics();
  struct Case {
    const char* what;
    std::uint8_t text_color;
    int want_ink;
  };
  const Case cases[] = {{"default ink", 0, 0}, {"red ink", 4, 4}};
  for (const Case& c : cases) {
    Label l;
    l.Style.Color = c.text_color;
    l.Init(10, 10, Blocks(14), nullptr);
    // 14 blocks are 112 pixels: the panel is 123 x 22 at (11, 11); middle row 22.
    ASSERT_EQ(l.Bounds, (Rect{11, 11, 134, 33})) << c.what;
    // The text is 8 rows high around middle row 22, hence rows 18 to 25, and its 112 columns start
    // one pixel inside the panel, hence 12 to 123. Together with the four checks below, this
    // covers every pixel of the panel once.
    EXPECT_TRUE(AreaIs(Screen(), 12, 18, 123, 25, c.want_ink)) << c.what;
    EXPECT_TRUE(AreaIs(Screen(), 11, 11, 134, 17, 7)) << c.what;   // above the text
    EXPECT_TRUE(AreaIs(Screen(), 11, 26, 134, 33, 7)) << c.what;   // below it
    EXPECT_TRUE(AreaIs(Screen(), 11, 18, 11, 25, 7)) << c.what;    // the left edge
    EXPECT_TRUE(AreaIs(Screen(), 124, 18, 134, 25, 7)) << c.what;  // right of it
    l.Done(0);
  }
}

TEST(Label, CutsALongLineAfterTheLastCharacterThatEndsBeforeItsRightEdge) {
  FakeMachine fm;
  StartGraphics();
  struct Case {
    Word width;
    int drawn;  // blocks shown
  };
  // The blocks start at x = 12 and are 8 wide; one is drawn while x + 8 < X2.
  const Case cases[] = {{100, 12}, {97, 11}, {98, 12}, {20, 2}};
  // Width 97 gives x2 = 108: the twelfth block starts at 100 and would end at 108, which is not
  // below x2, so 11 are drawn. One pixel more, 98, gives x2 = 109 and lets it in.
  for (const Case& c : cases) {
    Label l;
    l.SetWidth(c.width);
    // The size is fixed with a short text first, so the longer text that follows has to be cut to
    // a panel that is already on the screen.
    l.Init(10, 10, "Hola", nullptr);
    const Rect bounds = l.Bounds;
    ASSERT_EQ(bounds, (Rect{11, 11, static_cast<Word>(11 + c.width), 33})) << c.width;
    l.SetText(Blocks(30));
    EXPECT_EQ(l.Bounds, bounds) << c.width;
    EXPECT_EQ(l.Width, c.width) << c.width;
    const int text_end = 12 + 8 * c.drawn - 1;
    EXPECT_TRUE(AreaIs(Screen(), 12, 18, text_end, 25, 0)) << c.width;
    EXPECT_TRUE(AreaIs(Screen(), text_end + 1, 11, bounds.x2, 33, 7)) << c.width;
    EXPECT_TRUE(AreaIsDesktop(bounds.x2 + 1, 11, bounds.x2 + 30, 33)) << c.width;
    l.Done(0);
  }
}

TEST(Label, SetTextWithAnEmptyTextClearsThePanel) {
  FakeMachine fm;
  StartGraphics();
  Label l;
  l.Init(10, 10, Blocks(14), nullptr);
  // Makes sure there was ink to clear; without it the check after SetText could pass on a label
  // that never drew its text.
  ASSERT_FALSE(AreaIs(l.Bounds, 7));
  l.SetText("");
  EXPECT_EQ(l.Text.Length(), 0);
  EXPECT_TRUE(AreaIs(l.Bounds, 7));
  l.Done(0);
}

struct GridCase {
  const char* what;
  int blanks;  // leading spaces
  int blocks;  // then this many full blocks
};

TEST(Label, FillsAGridOfTenPixelCellsInReadingOrderAndStopsAtTheLastCell) {
  FakeMachine fm;
  StartGraphics();
  // 180 x 55 at (11, 11): 17 cells a row from x = 12, 10 apart; 5 rows with
  // tops 12, 24, 36, 48, 60.
  const GridCase cases[] = {
      {"one character shows in the first cell", 0, 1},
      {"17 characters fill the first row", 0, 17},
      {"an 18th character starts the second row", 0, 18},
      {"a character after 17 blanks opens the second row", 17, 1},
      {"the 85th character takes the last cell of the fifth row", 84, 1},
      {"an 86th character is not drawn", 85, 1},
      {"a 100-character text shows its first 85", 0, 100},
      {"an empty text shows nothing", 0, 0},
  };
  for (const GridCase& c : cases) {
    Label l;
    l.MultiLine = 1;
    l.SetWidth(180);
    l.SetHeight(55);
    l.Init(10, 10, "", nullptr);
    ASSERT_EQ(l.Bounds, (Rect{11, 11, 191, 66}));
    EXPECT_TRUE(AreaIs(l.Bounds, 7)) << "an empty grid shows nothing";
    l.SetText(std::string(static_cast<std::size_t>(c.blanks), ' ') + Blocks(c.blocks));
    EXPECT_EQ(l.Bounds, (Rect{11, 11, 191, 66})) << c.what;
    // The grid holds 17 * 5 = 85 cells, so the range is capped there. With 85 blanks and one block
    // it becomes [85, 85), which is empty: no ink is expected.
    const int first = c.blanks, last = std::min(c.blanks + c.blocks, 85);  // cells [first, last)
    // Ends the scan at the first wrong pixel, so one misplaced cell gives one failure instead of
    // dozens.
    bool ok = true;
    for (int y = 11; y <= 66 && ok; ++y) {
      for (int x = 11; x <= 191 && ok; ++x) {
        bool ink = false;
        for (int i = first; i < last; ++i) {
          // Character i sits in column i % 17 of row i / 17. The last one, i = 84, is in column 16
          // of row 4, so its square starts at (172, 60).
          const int cx = 12 + 10 * (i % 17), cy = 12 + 12 * (i / 17);
          if (x >= cx && x < cx + 8 && y >= cy && y < cy + 8) ink = true;
        }
        if (Screen().Pixel(x, y) != (ink ? 0 : 7)) {
          ADD_FAILURE() << c.what << ": (" << x << ", " << y << ") is " << int{Screen().Pixel(x, y)}
                        << ", want " << (ink ? 0 : 7);
          ok = false;
        }
      }
    }
    // No sixth row below the panel, and nothing right of it.
    EXPECT_TRUE(AreaIsDesktop(11, 72, 191, 79)) << c.what;
    EXPECT_TRUE(AreaIsDesktop(192, 11, 230, 66)) << c.what;
    l.Done(0);
  }
}

TEST(Label, AGridUsesOnlyCellsAndRowsThatBeginInsideItsLimits) {
  FakeMachine fm;
  StartGraphics();
  struct Case {
    Word width, height;
    int columns, rows;
  };
  // At (11, 11): a cell at x is used while x < X2 - 10, a row at y while
  // y < Y2 - 1.
  const Case cases[] = {
      {180, 55, 17, 5}, {172, 55, 17, 5}, {171, 55, 16, 5}, {180, 51, 17, 5},
      {180, 50, 17, 4}, {30, 30, 2, 3},   {21, 55, 1, 5},
  };
  // Width 172 gives x2 = 183, so the cell at 172 is below 173 and counts; width 171 moves the
  // limit to 172 and drops it, leaving 16 columns. Likewise, height 51 keeps the row at 60, and
  // height 50 loses it.
  for (const Case& c : cases) {
    Label l;
    l.MultiLine = 1;
    l.SetWidth(c.width);
    l.SetHeight(c.height);
    l.Init(10, 10, "", nullptr);
    ASSERT_EQ(l.Bounds,
              (Rect{11, 11, static_cast<Word>(11 + c.width), static_cast<Word>(11 + c.height)}));
    // More characters than the 85 cells of the largest grid in the table, so a cell without ink is
    // due to the limits and not to the end of the text.
    l.SetText(Blocks(120));
    // A drawn cell is a black 8 x 8 square, cut at the panel's bottom edge;
    // the desktop has none.
    const int bottom = 11 + c.height;
    // A row that would start below the panel is refused first, because cutting its square at the
    // bottom would leave no pixels to compare. At 30 x 30 the third row starts at 36 and is
    // compared only down to 41.
    auto drawn = [bottom](int column, int row) {
      const int x = 12 + 10 * column, y = 12 + 12 * row;
      if (y > bottom) return false;
      return static_cast<bool>(AreaIs(Screen(), x, y, x + 7, std::min(y + 7, bottom), 0));
    };
    int columns = 0, rows = 0;
    // The caps of 64 columns and 40 rows keep the counting finite if ink turns up everywhere.
    while (columns < 64 && drawn(columns, 0))
      ++columns;
    while (rows < 40 && drawn(0, rows))
      ++rows;
    EXPECT_EQ(columns, c.columns) << c.width << " x " << c.height;
    EXPECT_EQ(rows, c.rows) << c.width << " x " << c.height;
    // Every row is full: the text is long enough.
    for (int r = 0; r < rows; ++r) {
      EXPECT_TRUE(drawn(c.columns - 1, r)) << c.width << " x " << c.height << ", row " << r;
    }
    // Nothing below the panel: the row under it is the bare desktop.
    EXPECT_TRUE(AreaIsDesktop(11, bottom + 1, 11 + c.width, bottom + 1))
        << c.width << " x " << c.height;
    l.Done(0);
  }
}

// Only 0 (one line) and 1 (grid) draw text. With another value the panel is still filled, and the
// text given to SetText leaves no ink.
TEST(Label, OtherMultiLineValuesShowNoText) {
  FakeMachine fm;
  StartGraphics();
  for (std::uint8_t mode : {2, 255}) {
    Label l;
    l.MultiLine = mode;
    l.SetWidth(180);
    l.SetHeight(55);
    l.Init(10, 10, "", nullptr);
    l.SetText(Blocks(20));
    EXPECT_TRUE(AreaIs(l.Bounds, 7)) << int{mode};
    l.Done(0);
  }
}

TEST(Label, NeverConsumesAnEvent) {
  FakeMachine fm;
  StartGraphics();
  struct Event {
    const char* what;
    std::uint8_t extended, code;
    bool left_down;
  };
  const Event events[] = {
      {"Tab", 0, 9, false},
      {"Enter", 0, 13, false},
      {"a click on it", 1, 133, true},
      {"a move over it", 1, 131, false},
      {"the right button", 1, 132, false},
      {"a character", 0, 'a', false},
      {"an extended key", 1, 200, false},
  };
  Label l;
  l.Init(100, 100, "Mem Disponible", nullptr);
  // Puts the pointer inside the panel, so the mouse events in the table really concern this label.
  PointAt(150, 110);
  ASSERT_TRUE(l.MouseInside());
  const platform::IndexedImage before = Snapshot(Screen());
  for (const Event& e : events) {
    HoldLeft(e.left_down);
    // This global tells an extended code from a plain character with the same number, so it has to
    // be set before each call.
    ExtendedEvent = e.extended;
    // Starts at 1 so that the 0 expected below must have been written by HandleEvent. Likewise, 99
    // is none of the codes in the table, so a result left untouched would fail.
    std::uint8_t handled = 1;
    View& view = l;
    std::uint8_t result = 99;
    // No input is queued here, so a label that waited for a release or a key would run out of
    // input; the exception is turned into a failure that names the event.
    try {
      result = view.HandleEvent(0, e.code, handled);
    } catch (const testing::InputRanOut&) {
      ADD_FAILURE() << e.what << ": waited for input";
    }
    EXPECT_EQ(handled, 0) << e.what;
    EXPECT_EQ(result, e.code) << e.what;  // handed back unchanged
    HoldLeft(false);
  }
  EXPECT_TRUE(SameScreen(before, Screen()));
  l.Done(0);
}

// A window that notes every result its children hand to it.
class Recorder : public Window {
 public:
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    // Phase 1 is how a child's result arrives. It is noted and answered with 0 instead of reaching
    // Window, while other phases get the window's normal handling.
    if (Phase == 1) {
      results.push_back(Code);
      return 0;
    }
    return Window::HandleEvent(Phase, Code, Handled);
  }
  std::vector<int> results;
};

TEST(Label, TheTabWalkOfAWindowPassesOverItToAButton) {
  FakeMachine fm;
  StartGraphics();
  Recorder w;
  w.SetWidth(300);
  w.SetHeight(150);
  w.Init(20, 20, "Etiquetas");
  Button first, last;
  Label label;
  first.Init(10, 10, "Uno", 1, &w);
  w.Insert(&first);
  label.Init(10, 40, "Mem Disponible", &w);
  w.Insert(&label);
  last.Init(10, 70, "Dos", 2, &w);
  w.Insert(&last);
  // The chain runs last, label, first.
  ASSERT_EQ(w.GetCurrent(), &last);

  // The first Tab does not walk on: the button inserted last is already current and only takes the
  // focus. The second Tab makes it let go, and the walk passes the label to reach the first
  // button.
  fm.Key(TabKey);
  w.Execute();
  EXPECT_EQ(w.GetCurrent(), &last);
  EXPECT_EQ(last.Focused, 1);

  fm.Key(TabKey);
  w.Execute();
  EXPECT_EQ(w.GetCurrent(), &first) << "the walk went over the label";
  EXPECT_EQ(last.Focused, 0);
  EXPECT_EQ(first.Focused, 1);
  // Both keys were used up, one by each Execute, so neither result above comes from a key left
  // waiting.
  EXPECT_EQ(fm.input().StepsLeft(), 0u);
  w.Done(0);
}

TEST(Label, AClickOnItInAWindowChangesNeitherTheFocusNorTheOwner) {
  FakeMachine fm;
  StartGraphics();
  Recorder w;
  w.SetWidth(300);
  w.SetHeight(150);
  w.Init(20, 20, "Etiquetas");
  Button ok;
  Label label;
  ok.Init(10, 10, "Aceptar", 1, &w);
  w.Insert(&ok);
  label.Init(10, 40, "Mem Disponible", &w);
  w.Insert(&label);
  fm.Key(TabKey);  // the label lets it pass; the button takes the focus
  w.Execute();
  ASSERT_EQ(w.GetCurrent(), &ok);
  // Taken after the Tab, so the button's focus mark is part of the picture that the click must
  // leave unchanged.
  const platform::IndexedImage before = Snapshot(Screen());
  PointAt((label.Bounds.x1 + label.Bounds.x2) / 2, (label.Bounds.y1 + label.Bounds.y2) / 2);
  fm.Press().Release();
  RunInput(w);
  EXPECT_EQ(w.GetCurrent(), &ok);
  EXPECT_TRUE(w.results.empty());
  EXPECT_TRUE(SameScreen(before, Screen()));
  w.Done(0);
}

TEST(Label, DoneRestoresTheScreenBeneathExactlyAndGivesTheHeapBack) {
  FakeMachine fm;
  StartGraphics();
  // Without an owner, on the desktop; a grid and a single line.
  for (std::uint8_t mode : {0, 1}) {
    // Measured anew for each mode, so a leak in one round is not carried into the next.
    const std::size_t free_before = MemAvail();
    const platform::IndexedImage before = Snapshot(Screen());
    Label l;
    l.MultiLine = mode;
    l.SetWidth(180);
    l.SetHeight(55);
    l.Init(100, 100, "Mem Disponible", nullptr);
    EXPECT_LT(MemAvail(), free_before);
    EXPECT_FALSE(SameScreen(before, Screen()));
    // Draws over the panel again before Done, so that what comes back must be the screen from
    // before Init and not the label's earlier picture.
    l.SetText(Blocks(40));
    l.Done(0);
    EXPECT_EQ(l.Shown, 0);
    EXPECT_TRUE(SameScreen(before, Screen())) << "mode " << int{mode};
    EXPECT_EQ(MemAvail(), free_before) << "mode " << int{mode};
  }
  // In a window, over a patch painted on its body.
  Window w;
  w.SetWidth(200);
  w.SetHeight(100);
  w.Init(20, 20, "Ventana");
  SetFillStyle(SolidFill, 4);
  // The patch lies wholly beneath the label, which covers (33, 51) to (156, 73). Refilling that
  // area with the window's colour would lose it, so Done has to put the saved pixels back.
  Bar(40, 55, 60, 70);
  // Taken with the window already open, so its own heap use stays out of the comparison.
  const std::size_t free_before = MemAvail();
  const platform::IndexedImage before = Snapshot(Screen());
  Label l;
  l.Init(10, 10, "Mem Disponible", &w);
  // This label was never inserted into the window, so the window would not end it; it is ended
  // here, before its owner.
  l.Done(0);
  EXPECT_TRUE(SameScreen(before, Screen())) << "in a window";
  EXPECT_EQ(MemAvail(), free_before) << "in a window";
  w.Done(0);
}

}  // namespace
}  // namespace guikit
