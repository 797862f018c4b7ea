// todo: a to-do list on guikit. A task typed into the input line goes to the
// top of the list with "Añadir"; "Borrar" takes the chosen one out. The
// "Archivo" menu empties the list, tells what the program is and ends it.
#include <cstdint>

#include "guikit/controls/button.h"
#include "guikit/controls/drop_down_menu.h"
#include "guikit/controls/input_line.h"
#include "guikit/controls/list_box.h"
#include "guikit/controls/message_box.h"
#include "guikit/core/memory.h"
#include "guikit/core/program.h"
#include "guikit/core/text.h"
#include "guikit/core/window.h"

namespace {

using guikit::Cp437;
using guikit::MenuItem;
using guikit::SubMenu;

// The commands the buttons and the menu's items hand to the window.
constexpr std::uint8_t kAdd = 1, kDelete = 2;
constexpr std::uint8_t kDeleteAll = 3, kAbout = 4, kQuit = 5;

// The menu tree, each chain built from its last node, so it reads as it shows.
SubMenu* BuildMenus() {
  MenuItem* file =
      MenuItem::Init("Borrar todo", kDeleteAll,
                     MenuItem::Init("Acerca de", kAbout, MenuItem::Init("Salir", kQuit, nullptr)));
  return SubMenu::Init("Archivo", file, nullptr);
}

class TodoWindow : public guikit::Window {
 public:
  void Build() {
    SetWidth(300);
    SetHeight(200);
    Init(170, 100, "Tareas");
    MenuMark = guikit::Mark();  // the menu tree is given back in one step
    Menu.Init(this, BuildMenus());
    Entry.SetWidth(180);
    Entry.Init(10, 30, "", this);
    AddButton.SetWidth(90);
    AddButton.Init(200, 30, Cp437(u8"Añadir"), kAdd, this);
    Tasks.SetWidth(180);
    Tasks.SetHeight(130);
    Tasks.Init(10, 60, nullptr, this);
    DeleteButton.SetWidth(90);
    DeleteButton.Init(200, 60, "Borrar", kDelete, this);
    // In the order Tab visits them; F10 and Alt+A open the menu whatever
    // has the focus, so it need not come last.
    Insert(&Menu);
    Insert(&DeleteButton);
    Insert(&Tasks);
    Insert(&AddButton);
    Insert(&Entry);
  }

  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Window::HandleEvent(Phase, Code, Handled);  // dragging and the close box
    if (Phase != 1) return 0;
    switch (Code) {
      case kAdd:
        if (Entry.TextLength() > 0) Tasks.Add(Entry.GetText());
        Entry.SetText("");
        break;
      case kDelete:
        Tasks.RemoveCurrent();  // the next task becomes the chosen one
        break;
      case kDeleteAll:
        Tasks.RemoveAll();
        break;
      case kAbout: {
        auto* box = guikit::New<guikit::MessageBox>();  // zeroed, as views need
        box->Run("Acerca de", "Tareas: una lista hecha con guikit.", box);
        guikit::FreeMem(box, sizeof(guikit::MessageBox));
        break;
      }
      case kQuit:
        Done(0);
        return 0;
      default:
        return 0;
    }
    Select(&Entry);  // the next task can be typed at once
    return 0;
  }

  guikit::HeapMark MenuMark;
  guikit::DropDownMenu Menu;
  guikit::InputLine Entry;
  guikit::Button AddButton;
  guikit::ListBox Tasks;
  guikit::Button DeleteButton;
};

// Views start with every field zero, so the window lives in static storage.
TodoWindow window;

}  // namespace

// guikit owns main: it starts the graphics, then calls this.
void guikit::ProgramMain() {
  window.Build();
  while (window.Execute() != 0) {
  }
  Release(window.MenuMark);
}
