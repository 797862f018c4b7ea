// What every control shares: its place and size are limited by its owner's
// client area, and its save-under is renewed when its size changes.
#include "guikit/controls/control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "guikit/controls/button.h"
#include "guikit/controls/input_line.h"
#include "guikit/controls/label.h"
#include "guikit/controls/list_box.h"
#include "guikit/controls/menu_bar.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"
#include "support/fake_input.h"
#include "support/screen_facts.h"

namespace guikit {
namespace {

using testing::FakeMachine;

// The window (300, 100)-(400, 217): its client area (303, 121)-(396, 213) is
// 93 wide and 92 high, while its right and bottom edges are at 396 and 213.
void OpenWindow(Window& w) {
  w.SetWidth(100);
  w.SetHeight(100);
  w.Init(300, 100, "W");
}

// Every pixel outside the window's rectangle is the bare desktop.
::testing::AssertionResult NothingOutside(const platform::Framebuffer& s, const Window& w) {
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x >= w.Left && x <= w.Right && y >= w.Top && y <= w.Bottom) continue;
      if (s.Pixel(x, y) != testing::DesktopColor(x, y))
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is drawn";
    }
  }
  return ::testing::AssertionSuccess();
}

// Controls asked for places and sizes that reach past the client area, though
// not past the window's right or bottom edge coordinates: each falls back or is
// cut so that it stays inside, and draws nothing outside the window.
TEST(Control, PlacesAndSizesStayInsideTheOwnersClientArea) {
  struct Controls {
    Button button;
    Label label;
    InputLine line;
    ListBox list;
    MenuBar bar;
  };
  struct Case {
    const char* what;
    std::function<Control*(Window&, Controls&)> make;
  };
  const Case cases[] = {
      {"a button at x 150",
       [](Window& w, Controls& k) -> Control* {
         k.button.Init(150, 10, "Aceptar", 1, &w);
         return &k.button;
       }},
      {"a button at y 150",
       [](Window& w, Controls& k) -> Control* {
         k.button.Init(10, 150, "Aceptar", 1, &w);
         return &k.button;
       }},
      {"a label 250 wide",
       [](Window& w, Controls& k) -> Control* {
         k.label.SetWidth(250);
         k.label.Init(10, 10, "Mem Disponible", &w);
         return &k.label;
       }},
      {"a label at x 100",
       [](Window& w, Controls& k) -> Control* {
         k.label.Init(100, 10, "Mem Disponible", &w);
         return &k.label;
       }},
      {"an input line 200 wide",
       [](Window& w, Controls& k) -> Control* {
         k.line.SetWidth(200);
         k.line.Init(10, 10, "texto", &w);
         return &k.line;
       }},
      {"an input line at x 150",
       [](Window& w, Controls& k) -> Control* {
         k.line.Init(150, 10, "texto", &w);
         return &k.line;
       }},
      {"a list box at x 120",
       [](Window& w, Controls& k) -> Control* {
         k.list.Init(120, 10, nullptr, &w);
         return &k.list;
       }},
      {"a list box 150 high",
       [](Window& w, Controls& k) -> Control* {
         k.list.SetHeight(150);
         k.list.Init(10, 10, nullptr, &w);
         return &k.list;
       }},
      {"a free-width menu bar 300 wide",
       [](Window& w, Controls& k) -> Control* {
         k.bar.FitWidth = 2;
         k.bar.Width = 300;
         k.bar.Init(&w, nullptr);
         return &k.bar;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMachine fm;
    StartGraphics();
    Controls k;
    Window w;
    OpenWindow(w);
    Control* control = c.make(w, k);
    w.Insert(control);
    EXPECT_GE(control->Bounds.x1, w.Bounds.x1);
    EXPECT_LE(control->Bounds.x2, w.Bounds.x2);
    EXPECT_GE(control->Bounds.y1, w.Bounds.y1);
    EXPECT_LE(control->Bounds.y2, w.Bounds.y2);
    EXPECT_TRUE(NothingOutside(fm.screen(), w));
    w.Draw();
    EXPECT_TRUE(NothingOutside(fm.screen(), w));
    w.Done(0);
    const testing::Difference d = testing::DifferenceFromDesktop(fm.screen());
    EXPECT_EQ(d.count, 0) << testing::Describe(d);
  }
}

// A menu bar that reaches the client area's right edge follows the window's
// width; when that changes it gives back its old save-under and takes one of
// its new size, so that closing the window leaves the bare desktop.
TEST(Control, AControlWhoseSizeChangesRenewsItsSaveUnder) {
  FakeMachine fm;
  StartGraphics();
  Window w;
  w.SetWidth(300);
  w.Init(100, 100, "W");
  MenuBar bar;
  bar.Init(&w, nullptr);
  w.Insert(&bar);
  ASSERT_EQ(bar.Bounds.x2, 396);
  w.SetWidth(200);
  w.Draw();
  EXPECT_EQ(bar.Bounds.x2, 296);
  w.SetWidth(250);
  w.Draw();
  EXPECT_EQ(bar.Bounds.x2, 346);
  w.Done(0);
  const testing::Difference d = testing::DifferenceFromDesktop(fm.screen());
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
}

}  // namespace
}  // namespace guikit
