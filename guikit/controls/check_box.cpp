/*
 * Turns events into toggles of a two-state box and paints its mark, leaving rows, focus and press
 * tracking to ChoiceControl. A click or Space flips Checked through SetChecked, which repaints
 * only the mark; the base's row painting calls back into DrawMark.
 */
#include "guikit/controls/check_box.h"

#include <typeinfo>

#include "guikit/core/pointer_hidden.h"

namespace guikit {
namespace {

// Space toggles the box.
constexpr Word kSpaceKey = ' ';

}  // namespace

void CheckBox::Init(Word x, Word y, std::string_view caption, std::uint8_t command, Group* owner) {
  X = x;
  Y = y;
  Caption = caption;
  Command = command;
  Owner = owner;
  // On a new box Shown is still 0, so this places Bounds from the requested size; the Draw in
  // ShowFirstTime then fits the caption.
  Layout();
  ShowFirstTime();
}

void CheckBox::Layout() {
  if (Checked != 0) Checked = 1;
  ChoiceControl::Layout();
}

std::uint8_t CheckBox::HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) {
  Handled = 0;
  if (Shown == 0 || Phase != EventPhase) return 0;
  if (Disabled != 0) return Code;
  if (ExtendedEvent == 1) {
    if (Code != LeftButton || !MouseInside()) return Code;
    Handled = 1;
    // A press let go off the row stays handled but toggles nothing and returns 0.
    if (!TrackRowPress(0)) return 0;
  } else if (Code == TabKey) {
    return AnswerTab(Handled);
  } else if (Code == kSpaceKey) {
    Handled = 1;
  } else {
    return Code;
  }
  SetChecked(Checked == 0 ? 1 : 0);
  return Command;
}

void CheckBox::SetChecked(std::uint8_t checked) {
  Checked = checked != 0 ? 1 : 0;
  if (Shown != 0) DrawMark(0, false);
}

void CheckBox::SetCaption(std::string_view text) {
  Caption = text;
  DrawRow(0);
}

// A black frame round a white field; the cross in black, one pixel inside
// the frame.
bool CheckBox::MovesAsImage(int /*dx*/, int /*dy*/) const {
  return typeid(*this) == typeid(CheckBox) && ChoiceMovesAsImage();
}

void CheckBox::DrawMark(Word row, bool pressed) {
  if (Shown == 0 || !MarkFits(row)) return;
  const MarkColors c = MarkColorsFor(pressed);
  const Word x = MarkX(), y = MarkY(row);
  const Word last = kMarkSize - 1;
  const PointerHidden hidden(Bounds);
  SetFillStyle(SolidFill, c.frame);
  Bar(x, y, WordAdd(x, last), WordAdd(y, last));
  SetFillStyle(SolidFill, c.field);
  Bar(WordAdd(x, 1), WordAdd(y, 1), WordAdd(x, last - 1), WordAdd(y, last - 1));
  if (Checked == 0) return;
  SetColor(c.ink);
  // With last at 8, the field covers offsets 1 to 7 and the cross 2 to 6.
  Line(WordAdd(x, 2), WordAdd(y, 2), WordAdd(x, last - 2), WordAdd(y, last - 2));
  Line(WordAdd(x, last - 2), WordAdd(y, 2), WordAdd(x, 2), WordAdd(y, last - 2));
}

}  // namespace guikit
