#include "guikit/core/view.h"

#include "guikit/platform/machine.h"

namespace guikit {

bool PointerIn(const Rect& r) {
  return r.Contains(MouseX(), MouseY());
}

void View::Done(std::uint8_t free) {
  ReleaseMemory(free);
}

std::uint8_t View::HandleEvent(std::uint8_t /*Phase*/, std::uint8_t /*Code*/,
                               std::uint8_t& Handled) {
  Handled = 0;
  return 0;
}

void View::ReleaseMemory(std::uint8_t free) {
  if (free != 0) platform::TheMachine().heap.FreeBlock(this);
}

void Group::Init(Word x1, Word y1, Word x2, Word y2) {
  View::Init();
  Bounds = {x1, y1, x2, y2};
  Active = 1;
}

void Group::Done(std::uint8_t free) {
  if (Active != 0) {
    DoneChildren();
    Active = 0;
  }
  ReleaseMemory(free);
}

void Group::Insert(View* child) {
  child->Next = First;
  First = child;
  Current = child;
}

void Group::Delete(View* child) {
  if (child == nullptr) return;
  if (child == First) {
    First = child->Next;
    // The removed child may not keep the focus: it passes to the new head.
    if (Current == child) Current = First;
  } else {
    View* p = First;
    while (p != nullptr && p->Next != child)
      p = p->Next;
    if (p == nullptr) return;  // not a child of this group
    p->Next = child->Next;
    Current = p;
  }
  child->Next = nullptr;
}

void Group::DrawChildren() {
  for (View* v = First; v != nullptr; v = v->Next)
    v->Draw();
}

void Group::DoneChildren() {
  while (First != nullptr) {
    View* child = First;
    child->Done(0);
    First = child->Next;
  }
}

std::uint8_t Group::Execute() {
  if (Active == 0) return 0;
  const EventCode code = ReadEvent();
  std::uint8_t handled = 0;
  HandleEvent(0, code, handled);
  if (Current == nullptr) {
    Current = First;
    return code;
  }
  std::uint8_t r = Current->HandleEvent(0, code, handled);
  if (handled != 0) {
    HandleEvent(1, r, handled);
    return code;
  }
  if (code == TabKey) {
    SelectNext();
    if (Current == nullptr) Current = First;
    if (Current == nullptr) return code;
    r = Current->HandleEvent(0, TabKey, handled);
    while (r == 0 && handled == 0 && Current != nullptr) {
      SelectNext();
      if (Current != nullptr) r = Current->HandleEvent(0, TabKey, handled);
    }
    return code;
  }
  if (code == LeftButton) {
    for (View* child = First; child != nullptr; child = child->Next) {
      r = child->HandleEvent(0, LeftButton, handled);
      if (handled != 0) {
        if (r == 0) Current = child;
        HandleEvent(1, r, handled);
        break;
      }
    }
  }
  return code;
}

}  // namespace guikit
