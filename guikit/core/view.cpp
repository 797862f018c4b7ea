#include "guikit/core/view.h"

#include "guikit/machine/expect.h"
#include "guikit/machine/machine.h"

namespace guikit {

// MouseX and MouseY are 1-based; the rectangles hold the 0-based pixels that
// are drawn, so the test looks at the pixel under the pointer.
bool PointerIn(const Rect& r) {
  return r.Contains(WordSub(MouseX(), 1), WordSub(MouseY(), 1));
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
  FollowFocus(false);
}

void Group::Delete(View* child) {
  if (child == nullptr) return;
  const bool marked = Current != nullptr && Current->HasFocusMark();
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
  child->DropFocus();
  FollowFocus(marked);
}

// Shift-Tab: the mark goes to Current when none is shown, otherwise back to
// the nearest child before Current (round from the end of the chain) that
// can show it.
void Group::WalkBack() {
  if (Current == nullptr) Current = First;
  if (Current == nullptr) return;
  if (!Current->HasFocusMark()) {
    Current->TakeFocus(true);
    if (Current->HasFocusMark()) return;
  }
  View* const start = Current;
  start->DropFocus();
  View* v = start;
  do {
    v = Previous(v);
    v->TakeFocus(true);
    if (v->HasFocusMark()) {
      Current = v;
      return;
    }
  } while (v != start);
}

View* Group::Previous(View* v) const {
  View* last = nullptr;
  for (View* w = First; w != nullptr; w = w->Next) {
    if (w->Next == v) return w;
    last = w;
  }
  return last;
}

void Group::FollowFocus(bool marked) {
  for (View* v = First; v != nullptr; v = v->Next) {
    if (v != Current) v->DropFocus();
  }
  if (Current != nullptr) Current->TakeFocus(marked);
}

void Group::DrawChildren() {
  drawing_children_ = true;
  for (View* v = First; v != nullptr; v = v->Next)
    v->Draw();
  drawing_children_ = false;
}

// The next child is read before a child ends: Done may clear the child.
void Group::DoneChildren() {
  while (First != nullptr) {
    View* const child = First;
    View* const next = child->Next;
    child->Done(0);
    GUIKIT_EXPECT(First == child, "a child's Done leaves its group's chain as it was");
    First = next;
  }
}

// The focus mark follows Current: whatever a step did, at its end only
// Current may show the mark, and it shows it when the Current view of the
// step's start did (a click that moves the focus carries the mark along).
// Every hide of the pointer a step makes is undone within it.
std::uint8_t Group::Execute() {
  if (Active == 0) return 0;
  const EventCode code = ReadEvent();
  [[maybe_unused]] const int hide_level =
      platform::kChecksOn ? platform::TheMachine().mouse.HideLevel() : 0;
  const bool marked = Current != nullptr && Current->HasFocusMark();
  Step(code);
  FollowFocus(marked);
  GUIKIT_EXPECT(platform::TheMachine().mouse.HideLevel() == hide_level,
                "a step of the event loop shows the pointer as often as it hides it");
  return code;
}

void Group::Step(EventCode code) {
  std::uint8_t handled = 0;
  HandleEvent(EventPhase, code, handled);
  if (Current == nullptr) {
    Current = First;
    return;
  }
  std::uint8_t r = Current->HandleEvent(EventPhase, code, handled);
  if (handled != 0) {
    HandleEvent(ResultPhase, r, handled);
    return;
  }
  if (code == TabKey) {
    SelectNext();
    if (Current == nullptr) Current = First;
    if (Current == nullptr) return;
    // The walk stops at the first view that takes the Tab or hands it back
    // as a stop of the walk.
    auto passed_over = [this, &r, &handled] {
      return handled == 0 && (r == 0 || Current->SkippedByTab());
    };
    r = Current->HandleEvent(EventPhase, TabKey, handled);
    while (passed_over()) {
      SelectNext();
      if (Current == nullptr) break;
      r = Current->HandleEvent(EventPhase, TabKey, handled);
    }
    return;
  }
  if (code == ShiftTabKey && ExtendedEvent == 1) {
    WalkBack();
    return;
  }
  // Only the mouse's left button is a click: a plain character 133 is not.
  if (code == LeftButton && ExtendedEvent == 1) {
    for (View* child = First; child != nullptr; child = child->Next) {
      r = child->HandleEvent(EventPhase, LeftButton, handled);
      if (handled != 0) {
        if (r == 0) Current = child;
        HandleEvent(ResultPhase, r, handled);
        break;
      }
    }
  }
}

}  // namespace guikit
