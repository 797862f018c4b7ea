#include "guikit/controls/radio_group.h"

#include <typeinfo>

#include "guikit/core/pointer_hidden.h"

namespace guikit {
namespace {

// The diamond of rows of horizontal lines, radius pixels from its centre
// to each point.
void FilledDiamond(Word cx, Word cy, Word radius, std::uint8_t color) {
  SetColor(color);
  for (int dy = -radius; dy <= radius; ++dy) {
    const int half = radius - (dy < 0 ? -dy : dy);
    Line(static_cast<Integer>(cx - half), static_cast<Integer>(cy + dy),
         static_cast<Integer>(cx + half), static_cast<Integer>(cy + dy));
  }
}

}  // namespace

void RadioGroup::Init(Word x, Word y, std::initializer_list<std::string_view> items,
                      std::uint8_t command, Group* owner) {
  X = x;
  Y = y;
  Count = 0;
  for (std::string_view item : items) {
    if (Count == kMaxItems) break;
    Items[Count++] = item;
  }
  Command = command;
  Owner = owner;
  Layout();
  ShowFirstTime();
}

void RadioGroup::Layout() {
  if (Chosen >= Count) Chosen = 0;
  ChoiceControl::Layout();
}

std::uint8_t RadioGroup::HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) {
  Handled = 0;
  if (Shown == 0 || Phase != EventPhase) return 0;
  if (Disabled != 0) return Code;
  if (ExtendedEvent == 0) return Code == TabKey ? AnswerTab(Handled) : Code;
  if (Code == LeftButton) {
    const Word row = RowUnderPointer();
    if (row >= Count) return Code;
    Handled = 1;
    return TrackRowPress(row) ? Choose(row) : 0;
  }
  // At the first or the last item the key is still the group's: it is
  // taken and changes nothing.
  if (Code == UpKey || Code == LeftKey) {
    Handled = 1;
    return Chosen > 0 ? Choose(static_cast<Word>(Chosen - 1)) : 0;
  }
  if (Code == DownKey || Code == RightKey) {
    Handled = 1;
    return Chosen + 1 < Count ? Choose(static_cast<Word>(Chosen + 1)) : 0;
  }
  return Code;
}

std::uint8_t RadioGroup::Choose(Word index) {
  if (index == Chosen) return 0;
  SetChosen(index);
  return Command;
}

void RadioGroup::SetChosen(Word index) {
  const Word before = Chosen;
  Chosen = index < Count ? index : 0;
  if (Shown == 0) return;
  // The outline moves with the choice.
  DrawRow(before);
  DrawRow(Chosen);
}

// A black diamond outline round a white field; the chosen item's field holds
// a black diamond two pixels from its centre.
bool RadioGroup::MovesAsImage(int /*dx*/, int /*dy*/) const {
  return typeid(*this) == typeid(RadioGroup) && ChoiceMovesAsImage();
}

void RadioGroup::DrawMark(Word row, bool pressed) {
  if (Shown == 0 || !MarkFits(row)) return;
  const MarkColors c = MarkColorsFor(pressed);
  const Word centre = 4;
  const Word cx = WordAdd(MarkX(), centre), cy = WordAdd(MarkY(row), centre);
  const PointerHidden hidden(Bounds);
  FilledDiamond(cx, cy, centre, c.frame);
  FilledDiamond(cx, cy, centre - 1, c.field);
  if (row == Chosen) FilledDiamond(cx, cy, centre - 2, c.ink);
}

}  // namespace guikit
