/*
 * Checks the radio group against literal pictures of its pixels and against the handled flag,
 * result and choice that each event leaves. The pictures near the top are the expected rows and
 * marks; Stacked joins rows into whole groups, and Shows compares them with the running machine's
 * screen. Tests set the starting choice, size or disabled state before Init, then hand events
 * straight to the group with Offer or through a window's Execute, and end the group with Done. For
 * a press, the pointer and the held button are set first and the later moves and release are
 * queued, to be taken while the group follows the press.
 */
#include "guikit/controls/radio_group.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "guikit/controls/button.h"
#include "guikit/core/memory.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"
#include "support/event_probe.h"
#include "support/fake_input.h"
#include "support/literal_picture.h"
#include "support/screen_facts.h"

namespace guikit {
namespace {

using platform::MouseButton;
using testing::Answer;
using testing::DifferenceOutside;
using testing::FakeMachine;
using testing::HoldLeft;
using testing::Offer;
using testing::PointAt;
using testing::ResultRecorder;
using testing::SameScreen;
using testing::Snapshot;
using Art = testing::Picture;

// The pictures' characters: '.' light grey (7), '#' black (0), 'W' white
// (15), '+' dark grey (8).
const testing::Legend kGreys = {{'.', 7}, {'#', 0}, {'W', 15}, {'+', 8}};

::testing::AssertionResult Shows(int x, int y, const Art& art) {
  return testing::Shows(platform::TheMachine().screen, x, y, art, kGreys);
}

platform::Framebuffer& Screen() {
  return platform::TheMachine().screen;
}

// The result expected when an event changes the choice. A taken event that changes nothing gives
// 0, and one that is not taken gives its own code back, so the three outcomes can be told apart.
constexpr std::uint8_t kCommand = 42;

// The radio group "A", "B", "C" at (100, 100) on the desktop: Bounds (101,
// 101)-(127, 148), a row of 16 pixels an item. In each row the diamond is 9
// pixels across two pixels in, the caption starts 16 pixels in and 3 down,
// and the focus mark is a dotted outline two pixels round the chosen
// caption. Each item's row, 27 x 16 pixels, as it shows unchosen, chosen,
// with the focus mark or greyed out; the group's picture stacks three.
const Art kA = {
    "...........................", "...........................", "......#....................",
    ".....#W#..........##.......", "....#WWW#........####......", "...#WWWWW#......##..##.....",
    "..#WWWWWWW#.....##..##.....", "...#WWWWW#......######.....", "....#WWW#.......##..##.....",
    ".....#W#........##..##.....", "......#....................", "...........................",
    "...........................", "...........................", "...........................",
    "...........................",
};
// Chosen, the diamond keeps its black outline and a white ring inside it; only the core turns
// black.
const Art kAChosen = {
    "...........................", "...........................", "......#....................",
    ".....#W#..........##.......", "....#W#W#........####......", "...#W###W#......##..##.....",
    "..#W#####W#.....##..##.....", "...#W###W#......######.....", "....#W#W#.......##..##.....",
    ".....#W#........##..##.....", "......#....................", "...........................",
    "...........................", "...........................", "...........................",
    "...........................",
};
// Greyed out, outline and caption turn dark grey and the field loses its white, showing the light
// grey of the background.
const Art kAGrey = {
    "...........................", "...........................", "......+....................",
    ".....+.+..........++.......", "....+...+........++++......", "...+.....+......++..++.....",
    "..+.......+.....++..++.....", "...+.....+......++++++.....", "....+...+.......++..++.....",
    ".....+.+........++..++.....", "......+....................", "...........................",
    "...........................", "...........................", "...........................",
    "...........................",
};
const Art kB = {
    "...........................", "...........................", "......#....................",
    ".....#W#........#####......", "....#WWW#.......##..##.....", "...#WWWWW#......##..##.....",
    "..#WWWWWWW#.....#####......", "...#WWWWW#......##..##.....", "....#WWW#.......##..##.....",
    ".....#W#........#####......", "......#....................", "...........................",
    "...........................", "...........................", "...........................",
    "...........................",
};
const Art kBChosen = {
    "...........................", "...........................", "......#....................",
    ".....#W#........#####......", "....#W#W#.......##..##.....", "...#W###W#......##..##.....",
    "..#W#####W#.....#####......", "...#W###W#......##..##.....", "....#W#W#.......##..##.....",
    ".....#W#........#####......", "......#....................", "...........................",
    "...........................", "...........................", "...........................",
    "...........................",
};
// A disabled group still shows which item is chosen, by a dark grey core.
const Art kBGreyChosen = {
    "...........................", "...........................", "......+....................",
    ".....+.+........+++++......", "....+.+.+.......++..++.....", "...+.+++.+......++..++.....",
    "..+.+++++.+.....+++++......", "...+.+++.+......++..++.....", "....+.+.+.......++..++.....",
    ".....+.+........+++++......", "......+....................", "...........................",
    "...........................", "...........................", "...........................",
    "...........................",
};
const Art kC = {
    "...........................", "...........................", "......#....................",
    ".....#W#.........####......", "....#WWW#.......##..##.....", "...#WWWWW#......##.........",
    "..#WWWWWWW#.....##.........", "...#WWWWW#......##.........", "....#WWW#.......##..##.....",
    ".....#W#.........####......", "......#....................", "...........................",
    "...........................", "...........................", "...........................",
    "...........................",
};
const Art kCChosen = {
    "...........................", "...........................", "......#....................",
    ".....#W#.........####......", "....#W#W#.......##..##.....", "...#W###W#......##.........",
    "..#W#####W#.....##.........", "...#W###W#......##.........", "....#W#W#.......##..##.....",
    ".....#W#.........####......", "......#....................", "...........................",
    "...........................", "...........................", "...........................",
    "...........................",
};
// The dots run round columns 14 to 25 and rows 1 to 12, two pixels outside the 8 x 8 caption cell
// at column 16, row 3. The top-left corner dot is black, which the event test relies on when it
// probes a single pixel for the outline.
const Art kCChosenFocused = {
    "...........................", "..............##..##..##.#.", "......#..................#.",
    ".....#W#......#..####......", "....#W#W#.....#.##..##.....", "...#W###W#......##.......#.",
    "..#W#####W#.....##.......#.", "...#W###W#....#.##.........", "....#W#W#.....#.##..##.....",
    ".....#W#.........####....#.", "......#..................#.", "..............#............",
    "..............#.##..##..##.", "...........................", "...........................",
    "...........................",
};
const Art kCGrey = {
    "...........................", "...........................", "......+....................",
    ".....+.+.........++++......", "....+...+.......++..++.....", "...+.....+......++.........",
    "..+.......+.....++.........", "...+.....+......++.........", "....+...+.......++..++.....",
    ".....+.+.........++++......", "......+....................", "...........................",
    "...........................", "...........................", "...........................",
    "...........................",
};
// The rows, one below the other.
Art Stacked(std::initializer_list<const Art*> rows) {
  // Three rows of 16 give 48 lines, the height of Bounds from 101 to 148 with both ends counted.
  Art art;
  for (const Art* row : rows)
    art.insert(art.end(), row->begin(), row->end());
  return art;
}
// These are built during start-up, in the order of definition within the file, so they must stay
// below the row pictures they copy.
const Art kFirstChosen = Stacked({&kAChosen, &kB, &kC});
const Art kSecondChosen = Stacked({&kA, &kBChosen, &kC});
const Art kThirdChosen = Stacked({&kA, &kB, &kCChosen});
const Art kThirdChosenFocused = Stacked({&kA, &kB, &kCChosenFocused});
const Art kSecondChosenDisabled = Stacked({&kAGrey, &kBGreyChosen, &kCGrey});
// One mark, 9 x 9 pixels, from (X1 + 2, Y1 + 2 + 16 k) for the item k.
const Art kEmptyDiamond = {
    "....#....", "...#W#...", "..#WWW#..", ".#WWWWW#.", "#WWWWWWW#",
    ".#WWWWW#.", "..#WWW#..", "...#W#...", "....#....",
};
// The same pixels as columns 2 to 10, rows 2 to 10 of the chosen rows above, so a change to the
// mark's look has to be made in both places.
const Art kFullDiamond = {
    "....#....", "...#W#...", "..#W#W#..", ".#W###W#.", "#W#####W#",
    ".#W###W#.", "..#W#W#..", "...#W#...", "....#....",
};
// While the left button is held over an item its field is grey.
const Art kPressedEmptyDiamond = {
    "....#....", "...#.#...", "..#...#..", ".#.....#.", "#.......#",
    ".#.....#.", "..#...#..", "...#.#...", "....#....",
};
// Unlike the pressed mark, which keeps a black outline round its grey field, the disabled one has
// a dark grey outline.
const Art kGreyEmptyDiamond = {
    "....+....", "...+.+...", "..+...+..", ".+.....+.", "+.......+",
    ".+.....+.", "..+...+..", "...+.+...", "....+....",
};
const Art kGreyFullDiamond = {
    "....+....", "...+.+...", "..+.+.+..", ".+.+++.+.", "+.+++++.+",
    ".+.+++.+.", "..+.+.+..", "...+.+...", "....+....",
};

// The marks of the three items show that the item chosen, and only it, is
// chosen.
::testing::AssertionResult MarksShow(int chosen, bool disabled = false) {
  // Works for a three-item group started at (100, 100): the marks then begin at x 103 and at y
  // 103, 119 and 135. It stops at the first mark that is wrong and names its item.
  for (int k = 0; k < 3; ++k) {
    const Art& mark = disabled ? (k == chosen ? kGreyFullDiamond : kGreyEmptyDiamond)
                               : (k == chosen ? kFullDiamond : kEmptyDiamond);
    ::testing::AssertionResult shown = Shows(103, 103 + 16 * k, mark);
    if (!shown) return shown << "(the mark of item " << k << ")";
  }
  return ::testing::AssertionSuccess();
}

// Every test starts on a fresh machine with the graphics started. The suite
// bears the control's name; the control itself is guikit::RadioGroup.
class RadioGroup : public ::testing::Test {
 protected:
  // The fixture's machine is a member, so it is built before SetUp runs and the graphics start on
  // it.
  void SetUp() override { StartGraphics(); }

  FakeMachine fm;
};

// Widths are 8 x the longest caption + 18: "Peque\xA4o" has 7 characters, the escape being one of
// them, so 56 + 18 = 74. Heights are 16 x the items - 1: three give 47, and nine are held to
// eight, giving 127.
TEST_F(RadioGroup, SizesItselfFromItsWidestCaptionAndItsNumberOfItems) {
  Window window;
  window.SetWidth(200);
  window.SetHeight(100);
  window.Init(20, 20, "Opciones");
  ASSERT_EQ(window.Bounds, (Rect{23, 41, 216, 133}));
  struct Case {
    const char* what;
    bool in_window;
    std::initializer_list<std::string_view> items;
    // The size asked for before Init; 0 leaves it to be worked out from the items.
    Word width, height;
    Word want_count, want_width, want_height;
  };
  // In the cut case the group starts at y 41 + 10 = 51 and six items would need 95 pixels, down to
  // 146. The window's inside ends at 133, so the height becomes 133 - 51 = 82, while Count stays
  // 6.
  const Case cases[] = {
      // 8 pixels a character and 18 more; 16 pixels an item less one.
      {"three items of one character", false, {"A", "B", "C"}, 0, 0, 3, 26, 47},
      {"one item", false, {"Peque\xA4o"}, 0, 0, 1, 74, 15},
      {"the widest caption counts", false, {"Peque\xA4o", "Mediano", "Grande"}, 0, 0, 3, 74, 47},
      {"no item", false, {}, 0, 0, 0, 18, 0},
      {"items past the eighth are left out",
       false,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
       0,
       0,
       8,
       26,
       127},
      {"a requested size that fits", false, {"A", "B", "C"}, 60, 80, 3, 60, 80},
      // The client area is 193 x 92, the group at (10, 10).
      {"in a window", true, {"A", "B", "C"}, 0, 0, 3, 26, 47},
      {"in a window, cut at its bottom edge",
       true,
       {"1", "2", "3", "4", "5", "6"},
       0,
       0,
       6,
       26,
       82},
  };
  for (const Case& c : cases) {
    guikit::RadioGroup group;
    // Width and Height are both request and answer: Init reads them and leaves the final size
    // there, so they have to be set first.
    group.Width = c.width;
    group.Height = c.height;
    group.Init(10, 10, c.items, kCommand, c.in_window ? &window : nullptr);
    // Without a window the group is placed in the desktop's rectangle, which starts at 1, so
    // Init(10, 10) lands on (11, 11). In the window it lands on (33, 51).
    const Rect owner = c.in_window ? window.Bounds : Rect{1, 1, 639, 479};
    const Word x1 = static_cast<Word>(owner.x1 + 10), y1 = static_cast<Word>(owner.y1 + 10);
    EXPECT_EQ(group.Count, c.want_count) << c.what;
    EXPECT_EQ(group.Width, c.want_width) << c.what;
    EXPECT_EQ(group.Height, c.want_height) << c.what;
    EXPECT_EQ(group.Bounds, (Rect{x1, y1, static_cast<Word>(x1 + c.want_width),
                                  static_cast<Word>(y1 + c.want_height)}))
        << c.what;
    // The same window serves several cases, so each group is ended before the next is started in
    // it.
    group.Done(0);
  }
  window.Done(0);
}

TEST_F(RadioGroup, DrawsEachChoiceAsItsPictureShows) {
  struct Case {
    const char* what;
    Word chosen;
    std::uint8_t disabled;
    bool focused;
    // A reference is enough, as the pictures are constants that outlive the table.
    const Art& art;
  };
  const Case cases[] = {
      {"the first chosen", 0, 0, false, kFirstChosen},
      {"the second chosen", 1, 0, false, kSecondChosen},
      {"the third chosen", 2, 0, false, kThirdChosen},
      {"the third chosen, with the focus mark", 2, 0, true, kThirdChosenFocused},
      {"disabled, the second chosen", 1, 1, false, kSecondChosenDisabled},
      {"disabled, offered the focus", 1, 1, true, kSecondChosenDisabled},
      // An index past the last item chooses the first.
      {"an index past the last item", 3, 0, false, kFirstChosen},
  };
  for (const Case& c : cases) {
    guikit::RadioGroup group;
    // Chosen is set directly, before Init, so an index past the end reaches Init as it is; the
    // last case passes 3 to a group whose items are 0 to 2 and expects the first.
    group.Chosen = c.chosen;
    group.Disabled = c.disabled;
    group.Init(100, 100, {"A", "B", "C"}, kCommand, nullptr);
    // The pictures are compared at a fixed place, so a group that landed elsewhere would make each
    // comparison below meaningless.
    ASSERT_EQ(group.Bounds, (Rect{101, 101, 127, 148})) << c.what;
    // A disabled group is offered the Tab as well; its picture has no outline, which shows that it
    // refused the mark.
    if (c.focused) Offer(group, EventPhase, 0, TabKey);
    EXPECT_TRUE(Shows(101, 101, c.art)) << c.what;
    // Drawing over an unchanged group must give the same pixels again, the dotted outline
    // included.
    group.Draw();
    EXPECT_TRUE(Shows(101, 101, c.art)) << c.what << ", drawn again";
    group.Done(0);
  }
}

// Where the pointer's pixel is, for the group at (101, 101)-(127, 148).
enum class At { kFirstMark, kSecondCaption, kThirdMark, kRightOfIt, kBelowTheItems };
// What the queued input does after the press. kNothing queues no steps, so a group that wrongly
// starts to follow the mouse has nothing to take and is reported as having waited.
enum class AfterPress { kNothing, kReleaseOver, kReleaseElsewhere };

// Puts the pointer in place at once, without using up a queued step. The marks are aimed at their
// centres: 103 + 4 = 107 across, and 103 + 32 + 4 = 139 down for the third. x 128 is one pixel
// past the right edge. y 160 is below the last row, which ends at 148, yet inside a group 80 high,
// which reaches 181.
void Point(At at) {
  switch (at) {
    case At::kFirstMark:
      return PointAt(107, 107);
    case At::kSecondCaption:
      return PointAt(120, 124);
    case At::kThirdMark:
      return PointAt(107, 139);
    case At::kRightOfIt:
      return PointAt(128, 124);
    case At::kBelowTheItems:  // in a group asked to be 80 high
      return PointAt(107, 160);
  }
}

TEST_F(RadioGroup, AnswersEachEventAsItsTableSays) {
  // The defaults describe an extended event in the event phase over the first mark, with the first
  // item chosen and no focus mark. An expectation that a row leaves out is 0 or false, so a row
  // without .result demands a result of 0.
  struct Case {
    const char* what;
    std::uint8_t phase = EventPhase;
    // Arrows and mouse events come with the flag at 1 and ordinary keys with 0. The flag is part
    // of the event: 208 is Down with it and an unknown key without it.
    std::uint8_t extended = 1;
    std::uint8_t code = 0;
    At pointer = At::kFirstMark;
    AfterPress after = AfterPress::kNothing;
    Word chosen = 0;
    std::uint8_t disabled = 0;
    Word height = 0;
    bool focused = false;  // a Tab gave it the focus mark first
    int handled = 0, result = 0;
    int chosen_after = 0;
    bool focused_after = false;
  };
  // Designated initializers must follow the order in which the fields are declared, so a new
  // field's place in Case fixes its place in the rows.
  const Case cases[] = {
      {.what = "a click on the third mark chooses it",
       .code = LeftButton,
       .pointer = At::kThirdMark,
       .after = AfterPress::kReleaseOver,
       .handled = 1,
       .result = kCommand,
       .chosen_after = 2},
      {.what = "a click on the second caption chooses it",
       .code = LeftButton,
       .pointer = At::kSecondCaption,
       .after = AfterPress::kReleaseOver,
       .chosen = 2,
       .handled = 1,
       .result = kCommand,
       .chosen_after = 1},
      {.what = "a click on the chosen item is taken and changes nothing",
       .code = LeftButton,
       .after = AfterPress::kReleaseOver,
       .handled = 1},
      {.what = "a press let go elsewhere is taken and changes nothing",
       .code = LeftButton,
       .pointer = At::kThirdMark,
       .after = AfterPress::kReleaseElsewhere,
       .handled = 1},
      {.what = "a click with the focus mark moves it to the new choice",
       .code = LeftButton,
       .pointer = At::kThirdMark,
       .after = AfterPress::kReleaseOver,
       .focused = true,
       .handled = 1,
       .result = kCommand,
       .chosen_after = 2,
       .focused_after = true},
      {.what = "a click right of the group is not taken",
       .code = LeftButton,
       .pointer = At::kRightOfIt,
       .result = LeftButton},
      {.what = "a click below the last item of a taller group is not taken",
       .code = LeftButton,
       .pointer = At::kBelowTheItems,
       .height = 80,
       .result = LeftButton},
      {.what = "Down chooses the next item",
       .code = DownKey,
       .handled = 1,
       .result = kCommand,
       .chosen_after = 1},
      {.what = "Right chooses the next item",
       .code = RightKey,
       .chosen = 1,
       .handled = 1,
       .result = kCommand,
       .chosen_after = 2},
      {.what = "Down at the last item is taken and changes nothing",
       .code = DownKey,
       .chosen = 2,
       .handled = 1,
       .chosen_after = 2},
      {.what = "Right at the last item is taken and changes nothing",
       .code = RightKey,
       .chosen = 2,
       .handled = 1,
       .chosen_after = 2},
      {.what = "Up chooses the item above",
       .code = UpKey,
       .chosen = 2,
       .handled = 1,
       .result = kCommand,
       .chosen_after = 1},
      {.what = "Left chooses the item above",
       .code = LeftKey,
       .chosen = 1,
       .handled = 1,
       .result = kCommand,
       .chosen_after = 0},
      {.what = "Up at the first item is taken and changes nothing", .code = UpKey, .handled = 1},
      {.what = "Left at the first item is taken and changes nothing",
       .code = LeftKey,
       .handled = 1},
      {.what = "Down with the focus mark takes it along",
       .code = DownKey,
       .focused = true,
       .handled = 1,
       .result = kCommand,
       .chosen_after = 1,
       .focused_after = true},
      {.what = "Tab takes the focus mark",
       .extended = 0,
       .code = TabKey,
       .chosen = 1,
       .handled = 1,
       .chosen_after = 1,
       .focused_after = true},
      {.what = "Tab with the focus mark hands it back",
       .extended = 0,
       .code = TabKey,
       .focused = true,
       .result = TabKey},
      {.what = "Space is not taken", .extended = 0, .code = ' ', .result = ' '},
      {.what = "Enter is not taken", .extended = 0, .code = EnterKey, .result = EnterKey},
      {.what = "a plain 208 is not Down", .extended = 0, .code = DownKey, .result = DownKey},
      {.what = "Home is not taken", .code = HomeKey, .result = HomeKey},
      {.what = "a pointer move over it is not taken", .code = MoveDown, .result = MoveDown},
      {.what = "the right button is not taken", .code = RightButton, .result = RightButton},
      {.what = "phase 1 ignores Down", .phase = ResultPhase, .code = DownKey},
      {.what = "phase 1 ignores a click", .phase = ResultPhase, .code = LeftButton},
      {.what = "a disabled group takes no Down", .code = DownKey, .disabled = 1, .result = DownKey},
      {.what = "a disabled group takes no click",
       .code = LeftButton,
       .pointer = At::kThirdMark,
       .chosen = 1,
       .disabled = 1,
       .result = LeftButton,
       .chosen_after = 1},
      {.what = "a disabled group takes no Tab",
       .extended = 0,
       .code = TabKey,
       .disabled = 1,
       .result = TabKey},
  };
  for (const Case& c : cases) {
    guikit::RadioGroup group;
    group.Chosen = c.chosen;
    group.Disabled = c.disabled;
    group.Height = c.height;
    group.Init(100, 100, {"A", "B", "C"}, kCommand, nullptr);
    // The mark is given by a real Tab, before the event under test, and the case stops here if the
    // group did not take it.
    if (c.focused) {
      ASSERT_EQ(Offer(group, EventPhase, 0, TabKey).handled, 1) << c.what;
    }
    Point(c.pointer);
    // Pointer and button must already be as they are during a press when the event is offered,
    // since the group goes on to read the mouse until the button is let go.
    HoldLeft(c.extended == 1 && c.code == LeftButton);
    if (c.after == AfterPress::kReleaseOver) fm.Release();
    // The move comes before the release, so the button goes up away from the group and the choice
    // must stay.
    if (c.after == AfterPress::kReleaseElsewhere) fm.Move(300, 300).Release();

    const Answer a = Offer(group, c.phase, c.extended, c.code);

    EXPECT_FALSE(a.waited) << c.what << ": waited for the mouse";
    // All cases share one machine. A step left in the queue would mean that the group did not
    // follow the press to its end, and it would also reach the next case.
    EXPECT_EQ(fm.input().StepsLeft(), 0u) << c.what;
    EXPECT_EQ(a.handled, c.handled) << c.what;
    EXPECT_EQ(a.result, c.result) << c.what;
    EXPECT_EQ(group.GetChosen(), c.chosen_after) << c.what;
    EXPECT_EQ(group.Focused, c.focused_after ? 1 : 0) << c.what;
    // The field and the screen are checked separately: the choice could change without its marks
    // being redrawn.
    EXPECT_TRUE(MarksShow(c.chosen_after, c.disabled != 0)) << c.what;
    // The top-left corner of each item's outline: on only at the chosen
    // item, and only while the group has the focus mark.
    for (int k = 0; k < 3; ++k) {
      // The corner dot sits at column 14, row 1 of an item's picture, so at x 101 + 14 = 115 and y
      // 101 + 1 = 102 for the first item, then 118 and 134. A dot left at the old item after a
      // move fails here too.
      const bool outlined = c.focused_after && k == c.chosen_after;
      EXPECT_EQ(Screen().Pixel(115, 102 + 16 * k), outlined ? 0 : 7) << c.what << ", item " << k;
    }
    // Cases with a left press that the group does not take queue no release, so the button would
    // still be down for the next case.
    HoldLeft(false);
    group.Done(0);
  }
}

// Each queued step runs while the group is waiting inside HandleEvent, which lets it look at the
// screen in the middle of the press before it moves the mouse on.
TEST_F(RadioGroup, ShowsAnItemsMarkPressedWhileThePressIsOverItsRow) {
  guikit::RadioGroup group;
  group.Init(100, 100, {"A", "B", "C"}, kCommand, nullptr);
  Point(At::kThirdMark);
  HoldLeft(true);
  std::size_t steps_taken = 0;
  fm.input().Then([&](platform::Machine& m) {
    EXPECT_TRUE(Shows(103, 135, kPressedEmptyDiamond)) << "pressed";
    EXPECT_TRUE(Shows(103, 103, kFullDiamond)) << "the choice stays until it is let go";
    m.mouse.MoveTo(300, 300);
    ++steps_taken;
  });
  fm.input().Then([&](platform::Machine& m) {
    EXPECT_TRUE(Shows(103, 135, kEmptyDiamond)) << "dragged off";
    // The third row covers y 133 to 148 and the caption cell ends at x 124, so (125, 140) shows
    // that the whole row counts, not just mark and caption.
    m.mouse.MoveTo(125, 140);  // back on the row, right of the caption
    ++steps_taken;
  });
  fm.input().Then([&](platform::Machine& m) {
    EXPECT_TRUE(Shows(103, 135, kPressedEmptyDiamond)) << "back on";
    m.mouse.SetButton(MouseButton::kLeft, false);
    ++steps_taken;
  });

  const Answer a = Offer(group, EventPhase, 1, LeftButton);

  // The checks inside the steps say nothing if a step never runs, so the count proves that all
  // three did.
  EXPECT_EQ(steps_taken, 3u);
  EXPECT_EQ(a.handled, 1);
  EXPECT_EQ(a.result, kCommand);
  EXPECT_TRUE(MarksShow(2));
  group.Done(0);
}

TEST_F(RadioGroup, SetChosenMovesTheChoiceAndItsOutlineAndHandsNoCommand) {
  ResultRecorder w;
  w.SetWidth(200);
  w.SetHeight(100);
  w.Init(20, 20, "Opciones");
  guikit::RadioGroup group;
  group.Init(10, 10, {"A", "B", "C"}, kCommand, &w);
  w.Insert(&group);
  // Offered straight to the group instead of through the window's Execute, so the window records
  // no result for it and the list can be expected empty at the end.
  ASSERT_EQ(Offer(group, EventPhase, 0, TabKey).handled, 1);
  const int x = group.Bounds.x1, y = group.Bounds.y1;

  // The outline has to follow the choice: the picture has it round "C" and none left round "A".
  group.SetChosen(2);
  EXPECT_EQ(group.GetChosen(), 2);
  EXPECT_TRUE(Shows(x, y, kThirdChosenFocused));
  group.SetChosen(3);  // past the last item: the first
  EXPECT_EQ(group.GetChosen(), 0);
  // The next two pictures have no outline, so the mark is taken away first.
  group.DropFocus();
  EXPECT_TRUE(Shows(x, y, kFirstChosen));
  group.SetChosen(1);
  EXPECT_TRUE(Shows(x, y, kSecondChosen));
  EXPECT_TRUE(w.results.empty());

  // Once ended it draws nothing.
  group.Done(0);
  // Taken after Done, so it holds the restored screen; a late SetChosen that still painted would
  // differ from it.
  const platform::IndexedImage ended = Snapshot(Screen());
  group.SetChosen(2);
  EXPECT_TRUE(SameScreen(ended, Screen()));
  w.Done(0);
}

TEST_F(RadioGroup, InAWindowIsOneTabStopAndHandsEachChangeToTheWindow) {
  ResultRecorder w;
  w.SetWidth(300);
  w.SetHeight(150);
  w.Init(20, 20, "Opciones");
  guikit::Button ok;
  ok.Init(100, 10, "Aceptar", 5, &w);
  w.Insert(&ok);
  guikit::RadioGroup size;
  size.Init(10, 10, {"Peque\xA4o", "Mediano", "Grande"}, 9, &w);
  w.Insert(&size);
  // The control inserted last is Current, so the group gets the first Tab although the button went
  // in before it.
  ASSERT_EQ(w.GetCurrent(), &size);

  // Tab, Tab, Tab: the group, the button, the group again. Only the first
  // is taken by Current, which hands the window a 0; the walk hands nothing.
  const View* const stops[] = {&size, &ok, &size};
  for (const View* stop : stops) {
    fm.Key(TabKey);
    // Execute returns the code of the event even when a control took it. What the control answered
    // is seen in the window's recorded results instead.
    EXPECT_EQ(w.Execute(), TabKey);
    EXPECT_EQ(w.GetCurrent(), stop);
    EXPECT_TRUE(w.GetCurrent()->HasFocusMark());
  }

  fm.Key(0, 80);  // Down
  EXPECT_EQ(w.Execute(), DownKey);
  fm.Key(0, 80);
  EXPECT_EQ(w.Execute(), DownKey);
  fm.Key(0, 80);  // at the last item: no change, no command
  EXPECT_EQ(w.Execute(), DownKey);
  EXPECT_EQ(size.GetChosen(), 2);
  // The 0 is from the first Tab, each 9 from a Down that moved the choice, 0 to 1 and 1 to 2, and
  // the last 0 from the Down at the end, which was taken without a change.
  EXPECT_EQ(w.results, (std::vector<int>{0, 9, 9, 0}));

  // A click on "Mediano" while the button has the focus.
  fm.Key(TabKey);
  EXPECT_EQ(w.Execute(), TabKey);
  ASSERT_EQ(w.GetCurrent(), &ok);
  // Seven pixels into the second row and 30 across, which is on the caption, as captions start 16
  // pixels in.
  PointAt(size.Bounds.x1 + 30, size.Bounds.y1 + 16 + 7);
  fm.Press().Release();
  EXPECT_EQ(w.Execute(), LeftButton);
  EXPECT_EQ(size.GetChosen(), 1);
  // One more 9: the click reaches the group under the pointer although the button is Current, and
  // its command goes to the window all the same.
  EXPECT_EQ(w.results, (std::vector<int>{0, 9, 9, 0, 9}));
  EXPECT_EQ(fm.input().StepsLeft(), 0u);
  w.Done(0);
}

TEST_F(RadioGroup, DrawsOnlyInsideItsRectangleAndDoneRestoresTheScreenBeneathAndTheHeap) {
  struct Case {
    const char* what;
    bool in_window;
  };
  for (const Case& c : {Case{"on the desktop", false}, Case{"in a window", true}}) {
    Window w;
    if (c.in_window) {
      w.SetWidth(200);
      w.SetHeight(100);
      w.Init(20, 20, "Opciones");
      // A patch of red where the group goes.
      SetFillStyle(SolidFill, 4);
      // The group will cover (33, 51) to (59, 98), so the patch lies partly beneath it. Done must
      // bring the red back, which filling with the window's grey would not do.
      Bar(30, 50, 60, 70);
    }
    // Measured after the window is open, so its own memory does not count, and after the patch is
    // drawn, so the snapshot includes it.
    const std::size_t free_before = MemAvail();
    const platform::IndexedImage before = Snapshot(Screen());
    guikit::RadioGroup group;
    group.Chosen = 2;
    group.Init(10, 10, {"A", "B", "C"}, kCommand, c.in_window ? &w : nullptr);
    // With the third item chosen and the focus mark on, the outline is drawn in the lowest row,
    // near the bottom and right edges, where it must stay inside Bounds.
    Offer(group, EventPhase, 0, TabKey);
    // A live group holds heap memory; without this check, the equal figures after Done would prove
    // little.
    EXPECT_LT(MemAvail(), free_before) << c.what;
    const Rect r = group.Bounds;
    EXPECT_EQ(DifferenceOutside(before, Screen(), r.x1, r.y1, r.x2, r.y2).count, 0) << c.what;
    group.Done(0);
    EXPECT_EQ(group.Shown, 0) << c.what;
    EXPECT_TRUE(SameScreen(before, Screen())) << c.what;
    EXPECT_EQ(MemAvail(), free_before) << c.what;
    // On the desktop the window was never started, so there is nothing to end.
    if (c.in_window) w.Done(0);
  }
}

}  // namespace
}  // namespace guikit
