// A one-line text entry field: a sunken rectangle showing an editable text of
// at most 255 characters on a grid of equal cells, with a block cursor. The
// visible part scrolls one character at a time; a filter decides which typed
// characters are taken. Every consumed key hands Command to the owner; Tab
// switches the focus, and with it the cursor, on and off. Ctrl+C copies the
// text to the machine's clipboard, Ctrl+X copies and clears it, and Ctrl+V
// types the clipboard's text at the cursor.
//
// In the right layout (Alignment = 1) the text is anchored at its end: the
// last character sits in the rightmost cell, FirstVisible is the length, and
// the cursor stands on the character that the next typed one follows
// (CursorPos 0: in front of the first character).
#pragma once

#include <cstdint>

#include "guikit/controls/control.h"
#include "guikit/core/pstring.h"

namespace guikit {

class InputLine : public Control {
 public:
  void Init(Word x, Word y, std::string_view text, Group* owner);
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;
  void Draw() override;
  // The focus mark is the cursor: it shows exactly while the line is its
  // owner's Current view.
  bool HasFocusMark() const override { return Shown != 0 && Focused != 0; }
  void DropFocus() override;
  void TakeFocus(bool marked) override;

  // Setters never fail: an invalid value is replaced by its default.
  void SetX(Word v);
  void SetY(Word v);
  void SetWidth(Word w);
  void SetHeight(Word h);
  void SetFillColor(std::uint8_t c);
  void SetFillPattern(std::uint8_t p);
  void SetFilter(std::uint8_t f);
  void SetStyle(TextStyle s);
  // Replaces the text, puts the cursor back on its start and, when shown,
  // repaints the inside of the field.
  void SetText(std::string_view s);
  String GetText() const { return Text; }
  std::uint8_t TextLength() const { return Text.Length(); }

  std::uint8_t Command = 0;    // result of every consumed key
  std::uint8_t Alignment = 0;  // 0 laid out from the left, 1 from the right
  std::uint8_t Filter = 0;     // which typed characters are taken
  std::uint8_t Flat = 0;       // 0 sunken frame; otherwise a flat dark one
  std::uint8_t FillColor = 0;
  std::uint8_t FillPattern = 0;
  String Text;
  Word CursorX = 0;            // x of the cursor's cell
  Word TextY = 0;              // top of the text
  Word FirstVisible = 0;       // text position (1-based) in the first cell
  std::uint8_t CursorPos = 0;  // text position under the cursor
  std::uint8_t Focused = 0;

 protected:
  void Layout();
  void DrawFrame();
  // Clears the inside and draws the characters from position from on, then
  // the cursor of a focused line.
  void DrawText(std::uint8_t from);
  void DrawTextCells(std::uint8_t from);
  void ShowCursor() { DrawCursor(true); }
  void HideCursor() { DrawCursor(false); }
  // The cursor keys; End goes behind the last character (on it, for a full
  // text).
  void CursorLeft() { MoveTo(Point() - 1); }
  void CursorRight() { MoveTo(Point() + 1); }
  void CursorHome() { MoveTo(0); }
  void CursorEnd() { MoveTo(TextLength()); }
  // Delete: removes the character under the cursor (in the right layout the
  // one behind it).
  void DeleteChar();

 private:
  std::uint8_t HandleExtendedKey(std::uint8_t code, std::uint8_t& handled);
  std::uint8_t HandleClick(std::uint8_t& handled);
  std::uint8_t HandleTab(std::uint8_t& handled);
  // Backspace: removes the character in front of the cursor (in the right
  // layout the one under it).
  void DeleteCharBefore();
  // Typing: c after the filter's change, unless the filter refuses it or the
  // text is full.
  void TypeChar(std::uint8_t c);
  // Ctrl+X: the text to the clipboard, and an empty line.
  void Cut();
  // Ctrl+V: the clipboard's characters at the cursor, each as if typed.
  void Paste();
  // Repaints the text from the scroll position and shows the cursor.
  void Redraw();
  // The cursor on the text's start (behind its end in the right layout):
  // Init and SetText only.
  void ResetCursor();
  void KeepCursor();

  // Both layouts edit at an insertion point, the 0-based index where a
  // typed character goes: in the left layout the cursor stands on the
  // character there, in the right one on the character in front of it.
  int Point() const { return RightLayout() ? CursorPos : CursorPos - 1; }
  // Puts the insertion point at point, as far as the cursor can go,
  // scrolls to it and repaints.
  void MoveTo(int point);
  // The same without the repaint.
  void Place(int point);
  // After an edit: repaints the cells from text position from on, when the
  // scroll position (first_before) stayed and the layout allows; the whole
  // text otherwise. last_before is LastShown() before the edit.
  void RedrawFrom(std::uint8_t from, Word first_before, int last_before);
  int LastShown() const;
  // The cursor drawn, or the cell under it painted back.
  void DrawCursor(bool shown);
  // Left layout: CursorX from the cursor's position and the scroll position.
  void PlaceCursor();
  // Left layout: scrolls back so that the cells stay filled.
  void PullBack();

  bool cursor_drawn_ = false;  // the cursor is on the screen
  bool RightLayout() const { return Alignment == 1; }
  Word CellWidth() const;
  // The area inside the frame, where text and cursor are drawn.
  Rect Inside() const;
  // Cells that DrawText fills in the left layout, and in the right one.
  Word VisibleCells() const;
  Word VisibleCellsFromRight() const;
  // x of the rightmost cell, and of the cell showing position pos, in the
  // right layout.
  Word LastCellX() const;
  Word RightCellX(std::uint8_t pos) const;
  std::uint8_t LastPosition() const;
};

}  // namespace guikit
