/*
 * Hands out blocks of one fixed arena by first fit, keeping two maps keyed by offset: free ranges
 * and live blocks. Allocate moves the front of a range from the first to the second; Free,
 * FreeBlock and Release bring blocks back through GiveBack, which merges neighbours. Together the
 * maps cover the whole arena, and no two free ranges touch.
 */
#include "guikit/platform/heap.h"

#include <cstring>
#include <iostream>
#include <iterator>

#include "guikit/platform/program_exit.h"

namespace guikit::platform {
namespace {

std::size_t RoundUp(std::size_t size) {
  // 13 bytes become (13 + 7) / 8 * 8 = 16.
  return (size + Heap::kGranule - 1) / Heap::kGranule * Heap::kGranule;
}

}  // namespace

Heap::Heap(std::size_t size)
    : size_(size / kGranule * kGranule),
      arena_(std::make_unique<std::uint8_t[]>(size_ ? size_ : 1)) {
  if (size_ > 0) free_.emplace(0, size_);
}

void* Heap::Allocate(std::size_t size) {
  if (size == 0) return nullptr;
  // A request larger than the arena becomes size_ + 1, which no range can hold, so rounding cannot
  // wrap round to a small number.
  const std::size_t need = size > size_ ? size_ + 1 : RoundUp(size);
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < need) continue;
    const std::size_t offset = it->first;
    const std::size_t rest = it->second - need;
    free_.erase(it);
    if (rest > 0) free_.emplace(offset + need, rest);
    live_.emplace(offset, Block{need, next_serial_++});
    std::uint8_t* block = arena_.get() + offset;
    std::memset(block, 0, need);
    return block;
  }
  std::cerr << "Heap overflow: " << size << " bytes asked, " << FreeBytes() << " bytes free\n";
  throw ProgramExit{kHeapOverflowExitCode};
}

bool Heap::Free(void* block, std::size_t size) {
  if (block == nullptr) return size == 0;
  const auto* p = static_cast<std::uint8_t*>(block);
  if (p < arena_.get() || p >= arena_.get() + size_) return false;
  const auto it = live_.find(static_cast<std::size_t>(p - arena_.get()));
  // Sizes are compared rounded: a 13-byte block may be given back as 16 bytes, but not as 17.
  if (it == live_.end() || it->second.size != RoundUp(size)) return false;
  const std::size_t offset = it->first, rounded = it->second.size;
  live_.erase(it);
  GiveBack(offset, rounded);
  return true;
}

bool Heap::FreeBlock(void* block) {
  const auto* p = static_cast<std::uint8_t*>(block);
  if (p == nullptr || p < arena_.get() || p >= arena_.get() + size_) return false;
  const auto it = live_.find(static_cast<std::size_t>(p - arena_.get()));
  if (it == live_.end()) return false;
  return Free(block, it->second.size);
}

void Heap::GiveBack(std::size_t offset, std::size_t size) {
  auto next = free_.lower_bound(offset);
  // With bytes 0-15 and 24-31 free, giving back 16-23 joins the range before, then the one after,
  // leaving 0-31.
  if (next != free_.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == offset) {
      offset = prev->first;
      size += prev->second;
      free_.erase(prev);
    }
  }
  if (next != free_.end() && offset + size == next->first) {
    size += next->second;
    free_.erase(next);
  }
  free_.emplace(offset, size);
}

std::size_t Heap::FreeBytes() const {
  std::size_t total = 0;
  for (const auto& [offset, size] : free_)
    total += size;
  return total;
}

std::size_t Heap::LargestFree() const {
  std::size_t largest = 0;
  for (const auto& [offset, size] : free_)
    largest = std::max(largest, size);
  return largest;
}

void Heap::Release(Position mark) {
  for (auto it = live_.begin(); it != live_.end();) {
    // The mark holds the serial the next block will get, so a block taken straight after it has an
    // equal serial and goes too.
    if (it->second.serial >= mark.serial) {
      const std::size_t offset = it->first, size = it->second.size;
      it = live_.erase(it);
      GiveBack(offset, size);
    } else {
      ++it;
    }
  }
}

}  // namespace guikit::platform
