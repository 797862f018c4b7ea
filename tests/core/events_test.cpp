/*
 * Checks how ReadEvent turns mouse and keyboard state into one event code, and how the mouse calls
 * report position, buttons and pointer visibility. Tests either set the fake mouse directly or
 * queue input steps on the FakeMachine, which are played while ReadEvent polls. ExtendedEvent is
 * shared state that ReadEvent sets beside its result: 1 for a mouse or translated extended key, 0
 * for a plain character. A code alone can be ambiguous, so the tests usually check both.
 */
#include "guikit/core/events.h"

#include <gtest/gtest.h>

#include "guikit/core/startup.h"
#include "support/fake_input.h"

namespace guikit {
namespace {

using platform::MouseButton;
using testing::FakeMachine;

class ReadEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The member fm already exists when SetUp runs, so this call finds the fake machine in place.
    StartGraphics();
    // The variable outlives a test, so a value left by an earlier one must not count here.
    ExtendedEvent = 0;
  }
  platform::Machine& machine() { return fm.machine(); }
  FakeMachine fm;
};

TEST_F(ReadEventTest, AHeldButtonGivesItsCodeOnEveryCall) {
  machine().mouse.SetButton(MouseButton::kLeft, true);
  // Three quiet steps serve the three calls up to RightButton; the call for MiddleButton gets its
  // own below.
  fm.Nothing(3);
  EXPECT_EQ(ReadEvent(), LeftButton);
  EXPECT_EQ(ExtendedEvent, 1);
  EXPECT_EQ(ReadEvent(), LeftButton);
  machine().mouse.SetButton(MouseButton::kLeft, false);
  machine().mouse.SetButton(MouseButton::kRight, true);
  EXPECT_EQ(ReadEvent(), RightButton);
  machine().mouse.SetButton(MouseButton::kRight, false);
  machine().mouse.SetButton(MouseButton::kMiddle, true);
  fm.Nothing();
  EXPECT_EQ(ReadEvent(), MiddleButton);
}

TEST_F(ReadEventTest, AMovementOverridesAButtonAndHorizontalComesFirst) {
  struct Case {
    int dx, dy;
    EventCode code;
  };
  const Case cases[] = {
      {5, 0, MoveRight}, {-5, 0, MoveLeft},  {0, 5, MoveDown},  {0, -5, MoveUp},
      {3, 3, MoveRight}, {-3, -3, MoveLeft}, {-3, 3, MoveLeft}, {3, -3, MoveRight},
  };
  // The button stays down through all the cases, so a movement code also proves that the held
  // button lost.
  machine().mouse.SetButton(MouseButton::kLeft, true);
  for (const Case& c : cases) {
    // Moves are relative to where the previous case left the pointer, so the position is read
    // afresh.
    const int x = machine().mouse.X(), y = machine().mouse.Y();
    fm.Move(x + c.dx, y + c.dy);
    EXPECT_EQ(ReadEvent(), c.code) << c.dx << "," << c.dy;
    EXPECT_EQ(ExtendedEvent, 1);
  }
}

TEST_F(ReadEventTest, TwoButtonsTogetherGiveNoCodeUntilOneIsLifted) {
  machine().mouse.SetButton(MouseButton::kLeft, true);
  machine().mouse.SetButton(MouseButton::kRight, true);
  fm.Nothing(5).Release(MouseButton::kRight);
  EXPECT_EQ(ReadEvent(), LeftButton);
  // Five quiet steps and the release make six: the call kept polling while both buttons were down.
  EXPECT_EQ(fm.input().IdleSteps(), 6u);
}

TEST_F(ReadEventTest, TheMouseComesBeforeAKeyOfTheSamePoll) {
  // One step does both things; separate Key and Move calls would queue two steps and not test the
  // precedence. The key stays waiting for the next call.
  fm.input().Then([](platform::Machine& m) {
    m.keyboard.Push({'q', 0});
    m.mouse.MoveTo(m.mouse.X() + 1, m.mouse.Y());
  });
  EXPECT_EQ(ReadEvent(), MoveRight);
  EXPECT_EQ(ExtendedEvent, 1);
  fm.Nothing();
  EXPECT_EQ(ReadEvent(), 'q');
  EXPECT_EQ(ExtendedEvent, 0);
}

// An extended key that gives no code is dropped and the mouse is watched
// again: the move that follows it is the event, then a press, then the key.
TEST_F(ReadEventTest, AnUnacceptedExtendedKeyIsDroppedAndTheMouseIsWatchedAgain) {
  const int x = machine().mouse.X();
  fm.Key(0, 28).Move(x + 10, 100);  // Alt-Enter, then a move to the right
  EXPECT_EQ(ReadEvent(), MoveRight);
  EXPECT_EQ(ExtendedEvent, 1);
  for (const std::uint8_t scan : {28, 141, 1, 74}) {  // Alt-Enter, Ctrl-Up, Alt-Esc, keypad minus
    SCOPED_TRACE(static_cast<int>(scan));
    // The press of the previous round is still held and would be reported before the key, so it is
    // released first.
    fm.Release().Key(0, scan).Press();
    EXPECT_EQ(ReadEvent(), LeftButton);
    EXPECT_EQ(ExtendedEvent, 1);
  }
  fm.Release();
  fm.Key(0, 28).Nothing(3).Key('z');
  EXPECT_EQ(ReadEvent(), 'z');
  EXPECT_EQ(ExtendedEvent, 0);
}

TEST_F(ReadEventTest, APlainCharacter133IsNotAClick) {
  // 133 is also the number of LeftButton; only ExtendedEvent tells the two apart.
  fm.Key(133);
  EXPECT_EQ(ReadEvent(), 133);
  EXPECT_EQ(ExtendedEvent, 0);
}

TEST_F(ReadEventTest, ExtendedKeysAreTranslatedOrDropped) {
  struct Case {
    std::uint8_t scan;
    int code;  // -1: dropped
  };
  // Accepted scans up to 127 give scan + 128 (15 gives 143, 127 gives 255). From 128 to 140 that
  // would overflow a byte, and the code is scan + 7 (128 gives 135, 140 gives 147).
  const Case cases[] = {
      {15, 143}, {16, 144},  {25, 153},  {30, 158},  {38, 166},  {44, 172},  {50, 178},  {59, 187},
      {68, 196}, {71, 199},  {72, 200},  {73, 201},  {75, 203},  {77, 205},  {79, 207},  {83, 211},
      {84, 212}, {120, 248}, {127, 255}, {128, 135}, {132, 139}, {133, 140}, {140, 147}, {0, -1},
      {1, -1},   {14, -1},   {26, -1},   {29, -1},   {39, -1},   {43, -1},   {51, -1},   {58, -1},
      {69, -1},  {70, -1},   {74, -1},   {76, -1},   {78, -1},   {141, -1},  {200, -1},  {255, -1},
  };
  for (const Case& c : cases) {
    // The 'k' behind the key is a marker: a dropped key lets the same call run on to it, while an
    // accepted one leaves it to be read before the next case.
    fm.Key(0, c.scan).Key('k');
    const EventCode code = ReadEvent();
    if (c.code < 0) {
      EXPECT_EQ(code, 'k') << "scan " << int{c.scan};
      EXPECT_EQ(ExtendedEvent, 0);
    } else {
      EXPECT_EQ(code, c.code) << "scan " << int{c.scan};
      EXPECT_EQ(ExtendedEvent, 1);
      fm.Nothing();
      EXPECT_EQ(ReadEvent(), 'k');
    }
  }
}

TEST_F(ReadEventTest, PositionsAreOneBasedWithinTheStartUpRange) {
  fm.Move(5000, 5000);
  // Called only to play the queued move; its code does not matter here.
  ReadEvent();
  EXPECT_EQ(MouseX(), 639);
  EXPECT_EQ(MouseY(), 479);
  fm.Move(-5, -5);
  ReadEvent();
  EXPECT_EQ(MouseX(), 1);
  EXPECT_EQ(MouseY(), 1);
}

TEST(MouseOperations, ReadMouseButtonLeavesTheVariableForCombinations) {
  FakeMachine fm;
  StartGraphics();
  struct Case {
    std::uint16_t bits;
    std::uint8_t b;  // starting from 9
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {3, 9}, {5, 9}, {6, 9}, {7, 9}};
  for (const Case& c : cases) {
    for (MouseButton button : {MouseButton::kLeft, MouseButton::kRight, MouseButton::kMiddle}) {
      // The enumerators serve as bit masks, and setting all three buttons clears what the last
      // case left down.
      fm.machine().mouse.SetButton(button, (c.bits & static_cast<std::uint16_t>(button)) != 0);
    }
    // The call itself yields 0 to 3, so a remaining 9 shows that b was not written.
    std::uint8_t b = 9;
    ReadMouseButton(b);
    EXPECT_EQ(b, c.b) << c.bits;
    EXPECT_EQ(MouseButtons(), c.bits);
  }
}

TEST(MouseOperations, TextModeCountsCharacterCells) {
  FakeMachine fm;
  EXPECT_TRUE(IsTextMode());
  // The results fit cells of 8 units: 17 / 8 + 1 = 3 and 9 / 8 + 1 = 2. In graphics only the 1 is
  // added.
  fm.machine().mouse.MoveTo(17, 9);
  EXPECT_EQ(MouseX(), 3);
  EXPECT_EQ(MouseY(), 2);
  StartGraphics();
  fm.machine().mouse.MoveTo(17, 9);
  EXPECT_EQ(MouseX(), 18);
  EXPECT_EQ(MouseY(), 10);
}

TEST(MouseOperations, MouseVisibleFollowsShowAndHide) {
  FakeMachine fm;
  StartGraphics();
  EXPECT_EQ(MouseVisible, 1);
  EXPECT_TRUE(fm.machine().mouse.PointerShown());
  HideMouse();
  HideMouse();
  // Hides nest, but MouseVisible does not count them: it is 0 after two hides and still 0 after
  // the first show.
  EXPECT_EQ(MouseVisible, 0);
  ShowMouse();
  EXPECT_EQ(MouseVisible, 0);  // one hide is still to be undone
  EXPECT_FALSE(fm.machine().mouse.PointerShown());
  ShowMouse();
  EXPECT_TRUE(fm.machine().mouse.PointerShown());
}

}  // namespace
}  // namespace guikit
