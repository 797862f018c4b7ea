/*
 * Checks repeating timers, each known by an owner's address and a command number. The tests pass
 * the time in, so nothing really waits; TakeDue returns one due command a call, or 0 for none.
 */
#include "guikit/machine/timers.h"

#include <gtest/gtest.h>

#include <vector>

namespace guikit::platform {
namespace {

TEST(Timers, AreDueAtEachPeriodFromTheirStartHoweverLateTheyAreTaken) {
  Timers timers;
  const int owner = 0;
  ASSERT_TRUE(timers.Start(&owner, 5, 250, 10));
  EXPECT_EQ(timers.NextDue(&owner), 260u);
  EXPECT_EQ(timers.TakeDue(&owner, 259), 0);
  // Taken late, at 800: the ticks of 260, 510 and 760 come one a call.
  std::vector<int> taken;
  for (int i = 0; i < 5; ++i)
    taken.push_back(timers.TakeDue(&owner, 800));
  EXPECT_EQ(taken, (std::vector<int>{5, 5, 5, 0, 0}));
  // Counted from the tick at 760, not from the late call at 800, so lateness never adds up.
  EXPECT_EQ(timers.NextDue(&owner), 1010u);
}

TEST(Timers, BelongToTheirOwnerAndStopByCommandOrAll) {
  Timers timers;
  // Equal values on purpose: only the addresses tell the owners apart.
  const int a = 0, b = 0;
  ASSERT_TRUE(timers.Start(&a, 1, 100, 0));
  ASSERT_TRUE(timers.Start(&a, 2, 30, 0));
  ASSERT_TRUE(timers.Start(&b, 1, 10, 0));
  EXPECT_EQ(timers.NextDue(&a), 30u);
  // By 100, command 2 has ticks at 30, 60 and 90, all ahead of command 1's at 100.
  EXPECT_EQ(timers.TakeDue(&a, 100), 2);  // the earliest due first
  EXPECT_EQ(timers.TakeDue(&a, 100), 2);
  EXPECT_EQ(timers.TakeDue(&a, 100), 2);
  EXPECT_EQ(timers.TakeDue(&a, 100), 1);
  EXPECT_EQ(timers.TakeDue(&a, 100), 0);
  timers.Stop(&a, 2);
  EXPECT_FALSE(timers.Running(&a, 2));
  EXPECT_TRUE(timers.Running(&b, 1));
  EXPECT_EQ(timers.NextDue(&a), 200u);
  timers.StopAll(&a);
  EXPECT_EQ(timers.NextDue(&a), kNeverMs);
  EXPECT_EQ(timers.NextDue(&b), 10u);
}

TEST(Timers, ARestartCountsFromNowAndBadOrTooManyAreRefused) {
  Timers timers;
  const int owner = 0;
  ASSERT_TRUE(timers.Start(&owner, 1, 100, 0));
  ASSERT_TRUE(timers.Start(&owner, 1, 50, 70));
  EXPECT_EQ(timers.NextDue(&owner), 120u);
  // Command 0 could not be told from TakeDue's "nothing due".
  EXPECT_FALSE(timers.Start(&owner, 0, 100, 0));
  EXPECT_FALSE(timers.Start(&owner, 2, 0, 0));
  EXPECT_FALSE(timers.Start(nullptr, 2, 10, 0));
  for (int c = 2; c <= static_cast<int>(Timers::kCapacity); ++c)
    EXPECT_TRUE(timers.Start(&owner, static_cast<std::uint8_t>(c), 10, 0)) << c;
  // Command 200 must not be running already, or this would count as a restart.
  EXPECT_FALSE(timers.Start(&owner, 200, 10, 0)) << "every place is taken";
  EXPECT_TRUE(timers.Start(&owner, 1, 10, 0)) << "a restart needs no new place";
}

}  // namespace
}  // namespace guikit::platform
