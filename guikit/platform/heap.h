// The program's heap: a fixed-size arena from which the toolkit and the
// programs take every block they need. Blocks are given back by byte size;
// a mark notes the heap's position and a release gives back every block
// taken after it in one step.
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

  // A zero-filled block of size bytes. Running out ends the program with a
  // heap overflow message and exit code 203. A request of 0 bytes gives null.
  void* Allocate(std::size_t size);
  // Gives back a block taken with the same byte size. A pointer that is not
  // a live block of this heap, or a size that does not match it, is refused
  // and returns false; nothing changes then.
  bool Free(void* block, std::size_t size);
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

  // Block sizes are rounded up to this granularity.
  static constexpr std::size_t kGranule = 8;

 private:
  struct Block {
    std::size_t size;  // rounded
    std::uint64_t serial;
  };
  void GiveBack(std::size_t offset, std::size_t size);

  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> arena_;
  std::map<std::size_t, std::size_t> free_;  // offset -> size, coalesced
  std::map<std::size_t, Block> live_;        // offset -> block
  std::uint64_t next_serial_ = 1;
};

}  // namespace guikit::platform
