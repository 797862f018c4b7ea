/*
 * Tests the check box control by comparing its fields, its answers and its exact pixels with
 * tables of expected values and character pictures. Events reach a control in two ways: Offer
 * hands one straight to it and returns the answer, while Execute lets a window take input queued
 * on the fake machine and pass it on. A press is followed to its end inside the call that delivers
 * it, so moves and releases have to be queued before that call. Rows of a table share one machine,
 * screen and mouse button, so each row ends its box and lets the button go before the next row
 * starts.
 */
#include "guikit/controls/check_box.h"

#include <gtest/gtest.h>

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
  // Inside guikit, plain testing means guikit::testing, where the picture helper lives; Google
  // Test's own namespace needs the leading colons seen in the return type. x and y are screen
  // coordinates of the picture's top-left character, so a picture of the whole control goes at
  // (Bounds.x1, Bounds.y1) and one of the box alone two pixels further right and down.
  return testing::Shows(platform::TheMachine().screen, x, y, art, kGreys);
}

// Hands out the live screen by reference. A test that compares before with after must keep a
// Snapshot, or it would compare the screen with itself.
platform::Framebuffer& Screen() {
  return platform::TheMachine().screen;
}

// Must differ from 0, because a press that is taken but let go elsewhere answers 0, and from the
// event codes in the table, because an event that is not taken answers its own code.
constexpr std::uint8_t kCommand = 42;
constexpr std::uint8_t kSpace = ' ';

// The check box "Si" at (100, 100) on the desktop: Bounds (101, 101)-(135,
// 116), 35 x 16 pixels. The box is 9 pixels square two pixels in, the
// caption starts 16 pixels in and 3 down, the focus outline is dotted two
// pixels round the caption.
const Art kUnchecked = {
    "...................................", "...................................",
    "..#########........................", "..#WWWWWWW#......####.....##.......",
    "..#WWWWWWW#.....##..##.............", "..#WWWWWWW#.....##.......###.......",
    "..#WWWWWWW#......####.....##.......", "..#WWWWWWW#.........##....##.......",
    "..#WWWWWWW#.....##..##....##.......", "..#WWWWWWW#......####....####......",
    "..#########........................", "...................................",
    "...................................", "...................................",
    "...................................", "...................................",
};
// The cross is two diagonals over the middle 5 x 5 pixels of the white 7 x 7 field, so one white
// pixel stays free between it and the border on each side.
const Art kChecked = {
    "...................................", "...................................",
    "..#########........................", "..#WWWWWWW#......####.....##.......",
    "..#W#WWW#W#.....##..##.............", "..#WW#W#WW#.....##.......###.......",
    "..#WWW#WWW#......####.....##.......", "..#WW#W#WW#.........##....##.......",
    "..#W#WWW#W#.....##..##....##.......", "..#WWWWWWW#......####....####......",
    "..#########........................", "...................................",
    "...................................", "...................................",
    "...................................", "...................................",
};
// The caption fills columns 16 to 31 and rows 3 to 10, so the outline runs along columns 14 and 33
// and rows 1 and 12. Its top-left dot falls on screen pixel (115, 102) for a box whose Bounds
// start at (101, 101); the event table probes that pixel.
const Art kFocusedChecked = {
    "...................................", "..............##..##..##..##..##.#.",
    "..#########......................#.", "..#WWWWWWW#...#..####.....##.......",
    "..#W#WWW#W#...#.##..##.............", "..#WW#W#WW#.....##.......###.....#.",
    "..#WWW#WWW#......####.....##.....#.", "..#WW#W#WW#...#.....##....##.......",
    "..#W#WWW#W#...#.##..##....##.......", "..#WWWWWWW#......####....####....#.",
    "..#########......................#.", "..............#....................",
    "..............#.##..##..##..##..##.", "...................................",
    "...................................", "...................................",
};
// Disabled, the border, cross and caption turn dark grey and the field loses its white. The cross
// still shows, so the state can be read while the box is off.
const Art kDisabledChecked = {
    "...................................", "...................................",
    "..+++++++++........................", "..+.......+......++++.....++.......",
    "..+.+...+.+.....++..++.............", "..+..+.+..+.....++.......+++.......",
    "..+...+...+......++++.....++.......", "..+..+.+..+.........++....++.......",
    "..+.+...+.+.....++..++....++.......", "..+.......+......++++....++++......",
    "..+++++++++........................", "...................................",
    "...................................", "...................................",
    "...................................", "...................................",
};
const Art kDisabledUnchecked = {
    "...................................", "...................................",
    "..+++++++++........................", "..+.......+......++++.....++.......",
    "..+.......+.....++..++.............", "..+.......+.....++.......+++.......",
    "..+.......+......++++.....++.......", "..+.......+.........++....++.......",
    "..+.......+.....++..++....++.......", "..+.......+......++++....++++......",
    "..+++++++++........................", "...................................",
    "...................................", "...................................",
    "...................................", "...................................",
};
// The box alone, 9 x 9 pixels, from (X1 + 2, Y1 + 2).
const Art kEmptyBox = {
    "#########", "#WWWWWWW#", "#WWWWWWW#", "#WWWWWWW#", "#WWWWWWW#",
    "#WWWWWWW#", "#WWWWWWW#", "#WWWWWWW#", "#########",
};
// Same pixels as columns 2 to 10 and rows 2 to 10 of kChecked. With Bounds starting at (101, 101)
// it is compared at (103, 103), which leaves the caption and outline out of the check.
const Art kCrossedBox = {
    "#########", "#WWWWWWW#", "#W#WWW#W#", "#WW#W#WW#", "#WWW#WWW#",
    "#WW#W#WW#", "#W#WWW#W#", "#WWWWWWW#", "#########",
};
// While the left button is held over the check box the field is grey.
const Art kPressedEmptyBox = {
    "#########", "#.......#", "#.......#", "#.......#", "#.......#",
    "#.......#", "#.......#", "#.......#", "#########",
};
// The old mark stays while the button is down; only the field's colour tells of the press. The
// border stays black, which is what separates this from the disabled picture kGreyCrossedBox.
const Art kPressedCrossedBox = {
    "#########", "#.......#", "#.#...#.#", "#..#.#..#", "#...#...#",
    "#..#.#..#", "#.#...#.#", "#.......#", "#########",
};
const Art kGreyEmptyBox = {
    "+++++++++", "+.......+", "+.......+", "+.......+", "+.......+",
    "+.......+", "+.......+", "+.......+", "+++++++++",
};
const Art kGreyCrossedBox = {
    "+++++++++", "+.......+", "+.+...+.+", "+..+.+..+", "+...+...+",
    "+..+.+..+", "+.+...+.+", "+.......+", "+++++++++",
};

// Every test starts on a fresh machine with the graphics started. The suite
// bears the control's name; the control itself is guikit::CheckBox.
class CheckBox : public ::testing::Test {
 protected:
  // Google Test builds a new fixture for each test and calls SetUp after the members are
  // constructed, so fm already exists when the graphics start.
  void SetUp() override { StartGraphics(); }

  FakeMachine fm;
};

// Covers three rules for each dimension: 0 asks for the automatic size, a request is kept only if
// it is more than half the automatic size and fits the owner, and an automatic size that does not
// fit is cut at the owner's edge.
TEST_F(CheckBox, SizesItselfFromItsCaptionUnlessAUsableSizeIsRequested) {
  Window window;
  window.SetWidth(200);
  window.SetHeight(100);
  window.Init(20, 20, "Opciones");
  ASSERT_EQ(window.Bounds, (Rect{23, 41, 216, 133}));
  struct Case {
    const char* what;
    bool in_window;
    const char* caption;
    Word x, y, width, height;
    Word want_width, want_height;
  };
  // Traced for "Si": 2 * 8 + 18 = 34, half of which is 17, so a request of 18 stays and one of 17
  // becomes 34. At x = 620 on the desktop the box starts at 621, and 639 - 621 leaves 18. In the
  // window, x = 100 starts at 123 and 216 - 123 cuts the automatic 154 to 93; y = 85 starts at 126
  // and 133 - 126 leaves a height of 7.
  const Case cases[] = {
      // 8 pixels a character, 18 for the box, the gap and the outline.
      {"a caption of two characters", false, "Si", 10, 10, 0, 0, 34, 15},
      {"an empty caption", false, "", 10, 10, 0, 0, 18, 15},
      {"a long caption", false, "Pantalla completa", 10, 10, 0, 0, 154, 15},
      {"a wider request that fits", false, "Si", 10, 10, 100, 0, 100, 15},
      {"a request of just over half", false, "Si", 10, 10, 18, 0, 18, 15},
      {"a request of half, replaced", false, "Si", 10, 10, 17, 0, 34, 15},
      {"a taller request that fits", false, "Si", 10, 10, 0, 30, 34, 30},
      {"a request past the screen's edge, replaced", false, "Si", 10, 10, 700, 0, 34, 15},
      {"the automatic width cut at the screen's edge", false, "Si", 620, 10, 0, 0, 18, 15},
      // The client area is 193 x 92.
      {"in a window", true, "Si", 10, 10, 0, 0, 34, 15},
      {"in a window, cut at its right edge", true, "Pantalla completa", 100, 10, 0, 0, 93, 15},
      {"in a window, cut at its bottom edge", true, "Si", 10, 85, 0, 0, 34, 7},
  };
  for (const Case& c : cases) {
    // The plain name CheckBox finds the fixture class inside a test body, so the control has to be
    // qualified.
    guikit::CheckBox box;
    // Width and Height are a request going into Init and the final size coming out of it, so they
    // have to be set before the call.
    box.Width = c.width;
    box.Height = c.height;
    box.Init(c.x, c.y, c.caption, kCommand, c.in_window ? &window : nullptr);
    const Rect owner = c.in_window ? window.Bounds : Rect{1, 1, 639, 479};
    // Positions count from the owner's top-left corner. The desktop's is (1, 1), so a box at 10
    // starts at 11. Bounds include both corners, which makes a Width of 34 cover 35 pixels.
    const Word x1 = static_cast<Word>(owner.x1 + c.x), y1 = static_cast<Word>(owner.y1 + c.y);
    EXPECT_EQ(box.Width, c.want_width) << c.what;
    EXPECT_EQ(box.Height, c.want_height) << c.what;
    EXPECT_EQ(box.Bounds, (Rect{x1, y1, static_cast<Word>(x1 + c.want_width),
                                static_cast<Word>(y1 + c.want_height)}))
        << c.what;
    box.Done(0);
  }
  window.Done(0);
}

TEST_F(CheckBox, DrawsEachStateAsItsPictureShows) {
  struct Case {
    const char* what;
    std::uint8_t checked, disabled;
    bool focused;
    const Art& art;
  };
  const Case cases[] = {
      {"unchecked", 0, 0, false, kUnchecked},
      {"checked", 1, 0, false, kChecked},
      {"checked with the focus mark", 1, 0, true, kFocusedChecked},
      {"disabled and checked", 1, 1, false, kDisabledChecked},
      {"disabled and unchecked", 0, 1, false, kDisabledUnchecked},
      // A disabled box takes no Tab, so it shows no outline.
      {"disabled, offered the focus", 0, 1, true, kDisabledUnchecked},
  };
  for (const Case& c : cases) {
    guikit::CheckBox box;
    // Set before Init because Init itself draws the box: the first picture below is compared
    // without any call to Draw.
    box.Checked = c.checked;
    box.Disabled = c.disabled;
    box.Init(100, 100, "Si", kCommand, nullptr);
    ASSERT_EQ(box.Bounds, (Rect{101, 101, 135, 116})) << c.what;
    // The answer is not checked here, since the disabled row is meant to refuse the Tab and still
    // match its picture.
    if (c.focused) Offer(box, EventPhase, 0, TabKey);
    EXPECT_TRUE(Shows(101, 101, c.art)) << c.what;
    // Drawing over an already drawn box must give the same pixels, the dotted outline included.
    box.Draw();
    EXPECT_TRUE(Shows(101, 101, c.art)) << c.what << ", drawn again";
    box.Done(0);
  }
}

// Where the pointer's pixel is, for the box "Si" at (101, 101)-(135, 116).
enum class At { kBox, kCaption, kRightMargin, kBottomRightCorner, kRightOfIt, kBelowIt };
// What the hand does once the press has begun. kNothing queues no release, so it suits keys and
// presses that the box must refuse; a press that is taken needs one of the other two.
enum class AfterPress { kNothing, kReleaseOver, kReleaseElsewhere };

// The points sit on the edges of the hit area. x = 134 lies past the caption's last column, 132,
// yet inside the rectangle; (135, 116) is its last pixel, and 136 and 117 are the first ones
// outside.
void Point(At at) {
  switch (at) {
    case At::kBox:
      return PointAt(107, 107);
    case At::kCaption:
      return PointAt(125, 108);
    case At::kRightMargin:
      return PointAt(134, 103);
    case At::kBottomRightCorner:
      return PointAt(135, 116);
    case At::kRightOfIt:
      return PointAt(136, 107);
    case At::kBelowIt:
      return PointAt(107, 117);
  }
}

// Each row offers one event to a new box and checks the answer, the state and the pixels. An event
// the box does not take comes back as handled 0 with its own code as the result, so a window can
// pass it on; in phase 1 both are 0. A press let go elsewhere differs from both: handled 1, result
// 0.
TEST_F(CheckBox, AnswersEachEventAsItsTableSays) {
  struct Case {
    const char* what;
    std::uint8_t phase = EventPhase;
    std::uint8_t extended = 0;
    std::uint8_t code = 0;
    At pointer = At::kBox;
    AfterPress after = AfterPress::kNothing;
    std::uint8_t checked = 0, disabled = 0;
    bool focused = false;  // a Tab gave it the focus mark first
    int handled = 0, result = 0;
    bool checked_after = false, focused_after = false;
  };
  // A row names only what differs from the defaults in Case, so a missing .handled or .result is
  // an expectation of 0, and a missing .checked_after expects a clear box even where .checked is
  // 1.
  const Case cases[] = {
      {.what = "a click on the box checks it",
       .extended = 1,
       .code = LeftButton,
       .after = AfterPress::kReleaseOver,
       .handled = 1,
       .result = kCommand,
       .checked_after = true},
      {.what = "a click on the box of a checked box clears it",
       .extended = 1,
       .code = LeftButton,
       .after = AfterPress::kReleaseOver,
       .checked = 1,
       .handled = 1,
       .result = kCommand},
      {.what = "a click on the caption checks it",
       .extended = 1,
       .code = LeftButton,
       .pointer = At::kCaption,
       .after = AfterPress::kReleaseOver,
       .handled = 1,
       .result = kCommand,
       .checked_after = true},
      {.what = "a click right of the caption, inside the box's rectangle",
       .extended = 1,
       .code = LeftButton,
       .pointer = At::kRightMargin,
       .after = AfterPress::kReleaseOver,
       .handled = 1,
       .result = kCommand,
       .checked_after = true},
      {.what = "a click on the bottom-right corner pixel",
       .extended = 1,
       .code = LeftButton,
       .pointer = At::kBottomRightCorner,
       .after = AfterPress::kReleaseOver,
       .handled = 1,
       .result = kCommand,
       .checked_after = true},
      {.what = "a press let go elsewhere is taken with 0 and changes nothing",
       .extended = 1,
       .code = LeftButton,
       .after = AfterPress::kReleaseElsewhere,
       .handled = 1},
      {.what = "a click one pixel right of it is not taken",
       .extended = 1,
       .code = LeftButton,
       .pointer = At::kRightOfIt,
       .result = LeftButton},
      {.what = "a click one pixel below it is not taken",
       .extended = 1,
       .code = LeftButton,
       .pointer = At::kBelowIt,
       .result = LeftButton},
      {.what = "a click with the focus mark keeps it",
       .extended = 1,
       .code = LeftButton,
       .after = AfterPress::kReleaseOver,
       .focused = true,
       .handled = 1,
       .result = kCommand,
       .checked_after = true,
       .focused_after = true},
      {.what = "Space checks it",
       .code = kSpace,
       .handled = 1,
       .result = kCommand,
       .checked_after = true},
      {.what = "Space clears a checked box",
       .code = kSpace,
       .checked = 1,
       .handled = 1,
       .result = kCommand},
      {.what = "Space with the pointer far away",
       .code = kSpace,
       .pointer = At::kBelowIt,
       .handled = 1,
       .result = kCommand,
       .checked_after = true},
      {.what = "Space with the focus mark keeps it",
       .code = kSpace,
       .focused = true,
       .handled = 1,
       .result = kCommand,
       .checked_after = true,
       .focused_after = true},
      {.what = "Tab takes the focus mark", .code = TabKey, .handled = 1, .focused_after = true},
      {.what = "Tab with the focus mark hands it back",
       .code = TabKey,
       .focused = true,
       .result = TabKey},
      {.what = "Enter is not taken", .code = EnterKey, .result = EnterKey},
      {.what = "a letter is not taken", .code = 'x', .result = 'x'},
      {.what = "an extended 32 is not Space", .extended = 1, .code = 32, .result = 32},
      {.what = "the right button is not taken",
       .extended = 1,
       .code = RightButton,
       .result = RightButton},
      {.what = "a pointer move over it is not taken",
       .extended = 1,
       .code = MoveRight,
       .result = MoveRight},
      {.what = "Down is not taken", .extended = 1, .code = DownKey, .result = DownKey},
      {.what = "a plain 133 is not a click", .code = LeftButton, .result = LeftButton},
      {.what = "phase 1 ignores Space", .phase = ResultPhase, .code = kSpace},
      {.what = "phase 1 ignores a click", .phase = ResultPhase, .extended = 1, .code = LeftButton},
      {.what = "a disabled box takes no click",
       .extended = 1,
       .code = LeftButton,
       .disabled = 1,
       .result = LeftButton},
      {.what = "a disabled box takes no Space",
       .code = kSpace,
       .checked = 1,
       .disabled = 1,
       .result = kSpace,
       .checked_after = true},
      {.what = "a disabled box takes no Tab", .code = TabKey, .disabled = 1, .result = TabKey},
  };
  for (const Case& c : cases) {
    guikit::CheckBox box;
    box.Checked = c.checked;
    box.Disabled = c.disabled;
    box.Init(100, 100, "Si", kCommand, nullptr);
    if (c.focused) {
      // Without this check a refused Tab would leave the row testing an unfocused box.
      ASSERT_EQ(Offer(box, EventPhase, 0, TabKey).handled, 1) << c.what;
    }
    Point(c.pointer);
    // The button has to be down on the machine as well as named in the event, because the box
    // watches the real button to learn when the press ends. The plain code 133 is no click, so the
    // button stays up for it.
    const bool held = c.extended == 1 && c.code == LeftButton;
    HoldLeft(held);
    // Queued before Offer, because the box uses these steps while Offer is still running.
    if (c.after == AfterPress::kReleaseOver) fm.Release();
    if (c.after == AfterPress::kReleaseElsewhere) fm.Move(300, 300).Release();

    const Answer a = Offer(box, c.phase, c.extended, c.code);

    // A refused press has no release queued, so a box that began to follow it anyway would be
    // caught here; the line below catches queued steps that were not used.
    EXPECT_FALSE(a.waited) << c.what << ": waited for the mouse";
    EXPECT_EQ(fm.input().StepsLeft(), 0u) << c.what;
    EXPECT_EQ(a.handled, c.handled) << c.what;
    EXPECT_EQ(a.result, c.result) << c.what;
    EXPECT_EQ(box.Checked, c.checked_after ? 1 : 0) << c.what;
    EXPECT_EQ(box.Focused, c.focused_after ? 1 : 0) << c.what;
    const Art& mark = c.disabled != 0 ? (c.checked_after ? kGreyCrossedBox : kGreyEmptyBox)
                                      : (c.checked_after ? kCrossedBox : kEmptyBox);
    EXPECT_TRUE(Shows(103, 103, mark)) << c.what;
    // The outline's top-left corner is on exactly while it is focused.
    EXPECT_EQ(Screen().Pixel(115, 102), c.focused_after ? 0 : 7) << c.what;
    // A refused press leaves the button down, and the next row's Tab or key must not meet it in
    // that state.
    HoldLeft(false);
    box.Done(0);
  }
}

// Looks at the screen in the middle of a press. Each step first compares the box with its picture
// and then moves the hand, so the pictures show the effect of the step before, and the first one
// that of the press itself.
TEST_F(CheckBox, ShowsItsBoxPressedWhileThePressIsOverItAndTogglesOnlyWhenLetGoThere) {
  enum class Hand { kMoveOff, kMoveBackOn, kRelease };
  struct Step {
    const Art* seen;  // the box before the hand moves
    Hand hand;
  };
  struct Case {
    const char* what;
    std::uint8_t checked;
    std::vector<Step> steps;
    int result;
    const Art& box_after;
  };
  // In the first row the press darkens the field, moving off restores it, moving back darkens it
  // again, and the release there checks the box and answers 42. In the last row the release comes
  // while the pointer is off, so the box stays clear and the answer is 0.
  const Case cases[] = {
      {"pressed on the caption, dragged off, back on and let go",
       0,
       {{&kPressedEmptyBox, Hand::kMoveOff},
        {&kEmptyBox, Hand::kMoveBackOn},
        {&kPressedEmptyBox, Hand::kRelease}},
       kCommand,
       kCrossedBox},
      {"a checked box pressed and let go",
       1,
       {{&kPressedCrossedBox, Hand::kRelease}},
       kCommand,
       kEmptyBox},
      {"pressed, dragged off and let go there",
       0,
       {{&kPressedEmptyBox, Hand::kMoveOff}, {&kEmptyBox, Hand::kRelease}},
       0,
       kEmptyBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guikit::CheckBox box;
    box.Checked = c.checked;
    box.Init(100, 100, "Si", kCommand, nullptr);
    Point(At::kCaption);
    HoldLeft(true);
    std::size_t steps_taken = 0;
    for (const Step& step : c.steps) {
      // These run later, inside Offer. The step is copied into the callback; the counter is held
      // by reference and outlives the call, as both belong to the same pass of the loop.
      fm.input().Then([&, step](platform::Machine& m) {
        EXPECT_TRUE(Shows(103, 103, *step.seen));
        if (step.hand == Hand::kMoveOff) m.mouse.MoveTo(300, 300);
        // Comes back onto the box although the press began on the caption: the whole rectangle
        // counts as one target.
        if (step.hand == Hand::kMoveBackOn) m.mouse.MoveTo(107, 107);
        if (step.hand == Hand::kRelease) m.mouse.SetButton(MouseButton::kLeft, false);
        ++steps_taken;
      });
    }

    const Answer a = Offer(box, EventPhase, 1, LeftButton);

    EXPECT_FALSE(a.waited);
    // A step that never ran would also never fail its picture check, so the number of steps is
    // compared too.
    EXPECT_EQ(steps_taken, c.steps.size());
    EXPECT_EQ(a.handled, 1);
    EXPECT_EQ(a.result, c.result);
    EXPECT_TRUE(Shows(103, 103, c.box_after));
    HoldLeft(false);
    box.Done(0);
  }
}

// Setting the state from code differs from a click or Space: the mark changes on the screen at
// once, but the window's recorder must stay empty.
TEST_F(CheckBox, SetCheckedRedrawsTheMarkAndHandsNoCommand) {
  ResultRecorder w;
  w.SetWidth(200);
  w.SetHeight(100);
  w.Init(20, 20, "Opciones");
  guikit::CheckBox box;
  box.Init(10, 10, "Si", kCommand, &w);
  w.Insert(&box);
  // Bounds are screen coordinates even for a box in a window, so the box's own corner is found
  // without looking at the window.
  const int mx = box.Bounds.x1 + 2, my = box.Bounds.y1 + 2;
  ASSERT_TRUE(Shows(mx, my, kEmptyBox));

  box.SetChecked(1);
  EXPECT_EQ(box.Checked, 1);
  EXPECT_TRUE(Shows(mx, my, kCrossedBox));
  box.SetChecked(7);  // any value but 0 checks it
  EXPECT_EQ(box.Checked, 1);
  EXPECT_TRUE(Shows(mx, my, kCrossedBox));
  box.SetChecked(0);
  EXPECT_EQ(box.Checked, 0);
  EXPECT_TRUE(Shows(mx, my, kEmptyBox));
  EXPECT_TRUE(w.results.empty());

  // Once ended it draws nothing.
  box.Done(0);
  // Taken after Done, so it holds the screen with the box already gone; the SetChecked that
  // follows must not paint the mark back over it.
  const platform::IndexedImage ended = Snapshot(Screen());
  box.SetChecked(1);
  EXPECT_TRUE(SameScreen(ended, Screen()));
  w.Done(0);
}

TEST_F(CheckBox, SetDisabledGreysItOutTakesTheFocusMarkAwayAndGivesItBack) {
  guikit::CheckBox box;
  box.Checked = 1;
  box.Init(100, 100, "Si", kCommand, nullptr);
  ASSERT_EQ(Offer(box, EventPhase, 0, TabKey).handled, 1);
  ASSERT_TRUE(Shows(101, 101, kFocusedChecked));

  box.SetDisabled(1);
  EXPECT_EQ(box.Focused, 0);
  EXPECT_FALSE(box.HasFocusMark());
  EXPECT_TRUE(box.SkippedByTab());
  EXPECT_TRUE(Shows(101, 101, kDisabledChecked));
  // A disabled box must ignore the offer itself, not merely report that Tab skips it.
  box.TakeFocus(true);
  EXPECT_TRUE(Shows(101, 101, kDisabledChecked)) << "offered the mark while disabled";

  box.SetDisabled(0);
  EXPECT_FALSE(box.SkippedByTab());
  // Enabling lets Tab reach the box again but does not bring the mark back: the picture has no
  // outline until TakeFocus is called. The cross has survived the whole round.
  EXPECT_TRUE(Shows(101, 101, kChecked));
  box.TakeFocus(true);
  EXPECT_TRUE(Shows(101, 101, kFocusedChecked));
  box.DropFocus();
  EXPECT_TRUE(Shows(101, 101, kChecked));
  box.Done(0);
}

TEST_F(CheckBox, InAWindowTabSpaceAndClicksHandItsCommandToTheWindow) {
  ResultRecorder w;
  w.SetWidth(300);
  w.SetHeight(150);
  w.Init(20, 20, "Opciones");
  // The three controls have different commands, 5, 7 and 8, so a number in w.results tells which
  // one answered.
  guikit::Button ok;
  ok.Init(10, 60, "Aceptar", 5, &w);
  w.Insert(&ok);
  guikit::CheckBox sound, full;
  sound.Init(10, 10, "Sonido", 7, &w);
  w.Insert(&sound);
  full.Disabled = 1;
  full.Init(10, 30, "Pantalla completa", 8, &w);
  w.Insert(&full);
  // The control inserted last is the current one, even when it is disabled. The walk below
  // therefore starts at full and goes to sound and then ok, the reverse of the order of insertion.
  ASSERT_EQ(w.GetCurrent(), &full);

  // The walk passes over the disabled box to "Sonido".
  fm.Key(TabKey);
  EXPECT_EQ(w.Execute(), TabKey);
  EXPECT_EQ(w.GetCurrent(), &sound);
  EXPECT_TRUE(sound.HasFocusMark());

  fm.Key(kSpace);
  // Execute returns the code of the event, not the command. The command 7 goes to the window by
  // another way and is seen in w.results.
  EXPECT_EQ(w.Execute(), kSpace);
  EXPECT_EQ(sound.Checked, 1);
  EXPECT_EQ(w.results, (std::vector<int>{7}));

  // The next Tab goes on to the button.
  fm.Key(TabKey);
  EXPECT_EQ(w.Execute(), TabKey);
  EXPECT_EQ(w.GetCurrent(), &ok);
  EXPECT_FALSE(sound.HasFocusMark());

  // A click on "Sonido" hands its command over and leaves the focus, as a
  // button's does; a click on the disabled box does nothing.
  PointAt(sound.Bounds.x1 + 30, sound.Bounds.y1 + 7);
  fm.Press().Release();
  // The box was checked by Space, so this click clears it. Clearing hands over the same command as
  // checking, which is why a second 7 is recorded.
  EXPECT_EQ(w.Execute(), LeftButton);
  EXPECT_EQ(sound.Checked, 0);
  EXPECT_EQ(w.results, (std::vector<int>{7, 7}));
  EXPECT_EQ(w.GetCurrent(), &ok);
  // Nothing takes this press, so nothing waits for its release.
  PointAt(full.Bounds.x1 + 30, full.Bounds.y1 + 7);
  fm.Press();
  // With no release queued, this call can only end if the disabled box leaves the press alone.
  EXPECT_EQ(w.Execute(), LeftButton);
  EXPECT_EQ(full.Checked, 0);
  EXPECT_EQ(w.results, (std::vector<int>{7, 7}));
  EXPECT_EQ(fm.input().StepsLeft(), 0u);
  HoldLeft(false);
  w.Done(0);
}

// Runs once on the bare desktop and once over a window, because the box has to put back whatever
// was there before it opened.
TEST_F(CheckBox, DrawsOnlyInsideItsRectangleAndDoneRestoresTheScreenBeneathAndTheHeap) {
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
      // A patch of red where the box goes.
      SetFillStyle(SolidFill, 4);
      // The box will cover (33, 51)-(67, 66), so the patch lies under its top-left part but ends
      // at x = 60 and y = 60. Restoring by filling with a single colour would show up in the
      // comparison.
      Bar(30, 50, 60, 60);
    }
    // Both baselines are taken after the window is up, so only what the box itself uses and draws
    // is measured.
    const std::size_t free_before = MemAvail();
    const platform::IndexedImage before = Snapshot(Screen());
    guikit::CheckBox box;
    box.Checked = 1;
    box.Init(10, 10, "Si", kCommand, c.in_window ? &w : nullptr);
    // Focus is given so that the outline, the part drawn nearest the rectangle's right edge, is on
    // the screen for the check outside it.
    Offer(box, EventPhase, 0, TabKey);
    EXPECT_LT(MemAvail(), free_before) << c.what;
    const Rect r = box.Bounds;
    EXPECT_EQ(DifferenceOutside(before, Screen(), r.x1, r.y1, r.x2, r.y2).count, 0) << c.what;
    box.Done(0);
    EXPECT_EQ(box.Shown, 0) << c.what;
    EXPECT_TRUE(SameScreen(before, Screen())) << c.what;
    EXPECT_EQ(MemAvail(), free_before) << c.what;
    // On the desktop w was never given an Init, so it is not ended either.
    if (c.in_window) w.Done(0);
  }
}

}  // namespace
}  // namespace guikit
