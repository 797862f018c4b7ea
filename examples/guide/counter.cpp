// A control of one's own: Counter, a number in a white box, beside a
// "Reset" button. While the counter has the focus, Up adds 1 and Down takes
// 1 away; a click on it adds 1, and a second click within 300 ms of the one
// before adds 10 instead. Each change hands its command to the window.
// Escape ends the program.
#include <algorithm>
#include <cstdint>
#include <string>

#include "guikit/controls/button.h"
#include "guikit/controls/control.h"
#include "guikit/core/clock.h"
#include "guikit/core/pointer_hidden.h"
#include "guikit/core/press_tracker.h"
#include "guikit/core/program.h"
#include "guikit/core/window.h"

namespace {

class Counter : public guikit::Control {
 public:
  // Like every control's Init: store the place, lay out, show.
  void Init(guikit::Word x, guikit::Word y, std::uint8_t command, guikit::Group* owner) {
    X = x;
    Y = y;
    Command = command;
    Owner = owner;
    Layout();
    ShowFirstTime();  // Shown := 1, saves the screen beneath Bounds, calls Draw
  }

  // Called by Init and whenever the window repaints (after a drag, say).
  void Draw() override {
    Layout();
    if (Shown == 0) return;
    {
      const guikit::PointerHidden hidden;
      if (SaveUnderMoved()) RetakeSaveUnder();  // the window moved under us
    }
    Paint();
  }

  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Handled = 0;
    if (Shown == 0 || Phase != guikit::EventPhase) return 0;
    if (guikit::ExtendedEvent == 1) {
      // Clicks are offered to every child; keys only reach the Current one.
      if (Code == guikit::LeftButton && MouseInside()) {
        Handled = 1;
        if (!guikit::TrackPress(Bounds, [](bool) {})) return 0;  // let go elsewhere
        const std::uint64_t now = guikit::NowMs();
        const bool second = clicked_ && now - last_click_ms_ <= kDoubleClickMs;
        clicked_ = !second;  // a third click starts again
        last_click_ms_ = now;
        return Change(second ? 10 : 1);
      }
      if (Code == guikit::UpKey || Code == guikit::DownKey) {
        Handled = 1;
        return Change(Code == guikit::UpKey ? 1 : -1);
      }
      return Code;  // not ours: handed back
    }
    if (Code == guikit::TabKey) {
      if (Focused != 0) {  // the Tab that takes the focus on: hand it back
        SetFocused(false);
        return guikit::TabKey;
      }
      SetFocused(true);
      Handled = 1;
      return 0;
    }
    return Code;
  }

  // The focus mark: the inner frame turns black.
  bool HasFocusMark() const override { return Shown != 0 && Focused != 0; }
  void DropFocus() override {
    if (HasFocusMark()) SetFocused(false);
  }
  void TakeFocus(bool marked) override {
    if (marked && Shown != 0 && Focused == 0) SetFocused(true);
  }

  void Reset() {
    Value = 0;
    if (Shown != 0) Paint();
  }

  int Value = 0;
  std::uint8_t Command = 0;
  std::uint8_t Focused = 0;

 private:
  static constexpr std::uint64_t kDoubleClickMs = 300;

  void Layout() {
    LayoutPosition();  // X and Y inside the owner's client area
    // 60 x 16 pixels, as much of it as fits.
    Width = std::min<guikit::Word>(60, guikit::WordSub(ClientWidth(), X));
    Height = std::min<guikit::Word>(16, guikit::WordSub(ClientHeight(), Y));
    PlaceBounds();  // Bounds from the place and the size
  }

  std::uint8_t Change(int by) {
    Value += by;
    Paint();
    return Command;
  }

  void SetFocused(bool on) {
    Focused = on ? 1 : 0;
    Paint();
  }

  void Paint() {
    const guikit::PointerHidden hidden(Bounds);
    const auto [x1, y1, x2, y2] = Bounds;
    guikit::SetFillStyle(guikit::SolidFill, guikit::FieldColor);
    guikit::Bar(x1, y1, x2, y2);
    guikit::SetColor(guikit::LineColor);
    guikit::Rectangle(x1, y1, x2, y2);
    guikit::SetColor(Focused != 0 ? guikit::LineColor : guikit::FieldColor);
    guikit::Rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    SelectTextStyle();
    guikit::SetColor(guikit::FieldTextColor);
    guikit::OutTextXY(x1 + 4, y1 + 5, std::to_string(Value));
  }

  bool clicked_ = false;
  std::uint64_t last_click_ms_ = 0;
};

constexpr std::uint8_t kChanged = 1;
constexpr std::uint8_t kReset = 2;

class CounterWindow : public guikit::Window {
 public:
  void Build() {
    SetWidth(200);
    SetHeight(60);
    Init(20, 20, "Counter");
    Count.Init(10, 10, kChanged, this);
    ResetButton.Init(90, 7, "Reset", kReset, this);
    Insert(&ResetButton);
    Insert(&Count);  // inserted last: the counter has the focus first
  }
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Window::HandleEvent(Phase, Code, Handled);
    if (Phase == guikit::EventPhase && guikit::ExtendedEvent == 0 && Code == guikit::EscapeKey)
      Done(0);
    if (Phase == guikit::ResultPhase && Code == kReset) Count.Reset();
    return 0;
  }
  Counter Count;
  guikit::Button ResetButton;
};

CounterWindow window;

}  // namespace

void guikit::ProgramMain() {
  window.Build();
  while (window.Execute() != 0) {
  }
}
