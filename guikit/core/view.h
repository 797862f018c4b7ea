// Views and groups: every screen object is a View; a Group holds a chain of
// child views, knows which one has the focus and runs the event loop one step
// at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "guikit/core/events.h"
#include "guikit/core/graphics.h"

namespace guikit {

struct TextStyle {
  std::uint8_t Color = 0;
  std::uint8_t Direction = 0;  // 0 horizontal, 1 vertical
  std::uint8_t Font = 0;       // 0 the default 8x8 font
  std::uint8_t CharSize = 0;   // 0 or 1 the font's natural size
};

// Style settings that every view reads; fixed.
inline constexpr TextStyle DefaultTextStyle{15, 0, 0, 0};
inline constexpr std::uint8_t WindowColor = 7;
inline constexpr std::uint8_t ButtonColor = 7;
inline constexpr std::uint8_t LightColor = 15;
inline constexpr std::uint8_t ShadowColor = 0;
inline constexpr std::uint8_t LineColor = 0;
inline constexpr std::uint8_t TitleBarColor = 1;
inline constexpr std::uint8_t InkColor = 0;
inline constexpr std::uint8_t SelectColor = 1;
inline constexpr std::uint8_t FieldColor = 15;
inline constexpr std::uint8_t FieldTextColor = 0;

// The full block, code 219: it measures a character cell and is the input
// line's cursor.
inline constexpr std::string_view FullBlock = "\xDB";
// What the automatic sizes add to the text's width or height before they
// enlarge it by their percentage.
inline constexpr Word TextMargin = 7;

// A rectangle with both corners included.
struct Rect {
  Word x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
  // Whether the point lies on the rectangle, edges included.
  constexpr bool Contains(Word x, Word y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

// The two phases of HandleEvent. In EventPhase a view is offered an event:
// the group itself first, then its Current view, then the Tab or the click
// walk. In ResultPhase the group gets the result of the child that took the
// event (Code is then that result, a command number or 0).
inline constexpr std::uint8_t EventPhase = 0;
inline constexpr std::uint8_t ResultPhase = 1;

// What Execute returns for a step that handed on a timer's command, with
// ExtendedEvent set to TimerEvent: neither a key nor the mouse.
inline constexpr std::uint8_t TimerCode = 255;
inline constexpr std::uint8_t TimerEvent = 2;
// What Execute returns for a step of the mouse wheel, which it offers to the
// children under the pointer (TurnWheel), with ExtendedEvent = WheelEvent.
inline constexpr std::uint8_t WheelCode = 254;
inline constexpr std::uint8_t WheelEvent = 3;

// Whether the pixel under the mouse pointer lies on the rectangle. Every hit
// test of the toolkit asks this.
bool PointerIn(const Rect& r);

class View {
 public:
  // Objects start with every field zero; Init is the real constructor.
  constexpr View() = default;
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  // A view destroyed while a group still links it leaves no trace there.
  virtual ~View();

  void Init() {}

  // Destructor of the toolkit: ends the view; free != 0 also gives its
  // memory back to the heap.
  virtual void Done(std::uint8_t free);
  // Offers an event; every call writes Handled. In EventPhase a view that
  // takes the event sets Handled to 1 and returns its result (a command
  // number for its owner, or 0); a control that does not take it sets 0 and
  // hands the code back unchanged (a control that is not shown takes no part
  // and returns 0). A result in ResultPhase is for the owner: a control sets
  // Handled to 0 and returns 0. This default takes nothing and returns 0.
  virtual std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled);
  // Whether the Tab walk passes over the view when it hands a Tab back:
  // true for a view that takes no input at all. A view that returns 0 for a
  // Tab it does not take is passed over too.
  virtual bool SkippedByTab() const { return false; }
  // Whether the view is offered the extended keys that its group's Current
  // view leaves, whatever has the focus: true for a menu, whose F10 and Alt
  // with a letter work while another child has the focus.
  virtual bool TakesKeysWithoutFocus() const { return false; }
  // Offered a turn of the mouse wheel (notches, positive down the page)
  // while the pointer may be over the view: true when it took it. This
  // default takes nothing.
  virtual bool TurnWheel(int /*notches*/) { return false; }
  // Paints the view.
  virtual void Draw() = 0;

  // A window whose picture is still its own moves it as an image instead of
  // painting it again, when each child agrees. True when the view's picture,
  // moved by (dx, dy) with its owner's, is exactly what its Draw would paint
  // at the new place, and its Draw would change nothing else but places.
  // False by default, so that a view of a program's own is painted again.
  virtual bool MovesAsImage(int /*dx*/, int /*dy*/) const { return false; }
  // After such a move: the view takes its new place from its owner's bounds,
  // as Draw would, without painting.
  virtual void FollowImage() {}
  // The bytes that say how the view looks (the object itself, for the kinds
  // that move as images): the owner compares them with those of its last
  // paint, to tell a view that changed without being painted.
  virtual std::span<const std::byte> PictureState() const { return {}; }

  // The focus mark (a button's highlight, a list's bar, an input line's
  // cursor) follows the group's Current view. True while the view shows it.
  virtual bool HasFocusMark() const { return false; }
  // Called by the owner when the view is not its Current view (any more):
  // the view takes its focus mark away.
  virtual void DropFocus() {}
  // Called by the owner when the view is its Current view; marked tells
  // whether the focus mark is to be shown, as it was on the Current view
  // before.
  virtual void TakeFocus(bool /*marked*/) {}

  View* Next = nullptr;

 protected:
  // Gives the object's memory back when free != 0.
  void ReleaseMemory(std::uint8_t free);
};

class Group : public View {
 public:
  ~Group() override;
  void Init(Word x1, Word y1, Word x2, Word y2);
  // Ends every child, and then every view that was shown with the group as
  // its owner but never inserted (see Adopt).
  void Done(std::uint8_t free) override;

  // Puts the child at the head of the chain and gives it the focus. A child
  // that is already in a chain (this group's or another's) is reported on
  // standard error and left where it is.
  virtual void Insert(View* child);
  virtual void Delete(View* child);
  // One step of the event loop; 0 once the group is no longer active. A
  // step that hands on a timer's command returns TimerCode, one of the
  // mouse wheel WheelCode.
  virtual std::uint8_t Execute();

  // Timers: the group asks for command every ms milliseconds on the
  // machine's clock (NowMs); Execute hands it to the group's HandleEvent in
  // ResultPhase when it is due, between the user's events, one tick a step.
  // Starting it again restarts it; Done stops them all. False when ms or
  // command is 0 or the machine has no room for one more (16 at a time).
  bool StartTimer(std::uint8_t command, Word ms);
  void StopTimer(std::uint8_t command);
  bool TimerRunning(std::uint8_t command) const;

  // Makes a child Current from the program: the focus mark moves to it as a
  // Tab would move it. False, and nothing changes, when v is not a child.
  bool Select(View* v);

  // A view that names the group as its owner once it is shown: should it
  // never go into the chain, the group's Done still ends it (its picture is
  // stale by then, so its save-under is only given back). Forget undoes it,
  // when the view ends by itself.
  static void Adopt(Group* owner, View* v);
  static void Forget(View* v);
  // True while Done ends such a view: what it saved is no longer what lies
  // beneath it.
  bool EndingStrays() const { return ending_strays_; }

  View* GetCurrent() const { return Current; }
  void SelectNext() { Current = Current != nullptr ? Current->Next : nullptr; }
  // Paints every child, over the group's freshly painted body.
  void DrawChildren();
  // True while DrawChildren runs: what lies beneath a child is the group's
  // new picture, not what the child saved before.
  bool DrawingChildren() const { return drawing_children_; }
  void DoneChildren();
  // After Current changed: every other child drops its focus mark, and
  // Current shows it when marked.
  void FollowFocus(bool marked);

  View* Current = nullptr;
  View* First = nullptr;
  Rect Bounds;
  std::uint8_t Active = 0;

 private:
  // Offers the event: to the group, to Current, then along the Tab or the
  // click walk.
  void Step(EventCode code);
  // A step of a timer's tick: the command to the group in ResultPhase.
  std::uint8_t TimerStep(std::uint8_t command);
  // A step of the mouse wheel: offered to the children in chain order.
  std::uint8_t WheelStep(int notches);
  static bool HaveTimers();
  // Shift-Tab's walk, back along the chain.
  void WalkBack();
  // Tab's walk, forward along the chain and round from its end.
  void WalkForward();
  // Offers an extended key that Current left to the views that take keys
  // whatever has the focus; true when one took it.
  bool OfferKeyWithoutFocus(EventCode code);
  // The child before v; the last child when v is First.
  View* Previous(View* v) const;
  bool HasChild(const View* v) const;
  // Ends the views adopted by the group that are still shown.
  void EndStrays();

  // Whether no child but Current shows the focus mark.
  bool OnlyCurrentMarked() const;

  bool drawing_children_ = false;
  bool ending_strays_ = false;
  bool tab_landed_ = false;  // during a step: a child took the Tab
};

}  // namespace guikit
