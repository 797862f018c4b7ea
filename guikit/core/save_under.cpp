/*
 * Keeps a copy of a screen rectangle in one or two heap blocks, and draws it back or moves it
 * along with the picture above it. A null block pointer means nothing is held, so putting back or
 * releasing twice does no harm. Both blocks share one size, which must reach FreeMem unchanged.
 */
#include "guikit/core/save_under.h"

#include <algorithm>

#include "guikit/core/memory.h"

namespace guikit {

void SaveUnder::Take(const Rect& area, bool split) {
  area_ = area;
  const auto [x1, y1, x2, y2] = area;
  if (split) {
    // For columns 10 to 20 the middle is 15: the left block holds 10 to 15, the right one 16 to
    // 20.
    const Word middle = static_cast<Word>((x1 + x2) / 2);
    size_ = static_cast<std::uint32_t>(
        std::max(ImageSize(x1, y1, middle, y2), ImageSize(RightHalfX(), y1, x2, y2)));
    first_ = GetMem(size_);
    GetImage(x1, y1, middle, y2, first_);
    second_ = GetMem(size_);
    GetImage(RightHalfX(), y1, x2, y2, second_);
  } else {
    size_ = static_cast<std::uint32_t>(ImageSize(x1, y1, x2, y2));
    first_ = GetMem(size_);
    GetImage(x1, y1, x2, y2, first_);
  }
}

void SaveUnder::PutBack() {
  PutBackAt(area_.x1, area_.y1);
}

// Each block is drawn and given back in turn, the left half first.
void SaveUnder::PutBackAt(Word x, Word y) {
  if (first_ != nullptr) {
    PutImage(x, y, first_, NormalPut);
    FreeMem(first_, size_);
    first_ = nullptr;
  }
  if (second_ != nullptr) {
    // The right half keeps its distance from the left edge: taken at 10 to 20 and put back at 100,
    // it starts at 106.
    PutImage(WordAdd(x, WordSub(RightHalfX(), area_.x1)), y, second_, NormalPut);
    FreeMem(second_, size_);
    second_ = nullptr;
  }
}

bool SaveUnder::MoveWith(const Rect& to) {
  const auto on_screen = [](const Rect& r) {
    return r.x1 <= r.x2 && r.y1 <= r.y2 && r.x2 <= static_cast<Word>(GetMaxX()) &&
           r.y2 <= static_cast<Word>(GetMaxY());
  };
  if (first_ == nullptr || second_ != nullptr || !on_screen(area_) || !on_screen(to) ||
      to.x2 - to.x1 != area_.x2 - area_.x1 || to.y2 - to.y1 != area_.y2 - area_.y1)
    return false;
  void* block = RetakeMem(first_, size_);
  if (block == nullptr) return false;
  // The heap may hand back a different block, so the old pointer must not be used after this.
  first_ = block;
  const bool moved = MoveImageUnder(first_, area_.x1, area_.y1, to.x1 - area_.x1, to.y1 - area_.y1);
  area_ = to;
  return moved;
}

void SaveUnder::Release() {
  if (first_ != nullptr) FreeMem(first_, size_);
  if (second_ != nullptr) FreeMem(second_, size_);
  first_ = second_ = nullptr;
}

}  // namespace guikit
