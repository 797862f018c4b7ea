// menus: a window with a menu bar whose menus open, and a label that tells
// the item picked last. "Salir" and the close box end the program. The menu
// tree is built on the heap after a mark and given back in one step once the
// window is closed.
#include <cstdint>

#include "guikit/controls/drop_down_menu.h"
#include "guikit/controls/label.h"
#include "guikit/core/memory.h"
#include "guikit/core/program.h"
#include "guikit/core/window.h"

namespace {

using guikit::MenuItem;
using guikit::SubMenu;

// The items' tags: the commands the bar hands to the window.
constexpr std::uint8_t kNuevo = 1, kAbrir = 2, kSalir = 3;
constexpr std::uint8_t kCortar = 4, kCopiar = 5, kPegar = 6;
constexpr std::uint8_t kOpciones = 7, kCosas = 8;

class MenusWindow : public guikit::Window {
 public:
  void Build();
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;

  guikit::HeapMark HeapMark;
  guikit::DropDownMenu Bar;
  guikit::Label Chosen;
};

// The menu tree, each chain built from its last node to its first.
SubMenu* BuildMenus() {
  MenuItem* file = MenuItem::Init(
      "Nuevo", kNuevo, MenuItem::Init("Abrir", kAbrir, MenuItem::Init("Salir", kSalir, nullptr)));
  MenuItem* edit =
      MenuItem::Init("Cortar", kCortar,
                     MenuItem::Init("Copiar", kCopiar, MenuItem::Init("Pegar", kPegar, nullptr)));
  MenuItem* view = MenuItem::Init("Opciones", kOpciones, MenuItem::Init("Cosas", kCosas, nullptr));
  SubMenu* view_menu = SubMenu::Init("Ver", view, nullptr);
  SubMenu* edit_menu = SubMenu::Init("Edici\xA2n", edit, view_menu);
  return SubMenu::Init("Archivo", file, edit_menu);
}

void MenusWindow::Build() {
  SetWidth(400);
  SetHeight(60);
  Init(15, 15, "Men\xA3s desplegables");
  HeapMark = guikit::Mark();
  Bar.Init(this, BuildMenus());
  Chosen.SetWidth(160);
  Chosen.Init(10, 28, "Elegido: nada", this);
  Insert(&Chosen);
  // The bar goes in last, so that it is Current and gets the keys.
  Insert(&Bar);
}

std::uint8_t MenusWindow::HandleEvent(std::uint8_t Phase, std::uint8_t Code,
                                      std::uint8_t& Handled) {
  Window::HandleEvent(Phase, Code, Handled);
  if (Phase != 1 || Code == 0) return 0;
  if (Code == kSalir) {
    Done(0);
  } else if (Bar.Picked != nullptr) {
    guikit::String text("Elegido: ");
    text.Append(Bar.Picked->Text);
    Chosen.SetText(text);
  }
  return 0;
}

MenusWindow window;

}  // namespace

void guikit::ProgramMain() {
  window.Build();
  while (window.Execute() != 0) {
  }
  Release(window.HeapMark);
}
