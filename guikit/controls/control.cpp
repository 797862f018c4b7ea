#include "guikit/controls/control.h"

#include "guikit/core/memory.h"

namespace guikit {
namespace {

Word Add(Word a, Word b) {
  return static_cast<Word>(a + b);
}
Word Sub(Word a, Word b) {
  return static_cast<Word>(a - b);
}

}  // namespace

void ShowMouseIfHidden() {
  if (MouseVisible == 0) ShowMouse();
}

bool Control::MouseInside() const {
  const Word x = MouseX(), y = MouseY();
  return y >= Bounds.y1 && y <= Bounds.y2 && x >= Bounds.x1 && x <= Bounds.x2;
}

void Control::CopyOwnerBounds() {
  OwnerBounds = Owner != nullptr
                    ? Owner->Bounds
                    : Rect{1, 1, static_cast<Word>(GetMaxX()), static_cast<Word>(GetMaxY())};
}

void Control::LayoutPosition() {
  CopyOwnerBounds();
  if (!(X > 0 && X < OwnerBounds.x2)) X = 1;
  if (!(Y > 0 && Y < OwnerBounds.y2)) Y = 1;
}

void Control::PlaceBounds() {
  Bounds.x1 = Add(OwnerBounds.x1, X);
  Bounds.y1 = Add(OwnerBounds.y1, Y);
  Bounds.x2 = Add(Bounds.x1, Width);
  Bounds.y2 = Add(Bounds.y1, Height);
}

Word Control::FitSize(Word request, Word text, Word extra, Word percent, Word position,
                      Word limit) {
  Word t = Add(text, extra);
  t = Add(t, static_cast<Word>(static_cast<Word>(percent * t) / 100));
  const Word half = static_cast<Word>(static_cast<Word>(50 * t) / 100);
  if (half < request && Add(position, request) < limit) return request;
  if (Add(position, t) >= limit) return Sub(limit, position);
  return t;
}

void Control::DefaultStyle() {
  if (Style.Color != 0) return;
  Style = DefaultTextStyle;
  Style.Color = InkColor;
}

void Control::SelectTextStyle() const {
  SetTextStyle(Style.Font, Style.Direction, Style.CharSize);
}

Rect Control::CurrentOffsets() const {
  return {Sub(Bounds.x1, OwnerBounds.x1), Sub(Bounds.y1, OwnerBounds.y1),
          Sub(OwnerBounds.x2, Bounds.x2), Sub(OwnerBounds.y2, Bounds.y2)};
}

void Control::TakeSaveUnder() {
  SaveSize = ImageSize(Bounds.x1, Bounds.y1, Bounds.x2, Bounds.y2);
  SaveBuffer = GetMem(SaveSize);
  GetImage(Bounds.x1, Bounds.y1, Bounds.x2, Bounds.y2, SaveBuffer);
  SaveOffsets = CurrentOffsets();
}

bool Control::SaveUnderMoved() const {
  return CurrentOffsets() != SaveOffsets;
}

void Control::PutBackAt(const Rect& offsets) {
  PutImage(Add(OwnerBounds.x1, offsets.x1), Add(OwnerBounds.y1, offsets.y1), SaveBuffer, NormalPut);
  FreeMem(SaveBuffer, SaveSize);
  SaveBuffer = nullptr;
}

void Control::RetakeSaveUnder() {
  PutBackAt(SaveOffsets);
  TakeSaveUnder();
}

void Control::RestoreSaveUnder() {
  PutBackAt(SaveOffsets);
}

}  // namespace guikit
