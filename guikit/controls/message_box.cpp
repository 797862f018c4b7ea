#include "guikit/controls/message_box.h"

#include <string>

namespace guikit {
namespace {

constexpr std::uint8_t kOkCommand = 1;
// The 180-pixel label's grid holds 17 cells of 10 pixels in a row.
constexpr std::size_t kCellsPerRow = 17;

}  // namespace

// Word by word: a word that does not fit in what is left of the row, but
// fits in a row of its own, goes to the next row, the rest of the row
// filled with spaces and the spaces before the word dropped. A longer word
// runs on from where it is, breaking at any character as the grid does.
std::string BreakAtSpaces(std::string_view text, std::size_t cells) {
  std::string out;
  std::size_t column = 0;  // cells used in the current row
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t word_start = text.find_first_not_of(' ', i);
    if (word_start == std::string_view::npos) {
      out.append(text.substr(i));  // the spaces at the end, as they are
      break;
    }
    const std::string_view spaces = text.substr(i, word_start - i);
    std::size_t word_end = text.find(' ', word_start);
    if (word_end == std::string_view::npos) word_end = text.size();
    const std::string_view word = text.substr(word_start, word_end - word_start);
    if (column == 0 && !out.empty()) {
      // At a row's start after a break: the spaces before the word go.
      out.append(word);
      column = word.size();
    } else if (column + spaces.size() + word.size() <= cells) {
      out.append(spaces);
      out.append(word);
      column += spaces.size() + word.size();
    } else if (word.size() > cells) {
      out.append(spaces);
      out.append(word);
      column = (column + spaces.size() + word.size()) % cells;
    } else {
      out.append(cells - column, ' ');
      out.append(word);
      column = word.size();
    }
    if (column == cells) column = 0;
    i = word_end;
  }
  return out;
}

void MessageBox::Run(std::string_view title, std::string_view text, Group* owner) {
  SetWidth(200);
  SetHeight(90);
  Init(200, 200, title);
  Draw();
  OkButton.Init(50, 60, "Aceptar", kOkCommand, owner);
  MessageLabel.SetHeight(55);
  MessageLabel.SetWidth(180);
  MessageLabel.MultiLine = 1;
  MessageLabel.Init(1, 1, BreakAtSpaces(text, kCellsPerRow), owner);
  // The button is inserted last, so that it starts with the focus: Enter
  // closes the box at once.
  Insert(&MessageLabel);
  Insert(&OkButton);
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
