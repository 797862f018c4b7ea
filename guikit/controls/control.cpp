/*
 * Places a control inside its owner, sizes it, and keeps the screen image beneath it from first
 * showing to withdrawal. Layout runs in order: the owner's bounds are copied, position and size
 * are settled against them, then Bounds is computed. The save-under is tied to offsets from the
 * owner's edges, so it can be put back after the owner has moved.
 */
#include "guikit/controls/control.h"

#include <algorithm>

#include "guikit/core/memory.h"
#include "guikit/core/pointer_hidden.h"

namespace guikit {

void Control::Done(std::uint8_t free) {
  // Comes first because it still needs the object's fields and its owner.
  Withdraw();
  ReleaseMemory(free);
}

bool Control::MouseInside() const {
  return PointerIn(Bounds);
}

bool Control::PatternMoves(std::uint8_t pattern, int dx, int dy) {
  return pattern == SolidFill || (dx % 8 == 0 && dy % 8 == 0);
}

void Control::CopyOwnerBounds() {
  OwnerBounds = Owner != nullptr
                    ? Owner->Bounds
                    : Rect{1, 1, static_cast<Word>(GetMaxX()), static_cast<Word>(GetMaxY())};
}

void Control::LayoutPosition() {
  CopyOwnerBounds();
  if (!(X > 0 && X < ClientWidth())) X = 1;
  if (!(Y > 0 && Y < ClientHeight())) Y = 1;
}

void Control::PlaceBounds() {
  Bounds.x1 = WordAdd(OwnerBounds.x1, X);
  Bounds.y1 = WordAdd(OwnerBounds.y1, Y);
  Bounds.x2 = WordAdd(Bounds.x1, Width);
  Bounds.y2 = WordAdd(Bounds.y1, Height);
}

Word Control::FitSize(Word request, Word text, Word extra, Word percent, Word position,
                      Word limit) {
  Word t = WordAdd(text, extra);
  t = WordAdd(t, static_cast<Word>(static_cast<Word>(percent * t) / 100));
  // For text 40, extra 18 and percent 0, t is 58 and half is 29: a request of 30 stays if it fits,
  // while 29 or 0 gives 58.
  const Word half = static_cast<Word>(static_cast<Word>(50 * t) / 100);
  if (position >= limit) return 0;
  if (half < request && request <= WordSub(limit, position)) return request;
  return std::min(t, WordSub(limit, position));
}

void Control::DefaultStyle() {
  if (Style.Color != 0) return;
  Style = DefaultTextStyle;
  Style.Color = InkColor;
}

void Control::SelectTextStyle() const {
  SetTextStyle(Style.Font, Style.Direction, Style.CharSize);
}

Integer Control::StyleTextWidth(std::string_view text) const {
  const KeepTextStyle keep;
  SelectTextStyle();
  return TextWidth(text);
}

Integer Control::StyleTextHeight(std::string_view text) const {
  const KeepTextStyle keep;
  SelectTextStyle();
  return TextHeight(text);
}

Rect Control::CurrentOffsets() const {
  return {WordSub(Bounds.x1, OwnerBounds.x1), WordSub(Bounds.y1, OwnerBounds.y1),
          WordSub(OwnerBounds.x2, Bounds.x2), WordSub(OwnerBounds.y2, Bounds.y2)};
}

void Control::ShowFirstTime() {
  Shown = 1;
  if (Owner != nullptr) Group::Adopt(Owner, this);
  {
    const PointerHidden hidden;
    // Taken before Draw, or the saved image would hold the control itself.
    TakeSaveUnder();
  }
  Draw();
}

void Control::Withdraw() {
  if (Shown == 0) return;
  Group::Forget(this);
  if (Owner != nullptr && Owner->EndingStrays()) {
    Save.Release();  // stale: the owner puts back what lies beneath it all
  } else {
    const PointerHidden hidden;
    RestoreSaveUnder();
  }
  Shown = 0;
}

void Control::TakeSaveUnder() {
  Save.Take(Bounds);
  SaveOffsets = CurrentOffsets();
}

bool Control::SaveUnderMoved() const {
  const Rect& saved = Save.Area();
  // An owner moving with its child leaves all four offsets equal; resizing the owner changes the
  // right or bottom one.
  return CurrentOffsets() != SaveOffsets ||
         WordSub(Bounds.x2, Bounds.x1) != WordSub(saved.x2, saved.x1) ||
         WordSub(Bounds.y2, Bounds.y1) != WordSub(saved.y2, saved.y1);
}

void Control::PutBackAt(const Rect& offsets) {
  // Only the left and top offsets place the image; the other two serve the comparison in
  // SaveUnderMoved.
  Save.PutBackAt(WordAdd(OwnerBounds.x1, offsets.x1), WordAdd(OwnerBounds.y1, offsets.y1));
}

// While the owner repaints its children it has just painted its body anew,
// also where the control was: the old image is stale then and only given
// back to the heap.
void Control::RetakeSaveUnder() {
  if (Owner != nullptr && Owner->DrawingChildren()) {
    Save.Release();
  } else {
    PutBackAt(SaveOffsets);
  }
  // Follows the put-back, so that the new image does not include the control's old picture.
  TakeSaveUnder();
}

void Control::RestoreSaveUnder() {
  PutBackAt(SaveOffsets);
}

}  // namespace guikit
