/*
 * Tests a push button by its fields, its pixels and its answers to events, on a machine whose
 * mouse and keys are scripted. A test builds a button with Init, places the pointer, queues what
 * the hand does next, and then offers one event directly or lets a window run the queue. Wanted
 * values are written out as numbers, and the screen is judged by the colours of small areas or
 * against a snapshot taken earlier. Where a table of cases is run, Done ends each button before
 * the next is built, so that the screen beneath is back for the next case.
 */
#include "guikit/controls/button.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "guikit/core/memory.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"
#include "support/event_probe.h"
#include "support/fake_input.h"
#include "support/screen_facts.h"

namespace guikit {
namespace {

using platform::MouseButton;
using testing::Answer;
using testing::AreaIs;
using testing::DifferenceFromDesktop;
using testing::FakeMachine;
using testing::Hold;
using testing::HoldLeft;
using testing::Offer;
using testing::PointAt;
using testing::ResultRecorder;
using testing::RunInput;
using testing::SameScreen;
using testing::Snapshot;

::testing::AssertionResult AllOf(std::initializer_list<::testing::AssertionResult> parts) {
  // The parts have already been compared when the list gets here; the loop only picks the first
  // failure, whose message then stands for the whole look.
  for (const ::testing::AssertionResult& p : parts) {
    if (!p) return p;
  }
  return ::testing::AssertionSuccess();
}

// The outer frame on the rectangle's edge and the inner frame one pixel in.
::testing::AssertionResult FramesAre(const platform::Framebuffer& s, const Rect& r, int outer,
                                     int inner) {
  // Both ends of an area count, so the corners belong to two edges: for (101, 101)-(176, 123) the
  // outer frame runs along columns 101 and 176 and rows 101 and 123, the inner one along columns
  // 102 and 175 and rows 102 and 122.
  const int x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
  return AllOf({AreaIs(s, x1, y1, x2, y1, outer), AreaIs(s, x1, y2, x2, y2, outer),
                AreaIs(s, x1, y1, x1, y2, outer), AreaIs(s, x2, y1, x2, y2, outer),
                AreaIs(s, x1 + 1, y1 + 1, x2 - 1, y1 + 1, inner),
                AreaIs(s, x1 + 1, y2 - 1, x2 - 1, y2 - 1, inner),
                AreaIs(s, x1 + 1, y1 + 1, x1 + 1, y2 - 1, inner),
                AreaIs(s, x2 - 1, y1 + 1, x2 - 1, y2 - 1, inner)});
}

// Raised: light lines along the top and left two pixels in, dark ones along
// the right and bottom (drawn last, so they own the two far corners), and the
// light-grey face inside them.
::testing::AssertionResult LooksRaised(const platform::Framebuffer& s, const Rect& r,
                                       bool highlighted = false) {
  // The light lines stop at x2 - 3 and y2 - 3 because the dark ones own column x2 - 2 and row y2 -
  // 2. The face is sampled in two small patches at opposite corners, since the caption's ink may
  // lie between them: for (101, 101)-(176, 123) these are (104, 104)-(106, 105) and (171,
  // 119)-(173, 120). The highlight changes only the outer frame, from 15 to 0.
  const int x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
  return AllOf(
      {FramesAre(s, r, highlighted ? 0 : 15, 0), AreaIs(s, x1 + 2, y1 + 2, x2 - 3, y1 + 2, 15),
       AreaIs(s, x1 + 2, y1 + 2, x1 + 2, y2 - 3, 15), AreaIs(s, x2 - 2, y1 + 2, x2 - 2, y2 - 2, 0),
       AreaIs(s, x1 + 2, y2 - 2, x2 - 2, y2 - 2, 0), AreaIs(s, x1 + 3, y1 + 3, x1 + 5, y1 + 4, 7),
       AreaIs(s, x2 - 5, y2 - 4, x2 - 3, y2 - 3, 7)});
}

// Pressed: dark lines along the top and left two pixels in, light ones over
// the right and bottom sides of the inner frame.
::testing::AssertionResult LooksPressed(const platform::Framebuffer& s, const Rect& r) {
  // FramesAre does not fit here, as the inner frame has two colours: column x2 - 1 and row y2 - 1
  // turn light, so its dark top and left lines stop at x2 - 2 and y2 - 2. Together with the lines
  // two pixels in, the dark edge is two pixels thick.
  const int x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
  return AllOf(
      {AreaIs(s, x1, y1, x2, y1, 15), AreaIs(s, x1, y2, x2, y2, 15), AreaIs(s, x1, y1, x1, y2, 15),
       AreaIs(s, x2, y1, x2, y2, 15), AreaIs(s, x1 + 1, y1 + 1, x2 - 2, y1 + 1, 0),
       AreaIs(s, x1 + 1, y1 + 1, x1 + 1, y2 - 2, 0), AreaIs(s, x1 + 2, y1 + 2, x2 - 2, y1 + 2, 0),
       AreaIs(s, x1 + 2, y1 + 2, x1 + 2, y2 - 2, 0), AreaIs(s, x2 - 1, y1 + 1, x2 - 1, y2 - 1, 15),
       AreaIs(s, x1 + 1, y2 - 1, x2 - 1, y2 - 1, 15),
       AreaIs(s, x1 + 3, y1 + 3, x1 + 5, y1 + 4, 7)});
}

platform::Framebuffer& Screen() {
  return platform::TheMachine().screen;
}

// Here the plain name Button still means the control; once the fixture below is declared it hides
// the control, and later code has to write guikit::Button. Halves are dropped: (101 + 176) / 2
// gives 138.
int CentreX(const Button& b) {
  return (b.Bounds.x1 + b.Bounds.x2) / 2;
}
int CentreY(const Button& b) {
  return (b.Bounds.y1 + b.Bounds.y2) / 2;
}
void PointInside(const Button& b) {
  PointAt(CentreX(b), CentreY(b));
}

// Every test starts on a fresh machine with the graphics started. The suite
// bears the control's name; the control itself is guikit::Button.
class Button : public ::testing::Test {
 protected:
  void SetUp() override { StartGraphics(); }

  FakeMachine fm;
};

struct SizeCase {
  const char* what;
  bool in_window;
  const char* caption;
  // What is asked for: x and y count from the owner's top-left corner, and a width or height of 0
  // asks for the automatic size.
  Word x, y, width, height;
  Word want_x, want_y, want_width, want_height;
};

TEST_F(Button, SizesItselfFromItsCaptionUnlessAUsableSizeIsRequested) {
  Window window;
  window.SetWidth(200);
  window.SetHeight(100);
  window.Init(20, 20, "Botones");
  // A window's Bounds are its client area, not its outer frame: asked for at (20, 20) with 200 by
  // 100, it leaves (23, 41)-(216, 133) to its controls.
  const Rect client = window.Bounds;
  ASSERT_EQ(client, (Rect{23, 41, 216, 133}));
  const Rect screen_area{1, 1, 639, 479};
  // The automatic widths fit 8 plus 9.6 per character, rounded: 7 characters give 75.2, so 75, and
  // 8 give 84.8, so 85. A request counts only above half the automatic size (37 of 75 is refused,
  // 38 taken) and only if it ends within the owner: 1 + 10 + 628 is 639, the last column, while
  // 629 falls back to 75. What falls back may still be cut: at X = 600 just 38 columns remain. A
  // position of 0, or one not below the owner's width or height, becomes 1.
  const SizeCase cases[] = {
      {"Aceptar", false, "Aceptar", 10, 10, 0, 0, 10, 10, 75, 22},
      {"Cancelar", false, "Cancelar", 10, 10, 0, 0, 10, 10, 85, 22},
      {"an arrow", false, "->", 10, 10, 0, 0, 10, 10, 27, 22},
      {"an empty caption", false, "", 10, 10, 0, 0, 10, 10, 8, 22},
      {"a width below half the automatic one", false, "Aceptar", 10, 10, 36, 0, 10, 10, 75, 22},
      {"a width of exactly half the automatic one", false, "Aceptar", 10, 10, 37, 0, 10, 10, 75,
       22},
      {"a width just over half, narrower than the caption", false, "Aceptar", 10, 10, 38, 0, 10, 10,
       38, 22},
      {"a wide request that fits", false, "Aceptar", 10, 10, 200, 0, 10, 10, 200, 22},
      {"a request ending just before the owner's right edge", false, "Aceptar", 10, 10, 627, 0, 10,
       10, 627, 22},
      {"a request ending on the owner's right edge", false, "Aceptar", 10, 10, 628, 0, 10, 10, 628,
       22},
      {"a request past the owner's right edge", false, "Aceptar", 10, 10, 629, 0, 10, 10, 75, 22},
      {"the automatic width cut at the owner's right edge", false, "Aceptar", 600, 10, 0, 0, 600,
       10, 38, 22},
      {"a request that does not fit, replaced and cut", false, "Aceptar", 600, 10, 100, 0, 600, 10,
       38, 22},
      {"the automatic width just reaching the edge", false, "Aceptar", 563, 10, 0, 0, 563, 10, 75,
       22},
      {"a height of half the automatic one", false, "Aceptar", 10, 10, 0, 11, 10, 10, 75, 22},
      {"a height just over half", false, "Aceptar", 10, 10, 0, 12, 10, 10, 75, 12},
      {"a height ending just above the bottom edge", false, "Aceptar", 10, 10, 0, 467, 10, 10, 75,
       467},
      {"a height ending on the bottom edge", false, "Aceptar", 10, 10, 0, 468, 10, 10, 75, 468},
      {"a height past the bottom edge", false, "Aceptar", 10, 10, 0, 469, 10, 10, 75, 22},
      {"the automatic height cut at the bottom edge", false, "Aceptar", 10, 470, 0, 0, 10, 470, 75,
       8},
      {"X = 0", false, "Aceptar", 0, 10, 0, 0, 1, 10, 75, 22},
      {"X on the owner's right edge", false, "Aceptar", 639, 10, 0, 0, 1, 10, 75, 22},
      {"X beyond the owner's right edge", false, "Aceptar", 700, 10, 0, 0, 1, 10, 75, 22},
      {"X at the end of the owner's width", false, "Aceptar", 638, 10, 0, 0, 1, 10, 75, 22},
      {"X just inside the owner's width", false, "Aceptar", 637, 10, 0, 0, 637, 10, 1, 22},
      {"Y = 0", false, "Aceptar", 10, 0, 0, 0, 10, 1, 75, 22},
      {"Y on the owner's bottom edge", false, "Aceptar", 10, 479, 0, 0, 10, 1, 75, 22},
      {"in a window", true, "Aceptar", 10, 10, 0, 0, 10, 10, 75, 22},
      // The client area (23, 41)-(216, 133) is 193 wide and 92 high.
      {"in a window, cut at its right edge", true, "Aceptar", 150, 10, 0, 0, 150, 10, 43, 22},
      {"in a window, X on its right edge coordinate", true, "Aceptar", 216, 10, 0, 0, 1, 10, 75,
       22},
      {"in a window, X beyond its width but left of its edge", true, "Aceptar", 200, 10, 0, 0, 1,
       10, 75, 22},
      {"in a window, X just inside its width", true, "Aceptar", 192, 10, 0, 0, 192, 10, 1, 22},
      {"in a window, Y on its bottom edge coordinate", true, "Aceptar", 10, 133, 0, 0, 10, 1, 75,
       22},
      {"in a window, Y beyond its height but above its edge", true, "Aceptar", 10, 120, 0, 0, 10, 1,
       75, 22},
      {"in a window, cut at its bottom edge", true, "Aceptar", 10, 80, 0, 0, 10, 80, 75, 12},
  };
  // The requests written into the fields, or given to the setters.
  for (const bool setters : {false, true})
    for (const SizeCase& c : cases) {
      SCOPED_TRACE(setters ? "SetWidth and SetHeight" : "Width and Height");
      guikit::Button b;
      if (setters) {
        b.SetWidth(c.width);
        b.SetHeight(c.height);
      } else {
        b.Width = c.width;
        b.Height = c.height;
      }
      b.Init(c.x, c.y, c.caption, 1, c.in_window ? &window : nullptr);
      // Without an owner the button is held to (1, 1)-(639, 479), so column 0 and row 0 stay
      // outside.
      const Rect owner = c.in_window ? client : screen_area;
      EXPECT_EQ(b.OwnerBounds, owner) << c.what;
      EXPECT_EQ(b.X, c.want_x) << c.what;
      EXPECT_EQ(b.Y, c.want_y) << c.what;
      EXPECT_EQ(b.Width, c.want_width) << c.what;
      EXPECT_EQ(b.Height, c.want_height) << c.what;
      // The owner-relative position is turned into screen coordinates: in the window, 23 + 150 =
      // 173 and 173 + 43 = 216, its right edge. The casts keep the sums at Word, because Rect's
      // braces allow no narrowing.
      const Word x1 = static_cast<Word>(owner.x1 + c.want_x);
      const Word y1 = static_cast<Word>(owner.y1 + c.want_y);
      EXPECT_EQ(b.Bounds, (Rect{x1, y1, static_cast<Word>(x1 + c.want_width),
                                static_cast<Word>(y1 + c.want_height)}))
          << c.what;
      EXPECT_EQ(b.Shown, 1) << c.what;
      // Gives back the screen beneath before the next button saves it; otherwise that one would
      // save the picture of this one.
      b.Done(0);
    }
}

// On a shown button a request is validated at once, and the next Draw shows
// the new size.
TEST_F(Button, SetWidthAndSetHeightOnAShownButtonTakeEffectAtTheNextDraw) {
  struct Case {
    const char* what;
    Word width, height;
    Word want_width, want_height;
  };
  const Case cases[] = {
      {"wider and higher", 120, 30, 120, 30},
      {"at most half the automatic size", 37, 11, 75, 22},
      {"just over half of it", 38, 12, 38, 12},
      {"0, the automatic size", 0, 0, 75, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guikit::Button b;
    b.Init(100, 100, "Aceptar", 1, nullptr);  // 75 x 22
    b.SetWidth(c.width);
    b.SetHeight(c.height);
    // Checked before Draw, since the setters must settle the size by themselves; Bounds is
    // compared only after it.
    EXPECT_EQ(b.Width, c.want_width);
    EXPECT_EQ(b.Height, c.want_height);
    b.Draw();
    const int x2 = 101 + c.want_width, y2 = 101 + c.want_height;
    EXPECT_EQ(b.Bounds, (Rect{101, 101, static_cast<Word>(x2), static_cast<Word>(y2)}));
    // The light outer frame on the new corner, the dark inner one inside it.
    EXPECT_EQ(fm.screen().Pixel(x2, y2), 15);
    EXPECT_EQ(fm.screen().Pixel(x2 - 1, y2 - 1), 0);
    b.Done(0);
  }
}

TEST_F(Button, KeepsOnlyTheFirst255CharactersOfALongCaption) {
  guikit::Button b;
  b.Init(10, 10, std::string(300, 'a'), 1, nullptr);
  // 300 characters go in and 255 stay. The width cannot show this, as either length would be cut
  // to the same 628.
  EXPECT_EQ(b.Caption.Length(), 255);
  EXPECT_EQ(b.Width, 628);  // the automatic width, cut at the screen's last column
  b.Done(0);
}

TEST_F(Button, ReplacesInvalidColoursPatternsAndTextStyles) {
  struct Case {
    const char* what;
    std::uint8_t fill_color, fill_pattern;
    TextStyle style;
    std::uint8_t want_color, want_pattern;
    TextStyle want_style;
  };
  // The limits are tried on both sides: fill colours 1 and 14 stay while 0, 15 and 200 become 7,
  // and pattern 8 stays while 0 and 9 become 1. Text colour 0 does not just stand for itself: the
  // other style values given with it are cleared too, whereas a style with colour 4 is kept.
  const Case cases[] = {
      {"fill colour 0", 0, 1, {4, 0, 0, 0}, 7, 1, {4, 0, 0, 0}},
      {"fill colour 15", 15, 1, {4, 0, 0, 0}, 7, 1, {4, 0, 0, 0}},
      {"fill colour 14", 14, 1, {4, 0, 0, 0}, 14, 1, {4, 0, 0, 0}},
      {"fill colour 1", 1, 1, {4, 0, 0, 0}, 1, 1, {4, 0, 0, 0}},
      {"fill colour 200", 200, 1, {4, 0, 0, 0}, 7, 1, {4, 0, 0, 0}},
      {"pattern 0", 3, 0, {4, 0, 0, 0}, 3, 1, {4, 0, 0, 0}},
      {"pattern 9", 3, 9, {4, 0, 0, 0}, 3, 1, {4, 0, 0, 0}},
      {"pattern 8", 3, 8, {4, 0, 0, 0}, 3, 8, {4, 0, 0, 0}},
      {"a zero style", 3, 1, {0, 0, 0, 0}, 3, 1, {0, 0, 0, 0}},
      {"text colour 0 replaces the whole style", 3, 1, {0, 1, 0, 3}, 3, 1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    guikit::Button b;
    b.FillColor = c.fill_color;
    b.FillPattern = c.fill_pattern;
    b.Style = c.style;
    b.Init(10, 10, "Aceptar", 1, nullptr);
    EXPECT_EQ(b.FillColor, c.want_color) << c.what;
    EXPECT_EQ(b.FillPattern, c.want_pattern) << c.what;
    EXPECT_EQ(b.Style.Color, c.want_style.Color) << c.what;
    EXPECT_EQ(b.Style.Direction, c.want_style.Direction) << c.what;
    EXPECT_EQ(b.Style.Font, c.want_style.Font) << c.what;
    EXPECT_EQ(b.Style.CharSize, c.want_style.CharSize) << c.what;
    b.Done(0);
  }
}

TEST_F(Button, DrawsARaisedFaceWithItsCaptionCentredInTheTextColour) {
  struct Case {
    const char* what;
    std::uint8_t text_color;
    int want_ink;
  };
  const Case cases[] = {{"default ink", 0, 0}, {"red ink", 4, 4}};
  for (const Case& c : cases) {
    guikit::Button b;
    b.Style.Color = c.text_color;
    b.FillColor = 14;  // the face is cleared in the shared button colour all the same
    // The character fills its whole 8 by 8 cell in the PC character set, so the ink is a plain
    // rectangle: 20 - 4 = 16 to 23 across and 22 - 4 = 18 to 25 down. The bands checked around it
    // reach to the limits of the face, 14 to 26 across and 14 to 30 down.
    b.Init(10, 10, "\xDB", 1, nullptr);
    // One block: 18 x 22 at (11, 11); centre (20, 22), the block from (16, 18).
    ASSERT_EQ(b.Bounds, (Rect{11, 11, 29, 33})) << c.what;
    EXPECT_TRUE(LooksRaised(Screen(), b.Bounds)) << c.what;
    EXPECT_TRUE(AreaIs(Screen(), 16, 18, 23, 25, c.want_ink)) << c.what;
    EXPECT_TRUE(AreaIs(Screen(), 14, 14, 15, 30, 7)) << c.what;  // face left of the block
    EXPECT_TRUE(AreaIs(Screen(), 24, 14, 26, 30, 7)) << c.what;  // and right of it
    EXPECT_TRUE(AreaIs(Screen(), 16, 14, 23, 17, 7)) << c.what;  // above it
    EXPECT_TRUE(AreaIs(Screen(), 16, 26, 23, 30, 7)) << c.what;  // below it
    b.Done(0);
  }
}

TEST_F(Button, AnyOtherFrameStyleDrawsAllFourEdgeLinesInTheInnerFrameColour) {
  guikit::Button b;
  b.FrameStyle = 1;
  b.Init(100, 100, "Aceptar", 1, nullptr);
  const auto [x1, y1, x2, y2] = b.Bounds;
  EXPECT_TRUE(FramesAre(Screen(), b.Bounds, 15, 0));
  // In the raised look the top and left lines would be 15. For (101, 101)-(176, 123) the four
  // lines tested are columns 103 and 174 and rows 103 and 121.
  EXPECT_TRUE(AreaIs(Screen(), x1 + 2, y1 + 2, x2 - 2, y1 + 2, 0));
  EXPECT_TRUE(AreaIs(Screen(), x1 + 2, y1 + 2, x1 + 2, y2 - 2, 0));
  EXPECT_TRUE(AreaIs(Screen(), x2 - 2, y1 + 2, x2 - 2, y2 - 2, 0));
  EXPECT_TRUE(AreaIs(Screen(), x1 + 2, y2 - 2, x2 - 2, y2 - 2, 0));
  b.Done(0);
}

// Where the pointer's pixel is, for the button at (101, 101)-(176, 123).
enum class At {
  kCentre,
  kOutside,
  kUpLeftOfTheCorner,  // (100, 100)
  kTopLeftCorner,      // (101, 101)
  kBottomRightCorner,  // (176, 123), the drawn corner
  kPastTheCorner,      // (177, 124)
  kLastInside,         // (175, 122)
};
// What is queued for the machine before the event is offered: nothing, a release on the spot, or a
// move to (300, 300) and a release there. A press with nothing queued has no end, so a button that
// follows one it should leave alone shows up as having waited.
enum class AfterPress { kNothing, kReleaseOver, kReleaseElsewhere };

// Designated initialisers fill this, so they must keep the order of the fields. The defaults
// describe an event in phase 0 that is not handled and returns 0; a case whose code is passed on
// must name that code as its result.
struct EventCase {
  const char* what;
  std::uint8_t phase = 0;
  // Part of what identifies an event: with 1 here, code 133 is a click, while with 0 the same code
  // means nothing to the button and is passed on.
  std::uint8_t extended = 0;
  std::uint8_t code = 0;
  At pointer = At::kCentre;
  bool left_down = false;
  bool highlighted = false;  // the highlight is switched on (by a Tab) first
  AfterPress after = AfterPress::kNothing;
  int handled = 0;
  int result = 0;
  bool highlighted_after = false;
};

TEST_F(Button, AnswersEachEventAsItsEventTableSays) {
  // Phase 1 is answered with 0 and unhandled for the codes tried. Hits take in both corners of the
  // drawn rectangle: (101, 101) and (176, 123) count, (100, 100) and (177, 124) do not. Tab works
  // as a switch: without the highlight it is handled with 0, with it the key comes back as 9,
  // unhandled. Enter needs neither the highlight nor the pointer.
  const EventCase cases[] = {
      {.what = "phase 1 ignores Enter", .phase = 1, .code = 13},
      {.what = "phase 1 ignores Tab", .phase = 1, .code = 9},
      {.what = "phase 1 ignores a click over the button",
       .phase = 1,
       .extended = 1,
       .code = 133,
       .left_down = true},
      {.what = "a click released over the button hands out the command",
       .extended = 1,
       .code = 133,
       .left_down = true,
       .after = AfterPress::kReleaseOver,
       .handled = 1,
       .result = 42},
      {.what = "a click released elsewhere is consumed with 0",
       .extended = 1,
       .code = 133,
       .left_down = true,
       .after = AfterPress::kReleaseElsewhere,
       .handled = 1,
       .result = 0},
      {.what = "a click one pixel up-left of the top-left corner is outside",
       .extended = 1,
       .code = 133,
       .pointer = At::kUpLeftOfTheCorner,
       .left_down = true,
       .result = 133},
      {.what = "a click on the top-left corner pixel is inside",
       .extended = 1,
       .code = 133,
       .pointer = At::kTopLeftCorner,
       .left_down = true,
       .after = AfterPress::kReleaseOver,
       .handled = 1,
       .result = 42},
      {.what = "a click outside is not consumed",
       .extended = 1,
       .code = 133,
       .pointer = At::kOutside,
       .left_down = true,
       .result = 133},
      {.what = "a click on the drawn bottom-right corner pixel is inside",
       .extended = 1,
       .code = 133,
       .pointer = At::kBottomRightCorner,
       .left_down = true,
       .after = AfterPress::kReleaseOver,
       .handled = 1,
       .result = 42},
      {.what = "a click one pixel down-right of the bottom-right corner is outside",
       .extended = 1,
       .code = 133,
       .pointer = At::kPastTheCorner,
       .left_down = true,
       .result = 133},
      {.what = "a click with the highlight on keeps it",
       .extended = 1,
       .code = 133,
       .left_down = true,
       .highlighted = true,
       .after = AfterPress::kReleaseOver,
       .handled = 1,
       .result = 42,
       .highlighted_after = true},
      {.what = "move up over the button", .extended = 1, .code = 128, .handled = 1, .result = 77},
      {.what = "move down over the button", .extended = 1, .code = 129, .handled = 1, .result = 77},
      {.what = "move left over the button", .extended = 1, .code = 130, .handled = 1, .result = 77},
      {.what = "move right over the button",
       .extended = 1,
       .code = 131,
       .handled = 1,
       .result = 77},
      {.what = "a move on the top-left corner pixel",
       .extended = 1,
       .code = 131,
       .pointer = At::kTopLeftCorner,
       .handled = 1,
       .result = 77},
      {.what = "a move one pixel up-left of the top-left corner",
       .extended = 1,
       .code = 131,
       .pointer = At::kUpLeftOfTheCorner,
       .result = 131},
      {.what = "a move one pixel up-left of the bottom-right corner",
       .extended = 1,
       .code = 129,
       .pointer = At::kLastInside,
       .handled = 1,
       .result = 77},
      {.what = "a click one pixel up-left of the bottom-right corner",
       .extended = 1,
       .code = 133,
       .pointer = At::kLastInside,
       .left_down = true,
       .after = AfterPress::kReleaseOver,
       .handled = 1,
       .result = 42},
      {.what = "move up outside",
       .extended = 1,
       .code = 128,
       .pointer = At::kOutside,
       .result = 128},
      {.what = "move down outside",
       .extended = 1,
       .code = 129,
       .pointer = At::kOutside,
       .result = 129},
      {.what = "move left outside",
       .extended = 1,
       .code = 130,
       .pointer = At::kOutside,
       .result = 130},
      {.what = "move right outside",
       .extended = 1,
       .code = 131,
       .pointer = At::kOutside,
       .result = 131},
      {.what = "a move on the bottom-right corner pixel",
       .extended = 1,
       .code = 130,
       .pointer = At::kBottomRightCorner,
       .handled = 1,
       .result = 77},
      {.what = "a move one pixel down-right of the bottom-right corner",
       .extended = 1,
       .code = 130,
       .pointer = At::kPastTheCorner,
       .result = 130},
      {.what = "the right button over the button", .extended = 1, .code = 132, .result = 132},
      {.what = "the middle button over the button", .extended = 1, .code = 134, .result = 134},
      {.what = "the extended key Up", .extended = 1, .code = 200, .result = 200},
      {.what = "the extended key Shift-Tab", .extended = 1, .code = 143, .result = 143},
      {.what = "the extended key F1", .extended = 1, .code = 187, .result = 187},
      {.what = "an extended 13 is not Enter", .extended = 1, .code = 13, .result = 13},
      {.what = "an extended 9 is not Tab", .extended = 1, .code = 9, .result = 9},
      {.what = "an extended 9 leaves the highlight on",
       .extended = 1,
       .code = 9,
       .highlighted = true,
       .result = 9,
       .highlighted_after = true},
      {.what = "Enter", .code = 13, .handled = 1, .result = 42},
      {.what = "Enter with the highlight on",
       .code = 13,
       .highlighted = true,
       .handled = 1,
       .result = 42,
       .highlighted_after = true},
      {.what = "Enter with the pointer outside",
       .code = 13,
       .pointer = At::kOutside,
       .handled = 1,
       .result = 42},
      {.what = "Tab without the highlight takes it",
       .code = 9,
       .handled = 1,
       .result = 0,
       .highlighted_after = true},
      {.what = "Tab with the highlight gives it up",
       .code = 9,
       .highlighted = true,
       .handled = 0,
       .result = 9,
       .highlighted_after = false},
      {.what = "a plain 133 over the held button is not a click",
       .code = 133,
       .left_down = true,
       .result = 133},
      {.what = "a plain 128 over the button is not a move", .code = 128, .result = 128},
      {.what = "a plain 132 is not the right button", .code = 132, .result = 132},
      {.what = "the character a", .code = 'a', .result = 'a'},
      {.what = "Escape", .code = 27, .result = 27},
      {.what = "Backspace", .code = 8, .result = 8},
      {.what = "a plain 200 is not Up", .code = 200, .result = 200},
  };
  for (const EventCase& c : cases) {
    guikit::Button b;
    b.MoveCommand = 77;
    b.Init(100, 100, "Aceptar", 42, nullptr);
    ASSERT_EQ(b.Bounds, (Rect{101, 101, 176, 123}));
    if (c.highlighted) {
      // The highlight comes from a real Tab rather than from setting Focused, so that the black
      // frame is on the screen before the snapshot.
      const Answer tab = Offer(b, 0, 0, 9);
      ASSERT_EQ(b.Focused, 1) << c.what;
      ASSERT_EQ(tab.handled, 1) << c.what;
    }
    switch (c.pointer) {
      case At::kCentre:
        PointInside(b);
        break;
      case At::kOutside:
        PointAt(300, 300);
        break;
      case At::kUpLeftOfTheCorner:
        PointAt(100, 100);
        break;
      case At::kTopLeftCorner:
        PointAt(101, 101);
        break;
      case At::kBottomRightCorner:
        PointAt(176, 123);
        break;
      case At::kPastTheCorner:
        PointAt(177, 124);
        break;
      case At::kLastInside:
        PointAt(175, 122);
        break;
    }
    HoldLeft(c.left_down);
    // Only queued here; the step is taken while the button follows the press inside Offer.
    if (c.after == AfterPress::kReleaseOver) fm.Release();
    if (c.after == AfterPress::kReleaseElsewhere) fm.Move(300, 300).Release();
    // Taken after the Tab and after the pointer is placed, so a difference can come only from the
    // offered event.
    const platform::IndexedImage before = Snapshot(Screen());

    const Answer a = Offer(b, c.phase, c.extended, c.code);

    EXPECT_FALSE(a.waited) << c.what << ": waited for the mouse";
    EXPECT_EQ(a.handled, c.handled) << c.what;
    EXPECT_EQ(a.result, c.result) << c.what;
    EXPECT_EQ(b.Focused, c.highlighted_after ? 1 : 0) << c.what;
    // A step left over would mean that the press was not followed to its end.
    EXPECT_EQ(fm.input().StepsLeft(), 0u) << c.what;
    // A changed highlight is judged by the frames alone. Otherwise the whole screen must match, so
    // after a click the pressed look has to be fully painted over again.
    if (c.highlighted != c.highlighted_after) {
      EXPECT_TRUE(FramesAre(Screen(), b.Bounds, c.highlighted_after ? 0 : 15, 0)) << c.what;
    } else {
      EXPECT_TRUE(SameScreen(before, Screen())) << c.what;
    }
    // Cases with left_down and no queued release leave the mouse button down, which the next case
    // must not inherit.
    HoldLeft(false);
    b.Done(0);
  }
}

TEST_F(Button, IgnoresEveryEventAndDrawsNothingBeforeInitAndAfterDone) {
  struct Event {
    std::uint8_t extended, code;
    bool left_down;
  };
  // Codes that a shown button answers stand beside ones it passes on. The press has no release
  // queued, so following it would show as having waited.
  const Event events[] = {{1, 133, true}, {1, 128, false}, {1, 131, false}, {1, 132, false},
                          {0, 13, false}, {0, 9, false},   {0, 'a', false}, {1, 200, false}};
  guikit::Button done;
  done.Init(100, 100, "Aceptar", 42, nullptr);
  done.MoveCommand = 77;
  done.Done(0);
  EXPECT_EQ(done.Shown, 0);
  guikit::Button never;
  // Init does not run for this button, so the commands are written in directly; an answer drawn
  // from them would be 42 or 77 instead of 0.
  never.Command = 42;
  never.MoveCommand = 77;
  for (guikit::Button* b : {&done, &never}) {
    const char* which = b == &done ? "after Done" : "before Init";
    PointAt(138, 112);  // where the button was
    const platform::IndexedImage before = Snapshot(Screen());
    for (const Event& e : events) {
      HoldLeft(e.left_down);
      const Answer a = Offer(*b, 0, e.extended, e.code);
      EXPECT_FALSE(a.waited) << which << ", code " << int{e.code};
      EXPECT_EQ(a.handled, 0) << which << ", code " << int{e.code};
      // Not the code itself, as from a shown button: 'a' gives 'a' there and 0 here.
      EXPECT_EQ(a.result, 0) << which << ", code " << int{e.code};
      HoldLeft(false);
    }
    EXPECT_EQ(b->Focused, 0) << which;
    b->Draw();
    EXPECT_TRUE(SameScreen(before, Screen())) << which;
  }
}

// One step of the hand while a press is held over the button at (101, 101)-
// (176, 123): what the button shows when it next looks at the mouse, and what
// the hand then does.
enum class Look { kUnchecked, kPressed, kRaised };
enum class Hand { kMoveOff, kMoveBackOn, kReleaseLeft, kPressRight };
struct PressStep {
  Look look;
  const char* seen;  // what the look is called in a failure
  Hand hand;
};
struct PressCase {
  const char* what;
  // Taken in order during one press; the last one must end it, or the button would go on waiting.
  std::vector<PressStep> steps;
  int result;
};

TEST_F(Button, FollowsAPressUntilItEndsAndHandsOutItsCommandOnlyIfItEndsOverIt) {
  const PressCase cases[] = {
      {"dragged off, back on and released over it",
       {{Look::kPressed, "pressed", Hand::kMoveOff},
        {Look::kRaised, "dragged off", Hand::kMoveBackOn},
        {Look::kPressed, "back on", Hand::kReleaseLeft}},
       42},
      {"dragged off and released there: consumed without the command",
       {{Look::kUnchecked, "", Hand::kMoveOff}, {Look::kRaised, "dragged off", Hand::kReleaseLeft}},
       0},
      // The pointer is still over the button when the right button goes down.
      {"a second mouse button ends the press as a release does",
       {{Look::kUnchecked, "", Hand::kPressRight}},
       42},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.what);
    guikit::Button b;
    b.Init(100, 100, "Aceptar", 42, nullptr);
    const Rect r = b.Bounds;
    const int cx = CentreX(b), cy = CentreY(b);
    PointInside(b);
    HoldLeft(true);
    std::size_t steps_taken = 0;
    for (const PressStep& step : c.steps) {
      // The steps run later, while Offer follows the press, so each keeps its own copy of step.
      // The variables taken by reference, such as r and steps_taken, must live until then, which
      // they do as locals of this pass.
      fm.input().Then([&, step](platform::Machine& m) {
        // The look is checked before the hand acts, so it is the button's reply to the step
        // before, or to the press itself at the first step.
        if (step.look == Look::kPressed) {
          EXPECT_TRUE(LooksPressed(m.screen, r)) << step.seen;
        } else if (step.look == Look::kRaised) {
          EXPECT_TRUE(LooksRaised(m.screen, r)) << step.seen;
        }
        switch (step.hand) {
          case Hand::kMoveOff:
            m.mouse.MoveTo(300, 300);
            break;
          case Hand::kMoveBackOn:
            m.mouse.MoveTo(cx + 10, cy);
            break;
          case Hand::kReleaseLeft:
            m.mouse.SetButton(MouseButton::kLeft, false);
            break;
          case Hand::kPressRight:
            m.mouse.SetButton(MouseButton::kRight, true);
            break;
        }
        ++steps_taken;
      });
    }

    const Answer a = Offer(b, 0, 1, LeftButton);

    EXPECT_FALSE(a.waited);
    // Shows that the checks inside the steps were really made; a step that did not run could not
    // fail.
    EXPECT_EQ(steps_taken, c.steps.size());
    EXPECT_EQ(fm.input().StepsLeft(), 0u);
    EXPECT_EQ(a.handled, 1);
    EXPECT_EQ(a.result, c.result);
    EXPECT_TRUE(LooksRaised(Screen(), r));
    // Both mouse buttons may still be down after the second-button case, and the machine is shared
    // by all cases of this test.
    Hold(MouseButton::kRight, false);
    HoldLeft(false);
    b.Done(0);
  }
}

TEST_F(Button, TabSwitchesATwoPixelBlackHighlightOnAndOffAndDrawKeepsIt) {
  guikit::Button b;
  b.Init(100, 100, "Aceptar", 42, nullptr);
  const auto [x1, y1, x2, y2] = b.Bounds;
  EXPECT_TRUE(FramesAre(Screen(), b.Bounds, 15, 0)) << "at first";

  Answer a = Offer(b, 0, 0, TabKey);
  EXPECT_EQ(a.handled, 1);
  EXPECT_EQ(a.result, 0);
  EXPECT_EQ(b.Focused, 1);
  // The highlight repaints only the outer frame; it looks two pixels thick because the inner frame
  // beside it is black already, here in rows 101 and 102.
  EXPECT_TRUE(AreaIs(Screen(), x1, y1, x2, y1 + 1, 0)) << "rows Y1 and Y1 + 1";
  EXPECT_TRUE(FramesAre(Screen(), b.Bounds, 0, 0)) << "highlighted";
  EXPECT_TRUE(AreaIs(Screen(), x1 + 2, y1 + 2, x2 - 3, y1 + 2, 15)) << "the raised edge stays";

  // Draw paints the button anew, so a highlight kept only in the pixels would be lost here.
  b.Draw();
  EXPECT_TRUE(LooksRaised(Screen(), b.Bounds, true)) << "redrawn with the highlight";

  // The second Tab comes back unhandled with its own code: the button drops the highlight and
  // leaves the key for others to use.
  a = Offer(b, 0, 0, TabKey);
  EXPECT_EQ(a.handled, 0);
  EXPECT_EQ(a.result, 9);
  EXPECT_EQ(b.Focused, 0);
  EXPECT_TRUE(FramesAre(Screen(), b.Bounds, 15, 0)) << "highlight off";
  EXPECT_TRUE(LooksRaised(Screen(), b.Bounds)) << "highlight off";

  a = Offer(b, 0, 0, TabKey);
  EXPECT_EQ(a.handled, 1);
  EXPECT_TRUE(FramesAre(Screen(), b.Bounds, 0, 0)) << "on again";
  b.Done(0);
}

TEST_F(Button, DoneRestoresTheScreenBeneathExactlyAndGivesTheHeapBack) {
  // Without an owner, on the desktop.
  {
    const std::size_t free_before = MemAvail();
    const platform::IndexedImage before = Snapshot(Screen());
    guikit::Button b;
    b.Init(100, 100, "Aceptar", 42, nullptr);
    EXPECT_LT(MemAvail(), free_before);
    EXPECT_NE(b.Save.Block(), nullptr);
    EXPECT_FALSE(SameScreen(before, Screen()));
    b.Done(0);
    EXPECT_EQ(b.Shown, 0);
    EXPECT_TRUE(SameScreen(before, Screen())) << "on the desktop";
    EXPECT_EQ(MemAvail(), free_before) << "on the desktop";
  }
  // In a window, over a patch painted on its body.
  {
    Window w;
    w.SetWidth(200);
    w.SetHeight(100);
    w.Init(20, 20, "Ventana");
    SetFillStyle(SolidFill, 4);
    // The button goes to (33, 51)-(108, 73) and covers the patch whole, so merely refilling the
    // window's plain body in Done would be noticed.
    Bar(40, 55, 60, 70);
    const std::size_t free_before = MemAvail();
    const platform::IndexedImage before = Snapshot(Screen());
    guikit::Button b;
    b.Init(10, 10, "Aceptar", 42, &w);
    EXPECT_LT(MemAvail(), free_before);
    b.Done(0);
    EXPECT_TRUE(SameScreen(before, Screen())) << "in a window";
    EXPECT_EQ(MemAvail(), free_before) << "in a window";
    w.Done(0);
  }
}

TEST_F(Button, InAWindowAClickHandsTheCommandOverAndAPressReleasedElsewhereTakesTheFocus) {
  ResultRecorder w;
  w.SetWidth(300);
  w.SetHeight(150);
  w.Init(20, 20, "Botones");
  guikit::Button ok, cancel;
  ok.Init(10, 10, "Aceptar", 5, &w);
  w.Insert(&ok);
  cancel.Init(100, 10, "Cancelar", 6, &w);
  w.Insert(&cancel);
  // The control inserted last is Current, so the click below goes to the other one.
  ASSERT_EQ(w.GetCurrent(), &cancel);

  // A click released over the button that is not Current.
  PointInside(ok);
  // The press reaches the button as an event, while the release is taken inside the button as it
  // follows the press; one Execute therefore uses up both.
  fm.Press().Release();
  // Execute gives back the input it dealt with; what the button answered is seen only in results,
  // which grows from call to call.
  EXPECT_EQ(w.Execute(), LeftButton);
  EXPECT_EQ(w.results, (std::vector<int>{5}));
  EXPECT_EQ(w.GetCurrent(), &cancel) << "a command leaves the focus where it was";

  // Pressed, dragged off, released: consumed with 0, and the button becomes Current.
  PointInside(ok);
  fm.Press().Move(500, 300).Release();
  EXPECT_EQ(w.Execute(), LeftButton);
  EXPECT_EQ(w.results, (std::vector<int>{5, 0}));
  EXPECT_EQ(w.GetCurrent(), &ok);
  EXPECT_TRUE(LooksRaised(Screen(), ok.Bounds));

  // Enter on the Current button without the highlight.
  ASSERT_EQ(ok.Focused, 0);
  fm.Key(EnterKey);
  EXPECT_EQ(w.Execute(), EnterKey);
  EXPECT_EQ(w.results, (std::vector<int>{5, 0, 5}));
  EXPECT_EQ(fm.input().StepsLeft(), 0u);
  w.Done(0);
}

TEST_F(Button, MovingTheOwningWindowRepaintsTheButtonThereWithoutANewSaveUnder) {
  const std::size_t free_before = MemAvail();
  // Drags the title bar 100 pixels right and down; gives the number of heap
  // blocks taken meanwhile.
  auto drag = [this](Window& w) {
    const std::uint64_t serial = Mark().serial;
    // A point on the title bar of a window placed at (10, 10); the move to (150, 120) adds 100 in
    // both directions.
    PointAt(50, 20);
    fm.Press().Move(150, 120).Release();
    RunInput(w);
    return Mark().serial - serial;
  };
  // What the window alone takes for the same drag.
  Window bare;
  bare.SetWidth(200);
  bare.SetHeight(100);
  bare.Init(10, 10, "Ventana");
  // A drag may take blocks without any control, so this count is the base for the comparison; the
  // bare window has the same size and place as w.
  const std::uint64_t window_blocks = drag(bare);
  bare.Done(0);
  ASSERT_EQ(DifferenceFromDesktop(Screen()).count, 0);

  Window w;
  w.SetWidth(200);
  w.SetHeight(100);
  w.Init(10, 10, "Ventana");
  // A patch on the body where the button goes: its save-under keeps it.
  SetFillStyle(SolidFill, 4);
  // Exactly the button's rectangle: the client area starts at (13, 31), and the button lies 10
  // further in each way.
  Bar(23, 41, 98, 63);
  guikit::Button b;
  b.Init(10, 10, "Aceptar", 1, &w);
  w.Insert(&b);
  ASSERT_EQ(b.Bounds, (Rect{23, 41, 98, 63}));
  // Kept to show after the drag that the save-under is still the same block, of the same size, and
  // not one made at the new place.
  const void* buffer = b.Save.Block();
  const std::size_t size = b.Save.BlockSize();
  const Rect offsets = b.SaveOffsets;

  EXPECT_EQ(drag(w), window_blocks) << "the button took a block of its own";
  ASSERT_EQ(w.Left, 110);
  ASSERT_EQ(w.Top, 110);
  EXPECT_EQ(b.OwnerBounds, w.Bounds);
  EXPECT_EQ(b.Bounds, (Rect{123, 141, 198, 163}));
  EXPECT_TRUE(LooksRaised(Screen(), b.Bounds)) << "at the new place";
  EXPECT_EQ(b.Save.Block(), buffer);
  EXPECT_EQ(b.Save.BlockSize(), size);
  EXPECT_EQ(b.SaveOffsets, offsets);
  // The window's left edge moves from 10 to 110, so columns 23 to 98 are bared entirely. ASSERT
  // stops at the first wrong pixel instead of reporting up to 76 * 23 = 1748 of them.
  for (int y = 41; y <= 63; ++y) {
    for (int x = 23; x <= 98; ++x)
      ASSERT_EQ(Screen().Pixel(x, y), testing::DesktopColor(x, y)) << "old place " << x << "," << y;
  }

  // The image saved at the first place comes back at the current one.
  b.Done(0);
  // Colour 4 was painted only at the old place, so seeing it here shows that the image saved there
  // was the one put back.
  EXPECT_TRUE(AreaIs(Screen(), 123, 141, 198, 163, 4));

  // Closing the window by its close box leaves the bare desktop.
  PointAt(300, 120);
  fm.Press().Release();
  RunInput(w);
  EXPECT_EQ(w.Shown, 0);
  const testing::Difference d = DifferenceFromDesktop(Screen());
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
  EXPECT_EQ(MemAvail(), free_before);
}

TEST_F(Button, ClosingAMovedWindowEndsItsButtonAndLeavesTheBareDesktop) {
  const std::size_t free_before = MemAvail();
  Window w;
  w.SetWidth(200);
  w.SetHeight(100);
  w.Init(10, 10, "Ventana");
  guikit::Button ok, cancel;
  ok.Init(10, 10, "Aceptar", 1, &w);
  w.Insert(&ok);
  cancel.Init(100, 10, "Cancelar", 2, &w);
  w.Insert(&cancel);
  PointAt(50, 20);
  // The window goes 200 right and down, from (10, 10) to (210, 210), which takes its close box
  // from (200, 20) to (400, 220).
  fm.Press().Move(250, 220).Release();
  fm.Move(400, 220).Press().Release();  // the close box of the moved window
  RunInput(w);
  EXPECT_EQ(w.Left, 210);
  EXPECT_EQ(w.Shown, 0);
  // The test does not call Done on the buttons: the window has to end the controls inserted in it
  // when it closes.
  EXPECT_EQ(ok.Shown, 0);
  EXPECT_EQ(cancel.Shown, 0);
  const testing::Difference d = DifferenceFromDesktop(Screen());
  // The buttons lie on the window, so an image of theirs put back after the window's own would
  // leave a mark on the desktop.
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
  EXPECT_EQ(MemAvail(), free_before);
}

}  // namespace
}  // namespace guikit
