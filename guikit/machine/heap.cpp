#include "guikit/machine/heap.h"

#include <cstring>
#include <iterator>
#include <string>

#include "guikit/machine/diagnostics.h"
#include "guikit/machine/program_exit.h"

#if defined(__SANITIZE_ADDRESS__)
#define GUIKIT_GUARDED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GUIKIT_GUARDED_HEAP 1
#endif
#endif

#ifdef GUIKIT_GUARDED_HEAP
#include <sanitizer/asan_interface.h>
#define GUIKIT_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define GUIKIT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define GUIKIT_POISON(p, n) ((void)(p), (void)(n))
#define GUIKIT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace guikit::platform {
namespace {

// A guarded heap keeps each block at twice its offset, the block's own size
// after it as the guard: the bookkeeping in offsets stays that of the plain
// heap, and no block can reach the next one without crossing poisoned bytes.
#ifdef GUIKIT_GUARDED_HEAP
constexpr std::size_t kSpread = 2;
#else
constexpr std::size_t kSpread = 1;
#endif

constexpr std::size_t npos = static_cast<std::size_t>(-1);

std::size_t RoundUp(std::size_t size) {
  return (size + Heap::kGranule - 1) / Heap::kGranule * Heap::kGranule;
}

}  // namespace

const bool Heap::kGuarded = kSpread > 1;

Heap::Heap(std::size_t size)
    : size_(size / kGranule * kGranule),
      // Blocks are cleared as they are taken, so the arena is not: its pages
      // are only mapped once a program uses them.
      arena_(new std::uint8_t[size_ ? size_ * kSpread : 1]) {
  if (size_ > 0) free_.emplace(0, size_);
  GUIKIT_POISON(arena_.get(), size_ * kSpread);
}

Heap::~Heap() {
  GUIKIT_UNPOISON(arena_.get(), size_ * kSpread);
}

std::uint8_t* Heap::At(std::size_t offset) const {
  return arena_.get() + offset * kSpread;
}

std::size_t Heap::OffsetOf(const void* p) const {
  const auto* byte = static_cast<const std::uint8_t*>(p);
  if (byte < arena_.get() || byte >= arena_.get() + size_ * kSpread) return npos;
  const auto physical = static_cast<std::size_t>(byte - arena_.get());
  if (physical % kSpread != 0) return npos;
  return physical / kSpread;
}

void* Heap::Allocate(std::size_t size) {
  if (size == 0) return nullptr;
  const std::size_t need = size > size_ ? size_ + 1 : RoundUp(size);
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < need) continue;
    const std::size_t offset = it->first;
    const std::size_t rest = it->second - need;
    free_.erase(it);
    if (rest > 0) free_.emplace(offset + need, rest);
    live_.emplace(offset, Block{need, size, next_serial_++});
    used_ += need;
    std::uint8_t* block = At(offset);
    // Only the bytes asked for are usable; in a guarded heap the rounding
    // and the guard after it stay poisoned.
    GUIKIT_UNPOISON(block, size);
    std::memset(block, 0, size);
    return block;
  }
  Report("Heap overflow: " + std::to_string(size) + " bytes asked, " + std::to_string(FreeBytes()) +
         " bytes free");
  throw ProgramExit{kHeapOverflowExitCode};
}

bool Heap::Free(void* block, std::size_t size) {
  if (block == nullptr) return size == 0;
  const std::size_t offset = OffsetOf(block);
  if (offset == npos) return false;
  const auto it = live_.find(offset);
  if (it == live_.end()) return false;
  if (it->second.size != RoundUp(size)) {
    // A wrong size would give back too much or too little; the block stays
    // taken, and the caller's fault is told once.
    if (!it->second.misfit_reported) {
      it->second.misfit_reported = true;
      Report("FreeMem of " + std::to_string(size) + " bytes for a block of " +
             std::to_string(it->second.asked) + " bytes refused; the block stays taken");
    }
    return false;
  }
  const std::size_t rounded = it->second.size;
  live_.erase(it);
  GiveBack(offset, rounded);
  return true;
}

void* Heap::Retake(void* block, std::size_t size) {
  const std::size_t offset = OffsetOf(block);
  if (block == nullptr || offset == npos) return nullptr;
  const auto it = live_.find(offset);
  if (it == live_.end() || it->second.size != RoundUp(size)) return nullptr;
  const std::size_t rounded = it->second.size;
  // When no free block before it would take the block once given back (none
  // big enough, none that would join it), first fit lands on its own place:
  // the maps stay as they are and only the block's serial is new.
  const auto after = free_.lower_bound(offset);
  bool stays =
      after == free_.begin() || std::prev(after)->first + std::prev(after)->second != offset;
  for (auto free = free_.begin(); stays && free != after; ++free)
    stays = free->second < rounded;
  if (stays) {
    it->second = Block{rounded, size, next_serial_++};
    GUIKIT_POISON(At(offset), rounded * kSpread);
    GUIKIT_UNPOISON(At(offset), size);
    return At(offset);
  }
  live_.erase(it);
  GiveBack(offset, rounded);
  // The block's own bytes are free now: first fit lands there or before.
  for (auto free = free_.begin(); free != free_.end(); ++free) {
    if (free->second < rounded) continue;
    const std::size_t at = free->first, rest = free->second - rounded;
    free_.erase(free);
    if (rest > 0) free_.emplace(at + rounded, rest);
    live_.emplace(at, Block{rounded, size, next_serial_++});
    used_ += rounded;
    if (at != offset) {
      GUIKIT_UNPOISON(At(offset), size);
      GUIKIT_UNPOISON(At(at), size);
      std::memmove(At(at), At(offset), size);
      GUIKIT_POISON(At(offset), size * kSpread);
    }
    GUIKIT_UNPOISON(At(at), size);
    return At(at);
  }
  return nullptr;  // not reached: the block's own place fits
}

bool Heap::FreeBlock(void* block) {
  if (block == nullptr) return false;
  const std::size_t offset = OffsetOf(block);
  if (offset == npos) return false;
  const auto it = live_.find(offset);
  if (it == live_.end()) return false;
  return Free(block, it->second.size);
}

void Heap::GiveBack(std::size_t offset, std::size_t size) {
  used_ -= size;
  GUIKIT_POISON(At(offset), size * kSpread);
  auto next = free_.lower_bound(offset);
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
