#include "guikit/machine/heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "guikit/machine/program_exit.h"

#if defined(__SANITIZE_ADDRESS__)
#define GUIKIT_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GUIKIT_TEST_ASAN 1
#endif
#endif
#if GUIKIT_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace guikit::platform {
namespace {

// Whether AddressSanitizer would report a touch of any of the n bytes at p.
bool IsPoisoned(const void* p, std::size_t n) {
#if GUIKIT_TEST_ASAN
  return __asan_region_is_poisoned(const_cast<void*>(p), n) != nullptr;
#else
  (void)p, (void)n;
  return false;
#endif
}

TEST(Heap, BlocksStartZeroFilledEvenWhenReused) {
  Heap heap(4096);
  auto* a = static_cast<std::uint8_t*>(heap.Allocate(100));
  std::memset(a, 0xAB, 100);
  ASSERT_TRUE(heap.Free(a, 100));
  auto* b = static_cast<std::uint8_t*>(heap.Allocate(100));
  EXPECT_EQ(a, b);  // first fit takes the same place again
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(b[i], 0);
}

TEST(Heap, RetakeKeepsTheBytesInTheBlockThatFreeAndAllocateWouldGive) {
  Heap heap(4096);
  auto* a = static_cast<std::uint8_t*>(heap.Allocate(16));
  auto* b = static_cast<std::uint8_t*>(heap.Allocate(40));
  void* c = heap.Allocate(16);
  for (int i = 0; i < 40; ++i)
    b[i] = static_cast<std::uint8_t>(i + 1);
  // In place: nothing free before it.
  EXPECT_EQ(heap.Retake(b, 40), b);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[39], 40);
  // With a hole before it, first fit starts in the hole: the block moves
  // down by the hole's 16 bytes, its bytes along, and the free bytes join
  // after it.
  ASSERT_TRUE(heap.Free(a, 16));
  auto* moved = static_cast<std::uint8_t*>(heap.Retake(b, 40));
  EXPECT_EQ(moved, a);
  for (int i = 0; i < 40; ++i)
    ASSERT_EQ(moved[i], i + 1) << i;
  EXPECT_EQ(heap.FreeBytes(), 4096u - 40u - 16u);
  EXPECT_EQ(heap.LargestFree(), 4096u - 40u - 16u - 16u);
  EXPECT_EQ(heap.LiveBlocks(), 2u);
  // Taken anew: a release from a mark before it gives it back.
  const Heap::Position mark = heap.Mark();
  void* again = heap.Retake(moved, 40);
  heap.Release(mark);
  EXPECT_EQ(heap.LiveBlocks(), 1u);
  EXPECT_FALSE(heap.Free(again, 40));
  EXPECT_TRUE(heap.Free(c, 16));
}

TEST(Heap, RetakeStaysInPlaceOnlyWhenNoFreeBlockBeforeItWouldTakeIt) {
  struct Case {
    std::size_t hole;  // the free block two blocks before the one retaken
    bool moves;
  };
  for (const Case& k : {Case{16, false}, Case{32, false}, Case{48, true}, Case{64, true}}) {
    SCOPED_TRACE(k.hole);
    Heap heap(4096);
    void* hole = heap.Allocate(k.hole);
    void* between = heap.Allocate(16);
    auto* b = static_cast<std::uint8_t*>(heap.Allocate(48));
    void* after = heap.Allocate(16);
    for (int i = 0; i < 48; ++i)
      b[i] = static_cast<std::uint8_t>(i + 1);
    ASSERT_TRUE(heap.Free(hole, k.hole));
    const std::size_t free_bytes = heap.FreeBytes(), largest = heap.LargestFree();
    const Heap::Position mark = heap.Mark();
    auto* taken = static_cast<std::uint8_t*>(heap.Retake(b, 48));
    EXPECT_EQ(taken, k.moves ? hole : static_cast<void*>(b));
    for (int i = 0; i < 48; ++i)
      ASSERT_EQ(taken[i], i + 1) << i;
    EXPECT_EQ(heap.FreeBytes(), free_bytes);
    if (!k.moves) {
      EXPECT_EQ(heap.LargestFree(), largest);
    }
    EXPECT_EQ(heap.LiveBlocks(), 3u);
    // Taken anew, in place or not: a release from a mark before it gives it
    // back.
    heap.Release(mark);
    EXPECT_EQ(heap.LiveBlocks(), 2u);
    EXPECT_FALSE(heap.Free(taken, 48));
    EXPECT_TRUE(heap.Free(between, 16));
    EXPECT_TRUE(heap.Free(after, 16));
  }
}

TEST(Heap, RetakeRefusesWhatFreeRefuses) {
  Heap heap(4096);
  void* a = heap.Allocate(24);
  int outside = 0;
  EXPECT_EQ(heap.Retake(a, 32), nullptr);  // the wrong size
  EXPECT_EQ(heap.Retake(&outside, 4), nullptr);
  EXPECT_EQ(heap.Retake(nullptr, 0), nullptr);
  EXPECT_EQ(heap.LiveBlocks(), 1u);
  EXPECT_TRUE(heap.Free(a, 24));
}

TEST(Heap, FreeBytesCountRoundedBlocks) {
  Heap heap(4096);
  EXPECT_EQ(heap.FreeBytes(), 4096u);
  void* a = heap.Allocate(1);
  void* b = heap.Allocate(13);
  EXPECT_EQ(heap.FreeBytes(), 4096u - 8u - 16u);
  heap.Free(a, 1);
  heap.Free(b, 13);
  EXPECT_EQ(heap.FreeBytes(), 4096u);
  EXPECT_EQ(heap.LargestFree(), 4096u);  // neighbours merge again
}

TEST(Heap, RefusesBlocksItDidNotGive) {
  Heap heap(4096);
  void* a = heap.Allocate(64);
  int outside = 0;
  EXPECT_FALSE(heap.Free(&outside, sizeof outside));
  EXPECT_FALSE(heap.Free(static_cast<std::uint8_t*>(a) + 8, 8));  // inside a block
  EXPECT_FALSE(heap.Free(a, 128));                                // wrong size
  EXPECT_TRUE(heap.Free(a, 64));
  EXPECT_FALSE(heap.Free(a, 64));  // twice
  EXPECT_EQ(heap.FreeBytes(), 4096u);
}

TEST(Heap, ReleaseGivesBackEverythingTakenAfterTheMark) {
  Heap heap(8192);
  void* kept = heap.Allocate(100);
  const std::size_t at_mark = heap.FreeBytes();
  const Heap::Position mark = heap.Mark();
  std::vector<void*> later;
  for (int i = 0; i < 10; ++i)
    later.push_back(heap.Allocate(50 + i * 10));
  heap.Free(later[3], 80);
  heap.Release(mark);
  EXPECT_EQ(heap.FreeBytes(), at_mark);
  EXPECT_EQ(heap.LiveBlocks(), 1u);
  EXPECT_TRUE(heap.Free(kept, 100));  // the block from before the mark lives on
}

TEST(Heap, ZeroByteRequestsTakeNothing) {
  Heap heap(1024);
  EXPECT_EQ(heap.Allocate(0), nullptr);
  EXPECT_EQ(heap.FreeBytes(), 1024u);
}

TEST(Heap, RunningOutEndsTheProgramWithCode203AndSaysWhy) {
  Heap heap(1024);
  heap.Allocate(1000);
  ::testing::internal::CaptureStderr();
  try {
    heap.Allocate(500);
    FAIL() << "the heap gave more than it has";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 203);
  }
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("Heap overflow"), std::string::npos) << message;
  EXPECT_NE(message.find("500"), std::string::npos) << message;
  EXPECT_NE(message.find("24"), std::string::npos) << message;  // the bytes left
  // A request larger than the whole heap, or than any size_t rounding allows.
  EXPECT_THROW(heap.Allocate(static_cast<std::size_t>(-1)), ProgramExit);
}

TEST(Heap, FragmentedSpaceIsNotEnoughForALargeBlock) {
  Heap heap(64);
  void* a = heap.Allocate(16);
  void* b = heap.Allocate(16);
  void* c = heap.Allocate(16);
  heap.Allocate(16);
  heap.Free(a, 16);
  heap.Free(c, 16);
  EXPECT_EQ(heap.FreeBytes(), 32u);
  EXPECT_EQ(heap.LargestFree(), 16u);
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(heap.Allocate(32), ProgramExit);
  ::testing::internal::GetCapturedStderr();
  heap.Free(b, 16);  // now a, b and c merge
  EXPECT_NE(heap.Allocate(48), nullptr);
}

TEST(Heap, AWrongSizeIsReportedWithBothSizesOnceForEachBlock) {
  Heap heap(4096);
  void* a = heap.Allocate(100);
  void* b = heap.Allocate(40);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(heap.Free(a, 128));
  EXPECT_FALSE(heap.Free(a, 7));  // the same block again: told once is enough
  const std::string first = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(first.find("128"), std::string::npos) << first;
  EXPECT_NE(first.find("100"), std::string::npos) << first;
  EXPECT_EQ(first.find("7 bytes"), std::string::npos) << first;
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1) << first;
  EXPECT_EQ(heap.LiveBlocks(), 2u);  // refused: the block stays taken

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(heap.Free(b, 48));
  int outside = 0;
  EXPECT_FALSE(heap.Free(&outside, 4));  // not a block: nothing to tell of sizes
  EXPECT_TRUE(heap.Free(b, 40));
  const std::string second = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(second.find("48"), std::string::npos) << second;
  EXPECT_NE(second.find("40"), std::string::npos) << second;
  EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 1) << second;
  EXPECT_TRUE(heap.Free(a, 100));
}

TEST(Heap, GuardedBlocksPoisonTheirGuardAndWhatWasGivenBack) {
  if (!Heap::kGuarded) GTEST_SKIP() << "blocks are guarded in AddressSanitizer builds";
  Heap heap(4096);
  auto* a = static_cast<std::uint8_t*>(heap.Allocate(13));
  auto* b = static_cast<std::uint8_t*>(heap.Allocate(16));
  EXPECT_FALSE(IsPoisoned(a, 13));
  EXPECT_TRUE(IsPoisoned(a + 13, 1));  // the rounding is not the caller's
  EXPECT_FALSE(IsPoisoned(b, 16));
  EXPECT_TRUE(IsPoisoned(b + 16, 16));  // the guard after a block as large as itself
  EXPECT_TRUE(IsPoisoned(b - 1, 1));    // and so before the next one
  heap.Free(a, 13);
  EXPECT_TRUE(IsPoisoned(a, 1));
  EXPECT_EQ(heap.FreeBytes(), 4096u - 16u);  // the guards cost no free bytes
}

TEST(HeapDeathTest, AnOverrunInsideTheArenaIsReported) {
  if (!Heap::kGuarded) GTEST_SKIP() << "blocks are guarded in AddressSanitizer builds";
  Heap heap(4096);
  auto* a = static_cast<volatile std::uint8_t*>(heap.Allocate(16));
  heap.Allocate(16);
  EXPECT_DEATH(a[16] = 1, "use-after-poison");
}

TEST(HeapDeathTest, AUseAfterFreeMemInsideTheArenaIsReported) {
  if (!Heap::kGuarded) GTEST_SKIP() << "blocks are guarded in AddressSanitizer builds";
  Heap heap(4096);
  auto* a = static_cast<volatile std::uint8_t*>(heap.Allocate(32));
  heap.Free(const_cast<std::uint8_t*>(a), 32);
  EXPECT_DEATH((void)a[5], "use-after-poison");
}

}  // namespace
}  // namespace guikit::platform
