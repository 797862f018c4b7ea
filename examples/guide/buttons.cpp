// Buttons: two of the automatic size and a wide one of a requested size.
// "Close" ends the program.
#include "guikit/controls/button.h"
#include "guikit/core/program.h"
#include "guikit/core/window.h"

namespace {

constexpr std::uint8_t kHelloCommand = 1;
constexpr std::uint8_t kCloseCommand = 2;

class ButtonsWindow : public guikit::Window {
 public:
  void Build() {
    SetWidth(260);
    SetHeight(70);
    Init(20, 20, "Buttons");
    Hello.Init(10, 10, "Hello", kHelloCommand, this);
    Close.Init(95, 10, "Close", kCloseCommand, this);
    Wide.SetWidth(230);  // kept: more than half the automatic width, and it fits
    Wide.Init(10, 40, "A wide button", 0, this);
    Insert(&Wide);
    Insert(&Close);
    Insert(&Hello);  // the last one inserted has the focus
  }
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Window::HandleEvent(Phase, Code, Handled);
    if (Phase == 1 && Code == kCloseCommand) Done(0);
    return 0;
  }
  guikit::Button Hello, Close, Wide;
};

ButtonsWindow window;

}  // namespace

void guikit::ProgramMain() {
  window.Build();
  while (window.Execute() != 0) {
  }
}
