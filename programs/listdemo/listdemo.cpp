// listdemo: a list of nine computer parts; a label first tells how many fit,
// then shows the position and text of the current item after every list
// command. "Aceptar", Escape and the close box end the program.
#include <string>

#include "guikit/controls/button.h"
#include "guikit/controls/label.h"
#include "guikit/controls/list_box.h"
#include "guikit/core/program.h"
#include "guikit/core/window.h"

namespace {

using guikit::ListItem;

constexpr std::uint8_t kOkCommand = 1;
constexpr std::uint8_t kMoveCommand = 2;
constexpr std::uint8_t kClickCommand = 3;

// The parts in chain order; the list box shows them the other way round.
constexpr const char* kParts[] = {"Monitor",         "Teclado",    "Mouse",
                                  "Unidad de CDROM", "Cornetas",   "Disquete",
                                  "Procesador",      "Disco Duro", "Memoria"};

class ListDemoWindow : public guikit::Window {
 public:
  void Build();
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;

  guikit::ListBox DemoList;
  guikit::Button OkButton;
  guikit::Label InfoLabel;
};

void ListDemoWindow::Build() {
  SetWidth(300);
  SetHeight(150);
  Init(100, 100, "Ejemplo de una lista");
  DemoList.MoveCommand = kMoveCommand;
  DemoList.ClickCommand = kClickCommand;
  DemoList.SetHeight(110);
  // Built from its end: each item gets the one made before it as its next.
  ListItem* chain = nullptr;
  for (int i = static_cast<int>(std::size(kParts)) - 1; i >= 0; --i)
    chain = ListItem::Init(kParts[i], chain);
  DemoList.Init(1, 5, chain, this);
  OkButton.Init(150, 120, "Aceptar", kOkCommand, this);
  Insert(&DemoList);
  Insert(&OkButton);
  InfoLabel.SetWidth(180);
  const std::string count = "Caben: " + std::to_string(DemoList.FitCount());
  InfoLabel.Init(110, 25, count, this);
  Insert(&InfoLabel);
}

std::uint8_t ListDemoWindow::HandleEvent(std::uint8_t Phase, std::uint8_t Code,
                                         std::uint8_t& Handled) {
  Window::HandleEvent(Phase, Code, Handled);
  if (Phase == 0 && Code == guikit::EscapeKey) Done(0);
  if (Phase != 1) return 0;
  if (Code == kOkCommand) {
    Done(0);
  } else if (Code == kMoveCommand || Code == kClickCommand) {
    guikit::String line(std::to_string(DemoList.GetIndex()) + ". ");
    line.Append(DemoList.GetText());
    InfoLabel.SetText(line);
  }
  return 0;
}

ListDemoWindow window;

}  // namespace

void guikit::ProgramMain() {
  window.Build();
  while (window.Execute() != 0) {
  }
}
