// menudemo: a window with a menu bar of three entries, each holding three
// items. The menu tree is built on the heap after a mark and given back in
// one step once the window is closed.
#include "guikit/controls/menu_bar.h"
#include "guikit/core/memory.h"
#include "guikit/core/program.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"

namespace {

using guikit::MenuItem;
using guikit::SubMenu;

class MenuWindow : public guikit::Window {
 public:
  guikit::HeapMark HeapMark;
  guikit::MenuBar Bar;
};

// The menu tree, each chain built from its last node to its first.
SubMenu* BuildMenus() {
  MenuItem* file =
      MenuItem::Init("Abrir", 0, MenuItem::Init("Nuevo", 0, MenuItem::Init("Salir", 0, nullptr)));
  MenuItem* edit =
      MenuItem::Init("Cortar", 0, MenuItem::Init("Pegar", 0, MenuItem::Init("Copiar", 0, nullptr)));
  MenuItem* view = MenuItem::Init(
      "Opciones", 0, MenuItem::Init("Cosas", 0, MenuItem::Init("y algo m\xA0s", 0, nullptr)));
  SubMenu* view_menu = SubMenu::Init("Ver", view, nullptr);
  SubMenu* edit_menu = SubMenu::Init("Edici\xA2n", edit, view_menu);
  return SubMenu::Init("Archivo", file, edit_menu);
}

MenuWindow window;

}  // namespace

void guikit::ProgramMain() {
  StartGraphics();
  window.SetWidth(500);
  window.SetHeight(200);
  window.Init(15, 15, "Ejemplos (Kestrovan) Menus");
  window.HeapMark = Mark();
  window.Bar.Init(&window, BuildMenus());
  window.Insert(&window.Bar);
  while (window.Execute() != 0) {
  }
  Release(window.HeapMark);
}
