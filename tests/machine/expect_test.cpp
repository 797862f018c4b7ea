#include "guikit/machine/expect.h"

#include <gtest/gtest.h>

namespace guikit::platform {
namespace {

// The builds that must check the invariants say so here through the build
// options themselves, not through the definition the library hands on.
#if GUIKIT_TEST_BUILD_CHECKS
static_assert(kChecksOn, "the debug, sanitizer and fuzzing builds check the stated invariants");
#endif

TEST(Expect, TheDebugSanitizerAndFuzzingBuildsCheckAndTheOthersDoNot) {
  EXPECT_EQ(kChecksOn, GUIKIT_TEST_BUILD_CHECKS != 0);
}

TEST(Expect, AKeptInvariantDoesNothing) {
  int evaluated = 0;
  GUIKIT_EXPECT(++evaluated == 1, "the condition holds");
  EXPECT_EQ(evaluated, kChecksOn ? 1 : 0);  // off, the condition is not even evaluated
}

TEST(ExpectDeathTest, ABrokenInvariantNamesItsPlaceAndWhatWasExpectedAndAborts) {
  if (!kChecksOn) GTEST_SKIP() << "this build does not check invariants";
  const int rows = 3;
  EXPECT_DEATH(GUIKIT_EXPECT(rows == 4, "four rows"),
               "expect_test\\.cpp:[0-9]+: broken invariant: four rows \\(rows == 4\\)");
}

}  // namespace
}  // namespace guikit::platform
