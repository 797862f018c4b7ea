// memdemo: the heap's free bytes before and after a message box is built on
// the heap. "->" opens a box with the input line's text; Escape and the close
// box end the program.
#include <string>

#include "guikit/controls/button.h"
#include "guikit/controls/input_line.h"
#include "guikit/controls/label.h"
#include "guikit/controls/message_box.h"
#include "guikit/core/memory.h"
#include "guikit/core/program.h"
#include "guikit/core/startup.h"
#include "guikit/core/window.h"

namespace {

constexpr std::uint8_t kShowCommand = 2;

class MemoryDemoWindow : public guikit::Window {
 public:
  // ProgramMain passes the window itself as owner, so the controls are initialised with the same
  // group they are then inserted in.
  void Run(guikit::Group* owner);
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;

  guikit::InputLine EntryLine;
  guikit::Label MemoryLabel;
  guikit::Button ShowButton;

 private:
  void ShowFreeMemory();
  void ShowMessage();
};

void MemoryDemoWindow::Run(guikit::Group* owner) {
  guikit::StartGraphics();
  SetWidth(290);
  SetHeight(110);
  Init(10, 10, "Kestrovan (administraci\xA2n de memoria)");
  MemoryLabel.SetWidth(250);
  MemoryLabel.Init(1, 2, "Mem Disponible", owner);
  ShowButton.Init(205, 70, "->", kShowCommand, owner);
  EntryLine.SetWidth(200);
  EntryLine.Init(1, 70, "Escirba algo aqui... ", owner);
  Insert(&EntryLine);
  Insert(&ShowButton);
  Insert(&MemoryLabel);
  // An Execute that returns anything but 0 leads to another round, so a shown message does not end
  // the program.
  while (Execute() != 0) {
  }
}

std::uint8_t MemoryDemoWindow::HandleEvent(std::uint8_t Phase, std::uint8_t Code,
                                           std::uint8_t& Handled) {
  // The base handler runs first and its answer is dropped; the tests below look only at Phase and
  // Code, and 0 goes back whatever happened.
  Window::HandleEvent(Phase, Code, Handled);
  if (Phase == 0 && Code == guikit::EscapeKey) Done(0);
  if (Phase == 1 && Code == kShowCommand) ShowMessage();
  return 0;
}

void MemoryDemoWindow::ShowFreeMemory() {
  const std::string text = "Pila Dinamica : " + std::to_string(guikit::MemAvail()) + " Bytes";
  MemoryLabel.SetText(text);
}

void MemoryDemoWindow::ShowMessage() {
  auto* box = guikit::New<guikit::MessageBox>();
  // The box is already allocated here, so this count lacks its block; the count after FreeMem
  // shows the difference.
  ShowFreeMemory();
  const guikit::String message = EntryLine.GetText();
  box->Run("! ejemplo", message, box);
  // The size must be that of the type New allocated, and box must not be used after this line.
  guikit::FreeMem(box, sizeof(guikit::MessageBox));
  ShowFreeMemory();
}

MemoryDemoWindow window;

}  // namespace

void guikit::ProgramMain() {
  window.Run(&window);
}
