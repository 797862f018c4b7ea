#include "guikit/controls/input_line.h"

#include <algorithm>

#include "guikit/controls/input_filter.h"
#include "guikit/core/clipped_text.h"
#include "guikit/core/pointer_hidden.h"
#include "guikit/machine/machine.h"

namespace guikit {
namespace {

Word Mul(Word a, Word b) {
  return static_cast<Word>(a * b);
}
// v enlarged by percent, rounded down.
Word Enlarged(Word v, Word percent) {
  return WordAdd(v, static_cast<Word>(Mul(v, percent) / 100));
}
Word Half(Word v) {
  return static_cast<Word>(Mul(v, 50) / 100);
}

constexpr Word kSizePercent = 50;
constexpr Word kTextInset = 5;  // from x1 to the first cell
constexpr Word kClearInset = 3;
constexpr std::uint8_t kLastPosition = String::kMaxLength;

// The automatic size: t, cut at the owner's far edge, and nothing at all for a
// position on or beyond that edge.
Word CutAtEdge(Word t, Word position, Word limit) {
  if (position >= limit) return 0;
  return std::min(t, WordSub(limit, position));
}

}  // namespace

Word InputLine::CellWidth() const {
  return static_cast<Word>(StyleTextWidth(FullBlock));
}

// Text and cursor stay inside the frame's inner lines.
Rect InputLine::Inside() const {
  return {WordAdd(Bounds.x1, kClearInset), WordAdd(Bounds.y1, kClearInset),
          WordSub(Bounds.x2, kClearInset), WordSub(Bounds.y2, kClearInset)};
}

// Left layout: cell k starts at x1 + 5 + k cw and is visible while it ends
// inside the frame.
Word InputLine::VisibleCells() const {
  const int cw = CellWidth();
  const int room = Inside().x2 + 1 - (Bounds.x1 + kTextInset);
  return cw == 0 || room < cw ? 0 : static_cast<Word>(room / cw);
}

// Right layout: the last character's cell ends on the frame's inside, and
// cells are visible from there leftwards while they start right of x1 + cw.
Word InputLine::LastCellX() const {
  return WordSub(WordAdd(Inside().x2, 1), CellWidth());
}

Word InputLine::VisibleCellsFromRight() const {
  const int cw = CellWidth();
  Word n = 0;
  for (int x = LastCellX(); cw != 0 && x > Bounds.x1 + cw; x -= cw)
    ++n;
  return n;
}

Word InputLine::RightCellX(std::uint8_t pos) const {
  return WordSub(LastCellX(), Mul(static_cast<Word>(TextLength() - pos), CellWidth()));
}

// The last position the cursor can take: behind the text, or on the last
// character of a full one.
std::uint8_t InputLine::LastPosition() const {
  return static_cast<std::uint8_t>(std::min<int>(TextLength() + 1, kLastPosition));
}

// The setters measure against the owner's client area as it is now (the
// whole screen while no owner is known).
void InputLine::SetX(Word v) {
  CopyOwnerBounds();
  X = v != 0 && v < ClientWidth() ? v : 1;
}

void InputLine::SetY(Word v) {
  CopyOwnerBounds();
  Y = v != 0 && v < ClientHeight() ? v : 1;
}

// Unlike the other controls' rule, a request counts against the cell width;
// like theirs, it must end inside the owner's client area.
void InputLine::SetWidth(Word w) {
  CopyOwnerBounds();
  if (w > Mul(2, CellWidth()) && X < ClientWidth() && w <= WordSub(ClientWidth(), X)) {
    Width = w;
    return;
  }
  const Word target =
      Enlarged(WordAdd(static_cast<Word>(StyleTextWidth(Text)), TextMargin), kSizePercent);
  Width = CutAtEdge(target, X, ClientWidth());
}

void InputLine::SetHeight(Word h) {
  CopyOwnerBounds();
  const Word t =
      Enlarged(WordAdd(static_cast<Word>(StyleTextHeight(Text)), TextMargin), kSizePercent);
  const Word bottom = ClientHeight();
  // A height must also leave a text line between the frame's inner lines.
  const Word line = WordAdd(static_cast<Word>(StyleTextHeight(FullBlock)), 2 * kClearInset);
  if (Half(t) < h && h >= line && Y < bottom && h <= WordSub(bottom, Y)) {
    Height = h;
    return;
  }
  Height = CutAtEdge(t, Y, bottom);
}

void InputLine::SetFillColor(std::uint8_t c) {
  FillColor = c > 0 && c < GetMaxColor() ? c : FieldColor;
}

void InputLine::SetFillPattern(std::uint8_t p) {
  FillPattern = p > 0 && p < 10 ? p : SolidFill;
}

void InputLine::SetFilter(std::uint8_t f) {
  Filter = f;
}

void InputLine::SetStyle(TextStyle s) {
  if (s.Color != 0) {
    Style = s;
  } else {
    Style.Color = FieldTextColor;
  }
}

void InputLine::Layout() {
  CopyOwnerBounds();
  SetX(X);
  SetY(Y);
  SetWidth(Width);
  SetHeight(Height);
  SetFillColor(FillColor);
  SetFillPattern(FillPattern);
  SetFilter(Filter);
  SetStyle(Style);
  PlaceBounds();
}

void InputLine::Init(Word x, Word y, std::string_view text, Group* owner) {
  Owner = owner;
  X = x;
  Y = y;
  Text = text;
  Layout();
  ResetCursor();
  ShowFirstTime();
}

void InputLine::ResetCursor() {
  if (RightLayout()) {
    CursorPos = TextLength();
    FirstVisible = TextLength();
    CursorX = LastCellX();
  } else {
    CursorPos = 1;
    FirstVisible = 1;
    PlaceCursor();
  }
}

// A repaint (a move of the window, a new size) keeps the insertion point and
// the scroll position, as far as the field's cells still show them.
void InputLine::KeepCursor() {
  if (RightLayout()) {
    const int length = TextLength();
    const int lowest = std::max(0, length + 1 - std::max<int>(VisibleCellsFromRight(), 1));
    CursorPos = static_cast<std::uint8_t>(std::clamp<int>(CursorPos, lowest, length));
    FirstVisible = TextLength();
    CursorX = RightCellX(CursorPos);
    return;
  }
  CursorPos = static_cast<std::uint8_t>(std::clamp<int>(CursorPos, 1, LastPosition()));
  const int cells = std::max<int>(VisibleCells(), 1);
  if (FirstVisible < 1 || CursorPos < FirstVisible) FirstVisible = CursorPos;
  if (CursorPos - FirstVisible >= cells) FirstVisible = WordSub(WordAdd(CursorPos, 1), cells);
  PullBack();
}

// Left layout: the cursor's cell shows the character under it.
void InputLine::PlaceCursor() {
  CursorX =
      WordAdd(WordAdd(Bounds.x1, kTextInset), Mul(WordSub(CursorPos, FirstVisible), CellWidth()));
}

// After a deletion the visible part pulls back, so that no cell is left
// free at the end while characters are hidden in front.
void InputLine::PullBack() {
  const int cells = std::max<int>(VisibleCells(), 1);
  const int first = std::max(1, LastPosition() + 1 - cells);
  if (FirstVisible > first) FirstVisible = static_cast<Word>(first);
  PlaceCursor();
}

void InputLine::Draw() {
  Layout();
  if (Shown == 0) return;
  if (SaveUnderMoved()) {
    const PointerHidden hidden;
    RetakeSaveUnder();
  }
  KeepCursor();
  DrawFrame();
}

void InputLine::DrawFrame() {
  if (Shown == 0) return;
  const auto [x1, y1, x2, y2] = Bounds;
  const PointerHidden hidden;
  SetFillStyle(FillPattern, FillColor);
  Bar(x1, y1, x2, y2);
  SetColor(LightColor);
  Rectangle(x1, y1, x2, y2);
  SetColor(ShadowColor);
  Rectangle(WordAdd(x1, 1), WordAdd(y1, 1), WordSub(x2, 1), WordSub(y2, 1));
  DrawEdges(WordAdd(x1, 2), WordAdd(y1, 2), WordSub(x2, 2), WordSub(y2, 2), ShadowColor,
            Flat == 0 ? LightColor : ShadowColor);
  DrawText(RightLayout() ? 1 : static_cast<std::uint8_t>(FirstVisible));
}

void InputLine::DrawText(std::uint8_t from) {
  if (Shown == 0) return;
  {
    const PointerHidden hidden(Bounds);
    DrawTextCells(from);
  }
  if (Focused == 1) ShowCursor();
}

void InputLine::DrawTextCells(std::uint8_t from) {
  SelectTextStyle();
  TextY = WordSub(MiddleY(), Half(static_cast<Word>(TextHeight(Text))));
  const Rect inside = Inside();
  SetFillStyle(FillPattern, FillColor);
  Bar(inside.x1, inside.y1, inside.x2, inside.y2);
  cursor_drawn_ = false;
  const int length = TextLength();
  Word x = WordAdd(Bounds.x1, kTextInset);
  if (RightLayout()) {
    // From the end leftwards: the characters of the cells from the right.
    if (from == 0 || from > length) from = static_cast<std::uint8_t>(length);
    from = static_cast<std::uint8_t>(std::max<int>(from, length + 1 - VisibleCellsFromRight()));
    x = RightCellX(from);
  } else if (from == 0) {
    from = 1;
  }
  if (from >= 1 && from <= length)
    OutTextClipped(x, TextY, Text.View().substr(from - 1), inside, Style.Color);
}

// The cursor is a block in the text colour with the character under it in
// the background colour; hiding it paints the cell back.
void InputLine::DrawCursor(bool shown) {
  if (Shown == 0) return;
  const PointerHidden hidden(Bounds);
  SelectTextStyle();
  const Rect inside = Inside();
  OutTextClipped(CursorX, TextY, FullBlock, inside, shown ? Style.Color : FillColor);
  cursor_drawn_ = shown;
  if (CursorPos >= 1 && CursorPos <= TextLength()) {
    OutTextClipped(CursorX, TextY, Text.View().substr(CursorPos - 1, 1), inside,
                   shown ? FillColor : Style.Color);
  }
}

// The text with the cursor on it; DrawText already shows the cursor of a
// focused line.
void InputLine::Redraw() {
  DrawText(RightLayout() ? 1 : static_cast<std::uint8_t>(FirstVisible));
  if (Focused != 1) ShowCursor();
}

// Left layout, after an edit that kept the scroll position: the cells from
// text position from on change (the character typed or rubbed out, the ones
// that shift, the cursor), up to the last that shows a character or the
// cursor before or after the edit; the cells in front of them and the empty
// ones behind keep what they show. Each changed cell is painted whole, its
// fill and glyph at once, to the picture DrawText and the cursor give it.
void InputLine::RedrawFrom(std::uint8_t from, Word first_before, int last_before) {
  if (Shown == 0 || RightLayout() || FirstVisible != first_before || from < FirstVisible ||
      Style.Direction == 1) {
    Redraw();
    return;
  }
  SelectTextStyle();
  const Rect inside = Inside();
  const int h = TextHeight(Text);
  // Only the text's rows change: above and below them the inside holds
  // nothing but its fill. A line too low to show them whole repaints.
  if (TextY != WordSub(MiddleY(), Half(static_cast<Word>(h))) || TextY < inside.y1 ||
      TextY + h - 1 > inside.y2) {
    Redraw();
    return;
  }
  const int cw = CellWidth();
  const int first_x = Bounds.x1 + kTextInset;
  const int x = first_x + (from - FirstVisible) * cw;
  const int last =
      std::max({last_before, static_cast<int>(TextLength()), static_cast<int>(CursorPos)});
  const int x2 = std::min<int>(first_x + (last - FirstVisible + 1) * cw - 1, inside.x2);
  if (x > x2) {
    Redraw();
    return;
  }
  // Positions from..end - 1 have whole cells up to x2; from..text_end - 1
  // hold characters.
  const int end = from + (x2 - x + 1) / cw;
  const int length = TextLength(), cursor = CursorPos;
  const int text_end = std::min(length + 1, end);
  const bool cursor_here = cursor >= from && cursor < end;
  const auto cell_x = [&](int p) { return static_cast<Integer>(x + (p - from) * cw); };
  const auto out = [&](int p, int until) {
    if (until > p) {
      OutTextFilled(
          cell_x(p), static_cast<Integer>(TextY),
          Text.View().substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(until - p)));
    }
  };
  const PointerHidden hidden(Bounds);
  SetFillStyle(FillPattern, FillColor);
  SetColor(Style.Color);
  out(from, cursor_here ? std::min(cursor, text_end) : text_end);
  int filled_to = text_end;  // the first position whose cell is still to fill
  if (cursor_here) {
    // The cursor: a block in the text colour, the character under it in the
    // fill colour.
    SetFillStyle(SolidFill, Style.Color);
    SetColor(FillColor);
    if (cursor <= length) {
      out(cursor, cursor + 1);
    } else {
      Bar(cell_x(cursor), static_cast<Integer>(TextY),
          static_cast<Integer>(cell_x(cursor) + cw - 1), static_cast<Integer>(TextY + h - 1));
    }
    SetFillStyle(FillPattern, FillColor);
    SetColor(Style.Color);
    out(cursor + 1, text_end);
    filled_to = std::max(text_end, cursor + 1);
    cursor_drawn_ = true;
  }
  // The empty cells behind the text, and what shows of a cell cut by the
  // frame.
  if (cell_x(filled_to) <= x2) {
    Bar(cell_x(filled_to), static_cast<Integer>(TextY), static_cast<Integer>(x2),
        static_cast<Integer>(TextY + h - 1));
  }
  if (!cursor_here) {
    ShowCursor();
  } else if (cursor <= length) {
    SetColor(FillColor);  // as the cursor's own paint leaves it
  }
}

// Puts the insertion point at point, as far as the cursor can go, scrolls so
// that the cursor's cell is visible (and, in the left layout, the cells stay
// filled) and repaints.
void InputLine::MoveTo(int point) {
  Place(point);
  Redraw();
}

void InputLine::Place(int point) {
  const int length = TextLength();
  if (RightLayout()) {
    // The cursor's cell must be one that DrawText fills.
    const int lowest = std::max(0, length + 1 - std::max<int>(VisibleCellsFromRight(), 1));
    CursorPos = static_cast<std::uint8_t>(std::clamp(point, lowest, length));
    FirstVisible = TextLength();
    CursorX = RightCellX(CursorPos);
  } else {
    // The position is 8 bits wide: a full text's cursor stops on its last
    // character instead of going behind it.
    CursorPos = static_cast<std::uint8_t>(std::clamp(point, 0, LastPosition() - 1) + 1);
    const int cells = std::max<int>(VisibleCells(), 1);
    if (CursorPos < FirstVisible) FirstVisible = CursorPos;
    if (CursorPos - FirstVisible >= cells) FirstVisible = WordSub(WordAdd(CursorPos, 1), cells);
    PullBack();
  }
}

void InputLine::DeleteChar() {
  if (Point() >= 0 && Point() < TextLength()) Text.Erase(static_cast<std::size_t>(Point()));
  MoveTo(Point());
}

// What shows before an edit: the last text position whose cell holds a
// character or the cursor.
int InputLine::LastShown() const {
  return std::max<int>(TextLength(), CursorPos);
}

void InputLine::DeleteCharBefore() {
  const int point = Point();
  if (point < 1 || point > TextLength()) return;
  const Word first = FirstVisible;
  const int last = LastShown();
  Text.Erase(static_cast<std::size_t>(point - 1));
  Place(point - 1);
  RedrawFrom(static_cast<std::uint8_t>(point), first, last);
}

// A full text takes nothing more, wherever the cursor is.
void InputLine::TypeChar(std::uint8_t c) {
  if (!PassFilter(Filter, c) || TextLength() == String::kMaxLength) return;
  const int point = Point();
  if (point < 0 || point > TextLength()) return;
  const Word first = FirstVisible;
  const int last = LastShown();
  Text.Insert(static_cast<std::size_t>(point), static_cast<char>(c));
  Place(point + 1);
  RedrawFrom(static_cast<std::uint8_t>(point + 1), first, last);
}

void InputLine::Cut() {
  platform::TheMachine().clipboard.SetText(Text.View());
  Text = std::string_view{};
  ResetCursor();
  Redraw();
}

// The characters go in one after another at the insertion point, as typed
// ones would, and the line is repainted once at the end.
void InputLine::Paste() {
  const std::string pasted = platform::TheMachine().clipboard.Text();
  int point = Point();
  if (point < 0 || point > TextLength()) return;
  const int before = point;
  for (const char byte : pasted) {
    auto c = static_cast<std::uint8_t>(byte);
    if (!PassFilter(Filter, c) || TextLength() == String::kMaxLength) continue;
    Text.Insert(static_cast<std::size_t>(point), static_cast<char>(c));
    ++point;
  }
  if (point != before) MoveTo(point);
}

void InputLine::SetText(std::string_view s) {
  Text = s;
  ResetCursor();
  if (Shown != 0) DrawText(1);
}

std::uint8_t InputLine::HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) {
  Handled = 0;
  if (Shown == 0 || Phase != EventPhase) return 0;
  if (ExtendedEvent == 1) return HandleExtendedKey(Code, Handled);
  if (Code == TabKey) return HandleTab(Handled);
  if (Code == BackspaceKey) {
    DeleteCharBefore();
  } else if (Code == CtrlCKey) {
    platform::TheMachine().clipboard.SetText(Text.View());
  } else if (Code == CtrlXKey) {
    Cut();
  } else if (Code == CtrlVKey) {
    Paste();
  } else {
    TypeChar(Code);
  }
  Handled = 1;
  return Command;
}

std::uint8_t InputLine::HandleExtendedKey(std::uint8_t code, std::uint8_t& handled) {
  switch (code) {
    case LeftButton:
      return HandleClick(handled);
    case HomeKey:
      CursorHome();
      break;
    case RightKey:
    case UpKey:
      CursorRight();
      break;
    case LeftKey:
    case DownKey:
      CursorLeft();
      break;
    case EndKey:
      CursorEnd();
      break;
    case DelKey:
      DeleteChar();
      break;
    default:
      return code;
  }
  handled = 1;
  return Command;
}

// A click inside shows the cursor where it was once the button is let go; one
// outside hides it and goes on to the other views.
std::uint8_t InputLine::HandleClick(std::uint8_t& handled) {
  if (!MouseInside()) {
    HideCursor();
    return LeftButton;
  }
  while (MouseButtons() != 0)
    WaitTurn();
  ShowCursor();
  handled = 1;
  return 0;
}

void InputLine::DropFocus() {
  if (HasFocusMark()) HideCursor();
  Focused = 0;
}

void InputLine::TakeFocus(bool /*marked*/) {
  if (Shown == 0 || (Focused != 0 && cursor_drawn_)) return;
  ShowCursor();
  Focused = 1;
}

std::uint8_t InputLine::HandleTab(std::uint8_t& handled) {
  if (Focused == 1) {
    HideCursor();
    Focused = 0;
    return TabKey;
  }
  ShowCursor();
  Focused = 1;
  handled = 1;
  return 0;
}

}  // namespace guikit
