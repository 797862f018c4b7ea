// agenda: a text typed into the input line goes to the top of the list when
// the add button is pressed. The delete button's command is not acted on;
// the exit button and the close box end the program.
#include "guikit/controls/button.h"
#include "guikit/controls/input_line.h"
#include "guikit/controls/list_box.h"
#include "guikit/core/program.h"
#include "guikit/core/window.h"

namespace {

constexpr std::uint8_t kExitCommand = 1;
constexpr std::uint8_t kAddCommand = 3;
constexpr std::uint8_t kDeleteCommand = 4;

class AgendaWindow : public guikit::Window {
 public:
  void Build();
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;

  guikit::Button ExitButton;
  guikit::ListBox EntryList;
  guikit::Button AddButton;
  guikit::Button DeleteButton;
  guikit::InputLine EntryLine;
};

void AgendaWindow::Build() {
  SetWidth(280);
  SetHeight(170);
  Init(20, 20, "Kestrovan Agenda v0.1");
  EntryList.SetHeight(150);
  EntryList.SetWidth(110);
  EntryList.Init(5, 10, nullptr, this);
  EntryLine.SetWidth(120);
  EntryLine.Init(130, 15, " ", this);
  AddButton.Init(130, 50, "\x01 Agregar  ", kAddCommand, this);
  DeleteButton.Init(130, 90, "\x02 Eliminar ", kDeleteCommand, this);
  ExitButton.Init(130, 130, " -> Salir  ", kExitCommand, this);
  Insert(&ExitButton);
  Insert(&DeleteButton);
  Insert(&AddButton);
  Insert(&EntryLine);
  Insert(&EntryList);
}

std::uint8_t AgendaWindow::HandleEvent(std::uint8_t Phase, std::uint8_t Code,
                                       std::uint8_t& Handled) {
  Window::HandleEvent(Phase, Code, Handled);
  if (Phase != 1) return 0;
  if (Code == kExitCommand) {
    Done(0);
  } else if (Code == kAddCommand) {
    const guikit::String text = EntryLine.GetText();
    EntryList.Add(text);
    EntryLine.SetText(" ");
  }
  return 0;
}

AgendaWindow window;

}  // namespace

void guikit::ProgramMain() {
  window.Build();
  while (window.Execute() != 0) {
  }
}
