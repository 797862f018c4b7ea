#include "guikit/controls/drop_down_menu.h"

#include <algorithm>
#include <string_view>

#include "guikit/core/clipped_text.h"
#include "guikit/core/pointer_hidden.h"
#include "guikit/core/press_tracker.h"
#include "guikit/machine/expect.h"

namespace guikit {
namespace {

constexpr EventCode kF10Key = 196;
// Grey text of an item that cannot be picked.
constexpr std::uint8_t kDisabledColor = 8;

// From the bar's left edge to the first caption box, and what a caption box
// adds to its caption's width; the boxes follow each other with one pixel
// between them, as the bar's click walk measures them.
constexpr Word kCaptionBoxIndent = 1;
constexpr Word kCaptionBoxExtra = 7;

// The open box: its edge and a pixel of face around the rows; the item text
// from the box's left edge; the space after the widest text; a row is the
// text height and this much more, with the text this far down in it.
constexpr Word kBoxInset = 2;
constexpr Word kTextIndent = 8;
constexpr Word kTextTrail = 7;
constexpr Word kRowExtra = 6;
constexpr Word kTextDrop = 3;

// The letters that Alt gives extended codes for, by keyboard row.
struct AltRow {
  EventCode first;
  std::string_view letters;
};
constexpr AltRow kAltRows[] = {{144, "QWERTYUIOP"}, {158, "ASDFGHJKL"}, {172, "ZXCVBNM"}};

char AltLetter(EventCode code) {
  for (const AltRow& row : kAltRows) {
    if (code >= row.first && code - row.first < static_cast<int>(row.letters.size()))
      return row.letters[static_cast<std::size_t>(code - row.first)];
  }
  return 0;
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Enabled(const MenuItem* item) {
  return item != nullptr && item->Tag != 0;
}

}  // namespace

std::uint8_t DropDownMenu::HandleEvent(std::uint8_t Phase, std::uint8_t Code,
                                       std::uint8_t& Handled) {
  Handled = 0;
  if (Shown != 1 || Phase != EventPhase) return 0;
  if (Disabled != 0 || ExtendedEvent != 1 || Open != nullptr) return Code;
  result_ = 0;
  if (Code == LeftButton) {
    if (!PressBeganNow() || CaptionUnderPointer() == nullptr) return Code;
    Handled = 1;
    FollowPress();
  } else {
    SubMenu* menu = Code == kF10Key ? Menus : EntryForAltCode(Code);
    if (menu == nullptr) return Code;
    Handled = 1;
    OpenMenu(menu, true);
  }
  return RunOpen();
}

std::uint8_t DropDownMenu::RunOpen() {
  while (Open != nullptr) {
    const EventCode code = ReadEvent();
    if (ExtendedEvent == 1 && code == LeftButton) {
      FollowPress();
    } else if (ExtendedEvent == 1 && code >= MoveUp && code <= MiddleButton) {
      // Pointer moves and the other buttons do nothing to an open menu.
    } else {
      OpenKey(code);
    }
  }
  return result_;
}

// A press on a caption opens its menu at once. While the button is held the
// open menu follows the caption under the pointer and the highlight the item
// under it. Let go on an item, it picks it; on a caption, that menu stays
// open, unless the press was a click on the caption of the menu that was
// already open, which closes it; anywhere else, the menu closes.
void DropDownMenu::FollowPress() {
  SubMenu* const pressed_on = CaptionUnderPointer();
  if (Open != nullptr && pressed_on == nullptr && !PointerInBox()) {
    // A press outside closes the menu; its release is awaited here, so that
    // the click reaches nothing beneath.
    CloseMenu();
    while (MouseButtons() == 1)
      WaitTurn();
    return;
  }
  SubMenu* const was_open = Open;
  bool switched = false;  // another menu opened during the press
  for (;;) {
    SubMenu* caption = CaptionUnderPointer();
    if (caption != nullptr && caption != Open) {
      OpenMenu(caption, false);
      switched = true;
    } else if (caption == nullptr && PointerInBox()) {
      MenuItem* item = ItemUnderPointer();
      MoveHighlight(Enabled(item) ? item : nullptr);
    }
    if (MouseButtons() != 1) break;
    WaitTurn();
  }
  if (SubMenu* caption = CaptionUnderPointer(); caption != nullptr) {
    if (caption == was_open && !switched) CloseMenu();
    return;
  }
  if (PointerInBox()) {
    MenuItem* item = ItemUnderPointer();
    if (Enabled(item)) Pick(item);
    return;
  }
  CloseMenu();
}

void DropDownMenu::OpenKey(std::uint8_t code) {
  if (ExtendedEvent == 0) {
    if (code == EnterKey && Enabled(Highlight)) Pick(Highlight);
    if (code == EscapeKey) CloseMenu();
    return;
  }
  switch (code) {
    case LeftKey:
    case RightKey: {
      SubMenu* next = Neighbour(code == RightKey);
      if (next != Open) OpenMenu(next, true);
      break;
    }
    case UpKey:
    case DownKey:
      MoveHighlight(NextEnabled(Highlight, code == DownKey));
      break;
    case HomeKey:
    case EndKey:
      MoveHighlight(NextEnabled(nullptr, code == HomeKey));
      break;
    case kF10Key:
      CloseMenu();
      break;
    default:
      if (SubMenu* menu = EntryForAltCode(code); menu != nullptr && menu != Open)
        OpenMenu(menu, true);
      break;
  }
}

void DropDownMenu::OpenMenu(SubMenu* menu, bool first_item) {
  CloseMenu();
  Open = menu;
  Highlight = nullptr;
  EntryBox = CaptionBox(menu);
  DrawEntryPressed();
  const Rect box = PlaceBox();
  {
    const PointerHidden hidden;
    box_save_.Take(box);
    DrawBox();
  }
  if (first_item) MoveHighlight(NextEnabled(nullptr, true));
}

void DropDownMenu::CloseMenu() {
  if (Open == nullptr) return;
  {
    const PointerHidden hidden;
    box_save_.PutBack();
    // The whole strip again, which wipes the caption's outline.
    DrawFrame();
  }
  Open = nullptr;
  Highlight = nullptr;
}

void DropDownMenu::Pick(MenuItem* item) {
  CloseMenu();
  Picked = item;
  result_ = item->Tag;
}

void DropDownMenu::MoveHighlight(MenuItem* item) {
  if (item == Highlight) return;
  MenuItem* old = Highlight;
  Highlight = item;
  const PointerHidden hidden;
  if (old != nullptr) DrawItem(old, RowOf(old), false);
  if (item != nullptr) DrawItem(item, RowOf(item), true);
}

Rect DropDownMenu::PlaceBox() {
  GUIKIT_EXPECT(Open != nullptr, "an open menu to place the box of");
  RowHeight = static_cast<Word>(StyleTextHeight(FullBlock) + kRowExtra);
  int widest = 0, items = 0;
  for (const MenuItem* item = Open->Items; item != nullptr; item = item->Next) {
    widest = std::max(widest, static_cast<int>(StyleTextWidth(item->Text)));
    ++items;
  }
  const int max_x = GetMaxX(), max_y = GetMaxY();
  const int width = std::min(widest + kTextIndent + kTextTrail + 1, max_x + 1);
  const int height = std::min(items * RowHeight + 2 * kBoxInset, max_y + 1);
  // Just below the caption; kept on the screen: pushed left from the right
  // edge, and above the bar when there is no room below it.
  int left = CaptionBox(Open).left;
  if (left + width - 1 > max_x) left = max_x - width + 1;
  left = std::max(left, 0);
  int top = Bounds.y2 + 1;
  if (top + height - 1 > max_y) {
    top = Bounds.y1 - height;
    if (top < 0 || top + height - 1 > max_y) top = max_y - height + 1;
  }
  RowCount = static_cast<Word>(std::min(items, (height - 2 * kBoxInset) / RowHeight));
  return {static_cast<Word>(left), static_cast<Word>(top), static_cast<Word>(left + width - 1),
          static_cast<Word>(top + height - 1)};
}

void DropDownMenu::DrawBox() {
  GUIKIT_EXPECT(Open != nullptr, "an open menu to draw the box of");
  const auto [x1, y1, x2, y2] = BoxBounds();
  const PointerHidden hidden;
  SetFillStyle(FillPattern, FillColor);
  Bar(x1, y1, x2, y2);
  DrawEdges(x1, y1, x2, y2, LightColor, ShadowColor);
  for (Word row = 0; row < RowCount; ++row)
    DrawItem(ItemAt(row), row, false);
}

void DropDownMenu::DrawItem(const MenuItem* item, Word row, bool highlighted) {
  GUIKIT_EXPECT(Open != nullptr && item != nullptr && row < RowCount,
                "an item on a row of the open menu's box");
  const int left = BoxBounds().x1 + kBoxInset, right = BoxBounds().x2 - kBoxInset;
  const int top = BoxBounds().y1 + kBoxInset + row * RowHeight;
  SetFillStyle(highlighted ? SolidFill : FillPattern, highlighted ? SelectColor : FillColor);
  Bar(static_cast<Integer>(left), static_cast<Integer>(top), static_cast<Integer>(right),
      static_cast<Integer>(top + RowHeight - 1));
  SelectTextStyle();
  const Rect row_rect = {static_cast<Word>(left), static_cast<Word>(top), static_cast<Word>(right),
                         static_cast<Word>(top + RowHeight - 1)};
  OutTextClipped(WordAdd(BoxBounds().x1, kTextIndent), static_cast<Word>(top + kTextDrop),
                 item->Text, row_rect,
                 !Enabled(item) ? kDisabledColor
                 : highlighted  ? LightColor
                                : Style.Color);
}

MenuBar::Box DropDownMenu::CaptionBox(const SubMenu* menu) const {
  Box box;
  box.left = WordAdd(Bounds.x1, kCaptionBoxIndent);
  box.top = WordAdd(Bounds.y1, 2);
  box.bottom = WordSub(Bounds.y2, 2);
  for (const MenuItem* e = Menus; e != nullptr; e = e->Next) {
    box.right =
        WordAdd(WordAdd(box.left, static_cast<Word>(StyleTextWidth(e->Text))), kCaptionBoxExtra);
    if (e == menu) return box;
    box.left = WordAdd(box.right, 1);
  }
  return box;
}

SubMenu* DropDownMenu::CaptionUnderPointer() const {
  for (MenuItem* e = Menus; e != nullptr; e = e->Next) {
    auto* menu = static_cast<SubMenu*>(e);
    const Box box = CaptionBox(menu);
    if (PointerIn({box.left, box.top, box.right, box.bottom})) return menu;
  }
  return nullptr;
}

bool DropDownMenu::PointerInBox() const {
  return Open != nullptr && PointerIn(BoxBounds());
}

MenuItem* DropDownMenu::ItemUnderPointer() const {
  if (Open == nullptr || RowCount == 0) return nullptr;
  const Word top = WordAdd(BoxBounds().y1, kBoxInset);
  const Rect rows = {WordAdd(BoxBounds().x1, kBoxInset), top, WordSub(BoxBounds().x2, kBoxInset),
                     static_cast<Word>(top + RowCount * RowHeight - 1)};
  if (!PointerIn(rows)) return nullptr;
  // MouseY counts from 1: the row under the pointer's pixel.
  return ItemAt(static_cast<Word>((MouseY() - 1 - top) / RowHeight));
}

MenuItem* DropDownMenu::ItemAt(Word row) const {
  MenuItem* item = Open != nullptr ? Open->Items : nullptr;
  for (; item != nullptr && row > 0; --row)
    item = item->Next;
  return item;
}

Word DropDownMenu::RowOf(const MenuItem* item) const {
  GUIKIT_EXPECT(Open != nullptr, "an open menu whose rows are counted");
  Word row = 0;
  for (const MenuItem* i = Open->Items; i != nullptr && i != item; i = i->Next)
    ++row;
  return row;
}

MenuItem* DropDownMenu::NextEnabled(const MenuItem* from, bool forward) const {
  if (RowCount == 0) return nullptr;
  // From no item, forward starts at the first row and backward at the last.
  int row = from != nullptr ? RowOf(from) : forward ? RowCount - 1 : 0;
  for (int step = 0; step < RowCount; ++step) {
    row = (row + (forward ? 1 : RowCount - 1)) % RowCount;
    MenuItem* item = ItemAt(static_cast<Word>(row));
    if (Enabled(item)) return item;
  }
  return nullptr;
}

SubMenu* DropDownMenu::Neighbour(bool forward) const {
  GUIKIT_EXPECT(Open != nullptr, "an open menu to go on from");
  SubMenu* before = nullptr;
  SubMenu* last = nullptr;
  for (MenuItem* e = Menus; e != nullptr; e = e->Next) {
    auto* menu = static_cast<SubMenu*>(e);
    if (e->Next == Open) before = menu;
    last = menu;
  }
  if (forward) return Open->Next != nullptr ? static_cast<SubMenu*>(Open->Next) : Menus;
  return before != nullptr ? before : last;
}

SubMenu* DropDownMenu::EntryForAltCode(std::uint8_t code) const {
  const char letter = AltLetter(code);
  if (letter == 0) return nullptr;
  for (MenuItem* e = Menus; e != nullptr; e = e->Next) {
    if (!e->Text.Empty() && Upper(e->Text[0]) == letter) return static_cast<SubMenu*>(e);
  }
  return nullptr;
}

void DropDownMenu::Done(std::uint8_t free) {
  CloseMenu();
  MenuBar::Done(free);
}

}  // namespace guikit
