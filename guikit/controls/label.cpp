#include "guikit/controls/label.h"

#include <algorithm>
#include <typeinfo>

#include "guikit/core/clipped_text.h"
#include "guikit/core/pointer_hidden.h"

namespace guikit {
namespace {

constexpr Word kWidthPercent = 10;
constexpr Word kHeightPercent = 50;

}  // namespace

namespace {

// A requested size, cut to the room left in the owner's client area; 0
// asks for the automatic size, from the text, cut the same way.
Word PanelSize(Word request, Word automatic, Word position, Word limit) {
  if (position >= limit) return 0;
  return std::min(request != 0 ? request : automatic, WordSub(limit, position));
}

}  // namespace

// A label keeps the size it was given, whatever its text: the automatic
// size applies only where none was asked for.
void Label::SetWidth(Word w) {
  Width = w;
  if (Shown == 0) return;
  const Word t = static_cast<Word>(StyleTextWidth(Text));
  Width = PanelSize(w, WordAdd(t, static_cast<Word>(static_cast<Word>(kWidthPercent * t) / 100)), X,
                    ClientWidth());
}

void Label::SetHeight(Word h) {
  Height = h;
  if (Shown == 0) return;
  const Word t = WordAdd(static_cast<Word>(StyleTextHeight(Text)), TextMargin);
  Height = PanelSize(h, WordAdd(t, static_cast<Word>(static_cast<Word>(kHeightPercent * t) / 100)),
                     Y, ClientHeight());
}

// The size rule runs once the label is shown, at the end of Init; later
// layouts keep the size and only keep it inside the client area.
void Label::Layout() {
  LayoutPosition();
  if (Shown != 0 && !sized_) {
    SetWidth(Width);
    SetHeight(Height);
    sized_ = true;
  } else if (Shown != 0) {
    Width = PanelSize(Width, 0, X, ClientWidth());
    Height = PanelSize(Height, 0, Y, ClientHeight());
  }
  if (!(FillColor > 0 && FillColor < GetMaxColor() + 1)) FillColor = WindowColor;
  DefaultStyle();
  if (!(FillPattern >= 1 && FillPattern <= 8)) FillPattern = SolidFill;
  PlaceBounds();
}

void Label::Init(Word x, Word y, std::string_view text, Group* owner) {
  X = x;
  Y = y;
  Text = text;
  Owner = owner;
  Layout();
  ShowFirstTime();
}

std::uint8_t Label::HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) {
  Handled = 0;
  return Shown != 0 && Phase == EventPhase ? Code : 0;
}

void Label::Draw() {
  Layout();
  if (Shown == 0) return;
  {
    const PointerHidden hidden(Bounds);
    if (SaveUnderMoved()) RetakeSaveUnder();
  }
  DrawFrame();
}

// Every character is clipped to the label.
bool Label::MovesAsImage(int dx, int dy) const {
  return typeid(*this) == typeid(Label) && Shown != 0 && Style.Direction == 0 &&
         PatternMoves(FillPattern, dx, dy);
}

void Label::FollowImage() {
  Layout();
}

void Label::DrawFrame() {
  const PointerHidden hidden;
  SetFillStyle(FillPattern, FillColor);
  Bar(Bounds.x1, Bounds.y1, Bounds.x2, Bounds.y2);
  SetText(Text);
}

void Label::SetText(std::string_view text) {
  Text = text;
  if (Shown == 0) return;
  const PointerHidden hidden(Bounds);
  SetFillStyle(FillPattern, FillColor);
  Bar(WordAdd(Bounds.x1, 1), WordAdd(Bounds.y1, 1), WordSub(Bounds.x2, 1), WordSub(Bounds.y2, 1));
  SetColor(Style.Color);
  SelectTextStyle();
  if (MultiLine == 0) DrawLine();
  if (MultiLine == 1) DrawGrid();
}

// The characters that end before the right edge's last column but one.
void Label::DrawLine() {
  const Word y =
      WordSub(MiddleY(), static_cast<Word>(static_cast<Word>(TextHeight(Text) * 50) / 100));
  OutTextClipped(WordAdd(Bounds.x1, 1), y, Text,
                 {Bounds.x1, Bounds.y1, WordSub(Bounds.x2, 2), Bounds.y2}, Style.Color);
}

void Label::DrawGrid() {
  // Wider than 16 bits, so that no row or cell position wraps around.
  const int cell = TextWidth(FullBlock) + 2;
  const int row_step = cell + 2;
  const int last_row = WordSub(Bounds.y2, 1),
            last_cell = WordSub(Bounds.x2, static_cast<Word>(cell));
  std::size_t next = 0;
  // The glyphs of the last row are cut at the panel's bottom edge.
  for (int y = Bounds.y1 + 1; y < last_row && next < Text.Length(); y += row_step) {
    for (int x = Bounds.x1 + 1; x < last_cell && next < Text.Length(); x += cell) {
      const char c = Text[next++];
      OutTextClipped(static_cast<Word>(x), static_cast<Word>(y), std::string_view(&c, 1), Bounds,
                     Style.Color);
    }
  }
}

}  // namespace guikit
