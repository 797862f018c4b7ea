#include "guikit/controls/menu_bar.h"

#include <algorithm>

#include "guikit/core/memory.h"
#include "guikit/core/pointer_hidden.h"
#include "guikit/core/press_tracker.h"

namespace guikit {
namespace {

// The automatic height: the text height plus a margin, enlarged by a percent.
constexpr Word kHeightPercent = 50;
// Space between one caption and the next.
constexpr Word kCaptionGap = 7;
// From the bar's left edge to the first caption.
constexpr Word kCaptionIndent = 4;

}  // namespace

MenuItem* MenuItem::Init(std::string_view text, std::uint8_t tag, MenuItem* next) {
  MenuItem* node = New<MenuItem>();
  node->Text = text;
  node->Tag = tag;
  node->Next = next;
  return node;
}

SubMenu* SubMenu::Init(std::string_view text, MenuItem* items, SubMenu* next) {
  SubMenu* node = New<SubMenu>();
  node->Text = text;
  node->Next = next;
  node->Items = items;
  return node;
}

// The position and size setters take the owner's bounds afresh, so that they
// can be used before Init as well as after it.
void MenuBar::SetX(Word v) {
  X = v;
  LayoutPosition();
}

void MenuBar::SetY(Word v) {
  Y = v;
  LayoutPosition();
}

void MenuBar::SetWidth(Word w) {
  LayoutPosition();
  Width = FitBarWidth(w);
}

void MenuBar::SetHeight(Word h) {
  LayoutPosition();
  Height = FitBarHeight(h);
}

void MenuBar::SetFillColor(std::uint8_t c) {
  FillColor = (c > 0 && c <= GetMaxColor()) ? c : ButtonColor;
}

void MenuBar::SetFillPattern(std::uint8_t p) {
  FillPattern = (p > 0 && p < 9) ? p : SolidFill;
}

Word MenuBar::FitBarWidth(Word w) const {
  const Word room = WordSub(ClientWidth(), X);
  if (FitWidth == 0) return room;
  if (FitWidth != 1) return std::min(w, room);
  // As wide as every caption followed by a space; a wider request stays while
  // X + w is short of the owner's x2.
  String captions;
  for (const MenuItem* e = Menus; e != nullptr; e = e->Next) {
    captions.Append(e->Text);
    captions.Append(" ");
  }
  const Word text = static_cast<Word>(StyleTextWidth(captions));
  if (w > text && w <= room) return w;
  return std::min(text, room);
}

Word MenuBar::FitBarHeight(Word h) const {
  return FitSize(h, static_cast<Word>(StyleTextHeight(FullBlock)), TextMargin, kHeightPercent, Y,
                 ClientHeight());
}

void MenuBar::Layout() {
  LayoutPosition();
  SetFillColor(FillColor);
  SetFillPattern(FillPattern);
  Width = FitBarWidth(Width);
  Height = FitBarHeight(Height);
  PlaceBounds();
}

void MenuBar::Init(Group* owner, SubMenu* menus) {
  Owner = owner;
  Menus = menus;
  Layout();
  ShowFirstTime();
}

void MenuBar::Draw() {
  Layout();
  if (Shown == 0) return;
  const PointerHidden hidden;
  if (SaveUnderMoved()) RetakeSaveUnder();
  DrawFrame();
}

void MenuBar::DrawFrame() {
  const auto [x1, y1, x2, y2] = Bounds;
  const PointerHidden hidden;
  SetFillStyle(FillPattern, FillColor);
  Bar(x1, y1, x2, y2);
  SetLineStyle(SolidLn, 0, NormWidth);
  // Etched: a dark line over a light one, at the top and at the bottom.
  SetColor(LightColor);
  Line(x1, WordAdd(y1, 1), x2, WordAdd(y1, 1));
  Line(x1, y2, x2, y2);
  SetColor(ShadowColor);
  Line(x1, y1, x2, y1);
  Line(x1, WordSub(y2, 1), x2, WordSub(y2, 1));
  if (FitWidth != 0) {
    SetColor(LightColor);
    Line(x1, WordAdd(y1, 1), x1, y2);
    Line(x2, y1, x2, y2);
    SetColor(ShadowColor);
    Line(WordAdd(x1, 1), WordAdd(y1, 2), WordAdd(x1, 1), WordSub(y2, 1));
    Line(WordSub(x2, 1), WordAdd(y1, 1), WordSub(x2, 1), WordSub(y2, 1));
  }
  SetColor(Style.Color);
  SelectTextStyle();
  Word x = WordAdd(x1, kCaptionIndent);
  const Word y =
      WordSub(MiddleY(), static_cast<Word>(static_cast<Word>(TextHeight(FullBlock) * 50) / 100));
  for (const MenuItem* e = Menus; e != nullptr; e = e->Next) {
    OutTextXY(x, y, e->Text);
    x = WordAdd(WordAdd(x, static_cast<Word>(TextWidth(e->Text))), kCaptionGap);
  }
}

Rect MenuBar::EntryRect() const {
  return {EntryBox.left, EntryBox.top, EntryBox.right, EntryBox.bottom};
}

bool MenuBar::MouseInEntry() const {
  return PointerIn(EntryRect());
}

std::uint8_t MenuBar::HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) {
  Handled = 0;
  if (Shown != 1 || Phase != EventPhase) return 0;
  // The bar follows a press on an entry but hands every event back.
  if (Disabled != 0 || Code != LeftButton || ExtendedEvent != 1 || !PressBeganNow()) return Code;
  // The click walk: each entry's box in turn, from the bar's left edge; a box
  // is one pixel wider than the caption's step. The boxes stay inside the
  // bar, and inside its side edges when it has them; a box with no room left
  // there is passed over.
  const int inner_left = Bounds.x1 + (FitWidth != 0 ? 2 : 1);
  const int inner_right = FitWidth != 0 ? Bounds.x2 - 2 : Bounds.x2;
  EntryBox.top = WordAdd(Bounds.y1, 2);
  EntryBox.bottom = WordSub(Bounds.y2, 2);
  int left = Bounds.x1 + 1;
  for (const MenuItem* e = Menus; e != nullptr; e = WalkEntry) {
    WalkEntry = e->Next;
    SelectTextStyle();
    const int right = left + TextWidth(e->Text) + kCaptionGap;
    EntryBox.left = static_cast<Word>(std::max(left, inner_left));
    EntryBox.right = static_cast<Word>(std::min(right, inner_right));
    if (EntryBox.left <= EntryBox.right) {
      if (MouseInEntry()) {
        if (TrackPress()) SelectEntry();
      } else {
        EraseEntryBox();
      }
    }
    left = right + 1;
  }
  return LeftButton;
}

// While the button is held the pressed look follows the pointer leaving and
// re-entering the bar.
bool MenuBar::TrackPress() {
  return guikit::TrackPress(EntryRect(), Bounds, [this](bool on) {
    if (on) {
      DrawEntryPressed();
    } else {
      EraseEntryBox();
    }
  });
}

void MenuBar::DrawEntryPressed() {
  const auto [left, right, top, bottom] = EntryBox;
  const PointerHidden hidden(EntryRect());
  DrawEdges(left, top, right, bottom, ShadowColor, LightColor);
}

void MenuBar::EraseEntryBox() {
  const auto [left, right, top, bottom] = EntryBox;
  const PointerHidden hidden(EntryRect());
  SetColor(FillColor);
  Rectangle(left, top, right, bottom);
}

void MenuBar::SelectEntry() {
  DrawEntryPressed();
}

}  // namespace guikit
