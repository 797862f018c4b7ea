// A menu bar of three entries, built on the heap after a mark and given back
// in one step when the window has closed.
#include "guikit/controls/menu_bar.h"

#include "guikit/core/memory.h"
#include "guikit/core/program.h"
#include "guikit/core/text.h"
#include "guikit/core/window.h"

namespace {

using guikit::MenuItem;
using guikit::SubMenu;

// Each chain is built from its last node, so it reads as it will show.
SubMenu* BuildMenus() {
  MenuItem* file = MenuItem::Init("Open", 0, MenuItem::Init("Quit", 0, nullptr));
  MenuItem* edit = MenuItem::Init("Cut", 0, MenuItem::Init("Paste", 0, nullptr));
  MenuItem* help = MenuItem::Init("About", 0, nullptr);
  SubMenu* help_menu = SubMenu::Init("Help", help, nullptr);
  SubMenu* edit_menu = SubMenu::Init(guikit::Cp437(u8"Édition"), edit, help_menu);
  return SubMenu::Init("File", file, edit_menu);
}

guikit::Window window;
guikit::MenuBar bar;

}  // namespace

void guikit::ProgramMain() {
  window.SetWidth(260);
  window.SetHeight(60);
  window.Init(20, 20, "Menu bar");
  const HeapMark mark = Mark();
  bar.Init(&window, BuildMenus());
  window.Insert(&bar);
  while (window.Execute() != 0) {
  }
  Release(mark);  // the whole menu tree at once
}
