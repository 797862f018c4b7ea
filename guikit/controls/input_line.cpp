#include "guikit/controls/input_line.h"

#include <algorithm>
#include <string>

#include "guikit/controls/input_filter.h"
#include "guikit/core/clipped_text.h"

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

// The text with c put in at the 0-based index, and without the character at
// the 0-based index.
String Inserted(const String& text, std::size_t index, char c) {
  std::string s(text.View());
  s.insert(index, 1, c);
  return String(s);
}
String Removed(const String& text, std::size_t index) {
  std::string s(text.View());
  s.erase(index, 1);
  return String(s);
}

}  // namespace

Word InputLine::CellWidth() const {
  SelectTextStyle();
  return static_cast<Word>(TextWidth(FullBlock));
}

Word InputLine::VisibleCells() const {
  const Word cw = CellWidth();
  if (cw == 0) return 0;
  const Word edge = WordSub(Bounds.x2, cw);
  Word n = 0;
  for (int x = WordAdd(Bounds.x1, kTextInset); x < edge; x += cw)
    ++n;
  return n;
}

Word InputLine::VisibleCellsFromRight() const {
  const Word cw = CellWidth();
  if (cw == 0) return 0;
  const int edge = WordAdd(Bounds.x1, cw);
  Word n = 0;
  for (int x = WordSub(Bounds.x2, cw); x > edge; x -= cw)
    ++n;
  return n;
}

Word InputLine::RightCellX(std::uint8_t pos) const {
  const Word cw = CellWidth();
  return WordSub(WordSub(Bounds.x2, cw), Mul(static_cast<Word>(TextLength() - pos), cw));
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
  if (w > Mul(2, CellWidth()) && X < ClientWidth() && w < WordSub(ClientWidth(), X)) {
    Width = w;
    return;
  }
  const Word target =
      Enlarged(WordAdd(static_cast<Word>(TextWidth(Text)), TextMargin), kSizePercent);
  Width = CutAtEdge(target, X, ClientWidth());
}

void InputLine::SetHeight(Word h) {
  CopyOwnerBounds();
  SelectTextStyle();
  const Word t = Enlarged(WordAdd(static_cast<Word>(TextHeight(Text)), TextMargin), kSizePercent);
  const Word bottom = ClientHeight();
  if (Half(t) < h && Y < bottom && h < WordSub(bottom, Y)) {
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
  ShowFirstTime();
}

void InputLine::ResetCursor() {
  if (RightLayout()) {
    CursorPos = TextLength();
    FirstVisible = TextLength();
    CursorX = WordSub(Bounds.x2, CellWidth());
  } else {
    CursorX = WordAdd(Bounds.x1, kTextInset);
    CursorPos = 1;
    FirstVisible = 1;
  }
}

void InputLine::Draw() {
  Layout();
  if (Shown == 0) return;
  if (SaveUnderMoved()) {
    HideMouse();
    RetakeSaveUnder();
    ShowMouse();
  }
  ResetCursor();
  DrawFrame();
}

void InputLine::DrawFrame() {
  if (Shown == 0) return;
  const auto [x1, y1, x2, y2] = Bounds;
  HideMouse();
  SetFillStyle(FillPattern, FillColor);
  Bar(x1, y1, x2, y2);
  SetColor(LightColor);
  Rectangle(x1, y1, x2, y2);
  SetColor(ShadowColor);
  Rectangle(WordAdd(x1, 1), WordAdd(y1, 1), WordSub(x2, 1), WordSub(y2, 1));
  Line(WordAdd(x1, 2), WordAdd(y1, 2), WordSub(x2, 2), WordAdd(y1, 2));
  Line(WordAdd(x1, 2), WordAdd(y1, 2), WordAdd(x1, 2), WordSub(y2, 2));
  if (Flat == 0) SetColor(LightColor);
  Line(WordSub(x2, 2), WordAdd(y1, 2), WordSub(x2, 2), WordSub(y2, 2));
  Line(WordAdd(x1, 2), WordSub(y2, 2), WordSub(x2, 2), WordSub(y2, 2));
  DrawText(1);
  ShowMouse();
}

void InputLine::DrawText(std::uint8_t from) {
  if (Shown == 0) return;
  const auto [x1, y1, x2, y2] = Bounds;
  if (MouseInside()) HideMouse();
  SelectTextStyle();
  SetColor(Style.Color);
  TextY = WordSub(MiddleY(), Half(static_cast<Word>(TextHeight(Text))));
  SetFillStyle(FillPattern, FillColor);
  Bar(WordAdd(x1, kClearInset), WordAdd(y1, kClearInset), WordSub(x2, kClearInset),
      WordSub(y2, kClearInset));
  cursor_drawn_ = false;
  const Word cw = CellWidth();
  const int length = TextLength();
  if (RightLayout()) {
    if (from == 0 || from > length) from = static_cast<std::uint8_t>(length);
    Word x = WordSub(x2, cw);
    for (int i = length; i >= from && i >= 1; --i) {
      if (!(x > WordAdd(x1, cw))) continue;
      OutTextXY(x, TextY, Text.View().substr(i - 1, 1));
      x = WordSub(x, cw);
    }
  } else {
    if (from == 0) from = 1;
    // The characters that end before x2 - 1.
    if (from <= length)
      OutTextClipped(WordAdd(x1, kTextInset), TextY, Text.View().substr(from - 1),
                     {x1, y1, WordSub(x2, 2), y2}, Style.Color);
  }
  ShowMouseIfHidden();
  if (Focused == 1) ShowCursor();
}

void InputLine::ShowCursor() {
  if (Shown == 0) return;
  if (MouseInside()) HideMouse();
  SelectTextStyle();
  SetColor(Style.Color);
  OutTextXY(CursorX, TextY, FullBlock);
  cursor_drawn_ = true;
  if (CursorPos >= 1 && CursorPos <= TextLength()) {
    SetColor(FillColor);
    OutTextXY(CursorX, TextY, Text.View().substr(CursorPos - 1, 1));
  }
  ShowMouseIfHidden();
}

void InputLine::HideCursor() {
  if (Shown == 0) return;
  if (MouseInside()) HideMouse();
  SelectTextStyle();
  SetColor(FillColor);
  OutTextXY(CursorX, TextY, FullBlock);
  cursor_drawn_ = false;
  if (CursorPos >= 1 && CursorPos <= TextLength()) {
    SetColor(Style.Color);
    OutTextXY(CursorX, TextY, Text.View().substr(CursorPos - 1, 1));
  }
  ShowMouseIfHidden();
}

void InputLine::Redraw() {
  DrawText(RightLayout() ? 1 : static_cast<std::uint8_t>(FirstVisible));
  ShowCursor();
}

// The position is 8 bits wide: in a full text the cursor stops on the last
// character instead of wrapping round to 0.
void InputLine::CursorRight() {
  HideCursor();
  const Word cw = CellWidth();
  if (RightLayout()) {
    if (CursorPos < TextLength()) {
      ++CursorPos;
      CursorX = WordAdd(CursorX, cw);
    }
  } else if (CursorPos <= TextLength() && CursorPos < kLastPosition) {
    ++CursorPos;
    if (CursorX < WordSub(Bounds.x2, Mul(2, cw))) {
      CursorX = WordAdd(CursorX, cw);
    } else {
      FirstVisible = WordAdd(FirstVisible, 1);
    }
  }
  Redraw();
}

void InputLine::CursorLeft() {
  HideCursor();
  const Word cw = CellWidth();
  if (RightLayout()) {
    // Only as far as the leftmost cell that DrawText fills.
    if (CursorPos >= 1 && WordSub(CursorX, cw) > WordAdd(Bounds.x1, cw)) {
      --CursorPos;
      CursorX = WordSub(CursorX, cw);
    }
  } else if (CursorPos > 1) {
    --CursorPos;
    if (CursorX > WordAdd(Bounds.x1, kTextInset)) CursorX = WordSub(CursorX, cw);
    if (CursorPos < FirstVisible) FirstVisible = CursorPos;
  }
  Redraw();
}

void InputLine::CursorHome() {
  if (RightLayout()) {
    // To the front of the text, or as near to it as the cells reach.
    const Word reach = WordSub(std::max<Word>(VisibleCellsFromRight(), 1), 1);
    CursorPos = static_cast<std::uint8_t>(TextLength() - std::min<Word>(TextLength(), reach));
    CursorX = RightCellX(CursorPos);
    Redraw();
    return;
  }
  CursorX = WordAdd(Bounds.x1, kTextInset);
  CursorPos = 1;
  FirstVisible = 1;
  Redraw();
}

// Behind the last character (on it, for a full text), scrolling so that the
// cursor lands in the last cell when it lies beyond it.
void InputLine::CursorEnd() {
  if (RightLayout()) {
    CursorPos = TextLength();
    CursorX = RightCellX(CursorPos);
    Redraw();
    return;
  }
  const Word cells = std::max<Word>(VisibleCells(), 1);
  CursorPos = static_cast<std::uint8_t>(std::min<int>(TextLength() + 1, kLastPosition));
  if (CursorPos >= FirstVisible + cells) FirstVisible = WordSub(WordAdd(CursorPos, 1), cells);
  CursorX =
      WordAdd(WordAdd(Bounds.x1, kTextInset), Mul(WordSub(CursorPos, FirstVisible), CellWidth()));
  Redraw();
}

void InputLine::DeleteChar() {
  if (RightLayout()) {
    if (CursorPos < TextLength()) {
      Text = Removed(Text, CursorPos);
      FirstVisible = TextLength();
      CursorX = RightCellX(CursorPos);
      DrawText(1);
    }
  } else if (CursorPos >= 1 && CursorPos <= TextLength()) {
    Text = Removed(Text, CursorPos - 1);
    DrawText(static_cast<std::uint8_t>(FirstVisible));
  }
  ShowCursor();
}

void InputLine::DeleteCharBefore() {
  if (RightLayout()) {
    if (CursorPos < 1 || CursorPos > TextLength()) return;
    Text = Removed(Text, CursorPos - 1);
    --CursorPos;
    FirstVisible = TextLength();
    Redraw();
    return;
  }
  if (CursorPos < 2 || CursorPos > TextLength() + 1) return;
  Text = Removed(Text, CursorPos - 2);
  CursorLeft();
}

// A full text takes nothing more, wherever the cursor is.
void InputLine::TypeChar(std::uint8_t c) {
  if (!PassFilter(Filter, c) || TextLength() == String::kMaxLength) return;
  if (RightLayout()) {
    if (CursorPos > TextLength()) return;
    Text = Inserted(Text, CursorPos, static_cast<char>(c));
    ++CursorPos;
    FirstVisible = TextLength();
    Redraw();
    return;
  }
  if (CursorPos < 1 || CursorPos > TextLength() + 1) return;
  Text = Inserted(Text, CursorPos - 1, static_cast<char>(c));
  CursorRight();
}

void InputLine::SetText(std::string_view s) {
  Text = s;
  if (RightLayout()) {
    ResetCursor();
  } else {
    CursorX = WordAdd(Bounds.x1, kTextInset);
    FirstVisible = 1;
    CursorPos = 1;
  }
  if (Shown != 0) DrawText(1);
}

std::uint8_t InputLine::HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) {
  if (Phase != 0) return 0;
  Handled = 0;
  if (Shown == 0) return 0;
  if (ExtendedEvent == 1) return HandleExtendedKey(Code, Handled);
  if (Code == TabKey) return HandleTab(Handled);
  if (Code == BackspaceKey) {
    DeleteCharBefore();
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

bool InputLine::HasFocusMark() const {
  return Shown != 0 && Focused != 0;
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
