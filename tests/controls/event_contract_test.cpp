// What every view answers for an event it does not take: each call writes
// Handled, an event offered and not taken comes back unchanged with Handled
// 0, a result meant for an owner comes back as 0, and a control that is not
// shown takes no part (0 and 0).
#include <gtest/gtest.h>

#include <functional>

#include "guikit/controls/button.h"
#include "guikit/controls/check_box.h"
#include "guikit/controls/drop_down_menu.h"
#include "guikit/controls/input_line.h"
#include "guikit/controls/label.h"
#include "guikit/controls/list_box.h"
#include "guikit/controls/menu_bar.h"
#include "guikit/controls/message_box.h"
#include "guikit/controls/radio_group.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"
#include "support/fake_input.h"

namespace guikit {
namespace {

using testing::FakeMachine;

// Neither 0 nor 1: a call that does not write Handled leaves it so.
constexpr std::uint8_t kUnwritten = 77;

// A window with one of every control, the pointer far away from all of them
// (bottom right of the screen) and no button held.
struct Scene {
  Scene() {
    StartGraphics();
    window.SetWidth(300);
    window.SetHeight(200);
    window.Init(10, 10, "Contrato");
    testing::PointAt(600, 450);
  }
  FakeMachine fm;
  Window window;
  Button button;
  Label label;
  InputLine input;
  ListBox list;
  MenuBar menu_bar;
  DropDownMenu drop_down;
  MessageBox message_box;
  CheckBox check_box;
  RadioGroup radio_group;
};

SubMenu* OneMenu() {
  return SubMenu::Init("Archivo", MenuItem::Init("Nuevo", 1, nullptr), nullptr);
}

struct Subject {
  const char* name;
  bool is_control;  // ends with Done and then takes no part
  std::function<View&(Scene&)> make;
};

const Subject kSubjects[] = {
    {"Button", true,
     [](Scene& s) -> View& {
       s.button.Init(10, 10, "Aceptar", 3, &s.window);
       return s.button;
     }},
    {"Label", true,
     [](Scene& s) -> View& {
       s.label.Init(10, 40, "Mem Disponible", &s.window);
       return s.label;
     }},
    {"InputLine", true,
     [](Scene& s) -> View& {
       s.input.Init(10, 70, "texto", &s.window);
       return s.input;
     }},
    {"ListBox", true,
     [](Scene& s) -> View& {
       s.list.Init(150, 10, ListItem::Init("uno", ListItem::Init("dos", nullptr)), &s.window);
       return s.list;
     }},
    {"MenuBar", true,
     [](Scene& s) -> View& {
       s.menu_bar.Init(&s.window, OneMenu());
       return s.menu_bar;
     }},
    {"DropDownMenu", true,
     [](Scene& s) -> View& {
       s.drop_down.Init(&s.window, OneMenu());
       return s.drop_down;
     }},
    {"CheckBox", true,
     [](Scene& s) -> View& {
       s.check_box.Init(10, 100, "Sonido", 4, &s.window);
       return s.check_box;
     }},
    {"RadioGroup", true,
     [](Scene& s) -> View& {
       s.radio_group.Init(10, 120, {"Uno", "Dos", "Tres"}, 6, &s.window);
       return s.radio_group;
     }},
    {"MessageBox", false,
     [](Scene& s) -> View& {
       s.message_box.SetWidth(200);
       s.message_box.SetHeight(90);
       s.message_box.Init(200, 200, "! aviso");
       return s.message_box;
     }},
    {"Window", false, [](Scene& s) -> View& { return s.window; }},
};

struct Offered {
  const char* what;
  std::uint8_t phase, extended, code;
};

const Offered kUntaken[] = {
    {"a key no view takes (Ins)", EventPhase, 1, InsKey},
    {"a click outside it", EventPhase, 1, LeftButton},
    {"the right button outside it", EventPhase, 1, RightButton},
    {"a pointer move outside it", EventPhase, 1, MoveRight},
    {"a command handed up", ResultPhase, 0, 5},
    {"a click's code as a result", ResultPhase, 1, LeftButton},
};

TEST(EventContract, AnEventAViewDoesNotTakeWritesHandled0AndComesBackUnchanged) {
  for (const Subject& subject : kSubjects) {
    for (const Offered& e : kUntaken) {
      Scene s;
      View& view = subject.make(s);
      ExtendedEvent = e.extended;
      std::uint8_t handled = kUnwritten;
      std::uint8_t result = 99;
      try {
        result = view.HandleEvent(e.phase, e.code, handled);
      } catch (const testing::InputRanOut&) {
        ADD_FAILURE() << subject.name << ", " << e.what << ": waited for input";
      }
      EXPECT_EQ(handled, 0) << subject.name << ", " << e.what;
      EXPECT_EQ(result, e.phase == EventPhase ? e.code : 0) << subject.name << ", " << e.what;
    }
  }
}

TEST(EventContract, AControlThatIsNotShownTakesNoPartAndAnswers0) {
  for (const Subject& subject : kSubjects) {
    if (!subject.is_control) continue;
    for (const Offered& e : kUntaken) {
      Scene s;
      View& view = subject.make(s);
      view.Done(0);
      ExtendedEvent = e.extended;
      std::uint8_t handled = kUnwritten;
      EXPECT_EQ(view.HandleEvent(e.phase, e.code, handled), 0) << subject.name << ", " << e.what;
      EXPECT_EQ(handled, 0) << subject.name << ", " << e.what;
    }
  }
}

}  // namespace
}  // namespace guikit
