// notes: a first program on guikit. A word typed into the input line goes to
// the top of the list when "Add" is pressed; the close box ends the program.
#include "guikit/controls/button.h"
#include "guikit/controls/input_line.h"
#include "guikit/controls/list_box.h"
#include "guikit/core/program.h"
#include "guikit/core/window.h"

namespace {

// The number the button hands to its window when it is pressed.
constexpr std::uint8_t kAddCommand = 1;

class NotesWindow : public guikit::Window {
 public:
  void Build() {
    SetWidth(300);  // setters first, then Init, which draws the window
    SetHeight(180);
    Init(170, 120, "Notes");
    // Controls are placed relative to the window's client area.
    Entry.SetWidth(150);
    Entry.Init(10, 10, "", this);
    AddButton.Init(165, 10, " Add ", kAddCommand, this);
    Notes.SetWidth(200);
    Notes.SetHeight(120);
    Notes.Init(10, 40, nullptr, this);
    // The last one inserted has the focus and comes first in the Tab order.
    Insert(&Notes);
    Insert(&AddButton);
    Insert(&Entry);
  }

  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Window::HandleEvent(Phase, Code, Handled);  // dragging and the close box
    if (Phase == 1 && Code == kAddCommand && Entry.TextLength() > 0) {
      Notes.Add(Entry.GetText());
      Entry.SetText("");
    }
    return 0;
  }

  guikit::InputLine Entry;
  guikit::Button AddButton;
  guikit::ListBox Notes;
};

// Views start with every field zero, so the window lives in static storage.
NotesWindow window;

}  // namespace

// guikit owns main: it starts the graphics, then calls this.
void guikit::ProgramMain() {
  window.Build();
  while (window.Execute() != 0) {
  }
}
