// A modal message box: a small window with a message in a character grid,
// broken between words, and an "Aceptar" button, which starts with the focus.
// Run builds it in storage the caller provides, runs its own event loop and
// returns once the box is closed (by "Aceptar", Escape or its close box),
// with the screen beneath it restored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "guikit/controls/button.h"
#include "guikit/controls/label.h"
#include "guikit/core/window.h"

namespace guikit {

// The text laid out for a grid of cells a row: where a word would be cut at
// a row's end but fits in a row, the row is filled with spaces and the word
// starts the next one.
std::string BreakAtSpaces(std::string_view text, std::size_t cells);

class MessageBox : public Window {
 public:
  // Shows the message; owner is the group the label and the button go into
  // (the box itself).
  void Run(std::string_view title, std::string_view text, Group* owner);
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;

  Label MessageLabel;
  Button OkButton;
};

}  // namespace guikit
