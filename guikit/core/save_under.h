// The screen beneath something drawn over it: a window, a control, an open
// menu. Taking it copies a rectangle into heap blocks; putting it back draws
// the copy again, where it was or at another place, and gives the blocks back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guikit/core/graphics.h"
#include "guikit/core/view.h"

namespace guikit {

class SaveUnder {
 public:
  // Copies the rectangle into one heap block; with split, into two, the left
  // half up to the middle column and the right half after it, each block of
  // the larger half's size, for a rectangle whose one copy would be too
  // large. A save-under still held must have been put back or released.
  void Take(const Rect& area, bool split = false);
  // Draws the copy where it was taken and gives its blocks back.
  void PutBack();
  // Draws the copy with its top-left corner at (x, y) and gives its blocks
  // back.
  void PutBackAt(Word x, Word y);
  // For a picture drawn over the rectangle that moves with it to `to`, of the
  // same size: the picture moves, the place it leaves gets the copy back and
  // the copy becomes the screen beneath `to`, its block given back and taken
  // again as PutBack and Take would. False, and nothing changes, unless the
  // copy is held in one block and both places lie wholly on the screen.
  bool MoveWith(const Rect& to);
  // Gives the blocks back without drawing, for a copy gone stale.
  void Release();

  bool Held() const { return first_ != nullptr; }
  // The rectangle taken last; it stays known after the copy is given back.
  const Rect& Area() const { return area_; }
  // The heap blocks: the second is null unless the copy was split.
  void* Block() const { return first_; }
  void* SecondBlock() const { return second_; }
  // The byte size of each block.
  std::size_t BlockSize() const { return size_; }

 private:
  // The first column of the right half.
  Word RightHalfX() const { return static_cast<Word>((area_.x1 + area_.x2) / 2 + 1); }

  Rect area_;
  void* first_ = nullptr;
  void* second_ = nullptr;
  // Last, in 32 bits (a screen's image is far smaller), so that a holder
  // that keeps it [[no_unique_address]] can put small fields after it.
  std::uint32_t size_ = 0;
};

}  // namespace guikit
