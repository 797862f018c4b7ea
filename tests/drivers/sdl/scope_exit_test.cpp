#include "guikit/drivers/sdl/scope_exit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace guikit::platform {
namespace {

// Makes steps one by one, as opening a window does, and fails at the step
// given (none when it is past the last); undone counts the cleanups.
bool MakeSteps(int fail_at, int steps, std::string& made, int& undone) {
  ScopeExit undo([&] { ++undone; });
  for (int step = 0; step < steps; ++step) {
    if (step == fail_at) return false;
    made += static_cast<char>('a' + step);
  }
  undo.Dismiss();
  return true;
}

TEST(ScopeExit, EveryEarlyReturnRunsTheCleanupOnceAndSuccessRunsNone) {
  struct Case {
    int fail_at;
    bool ok;
    const char* made;
    int undone;
  } const cases[] = {
      {0, false, "", 1},    {1, false, "a", 1},   {2, false, "ab", 1},
      {3, false, "abc", 1}, {4, true, "abcd", 0},
  };
  for (const Case& c : cases) {
    std::string made;
    int undone = 0;
    EXPECT_EQ(MakeSteps(c.fail_at, 4, made, undone), c.ok) << "failing at " << c.fail_at;
    EXPECT_EQ(made, c.made) << "failing at " << c.fail_at;
    EXPECT_EQ(undone, c.undone) << "failing at " << c.fail_at;
  }
}

TEST(ScopeExit, AnExceptionLeavingTheScopeRunsTheCleanup) {
  int undone = 0;
  EXPECT_THROW(
      {
        ScopeExit undo([&] { ++undone; });
        throw std::runtime_error("failed");
      },
      std::runtime_error);
  EXPECT_EQ(undone, 1);
}

TEST(ScopeExit, TheCleanupRunsWhenTheScopeEndsNotBefore) {
  int undone = 0;
  {
    ScopeExit undo([&] { ++undone; });
    EXPECT_EQ(undone, 0);
  }
  EXPECT_EQ(undone, 1);
}

}  // namespace
}  // namespace guikit::platform
