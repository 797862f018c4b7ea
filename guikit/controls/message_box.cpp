#include "guikit/controls/message_box.h"

namespace guikit {
namespace {

constexpr std::uint8_t kOkCommand = 1;

}  // namespace

void MessageBox::Run(std::string_view title, std::string_view text, Group* owner) {
  SetWidth(200);
  SetHeight(90);
  Init(200, 200, title);
  Draw();
  OkButton.Init(50, 60, "Aceptar", kOkCommand, owner);
  MessageLabel.SetHeight(55);
  MessageLabel.SetWidth(180);
  MessageLabel.MultiLine = 1;
  MessageLabel.Init(1, 1, text, owner);
  Insert(&OkButton);
  Insert(&MessageLabel);
  while (Execute() != 0) {
  }
}

// Escape and the button's command close the box.
std::uint8_t MessageBox::HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) {
  const std::uint8_t result = Window::HandleEvent(Phase, Code, Handled);
  if ((Phase == EventPhase && Code == EscapeKey) || (Phase == ResultPhase && Code == kOkCommand)) {
    Handled = Phase == EventPhase ? 1 : 0;
    Done(0);
    return 0;
  }
  return result;
}

}  // namespace guikit
