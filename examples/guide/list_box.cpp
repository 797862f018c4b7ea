// A list box of twelve months, more than fit, so it shows its scroll bar; a
// label echoes the current item after each move. Escape ends the program.
#include "guikit/controls/list_box.h"

#include <iterator>
#include <string>

#include "guikit/controls/label.h"
#include "guikit/core/program.h"
#include "guikit/core/window.h"

namespace {

constexpr std::uint8_t kMoved = 1;
constexpr std::uint8_t kPicked = 2;

constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

class ListWindow : public guikit::Window {
 public:
  void Build() {
    SetWidth(260);
    SetHeight(110);
    Init(20, 20, "List box");
    // The list box shows a chain from its last item to its first, so the
    // chain is built in order, each new item in front of the one before.
    guikit::ListItem* chain = nullptr;
    for (const char* month : kMonths)
      chain = guikit::ListItem::Init(month, chain);
    Months.MoveCommand = kMoved;
    Months.ClickCommand = kPicked;
    Months.SetWidth(120);
    Months.SetHeight(99);
    Months.Init(5, 3, chain, this);
    Echo.SetWidth(110);
    Echo.Init(135, 3, "", this);
    Insert(&Echo);
    Insert(&Months);
  }
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override {
    Window::HandleEvent(Phase, Code, Handled);
    if (Phase == 0 && Code == guikit::EscapeKey) Done(0);
    if (Phase == 1 && (Code == kMoved || Code == kPicked)) {
      guikit::String text(std::to_string(Months.GetIndex()) + ". ");
      text.Append(Months.GetText());
      Echo.SetText(text);
    }
    return 0;
  }
  guikit::ListBox Months;
  guikit::Label Echo;
};

ListWindow window;

}  // namespace

void guikit::ProgramMain() {
  window.Build();
  while (window.Execute() != 0) {
  }
}
