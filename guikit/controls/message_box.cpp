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

std::uint8_t MessageBox::HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) {
  Window::HandleEvent(Phase, Code, Handled);
  if ((Phase == 0 && Code == EscapeKey) || (Phase == 1 && Code == kOkCommand)) Done(0);
  return 0;
}

}  // namespace guikit
