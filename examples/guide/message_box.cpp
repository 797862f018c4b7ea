// A button that shows a message box, built on the heap for as long as it is
// shown. The close box ends the program.
#include "guikit/controls/message_box.h"

#include "guikit/controls/button.h"
#include "guikit/core/memory.h"
#include "guikit/core/program.h"
#include "guikit/core/window.h"

namespace {

constexpr std::uint8_t kShowCommand = 1;

class MainWindow : public guikit::Window {
 public:
  void Build() {
    SetWidth(260);
    SetHeight(150);
    Init(20, 20, "Message box");
    Show.Init(10, 10, "Show", kShowCommand, this);
    Insert(&Show);
  }
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Window::HandleEvent(Phase, Code, Handled);
    if (Phase == 1 && Code == kShowCommand) {
      auto* box = guikit::New<guikit::MessageBox>();  // zeroed, as views need
      box->Run("Note", "Saved: notes.txt", box);      // returns once closed
      guikit::FreeMem(box, sizeof(guikit::MessageBox));
    }
    return 0;
  }
  guikit::Button Show;
};

MainWindow window;

}  // namespace

void guikit::ProgramMain() {
  window.Build();
  while (window.Execute() != 0) {
  }
}
