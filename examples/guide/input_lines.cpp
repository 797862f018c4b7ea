// Input lines with three filters: any text, capitals, and digits with a
// comma. Escape ends the program.
#include "guikit/controls/input_line.h"
#include "guikit/controls/label.h"
#include "guikit/core/program.h"
#include "guikit/core/window.h"

namespace {

class InputLinesWindow : public guikit::Window {
 public:
  void Build() {
    SetWidth(290);
    SetHeight(90);
    Init(20, 20, "Input lines");
    AddLine(Any, AnyLabel, 0, "Text", 0);
    AddLine(Capitals, CapitalsLabel, 1, "Capitals", 28);
    AddLine(Number, NumberLabel, 3, "Number", 56);
  }
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Window::HandleEvent(Phase, Code, Handled);
    if (Phase == 0 && Code == guikit::EscapeKey) Done(0);
    return 0;
  }

  guikit::InputLine Any, Capitals, Number;
  guikit::Label AnyLabel, CapitalsLabel, NumberLabel;

 private:
  void AddLine(guikit::InputLine& line, guikit::Label& label, std::uint8_t filter,
               const char* caption, guikit::Word y) {
    label.SetWidth(80);
    label.Init(5, y + 3, caption, this);
    line.SetWidth(180);
    line.SetFilter(filter);
    line.Init(90, y + 3, "", this);
    Insert(&line);  // the Tab order runs from the last inserted
  }
};

InputLinesWindow window;

}  // namespace

void guikit::ProgramMain() {
  window.Build();
  while (window.Execute() != 0) {
  }
}
