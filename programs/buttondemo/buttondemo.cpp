// buttondemo: a window with the buttons "Aceptar" and "Cancelar".
// "Cancelar" and the close box remove the window and end the program;
// "Aceptar" has no command; Escape ends the program with the window drawn.
#include "guikit/controls/button.h"
#include "guikit/core/memory.h"
#include "guikit/core/program.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"

namespace {

using guikit::Button;

constexpr std::uint8_t kCancelCommand = 2;

class ButtonDemoWindow : public guikit::Window {
 public:
  void Run(guikit::Group* owner);
  void Done(std::uint8_t free) override;
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;
};

void ButtonDemoWindow::Run(guikit::Group* owner) {
  guikit::StartGraphics();
  SetWidth(220);
  SetHeight(100);
  Init(150, 150, "Ejemplos (Kestrovan)");
  Draw();
  Button* accept = guikit::New<Button>();
  accept->Init(2, 60, "Aceptar", 0, owner);
  Insert(accept);
  Button* cancel = guikit::New<Button>();
  cancel->Init(105, 60, "Cancelar", kCancelCommand, owner);
  Insert(cancel);
  while (Execute() != 0) {
  }
}

std::uint8_t ButtonDemoWindow::HandleEvent(std::uint8_t Phase, std::uint8_t Code,
                                           std::uint8_t& Handled) {
  Window::HandleEvent(Phase, Code, Handled);
  if (Phase == 0 && Code == guikit::EscapeKey) guikit::Halt(0);
  if (Phase == 1 && Code == kCancelCommand) Done(0);
  return 0;
}

void ButtonDemoWindow::Done(std::uint8_t /*free*/) {
  Window::Done(0);
  guikit::Halt(0);
}

ButtonDemoWindow window;

}  // namespace

void guikit::ProgramMain() {
  window.Run(&window);
}
