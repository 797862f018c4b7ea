// Hides are counted by the mouse driver, so a drawing that hides the pointer
// twice and shows it once leaves it hidden for good. Every control must leave
// the pointer shown after each of its drawings, wherever the pointer is.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "guikit/controls/button.h"
#include "guikit/controls/label.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"
#include "support/fake_input.h"

namespace guikit {
namespace {

using testing::FakeMachine;

// One use of a control. run gets an open window and the machine beneath it, and ends each control
// it starts with Done before the local goes away.
struct Scenario {
  const char* what;
  std::function<void(Window&, FakeMachine&)> run;
};

// Three scenarios at four pointer places make twelve runs, each on a new machine, so a hide left
// over from one run cannot spoil the next.
TEST(PointerRule, ControlsLeaveThePointerShownAfterEveryDrawing) {
  const Scenario scenarios[] = {
      {"button init, draw, focus, done",
       [](Window& w, FakeMachine&) {
         Button b;
         b.Init(10, 10, "Aceptar", 1, &w);
         b.Draw();
         std::uint8_t handled = 0;
         // Tab is a plain key, so the extended flag is 0 here; the mouse press in the next
         // scenario needs it at 1.
         ExtendedEvent = 0;
         b.HandleEvent(0, TabKey, handled);
         b.HandleEvent(0, TabKey, handled);
         b.SetCaption("Otro");
         b.Done(0);
       }},
      {"button press followed off and back",
       [](Window& w, FakeMachine& fm) {
         Button b;
         b.Init(10, 10, "Aceptar", 1, &w);
         // These steps are queued for the time the button follows the press: off it, back on, then
         // let go. The two direct mouse calls below act at once, so the left button is already
         // down when the event is handed over.
         fm.Move(w.Bounds.x1 + 300, 300).Move(w.Bounds.x1 + 20, w.Bounds.y1 + 20).Release();
         fm.machine().mouse.MoveTo(w.Bounds.x1 + 20, w.Bounds.y1 + 20);
         fm.machine().mouse.SetButton(platform::MouseButton::kLeft, true);
         std::uint8_t handled = 0;
         ExtendedEvent = 1;
         b.HandleEvent(0, LeftButton, handled);
         b.Done(0);
       }},
      {"label init, text, grid, done",
       [](Window& w, FakeMachine&) {
         Label l;
         l.Init(5, 40, "Mem Disponible", &w);
         l.SetText("Otro texto");
         l.Draw();
         l.Done(0);
         Label grid;
         grid.MultiLine = 1;
         grid.SetWidth(100);
         grid.SetHeight(40);
         grid.Init(5, 5, "texto en rejilla", &w);
         grid.SetText("x");
         grid.Done(0);
       }},
  };
  // The first place is clear of the 300 x 150 window at (10, 10); the others lie inside it.
  const std::pair<int, int> pointers[] = {{600, 400}, {30, 40}, {60, 70}, {100, 100}};
  for (const Scenario& s : scenarios) {
    for (auto [x, y] : pointers) {
      FakeMachine fm;
      StartGraphics();
      fm.machine().mouse.MoveTo(x, y);
      Window w;
      w.SetWidth(300);
      w.SetHeight(150);
      w.Init(10, 10, "T");
      s.run(w, fm);
      EXPECT_TRUE(fm.machine().mouse.PointerShown())
          << s.what << " with the pointer at " << x << "," << y;
      EXPECT_EQ(MouseVisible, 1) << s.what;
    }
  }
}

}  // namespace
}  // namespace guikit
