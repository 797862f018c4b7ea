#include "guikit/controls/label.h"

#include "guikit/core/clipped_text.h"

namespace guikit {
namespace {

constexpr Word kWidthPercent = 10;
constexpr Word kHeightPercent = 50;

}  // namespace

void Label::SetWidth(Word w) {
  Width = w;
  if (Shown == 0) return;
  SelectTextStyle();
  Width = FitSize(w, static_cast<Word>(TextWidth(Text)), 0, kWidthPercent, X, OwnerBounds.x2);
}

void Label::SetHeight(Word h) {
  Height = h;
  if (Shown == 0) return;
  SelectTextStyle();
  Height = FitSize(h, static_cast<Word>(TextHeight(Text)), TextMargin, kHeightPercent, Y,
                   OwnerBounds.y2);
}

void Label::Layout() {
  LayoutPosition();
  SetWidth(Width);
  SetHeight(Height);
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

void Label::Draw() {
  Layout();
  if (Shown == 0) return;
  if (MouseInside()) HideMouse();
  if (SaveUnderMoved()) RetakeSaveUnder();
  ShowMouseIfHidden();
  DrawFrame();
}

void Label::DrawFrame() {
  HideMouse();
  SetFillStyle(FillPattern, FillColor);
  Bar(Bounds.x1, Bounds.y1, Bounds.x2, Bounds.y2);
  SetText(Text);
  ShowMouse();
}

void Label::SetText(std::string_view text) {
  Text = text;
  if (Shown == 0) return;
  if (MouseInside()) HideMouse();
  SetFillStyle(FillPattern, FillColor);
  Bar(WordAdd(Bounds.x1, 1), WordAdd(Bounds.y1, 1), WordSub(Bounds.x2, 1), WordSub(Bounds.y2, 1));
  SetColor(Style.Color);
  SelectTextStyle();
  if (MultiLine == 0) DrawLine();
  if (MultiLine == 1) DrawGrid();
  ShowMouseIfHidden();
}

// The characters that end before the right edge's last column but one.
void Label::DrawLine() {
  const Word y =
      WordSub(MiddleY(), static_cast<Word>(static_cast<Word>(TextHeight(Text) * 50) / 100));
  OutTextClipped(WordAdd(Bounds.x1, 1), y, Text,
                 {Bounds.x1, 0, WordSub(Bounds.x2, 2), static_cast<Word>(GetMaxY())}, Style.Color);
}

void Label::DrawGrid() {
  // Wider than 16 bits, so that no row or cell position wraps around.
  const int cell = TextWidth(FullBlock) + 2;
  const int row_step = cell + 2;
  const int last_row = WordSub(Bounds.y2, 1),
            last_cell = WordSub(Bounds.x2, static_cast<Word>(cell));
  std::size_t next = 0;
  for (int y = Bounds.y1 + 1; y < last_row && next < Text.Length(); y += row_step) {
    for (int x = Bounds.x1 + 1; x < last_cell && next < Text.Length(); x += cell) {
      const char c = Text[next++];
      OutTextXY(static_cast<Word>(x), static_cast<Word>(y), std::string_view(&c, 1));
    }
  }
}

}  // namespace guikit
