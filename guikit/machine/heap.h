// The program's heap: a fixed-size arena from which the toolkit and the
// programs take every block they need. Blocks are given back by byte size;
// a mark notes the heap's position and a release gives back every block
// taken after it in one step.
//
// In AddressSanitizer builds the heap is guarded: free bytes are poisoned and
// every block is followed by a poisoned guard as large as itself, so that an
// overrun or a use after giving back inside the arena is reported like one in
// any other memory. Sizes, free bytes and the order of first fit stay the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace guikit::platform {

inline constexpr std::size_t kDefaultHeapSize = 500000;
// The exit code of a program whose heap ran out.
inline constexpr int kHeapOverflowExitCode = 203;

class Heap {
 public:
  // A position in the heap's history, as noted by Mark.
  struct Position {
    std::uint64_t serial = 0;
  };

  explicit Heap(std::size_t size = kDefaultHeapSize);
  ~Heap();
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  // A zero-filled block of size bytes. Running out ends the program with a
  // heap overflow message and exit code 203. A request of 0 bytes gives null.
  void* Allocate(std::size_t size);
  // Gives back a block taken with the same byte size. A pointer that is not
  // a live block of this heap, or a size that does not match it, is refused
  // and returns false; nothing changes then. A size that does not match a
  // live block is reported on standard error, once for each block.
  bool Free(void* block, std::size_t size);
  // Gives back a live block taken with the same byte size and takes one of
  // that size again, as Free and then Allocate would: the same place by
  // first fit, a fresh place in the heap's history. The bytes go along
  // instead of being cleared. Null, and nothing changes, when Free would
  // refuse the block.
  void* Retake(void* block, std::size_t size);
  // Gives back a live block whatever its size; false when it is not one.
  bool FreeBlock(void* block);

  // Total of free bytes, and the largest block that could be taken now.
  std::size_t FreeBytes() const;
  std::size_t LargestFree() const;
  std::size_t Size() const { return size_; }
  std::size_t LiveBlocks() const { return live_.size(); }

  Position Mark() const { return {next_serial_}; }
  // Gives back every block taken after the mark.
  void Release(Position mark);

  // Bytes in live blocks (rounded), kept as blocks come and go, so that a
  // driver can cheaply tell whether the heap looks the same as a step before.
  std::size_t UsedBytes() const { return used_; }

  // Block sizes are rounded up to this granularity.
  static constexpr std::size_t kGranule = 8;
  // True when blocks are guarded (AddressSanitizer builds).
  static const bool kGuarded;

 private:
  struct Block {
    std::size_t size;   // rounded
    std::size_t asked;  // as requested, for messages
    std::uint64_t serial;
    bool misfit_reported = false;
  };
  void GiveBack(std::size_t offset, std::size_t size);
  std::uint8_t* At(std::size_t offset) const;
  // The offset of a block's first byte, or npos when p is not one.
  std::size_t OffsetOf(const void* p) const;

  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> arena_;
  std::map<std::size_t, std::size_t> free_;  // offset -> size, coalesced
  std::map<std::size_t, Block> live_;        // offset -> block
  std::uint64_t next_serial_ = 1;
  std::size_t used_ = 0;
};

}  // namespace guikit::platform
