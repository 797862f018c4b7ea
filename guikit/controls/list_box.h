// A list box: a framed column of one-line items, one of them current. The
// arrow keys, Home, End, PgUp and PgDn, two arrow buttons at the foot of a
// scroll bar (shown only when not every item fits) and clicks on items move
// the current item; Tab, or a click on an item, puts a blue bar on it. Each
// such action hands MoveCommand or ClickCommand to the owner. The program
// can take items out and make an item current.
#pragma once

#include <cstdint>
#include <string_view>

#include "guikit/controls/control.h"
#include "guikit/core/pstring.h"

namespace guikit {

// One entry of a list box, a heap block. The list box that holds it rewrites
// its links and gives it back in its Done.
struct ListItem {
  // A new heap item with the text (cut at 255 characters) in front of next.
  static ListItem* Init(std::string_view text, ListItem* next);

  String Text;
  ListItem* Next = nullptr;  // the item below; null for the last one
  ListItem* Prev = nullptr;  // the item above; null for the first one
  Word Index = 0;            // position from the first item, from 1
};

class ListBox : public Control {
 public:
  // Takes the chain linked by Next (may be null) and shows it in reverse
  // order: its last item comes first.
  void Init(Word x, Word y, ListItem* items, Group* owner);
  // Puts the screen beneath back and gives back the save-under and every
  // item the list holds.
  void Done(std::uint8_t free) override;
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;
  void Draw() override;
  // The focus mark is the selection bar on the current row (a dotted
  // outline in an empty list); without it the current row has a dotted
  // outline.
  bool HasFocusMark() const override { return Shown != 0 && Focused != 0; }
  void DropFocus() override {
    if (HasFocusMark()) DrawCurrent(1);
    Focused = 0;
  }
  void TakeFocus(bool marked) override {
    if (marked && Shown != 0 && Focused == 0) DrawSelection();
  }
  // The wheel over the list scrolls it three rows a notch, as far as its
  // ends; the scroll bar follows and the current item stays what it is,
  // also when it scrolls out of sight (a key or an arrow that moves it
  // brings it back first).
  bool TurnWheel(int notches) override;

  // Puts a new item in front of the list, makes it the current item and
  // shows the list from its first row again.
  void Add(std::string_view text);
  // Changes made by the program: each gives the heap back every item it
  // takes out, keeps the top row, the scroll bar and the numbering right,
  // repaints the list once when shown, and hands no command to the owner.
  // Takes out the current item; the next one becomes current (the one
  // before it when it was the last).
  void RemoveCurrent();
  // Takes out the item at the position (from 1); a position past the end
  // changes nothing. The current item stays current unless it is the one
  // taken out.
  void RemoveItem(Word index);
  // Takes out every item.
  void RemoveAll();
  // Makes the item at the position (from 1) current, scrolling the list as
  // little as it takes to show it; a position past the end changes nothing.
  void SelectItem(Word index);

  // The current item's text and position; empty and 0 for an empty list.
  String GetText() const { return CurrentItem != nullptr ? CurrentItem->Text : String(); }
  Word GetIndex() const { return CurrentItem != nullptr ? CurrentItem->Index : 0; }
  // How many items, counted from the first one, have a row in the box.
  Word FitCount() const;

  // Setters store a value and replace an invalid one by its default. The
  // size is validated only once the list box is shown.
  void SetWidth(Word w);
  void SetHeight(Word h);
  void SetX(Word v);
  void SetY(Word v);
  void SetFillColor(std::uint8_t c) { FillColor = (c > 0 && c < GetMaxColor()) ? c : FieldColor; }
  void SetFillPattern(std::uint8_t p) { FillPattern = (p > 0 && p < 9) ? p : 1; }
  // Styles 0 to 3; another value leaves the style as it was.
  void SetFrameStyle(std::uint8_t s) {
    if (s <= 3) FrameStyle = s;
  }
  void SetStyle(TextStyle s);

  std::uint8_t MoveCommand = 0;   // result of an arrow key or arrow button
  std::uint8_t ClickCommand = 0;  // result of a click that picked an item
  Word TextRight = 0;             // item text stays left of it; the scroll bar's left edge
  std::uint8_t HasScrollBar = 0;
  std::uint8_t FillColor = 0;
  std::uint8_t FillPattern = 0;
  std::uint8_t FrameStyle = 0;  // 0 raised ridge, 1 double black, 2 and 3 the current colour
  std::uint8_t Focused = 0;
  // 1 while the wheel has scrolled the current item out of sight: a repaint
  // (a move of the window) keeps the rows the wheel brought up.
  std::uint8_t Scrolled = 0;
  ListItem* Items = nullptr;  // the first item
  ListItem* CurrentItem = nullptr;
  ListItem* TopItem = nullptr;  // the item in the first row
  Word ItemCount = 0;
  Word TextLeft = 0;  // left edge of the selection bar
  Word RowY = 0;      // top of the current item's row; 0 until the first layout

 protected:
  void Layout();
  void Renumber();
  // Puts the item in front of the list.
  void PutInFront(ListItem* item);
  // After a layout: the top row and the highlight row follow the current item.
  void PlaceCurrentRow(bool first_layout);

  void DrawFrame();
  // The face and the edges, without the rows and the scroll bar.
  void DrawFrameLines();
  void DrawItems();
  // The current row on the selection bar.
  void DrawSelection();
  // The current row without highlight, with a dotted outline when dotted = 1.
  void DrawCurrent(std::uint8_t dotted);
  // The trough with the thumb, which shows where the visible rows are, and
  // the two arrow buttons at its foot.
  void DrawScrollBar();
  void DrawThumb();
  // State 0 raised, 1 pressed.
  void DrawUpButton(std::uint8_t state) { DrawArrowButton(UpButton(), state, kUpArrow); }
  void DrawDownButton(std::uint8_t state) { DrawArrowButton(DownButton(), state, kDownArrow); }

  // Without a scroll bar TextRight + 1 lies right of x2 - 3: no pointer
  // position is on an arrow button then.
  bool MouseInUpButton() const { return PointerIn(UpButton()); }
  bool MouseInDownButton() const { return PointerIn(DownButton()); }
  // Shows the button pressed for 100 ms; true when the pointer is still on it.
  bool PressUpButton() { return PressArrowButton(UpButton(), kUpArrow); }
  bool PressDownButton() { return PressArrowButton(DownButton(), kDownArrow); }
  // Waits for the release and makes the row under the pointer current; true
  // when the pointer was on a row.
  bool PickAtMouse();
  void LineUp();
  void LineDown();

 private:
  // The font's triangles pointing right and left; turned a quarter turn they
  // point up and down.
  static constexpr char kUpArrow = '\x10';
  static constexpr char kDownArrow = '\x11';

  std::uint8_t HandleClick(std::uint8_t& Handled);
  // Makes the list its owner's Current view, the focus mark moving to it as
  // a Tab would move it.
  void BecomeCurrent();
  std::uint8_t HandleTab(std::uint8_t& Handled);
  Word LineHeight() const { return static_cast<Word>(StyleTextHeight(FullBlock)); }
  bool RowFits(Word top) const { return WordAdd(top, LineHeight()) < WordSub(Bounds.y2, 2); }
  Rect UpButton() const {
    return {WordAdd(TextRight, 1), WordSub(Bounds.y2, 40), WordSub(Bounds.x2, 3),
            WordSub(Bounds.y2, 22)};
  }
  Rect DownButton() const {
    return {WordAdd(TextRight, 1), WordSub(Bounds.y2, 20), WordSub(Bounds.x2, 3),
            WordSub(Bounds.y2, 3)};
  }
  void DrawArrowButton(const Rect& r, std::uint8_t state, char glyph) const;
  bool PressArrowButton(const Rect& r, char glyph);
  // The current row's bar in fill, its outline, and its text in ink.
  void DrawCurrentRow(std::uint8_t fill, bool bar, bool outline, std::uint8_t ink);
  void DrawItemText(const String& text, Word y, std::uint8_t ink) const;
  void ReleaseItems();
  ListItem* ItemAt(Word index) const;
  // Makes item current and repaints, scrolled as little as it takes.
  void MakeCurrent(ListItem* item);
  // Home, End, PgUp and PgDn: the first item, the last one, a page of rows
  // up or down.
  void JumpTo(EventCode key);
  // Scrolls back so that no row is left empty while items above the top
  // row are hidden.
  void PullBackTop();
  // Whether the current item has a row in sight.
  bool CurrentShown() const;
  // Brings a current item scrolled out of sight back, as a repaint does.
  void ShowCurrentRow();
};

}  // namespace guikit
