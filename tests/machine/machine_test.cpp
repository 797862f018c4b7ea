#include "guikit/machine/machine.h"

#include <gtest/gtest.h>

#include <memory>

#include "guikit/drivers/basic_drivers.h"

namespace guikit::platform {
namespace {

TEST(Machine, TheNewestMachineIsCurrentUntilItEnds) {
  EXPECT_FALSE(HaveMachine());
  {
    Machine outer(std::make_unique<QuietDriver>());
    EXPECT_EQ(&TheMachine(), &outer);
    {
      Machine inner(std::make_unique<QuietDriver>(), 4096);
      EXPECT_EQ(&TheMachine(), &inner);
      EXPECT_EQ(TheMachine().heap.Size(), 4096u);
    }
    EXPECT_EQ(&TheMachine(), &outer);
    EXPECT_EQ(TheMachine().heap.Size(), kDefaultHeapSize);
  }
  EXPECT_FALSE(HaveMachine());
}

TEST(Machine, TheQuietDriverKeepsAVirtualClockAndOpensAScreen) {
  Machine m(std::make_unique<QuietDriver>());
  EXPECT_TRUE(m.driver().OpenScreen());
  EXPECT_EQ(m.NowMs(), 0u);
  m.Idle();
  m.Idle();
  m.Delay(100);
  EXPECT_EQ(m.NowMs(), 102u);
  EXPECT_FALSE(m.keyboard.KeyPressed());  // no input ever comes
  EXPECT_EQ(m.mouse.Buttons(), 0);
}

TEST(Machine, WithoutGraphicsHardwareTheScreenDoesNotOpen) {
  Machine m(std::make_unique<NoScreenDriver>());
  EXPECT_FALSE(m.driver().OpenScreen());
}

TEST(Machine, ExitEndsTheProgramWithItsCode) {
  Machine m(std::make_unique<QuietDriver>());
  for (int code : {0, 1, 3, 203}) {
    try {
      m.Exit(code);
      FAIL() << "Exit returned";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, code);
    }
  }
}

}  // namespace
}  // namespace guikit::platform
