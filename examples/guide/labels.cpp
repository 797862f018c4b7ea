// Labels: one line on the window's colour, and a white character grid that
// wraps. Escape ends the program.
#include "guikit/controls/label.h"
#include "guikit/core/program.h"
#include "guikit/core/text.h"
#include "guikit/core/window.h"

namespace {

class LabelsWindow : public guikit::Window {
 public:
  void Build() {
    SetWidth(260);
    SetHeight(100);
    Init(20, 20, "Labels");
    Line.Init(10, 8, "One line of text", this);
    Grid.MultiLine = 1;
    Grid.FillColor = 15;
    Grid.SetWidth(180);
    Grid.SetHeight(43);
    Grid.Init(10, 36, guikit::Cp437(u8"¡Sí! Rows of cells; the text wraps."), this);
    Insert(&Grid);
    Insert(&Line);
  }
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Window::HandleEvent(Phase, Code, Handled);
    if (Phase == 0 && Code == guikit::EscapeKey) Done(0);
    return 0;
  }
  guikit::Label Line, Grid;
};

LabelsWindow window;

}  // namespace

void guikit::ProgramMain() {
  window.Build();
  while (window.Execute() != 0) {
  }
}
