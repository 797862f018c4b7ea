/*
 * Checks the state that the mouse and keyboard objects keep between calls, with the tests playing
 * the part of the input source. The mouse holds a position, button bits, a hide balance and a
 * change flag that is cleared by reading it. The keyboard queues keystrokes through Push and hands
 * them out byte by byte through ReadKey.
 */
#include <gtest/gtest.h>

#include <string>

#include "guikit/machine/keyboard.h"
#include "guikit/machine/mouse.h"

namespace guikit::platform {
namespace {

TEST(Mouse, HidesAreCountedAndShowsBeyondTheBalanceDoNothing) {
  struct Case {
    const char* calls;  // 's' show, 'h' hide, after a reset
    bool shown;
  };
  // A reset leaves the pointer one show short of visible. In "shhs" two hides need two shows, so
  // it stays hidden; in "sssh" the extra shows are not saved up, so one hide is enough.
  const Case cases[] = {
      {"", false},     {"s", true},     {"ss", true},    {"sh", false}, {"shh", false},
      {"shhs", false}, {"shhss", true}, {"sssh", false}, {"shs", true},
  };
  for (const Case& c : cases) {
    Mouse mouse;
    mouse.Reset();
    for (const char* p = c.calls; *p; ++p)
      *p == 's' ? mouse.Show() : mouse.Hide();
    EXPECT_EQ(mouse.PointerShown(), c.shown) << c.calls;
  }
}

TEST(Mouse, StaysInsideItsRange) {
  Mouse mouse;
  mouse.Reset();
  EXPECT_EQ(mouse.X(), 320);
  EXPECT_EQ(mouse.Y(), 240);
  mouse.SetXRange(0, 638);
  mouse.SetYRange(0, 478);
  mouse.MoveTo(1000, -5);
  EXPECT_EQ(mouse.X(), 638);
  EXPECT_EQ(mouse.Y(), 0);
  // The pointer, still at 638, is pulled to the larger limit at once, without another MoveTo.
  mouse.SetXRange(100, 50);  // given backwards
  EXPECT_EQ(mouse.X(), 100);
}

TEST(Mouse, ReportsButtonsAsBits) {
  Mouse mouse;
  mouse.SetButton(MouseButton::kLeft, true);
  mouse.SetButton(MouseButton::kMiddle, true);
  // Left is 1 and middle is 4, which together make 5.
  EXPECT_EQ(mouse.Buttons(), 5);
  mouse.SetButton(MouseButton::kLeft, false);
  EXPECT_EQ(mouse.Buttons(), 4);
  mouse.Reset();  // a reset does not lift a finger
  EXPECT_EQ(mouse.Buttons(), 4);
}

TEST(Mouse, TellsWhenThePointerNeedsPresenting) {
  Mouse mouse;
  mouse.Reset();
  // Discards any change left pending by the reset, so the checks below see only their own.
  mouse.TakePointerChanged();
  mouse.Show();
  EXPECT_TRUE(mouse.TakePointerChanged());
  EXPECT_FALSE(mouse.TakePointerChanged());
  mouse.MoveTo(10, 10);
  EXPECT_TRUE(mouse.TakePointerChanged());
  mouse.MoveTo(10, 10);
  EXPECT_FALSE(mouse.TakePointerChanged());
}

TEST(Keyboard, ExtendedKeysReadAsZeroThenTheScanCode) {
  Keyboard kb;
  kb.Push({'a', 0});
  kb.Push({0, 72});
  kb.Push({0, 0});
  // Counts keystrokes, not bytes: these three take five reads.
  EXPECT_EQ(kb.Waiting(), 3u);
  EXPECT_EQ(kb.ReadKey(), 'a');
  EXPECT_EQ(kb.ReadKey(), 0);
  EXPECT_TRUE(kb.KeyPressed());  // the scan code still waits
  EXPECT_EQ(kb.ReadKey(), 72);
  EXPECT_EQ(kb.ReadKey(), 0);
  // A waiting scan code must be remembered apart from its value, or a 0 would look like nothing
  // waiting.
  EXPECT_TRUE(kb.KeyPressed());  // even a scan code of 0
  EXPECT_EQ(kb.ReadKey(), 0);
  EXPECT_FALSE(kb.KeyPressed());
}

TEST(Keyboard, AFullBufferDropsFurtherKeys) {
  Keyboard kb;
  for (std::size_t i = 0; i < Keyboard::kCapacity; ++i)
    EXPECT_TRUE(kb.Push({'x', 0}));
  EXPECT_FALSE(kb.Push({'y', 0}));
  EXPECT_EQ(kb.Waiting(), Keyboard::kCapacity);
}

// Passes 395 keys through while at most nine wait at once, so places in the buffer get reused.
TEST(Keyboard, KeysComeOutInTheirOrderHoweverLongTheyComeAndGo) {
  Keyboard kb;
  std::string typed, read;
  for (int round = 0; round < 100; ++round) {
    for (int i = 0; i < 1 + round % 7; ++i) {
      const char c = static_cast<char>('a' + (typed.size() % 26));
      ASSERT_TRUE(kb.Push({static_cast<std::uint8_t>(c), 0}));
      typed += c;
    }
    // Leaves up to two keys behind, so rounds often start with a buffer that is not empty.
    while (kb.Waiting() > static_cast<std::size_t>(round % 3))
      read += static_cast<char>(kb.ReadKey());
  }
  while (kb.KeyPressed())
    read += static_cast<char>(kb.ReadKey());
  EXPECT_EQ(read, typed);
  // Full again after all that, and still dropping the one too many.
  for (std::size_t i = 0; i < Keyboard::kCapacity; ++i)
    EXPECT_TRUE(kb.Push({'x', 0}));
  EXPECT_FALSE(kb.Push({'y', 0}));
  // The oldest key survives: a full buffer refuses the new one and overwrites nothing.
  EXPECT_EQ(kb.ReadKey(), 'x');
}

}  // namespace
}  // namespace guikit::platform
