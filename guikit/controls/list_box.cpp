#include "guikit/controls/list_box.h"

#include <algorithm>

#include "guikit/core/clipped_text.h"
#include "guikit/core/memory.h"
#include "guikit/core/pointer_hidden.h"
#include "guikit/machine/expect.h"

namespace guikit {
namespace {

Word Half(Word v) {
  return static_cast<Word>(v / 2);
}

// Rows are one text line high, with this much between the tops of two rows
// beyond the line itself; the first row starts this far below the top edge.
constexpr Word kRowGap = 7;
constexpr Word kFirstRowOffset = 3;
// Rows the list scrolls by for each notch of the mouse wheel.
constexpr int kWheelRows = 3;
// Width of the scroll bar, counted from the right edge.
constexpr Word kScrollBarWidth = 20;
// Size rules: a request at or under the minimum, or one that does not end
// before the owner's far edge, becomes the default, cut at that edge.
constexpr Word kMinWidth = 50, kDefaultWidth = 100;
constexpr Word kMinHeight = 40, kDefaultHeight = 80;
// How long an arrow button shows pressed.
constexpr Word kPressMs = 100;
// The scroll bar's thumb is never shorter than this.
constexpr int kMinThumb = 4;

}  // namespace

ListItem* ListItem::Init(std::string_view text, ListItem* next) {
  ListItem* item = New<ListItem>();
  item->Text.Assign(text);
  item->Next = next;
  item->Prev = nullptr;
  return item;
}

void ListBox::SetX(Word v) {
  CopyOwnerBounds();
  X = (v > 0 && v < ClientWidth()) ? v : 1;
}

void ListBox::SetY(Word v) {
  CopyOwnerBounds();
  Y = (v > 0 && v < ClientHeight()) ? v : 1;
}

void ListBox::SetWidth(Word w) {
  Width = w;
  if (Shown != 1) return;
  if (w > kMinWidth && w <= WordSub(ClientWidth(), X)) return;
  Width = std::min(kDefaultWidth, WordSub(ClientWidth(), X));
}

void ListBox::SetHeight(Word h) {
  Height = h;
  if (Shown != 1) return;
  if (h > kMinHeight && h <= WordSub(ClientHeight(), Y)) return;
  Height = std::min(kDefaultHeight, WordSub(ClientHeight(), Y));
}

void ListBox::SetStyle(TextStyle s) {
  if (s.Color != 0) {
    Style = s;
    return;
  }
  Style = DefaultTextStyle;
  Style.Color = FieldTextColor;
}

void ListBox::Layout() {
  const bool first_layout = RowY == 0;
  LayoutPosition();  // the owner's bounds, then the rule of SetX and SetY
  SetWidth(Width);
  SetHeight(Height);
  SetFillColor(FillColor);
  SetFillPattern(FillPattern);
  SetStyle(Style);
  SetFrameStyle(FrameStyle);
  PlaceBounds();
  TextLeft = WordAdd(Bounds.x1, 3);
  Renumber();
  PlaceCurrentRow(first_layout);
  if (FitCount() < ItemCount) {
    TextRight = WordSub(Bounds.x2, kScrollBarWidth);
    HasScrollBar = 1;
  } else {
    TextRight = WordSub(Bounds.x2, 2);
    HasScrollBar = 0;
  }
}

void ListBox::Renumber() {
  Word n = 0;
  for (ListItem* item = Items; item != nullptr; item = item->Next)
    item->Index = ++n;
  ItemCount = n;
}

void ListBox::PutInFront(ListItem* item) {
  item->Next = Items;
  if (Items != nullptr) Items->Prev = item;
  item->Prev = nullptr;
  Items = item;
}

// A repaint keeps the current item and the scroll position; the highlight row
// is worked out from them, so that it always shows the current item, also
// when the box has moved inside its owner, unless the wheel has scrolled the
// current item out of sight: then the rows stay as the wheel left them.
void ListBox::PlaceCurrentRow(bool first_layout) {
  const Word first_row = WordAdd(Bounds.y1, kFirstRowOffset);
  if (first_layout || CurrentItem == nullptr) {
    CurrentItem = Items;
    TopItem = Items;
    RowY = first_row;
    Scrolled = 0;
    return;
  }
  if (Scrolled == 1 && TopItem != nullptr) {
    // Only as far down as a full last page, should the box have grown.
    PullBackTop();
    if (!CurrentShown()) return;
    Scrolled = 0;
  }
  if (TopItem == nullptr || TopItem->Index > CurrentItem->Index) TopItem = CurrentItem;
  // Scrolled so that the current item has a row, should the box have shrunk.
  const Word rows = FitCount();
  while (TopItem != CurrentItem && WordSub(CurrentItem->Index, TopItem->Index) >= rows)
    TopItem = TopItem->Next;
  GUIKIT_EXPECT(TopItem != nullptr && TopItem->Index <= CurrentItem->Index,
                "the current item on the top row or below it");
  const Word step = WordAdd(LineHeight(), kRowGap);
  RowY = WordAdd(first_row, static_cast<Word>(WordSub(CurrentItem->Index, TopItem->Index) * step));
}

Word ListBox::FitCount() const {
  const Word step = WordAdd(LineHeight(), kRowGap);
  Word y = WordAdd(Bounds.y1, kFirstRowOffset);
  Word n = 0;
  for (const ListItem* item = Items; item != nullptr && RowFits(y); item = item->Next) {
    ++n;
    y = WordAdd(y, step);
  }
  return n;
}

void ListBox::Init(Word x, Word y, ListItem* items, Group* owner) {
  X = x;
  Y = y;
  Owner = owner;
  while (items != nullptr) {
    ListItem* next = items->Next;
    PutInFront(items);
    items = next;
  }
  Layout();
  ShowFirstTime();
}

void ListBox::Draw() {
  Layout();
  if (Shown == 0) return;
  {
    const PointerHidden hidden;
    if (SaveUnderMoved()) RetakeSaveUnder();
  }
  DrawFrame();
}

void ListBox::Done(std::uint8_t free) {
  Withdraw();
  ReleaseItems();
  ReleaseMemory(free);
}

void ListBox::ReleaseItems() {
  ListItem* item = Items;
  // Cleared first, so that a second Done finds nothing left to give back.
  Items = CurrentItem = TopItem = nullptr;
  ItemCount = 0;
  Scrolled = 0;
  while (item != nullptr) {
    ListItem* next = item->Next;
    FreeMem(item, sizeof(ListItem));
    item = next;
  }
}

void ListBox::Add(std::string_view text) {
  ListItem* item = ListItem::Init(text, nullptr);
  PutInFront(item);
  CurrentItem = item;
  TopItem = item;
  Scrolled = 0;
  Draw();
}

ListItem* ListBox::ItemAt(Word index) const {
  ListItem* item = Items;
  for (Word n = 1; item != nullptr && n < index; ++n)
    item = item->Next;
  return index == 0 ? nullptr : item;
}

void ListBox::RemoveCurrent() {
  if (CurrentItem != nullptr) RemoveItem(CurrentItem->Index);
}

void ListBox::RemoveItem(Word index) {
  ListItem* const item = ItemAt(index);
  if (item == nullptr) return;
  ListItem* const prev = item->Prev;
  ListItem* const next = item->Next;
  if (prev != nullptr) prev->Next = next;
  if (next != nullptr) next->Prev = prev;
  if (Items == item) Items = next;
  if (CurrentItem == item) CurrentItem = next != nullptr ? next : prev;
  if (TopItem == item) TopItem = next != nullptr ? next : prev;
  FreeMem(item, sizeof(ListItem));
  Renumber();
  Scrolled = 0;
  PullBackTop();
  Draw();
}

void ListBox::RemoveAll() {
  ReleaseItems();
  Draw();
}

// Rows are counted with the numbering as it is, before the layout.
void ListBox::PullBackTop() {
  if (TopItem == nullptr) return;
  const Word rows = FitCount();
  while (TopItem->Prev != nullptr && WordSub(ItemCount, TopItem->Index) + 1 < rows)
    TopItem = TopItem->Prev;
}

void ListBox::SelectItem(Word index) {
  ListItem* const item = ItemAt(index);
  if (item != nullptr) MakeCurrent(item);
}

void ListBox::MakeCurrent(ListItem* item) {
  CurrentItem = item;
  Scrolled = 0;
  if (TopItem == nullptr || TopItem->Index > item->Index) TopItem = item;
  Draw();  // the layout scrolls down as far as the item needs
}

void ListBox::JumpTo(EventCode key) {
  if (CurrentItem == nullptr) return;
  const Word page = std::max<Word>(FitCount(), 1);
  const Word at = CurrentItem->Index;
  Word to = at;
  if (key == HomeKey) to = 1;
  if (key == EndKey) to = ItemCount;
  if (key == PgUpKey) to = at > page ? static_cast<Word>(at - page) : 1;
  if (key == PgDnKey) to = std::min<Word>(WordAdd(at, page), ItemCount);
  // The bar shows on the item reached, as after an arrow key.
  Focused = 1;
  MakeCurrent(ItemAt(to));
}

void ListBox::DrawFrame() {
  DrawFrameLines();
  DrawItems();
  if (Focused == 1) DrawSelection();
  if (HasScrollBar == 1) DrawScrollBar();
}

void ListBox::DrawFrameLines() {
  const auto [x1, y1, x2, y2] = Bounds;
  const PointerHidden hidden(Bounds);
  SetFillStyle(FillPattern, FillColor);
  Bar(x1, y1, x2, y2);
  // Styles 2 and 3 draw in whatever colour is current.
  if (FrameStyle == 0) SetColor(LightColor);
  if (FrameStyle == 1) SetColor(0);
  Line(x1, y1, x2, y1);
  Line(x1, y1, x1, y2);
  Line(WordAdd(x1, 1), WordSub(y2, 1), WordSub(x2, 1), WordSub(y2, 1));
  Line(WordSub(x2, 1), WordAdd(y1, 1), WordSub(x2, 1), WordSub(y2, 1));
  if (FrameStyle == 0) SetColor(ShadowColor);
  if (FrameStyle == 1) SetColor(0);
  Line(x1, y2, x2, y2);
  Line(x2, y1, x2, y2);
  Line(WordAdd(x1, 1), WordAdd(y1, 1), WordSub(x2, 1), WordAdd(y1, 1));
  Line(WordAdd(x1, 1), WordAdd(y1, 1), WordAdd(x1, 1), WordSub(y2, 1));
}

// The characters that end before TextRight - 1, left of the scroll bar.
void ListBox::DrawItemText(const String& text, Word y, std::uint8_t ink) const {
  OutTextClipped(WordAdd(TextLeft, 2), y, text,
                 {TextLeft, Bounds.y1, WordSub(TextRight, 2), Bounds.y2}, ink);
}

void ListBox::DrawItems() {
  const auto [x1, y1, x2, y2] = Bounds;
  const PointerHidden hidden(Bounds);
  SetFillStyle(FillPattern, FillColor);
  Bar(WordAdd(x1, 2), WordAdd(y1, 2), WordSub(TextRight, 1), WordSub(y2, 2));
  SelectTextStyle();
  const Word step = WordAdd(LineHeight(), kRowGap);
  Word top = WordAdd(y1, kFirstRowOffset);
  for (const ListItem* item = TopItem; item != nullptr && RowFits(top); item = item->Next) {
    DrawItemText(item->Text, top, Style.Color);
    top = WordAdd(top, step);
  }
}

void ListBox::DrawCurrentRow(std::uint8_t fill, bool bar, bool outline, std::uint8_t ink) {
  if (CurrentItem != nullptr && !CurrentShown()) return;  // scrolled out of sight by the wheel
  const PointerHidden hidden(Bounds);
  const Word right = WordSub(TextRight, 1);
  const Word bottom = WordAdd(RowY, WordAdd(LineHeight(), 2));
  SetFillStyle(FillPattern, fill);
  if (bar) Bar(TextLeft, RowY, right, bottom);
  if (outline) {
    // In the text colour, which shows on the list's background.
    SetColor(Style.Color);
    SetLineStyle(DottedLn, 0, NormWidth);
    Rectangle(TextLeft, RowY, right, bottom);
    SetLineStyle(SolidLn, 0, NormWidth);
  }
  SelectTextStyle();
  // At the row's top, as DrawItems puts it.
  if (CurrentItem != nullptr) DrawItemText(CurrentItem->Text, RowY, ink);
}

// The bar is the list's focus mark: Focused tells whether it is shown.
void ListBox::DrawSelection() {
  const bool any = CurrentItem != nullptr;
  DrawCurrentRow(SelectColor, any, !any, FillColor);
  Focused = 1;
}

void ListBox::DrawCurrent(std::uint8_t dotted) {
  DrawCurrentRow(FillColor, true, dotted == 1, Style.Color);
  Focused = 0;
}

void ListBox::DrawScrollBar() {
  const auto [x1, y1, x2, y2] = Bounds;
  const Word top = WordAdd(y1, 2), right = WordSub(x2, 2), bottom = WordSub(y2, 2);
  {
    const PointerHidden hidden(Bounds);
    SetFillStyle(FillPattern, WindowColor);
    Bar(TextRight, top, right, bottom);
    // A sunken trough: dark at the top and left, light at the bottom and right.
    DrawEdges(TextRight, top, right, bottom, ShadowColor, LightColor);
  }
  DrawThumb();
  DrawUpButton(0);
  DrawDownButton(0);
}

// The track runs from under the trough's top line to two pixels above the
// up button. The thumb's share of it is the visible rows' share of the
// items, its place the share of the items above the top row.
void ListBox::DrawThumb() {
  const int top = Bounds.y1 + 3, bottom = Bounds.y2 - 42;
  const int left = TextRight + 1, right = Bounds.x2 - 3;
  if (bottom - top < kMinThumb || ItemCount == 0 || TopItem == nullptr) return;
  const int length = bottom - top + 1;
  const int size = std::clamp(length * FitCount() / ItemCount, kMinThumb, length);
  const int offset = std::min(length * (TopItem->Index - 1) / ItemCount, length - size);
  const PointerHidden hidden(Bounds);
  SetFillStyle(FillPattern, WindowColor);
  Bar(static_cast<Word>(left), static_cast<Word>(top), static_cast<Word>(right),
      static_cast<Word>(bottom));
  // Raised, as the arrow buttons.
  DrawEdges(static_cast<Word>(left), static_cast<Word>(top + offset), static_cast<Word>(right),
            static_cast<Word>(top + offset + size - 1), LightColor, ShadowColor);
}

void ListBox::DrawArrowButton(const Rect& r, std::uint8_t state, char glyph) const {
  const auto [left, top, right, bottom] = r;
  const PointerHidden hidden(r);
  DrawEdges(left, top, right, bottom, state == 0 ? LightColor : ShadowColor,
            state == 0 ? ShadowColor : LightColor);
  SetColor(ShadowColor);
  SetTextStyle(DefaultFont, VertDir, 0);
  OutTextXY(WordAdd(Half(WordAdd(left, right)), 4), WordSub(Half(WordAdd(top, bottom)), 3),
            std::string_view(&glyph, 1));
}

bool ListBox::PressArrowButton(const Rect& r, char glyph) {
  DrawArrowButton(r, PointerIn(r) ? 1 : 0, glyph);
  Delay(kPressMs);
  DrawArrowButton(r, 0, glyph);
  return PointerIn(r);
}

bool ListBox::PickAtMouse() {
  while (MouseButtons() != 0)
    WaitTurn();
  DrawCurrent(0);
  const Word th = LineHeight();
  const Word step = WordAdd(th, kRowGap);
  bool hit = false;
  Word top = WordAdd(Bounds.y1, kFirstRowOffset);
  // The gaps between rows belong to no row.
  for (ListItem* item = TopItem; item != nullptr && RowFits(top); item = item->Next) {
    // A row is hit where its selection bar is drawn.
    if (PointerIn({TextLeft, top, WordSub(TextRight, 1), WordAdd(top, WordAdd(th, 2))})) {
      CurrentItem = item;
      RowY = top;
      hit = true;
      break;
    }
    top = WordAdd(top, step);
  }
  DrawSelection();
  return hit;
}

bool ListBox::CurrentShown() const {
  return CurrentItem != nullptr && TopItem != nullptr && CurrentItem->Index >= TopItem->Index &&
         WordSub(CurrentItem->Index, TopItem->Index) < FitCount();
}

void ListBox::ShowCurrentRow() {
  Scrolled = 0;
  if (CurrentItem != nullptr && !CurrentShown()) Draw();
}

bool ListBox::TurnWheel(int notches) {
  if (Shown == 0 || !PointerIn(Bounds)) return false;
  if (TopItem == nullptr) return true;
  const Word rows = FitCount();
  const int last_top = ItemCount > rows ? ItemCount - rows + 1 : 1;
  const int target =
      std::clamp(static_cast<int>(TopItem->Index) + kWheelRows * notches, 1, std::max(last_top, 1));
  if (target == TopItem->Index) return true;
  while (TopItem->Index < target && TopItem->Next != nullptr)
    TopItem = TopItem->Next;
  while (TopItem->Index > target && TopItem->Prev != nullptr)
    TopItem = TopItem->Prev;
  Scrolled = CurrentShown() ? 0 : 1;
  if (Scrolled == 0) {
    const Word step = WordAdd(LineHeight(), kRowGap);
    RowY = WordAdd(WordAdd(Bounds.y1, kFirstRowOffset),
                   static_cast<Word>(WordSub(CurrentItem->Index, TopItem->Index) * step));
  }
  DrawItems();
  if (Focused == 1) DrawSelection();
  if (HasScrollBar == 1) DrawThumb();
  return true;
}

void ListBox::LineDown() {
  GUIKIT_EXPECT(CurrentItem != nullptr && TopItem != nullptr,
                "a current item and a top row to move down from");
  ShowCurrentRow();
  if (CurrentItem->Next == nullptr) return;
  // The highlight goes down a row while the current item is not on the last
  // one; there the list scrolls.
  if (WordSub(CurrentItem->Index, TopItem->Index) + 1 < FitCount()) {
    DrawCurrent(0);
    CurrentItem = CurrentItem->Next;
    RowY = WordAdd(RowY, WordAdd(LineHeight(), kRowGap));
  } else {
    TopItem = TopItem->Next;
    CurrentItem = CurrentItem->Next;
    DrawItems();
    if (HasScrollBar == 1) DrawThumb();
  }
  DrawSelection();
}

void ListBox::LineUp() {
  GUIKIT_EXPECT(CurrentItem != nullptr && TopItem != nullptr,
                "a current item and a top row to move up from");
  ShowCurrentRow();
  if (CurrentItem != TopItem) {
    DrawCurrent(0);
    CurrentItem = CurrentItem->Prev;
    RowY = WordSub(RowY, WordAdd(LineHeight(), kRowGap));
  } else if (CurrentItem->Prev == nullptr) {
    return;  // the first item
  } else {
    TopItem = TopItem->Prev;
    CurrentItem = TopItem;
    DrawItems();
    if (HasScrollBar == 1) DrawThumb();
  }
  DrawSelection();
}

std::uint8_t ListBox::HandleClick(std::uint8_t& Handled) {
  if (!MouseInside()) {
    DrawCurrent(1);
    return LeftButton;
  }
  // A press whose pointer left the button while it showed pressed counts
  // for nothing: the next test is tried.
  if (MouseInUpButton() && PressUpButton()) {
    if (CurrentItem != nullptr) LineUp();
    Handled = 1;
    return MoveCommand;
  }
  if (MouseInDownButton() && PressDownButton()) {
    if (CurrentItem != nullptr) LineDown();
    Handled = 1;
    return MoveCommand;
  }
  if (PickAtMouse()) {
    // The picked row shows on the bar: the list takes the focus, even though
    // its click hands a command to the window.
    BecomeCurrent();
    Handled = 1;
    return ClickCommand;
  }
  return LeftButton;
}

void ListBox::BecomeCurrent() {
  if (Owner != nullptr) Owner->Select(this);
}

std::uint8_t ListBox::HandleTab(std::uint8_t& Handled) {
  if (Focused == 1) {
    DrawCurrent(1);
    return TabKey;
  }
  DrawSelection();
  Handled = 1;
  return 0;
}

std::uint8_t ListBox::HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) {
  Handled = 0;
  // A list box that is not shown (after its window closed) reacts to nothing.
  if (Shown == 0 || Phase != EventPhase) return 0;
  if (ExtendedEvent == 1) {
    if (Code == LeftButton) return HandleClick(Handled);
    const bool jump = Code == HomeKey || Code == EndKey || Code == PgUpKey || Code == PgDnKey;
    if (Code != DownKey && Code != UpKey && !jump) return Code;
    if (CurrentItem != nullptr) {
      if (Code == DownKey) LineDown();
      if (Code == UpKey) LineUp();
      if (jump) JumpTo(Code);
    }
    Handled = 1;
    return MoveCommand;
  }
  if (Code == TabKey) return HandleTab(Handled);
  return Code;
}

}  // namespace guikit
