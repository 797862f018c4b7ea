#include "guikit/controls/choice_control.h"

#include <algorithm>

#include "guikit/core/clipped_text.h"
#include "guikit/core/pointer_hidden.h"
#include "guikit/core/press_tracker.h"

namespace guikit {
namespace {

// Across a row: 2 pixels, the 9-pixel mark, 5 pixels, the caption; the
// outline lies 2 pixels outside the caption. Down a row: the caption 3
// pixels below the row's top, the mark one pixel above the caption.
constexpr Word kCaptionLeft = 16;
constexpr Word kCaptionTop = 3;
constexpr Word kOutlineGap = 2;
// What the automatic width adds to the widest caption: the room left of
// it, and the outline and one pixel right of it.
constexpr Word kRowExtra = kCaptionLeft + kOutlineGap;
// The ink of a disabled control: dark grey, which reads as greyed out on the
// window's light grey, as the drop-down menu's items that cannot be picked.
constexpr std::uint8_t kDisabledColor = 8;

}  // namespace

Word ChoiceControl::RowPitch() const {
  return WordAdd(static_cast<Word>(StyleTextHeight(FullBlock)), WordAdd(TextMargin, 1));
}

void ChoiceControl::Layout() {
  LayoutPosition();
  if (Shown != 0) {
    Word widest = 0;
    for (Word row = 0; row < RowCount(); ++row)
      widest = std::max(widest, static_cast<Word>(StyleTextWidth(RowCaption(row))));
    // n rows take n pitches less the last row's spare bottom line.
    const Word rows = static_cast<Word>(RowCount() * RowPitch());
    Width = FitSize(Width, widest, kRowExtra, 0, X, ClientWidth());
    Height = FitSize(Height, RowCount() == 0 ? 0 : WordSub(rows, 1), 0, 0, Y, ClientHeight());
  }
  if (!(FillColor > 0 && FillColor <= GetMaxColor())) FillColor = WindowColor;
  if (Disabled != 0) Disabled = 1;
  DefaultStyle();
  PlaceBounds();
}

void ChoiceControl::Draw() {
  Layout();
  if (Shown == 0) return;
  {
    const PointerHidden hidden;
    if (SaveUnderMoved()) RetakeSaveUnder();
  }
  const PointerHidden hidden(Bounds);
  SetFillStyle(SolidFill, FillColor);
  Bar(Bounds.x1, Bounds.y1, Bounds.x2, Bounds.y2);
  for (Word row = 0; row < RowCount(); ++row)
    DrawRow(row);
}

void ChoiceControl::FollowImage() {
  Layout();
}

Rect ChoiceControl::RowRect(Word row) const {
  const Word top = WordAdd(Bounds.y1, static_cast<Word>(row * RowPitch()));
  return {Bounds.x1, top, Bounds.x2, std::min(WordAdd(top, WordSub(RowPitch(), 1)), Bounds.y2)};
}

Word ChoiceControl::MarkY(Word row) const {
  return WordSub(WordAdd(RowRect(row).y1, kCaptionTop), 1);
}

bool ChoiceControl::MarkFits(Word row) const {
  return WordAdd(MarkX(), kMarkSize - 1) <= Bounds.x2 &&
         WordAdd(MarkY(row), kMarkSize - 1) <= Bounds.y2;
}

void ChoiceControl::DrawRow(Word row) {
  if (Shown == 0 || row >= RowCount()) return;
  const Rect r = RowRect(row);
  if (r.y1 > Bounds.y2) return;
  const PointerHidden hidden(Bounds);
  SetFillStyle(SolidFill, FillColor);
  Bar(r.x1, r.y1, r.x2, r.y2);
  DrawMark(row, false);
  SelectTextStyle();
  const std::string_view caption = RowCaption(row);
  const Word x = WordAdd(r.x1, kCaptionLeft), y = WordAdd(r.y1, kCaptionTop);
  const Word ink = Disabled != 0 ? kDisabledColor : Style.Color;
  // Characters end before the outline's column.
  const int drawn =
      OutTextClipped(x, y, caption, {r.x1, r.y1, WordSub(r.x2, kOutlineGap), r.y2}, ink);
  if (Focused == 0 || row != FocusRow()) return;
  // Round the characters drawn, kOutlineGap pixels out.
  const auto shown = static_cast<std::size_t>(drawn);
  const Word width = static_cast<Word>(TextWidth(caption.substr(0, shown)));
  const Word height = static_cast<Word>(TextHeight(caption));
  const Rect outline{WordSub(x, kOutlineGap), WordSub(y, kOutlineGap),
                     WordAdd(x, WordAdd(width, kOutlineGap - 1)),
                     WordAdd(y, WordAdd(height, kOutlineGap - 1))};
  if (outline.x2 > r.x2 || outline.y2 > r.y2) return;
  // In the caption's colour, dotted as the list box's outline.
  SetColor(ink);
  SetLineStyle(DottedLn, 0, NormWidth);
  Rectangle(outline.x1, outline.y1, outline.x2, outline.y2);
  SetLineStyle(SolidLn, 0, NormWidth);
}

Word ChoiceControl::RowUnderPointer() const {
  if (!MouseInside()) return RowCount();
  const Word row = static_cast<Word>(WordSub(WordSub(MouseY(), 1), Bounds.y1) / RowPitch());
  return std::min(row, RowCount());
}

bool ChoiceControl::TrackRowPress(Word row) {
  const bool hit = guikit::TrackPress(RowRect(row), [this, row](bool on) { DrawMark(row, on); });
  DrawMark(row, false);
  return hit;
}

ChoiceControl::MarkColors ChoiceControl::MarkColorsFor(bool pressed) const {
  if (Disabled != 0) return {kDisabledColor, ButtonColor, kDisabledColor};
  return {LineColor, pressed ? ButtonColor : FieldColor, FieldTextColor};
}

std::uint8_t ChoiceControl::AnswerTab(std::uint8_t& Handled) {
  if (Focused != 0) {
    HideFocus();
    Handled = 0;
    return TabKey;
  }
  ShowFocus();
  Handled = 1;
  return 0;
}

void ChoiceControl::ShowFocus() {
  Focused = 1;
  DrawRow(FocusRow());
}

void ChoiceControl::HideFocus() {
  Focused = 0;
  DrawRow(FocusRow());
}

void ChoiceControl::DropFocus() {
  if (HasFocusMark()) HideFocus();
}

void ChoiceControl::TakeFocus(bool marked) {
  if (marked && Shown != 0 && Disabled == 0 && Focused == 0) ShowFocus();
}

void ChoiceControl::SetDisabled(std::uint8_t disabled) {
  Disabled = disabled != 0 ? 1 : 0;
  if (Disabled != 0) Focused = 0;
  if (Shown != 0) Draw();
}

}  // namespace guikit
