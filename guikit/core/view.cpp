#include "guikit/core/view.h"

#include <algorithm>
#include <vector>

#include "guikit/machine/diagnostics.h"
#include "guikit/machine/expect.h"
#include "guikit/machine/machine.h"

namespace guikit {
namespace {

// Which group's chain links a view, and which group a shown view names as
// its owner. Kept beside the views, not in them, so that no view grows: the
// programs count their heap blocks. Never destroyed, so that views in static
// storage may end after it. Each link names the machine it was made under:
// a view of a machine that ended without its views being done (a test's)
// must not count for a new view that the next machine's heap puts at the
// same address.
struct Link {
  const View* view;
  Group* group;
  std::uint64_t machine;
};
std::vector<Link>& Chains() {
  static auto* links = new std::vector<Link>;
  return *links;
}
std::vector<Link>& Owners() {
  static auto* links = new std::vector<Link>;
  return *links;
}

std::uint64_t ThisMachine() {
  return platform::HaveMachine() ? platform::TheMachine().serial : 0;
}

Group* Find(const std::vector<Link>& links, const View* v) {
  const std::uint64_t machine = ThisMachine();
  for (const Link& l : links)
    if (l.view == v && l.machine == machine) return l.group;
  return nullptr;
}
// A view or group that goes away takes every link of its address with it.
void Erase(std::vector<Link>& links, const View* v) {
  std::erase_if(links, [v](const Link& l) { return l.view == v; });
}
void EraseGroup(std::vector<Link>& links, const Group* g) {
  std::erase_if(links, [g](const Link& l) { return l.group == g; });
}

}  // namespace

// MouseX and MouseY are 1-based; the rectangles hold the 0-based pixels that
// are drawn, so the test looks at the pixel under the pointer.
bool PointerIn(const Rect& r) {
  return r.Contains(WordSub(MouseX(), 1), WordSub(MouseY(), 1));
}

View::~View() {
  Erase(Chains(), this);
  Erase(Owners(), this);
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

Group::~Group() {
  if (platform::HaveMachine()) platform::TheMachine().timers.StopAll(this);
  EraseGroup(Chains(), this);
  EraseGroup(Owners(), this);
}

void Group::Adopt(Group* owner, View* v) {
  Erase(Owners(), v);
  Owners().push_back({v, owner, ThisMachine()});
}

void Group::Forget(View* v) {
  Erase(Owners(), v);
}

void Group::Init(Word x1, Word y1, Word x2, Word y2) {
  View::Init();
  Bounds = {x1, y1, x2, y2};
  Active = 1;
}

void Group::Done(std::uint8_t free) {
  if (HaveTimers()) platform::TheMachine().timers.StopAll(this);
  if (Active != 0) {
    DoneChildren();
    EndStrays();
    Active = 0;
  }
  ReleaseMemory(free);
}

// A view shown with this group as its owner that never went into the chain
// (or was deleted from it) still ends with the group, so that its save-under
// goes back to the heap.
void Group::EndStrays() {
  std::vector<View*> strays;
  const std::uint64_t machine = ThisMachine();
  for (const Link& l : Owners())
    if (l.group == this && l.machine == machine) strays.push_back(const_cast<View*>(l.view));
  if (strays.empty()) return;
  platform::Report(
      "a control was initialised with a window as its owner but never inserted into it; the "
      "window's Done ends it");
  ending_strays_ = true;
  for (View* v : strays) {
    v->Done(0);
    Erase(Owners(), v);
  }
  ending_strays_ = false;
}

bool Group::HasChild(const View* v) const {
  for (const View* w = First; w != nullptr; w = w->Next)
    if (w == v) return true;
  return false;
}

// A child linked twice would close the chain into a loop, and one linked
// into two chains would join them.
void Group::Insert(View* child) {
  if (child == nullptr) return;
  if (HasChild(child) || Find(Chains(), child) != nullptr) {
    platform::Report("Insert of a view that is already in a window's chain is ignored");
    return;
  }
  child->Next = First;
  First = child;
  Current = child;
  Chains().push_back({child, this, ThisMachine()});
  FollowFocus(false);
}

bool Group::Select(View* v) {
  if (v == nullptr || !HasChild(v)) return false;
  Current = v;
  FollowFocus(true);
  return true;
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
  Erase(Chains(), child);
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
    Erase(Chains(), child);
    First = next;
  }
}

// The focus mark follows Current: whatever a step did, at its end only
// Current may show the mark, and it shows it when the Current view of the
// step's start did (a click that moves the focus carries the mark along).
// Every hide of the pointer a step makes is undone within it.
//
// A timer that is due makes the step its own: its command goes to the
// group's HandleEvent in ResultPhase, as a control's result would, before
// the wait for the user, or when the wait reaches the tick's time.
std::uint8_t Group::Execute() {
  if (Active == 0) return 0;
  platform::Machine& machine = platform::TheMachine();
  std::uint8_t command = machine.timers.TakeDue(this, machine.NowMs());
  EventCode code = 0;
  if (command == 0 && !ReadEventBefore(machine.timers.NextDue(this), code)) {
    if (const int notches = TakeWheel(); notches != 0) return WheelStep(notches);
    command = machine.timers.TakeDue(this, machine.NowMs());
  }
  if (code == 0) return TimerStep(command);
  [[maybe_unused]] const int hide_level =
      platform::kChecksOn ? platform::TheMachine().mouse.HideLevel() : 0;
  GUIKIT_EXPECT(First == nullptr || Current != nullptr,
                "a group with children has a Current one, which the event reaches");
  GUIKIT_EXPECT(OnlyCurrentMarked(), "no child but Current shows the focus mark");
  const bool marked = Current != nullptr && Current->HasFocusMark();
  tab_landed_ = false;
  Step(code);
  FollowFocus(marked);
  GUIKIT_EXPECT(platform::TheMachine().mouse.HideLevel() == hide_level,
                "a step of the event loop shows the pointer as often as it hides it");
  GUIKIT_EXPECT(Active == 0 || code != TabKey || ExtendedEvent != 0 || !tab_landed_ ||
                    (Current != nullptr && Current->HasFocusMark() && OnlyCurrentMarked()),
                "after a Tab that gave a child the focus mark, exactly that child shows it");
  return code;
}

bool Group::OnlyCurrentMarked() const {
  for (const View* v = First; v != nullptr; v = v->Next)
    if (v != Current && v->HasFocusMark()) return false;
  return true;
}

std::uint8_t Group::TimerStep(std::uint8_t command) {
  [[maybe_unused]] const int hide_level =
      platform::kChecksOn ? platform::TheMachine().mouse.HideLevel() : 0;
  ExtendedEvent = TimerEvent;
  std::uint8_t handled = 0;
  if (command != 0) HandleEvent(ResultPhase, command, handled);
  GUIKIT_EXPECT(platform::TheMachine().mouse.HideLevel() == hide_level,
                "a step of the event loop shows the pointer as often as it hides it");
  return Active != 0 ? TimerCode : 0;
}

// The wheel goes to the first child in the chain that takes it: the one
// under the pointer.
std::uint8_t Group::WheelStep(int notches) {
  [[maybe_unused]] const int hide_level =
      platform::kChecksOn ? platform::TheMachine().mouse.HideLevel() : 0;
  ExtendedEvent = WheelEvent;
  for (View* child = First; child != nullptr; child = child->Next) {
    if (child->TurnWheel(notches)) break;
  }
  GUIKIT_EXPECT(platform::TheMachine().mouse.HideLevel() == hide_level,
                "a step of the event loop shows the pointer as often as it hides it");
  return Active != 0 ? WheelCode : 0;
}

bool Group::StartTimer(std::uint8_t command, Word ms) {
  platform::Machine& machine = platform::TheMachine();
  return machine.timers.Start(this, command, ms, machine.NowMs());
}

void Group::StopTimer(std::uint8_t command) {
  platform::TheMachine().timers.Stop(this, command);
}

bool Group::TimerRunning(std::uint8_t command) const {
  return platform::TheMachine().timers.Running(this, command);
}

bool Group::HaveTimers() {
  return platform::HaveMachine();
}

// The group's own phase comes first; when it takes the event (Handled = 1)
// no child sees it.
void Group::Step(EventCode code) {
  std::uint8_t handled = 0;
  HandleEvent(EventPhase, code, handled);
  if (handled != 0) return;
  if (Current == nullptr) Current = First;
  if (Current == nullptr) return;
  std::uint8_t r = Current->HandleEvent(EventPhase, code, handled);
  if (handled != 0) {
    tab_landed_ = code == TabKey && Current->HasFocusMark();
    HandleEvent(ResultPhase, r, handled);
    return;
  }
  if (code == TabKey) {
    WalkForward();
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
    return;
  }
  if (ExtendedEvent == 1 && (code < MoveUp || code > MiddleButton)) OfferKeyWithoutFocus(code);
}

// Tab, which Current did not take (it let its mark go): the walk offers it to
// each child after Current, round from the end of the chain back to Current
// itself, and stops at the first that takes it or shows the focus mark
// after it. A child that hands it back without a mark (a label, a menu) is
// passed over. When none takes it Current stays: the next event reaches it.
void Group::WalkForward() {
  View* const start = Current;
  View* v = start;
  do {
    v = v->Next != nullptr ? v->Next : First;
    std::uint8_t handled = 0;
    v->HandleEvent(EventPhase, TabKey, handled);
    if (handled != 0 || v->HasFocusMark()) {
      Current = v;
      tab_landed_ = v->HasFocusMark();
      return;
    }
  } while (v != start);
}

bool Group::OfferKeyWithoutFocus(EventCode code) {
  for (View* child = First; child != nullptr; child = child->Next) {
    if (child == Current || !child->TakesKeysWithoutFocus()) continue;
    std::uint8_t handled = 0;
    const std::uint8_t r = child->HandleEvent(EventPhase, code, handled);
    if (handled != 0) {
      HandleEvent(ResultPhase, r, handled);
      return true;
    }
  }
  return false;
}

}  // namespace guikit
