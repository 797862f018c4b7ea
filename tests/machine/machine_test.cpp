#include "guikit/machine/machine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>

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
// The code a machine's step ends the program with, or nullopt.
template <class Step>
std::optional<int> ExitCodeOf(Step step) {
  try {
    step();
  } catch (const ProgramExit& e) {
    return e.code;
  }
  return std::nullopt;
}

// An ending signal is only noted where it comes; the next idle step or
// delay ends the program with 128 + its number, and so does an end the
// program comes to meanwhile. The first signal counts.
TEST(Machine, AnEndingSignalEndsTheProgramAtItsNextIdleStepOrDelay) {
  Machine m(std::make_unique<QuietDriver>());
  struct Case {
    const char* where;
    std::function<void()> step;
  };
  const Case cases[] = {
      {"an idle step", [&] { m.Idle(); }},
      {"a delay", [&] { m.Delay(100); }},
      {"an end with its own code", [&] { m.Exit(1); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EndingSignal(), 0) << c.where;
    EXPECT_EQ(ExitCodeOf([&] { m.Idle(); }), std::nullopt) << c.where;
    NoteEndingSignal(SIGTERM);
    NoteEndingSignal(SIGHUP);
    EXPECT_EQ(EndingSignal(), SIGTERM);
    EXPECT_EQ(ExitCodeOf(c.step), std::optional(143)) << c.where;
    detail::ending_signal = 0;
  }
  NoteEndingSignal(SIGINT);
  EXPECT_EQ(ExitCodeOf([&] { m.Delay(5); }), std::optional(130));
  NoteEndingSignal(SIGHUP);
  detail::ending_signal = 0;
  NoteEndingSignal(SIGHUP);
  EXPECT_EQ(ExitCodeOf([&] { m.Idle(); }), std::optional(129));
  detail::ending_signal = 0;
  EXPECT_EQ(ExitCodeOf([&] { m.Exit(3); }), std::optional(3));
}

TEST(Machine, AnEndingSignalWakesTheDriverThatWaitsOnItsWakeUp) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  SetSignalWake(ends[1]);
  NoteEndingSignal(SIGTERM);
  NoteEndingSignal(SIGINT);  // each signal wakes; only the first decides the code
  SetSignalWake(-1);
  NoteEndingSignal(SIGHUP);  // no wake-up any more
  close(ends[1]);
  char bytes[8];
  EXPECT_EQ(read(ends[0], bytes, sizeof bytes), 2);
  close(ends[0]);
  EXPECT_EQ(EndingSignal(), SIGTERM);
  detail::ending_signal = 0;
}

}  // namespace guikit::platform
