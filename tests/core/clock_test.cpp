#include "guikit/core/clock.h"

#include <gtest/gtest.h>

#include "guikit/machine/machine.h"
#include "support/fake_input.h"

namespace guikit {
namespace {

using testing::FakeMachine;

TEST(NowMs, ReadsTheMachinesClockAsItMoves) {
  FakeMachine fm;
  const std::uint64_t start = NowMs();
  EXPECT_EQ(start, fm.machine().NowMs());
  fm.input().Delay(250);
  EXPECT_EQ(NowMs(), start + 250);
  fm.Nothing();
  fm.input().Idle();  // an idle step of the fake input counts 1 ms
  EXPECT_EQ(NowMs(), start + 251);
}

}  // namespace
}  // namespace guikit
