// A check box: a small square box, crossed while the box is checked, with a
// caption to its right. A click released over it, or Space while it is its
// group's Current child, toggles it and hands its command to the owner; Tab
// switches a dotted outline round the caption on and off.
//
// ChoiceControl is what the check box and the radio group share: rows of a
// mark and a caption, each row 16 pixels high with the 8x8 font, the grey of
// a disabled control, the press on a row and the focus mark.
#pragma once

#include <cstdint>
#include <string_view>

#include "guikit/controls/control.h"
#include "guikit/core/pstring.h"

namespace guikit {

class ChoiceControl : public Control {
 public:
  void Draw() override;
  // The focus mark is the dotted outline round a caption.
  bool HasFocusMark() const override { return Shown != 0 && Focused != 0; }
  void DropFocus() override;
  void TakeFocus(bool marked) override;
  // A disabled control is no stop of the Tab walk.
  bool SkippedByTab() const override { return Disabled != 0; }

  // 1 greys the control out: it takes no event and loses its focus mark;
  // 0 gives it back. Repaints a shown control.
  void SetDisabled(std::uint8_t disabled);

  std::uint8_t Command = 0;    // handed to the owner at each change
  std::uint8_t FillColor = 0;  // background; 0 or an invalid one is WindowColor
  std::uint8_t Disabled = 0;
  std::uint8_t Focused = 0;

 protected:
  // The rows and what they show.
  virtual Word RowCount() const = 0;
  virtual std::string_view RowCaption(Word row) const = 0;
  // The row whose caption carries the focus mark.
  virtual Word FocusRow() const = 0;
  // Paints the 9 x 9 mark of the row; pressed while the left button is held
  // over the row.
  virtual void DrawMark(Word row, bool pressed) = 0;

  // Brings the settings into range and computes Bounds. The automatic size
  // holds every row: the widest caption plus 18 pixels for the mark and the
  // outline, and 16 pixels a row.
  virtual void Layout();
  // Repaints one row: its background, mark, caption and, on the focus row
  // while Focused, the outline.
  void DrawRow(Word row);
  // The row's rectangle, cut at the bottom of Bounds.
  Rect RowRect(Word row) const;
  // The top-left corner of the row's mark; whether the mark lies inside
  // Bounds, so that it may be drawn.
  Word MarkX() const { return WordAdd(Bounds.x1, 2); }
  Word MarkY(Word row) const;
  bool MarkFits(Word row) const;
  // The row under the pointer, or RowCount() when the pointer is on none.
  Word RowUnderPointer() const;
  // Follows a press of the left button on the row, showing its mark
  // pressed while the pointer is over the row; true when it was let go
  // there.
  bool TrackRowPress(Word row);
  // The Tab answer of a control that takes the focus: the first Tab shows
  // the outline and is taken, the next one hides it and is handed back.
  std::uint8_t AnswerTab(std::uint8_t& Handled);

  // The colours of a mark: its frame, its field and what is drawn in it.
  struct MarkColors {
    std::uint8_t frame, field, ink;
  };
  MarkColors MarkColorsFor(bool pressed) const;

 private:
  Word RowPitch() const;
  void ShowFocus();
  void HideFocus();
};

class CheckBox : public ChoiceControl {
 public:
  void Init(Word x, Word y, std::string_view caption, std::uint8_t command, Group* owner);
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;

  // 1 checks the box (any value but 0 does), 0 clears it; a shown box
  // repaints its mark. No command is handed out.
  void SetChecked(std::uint8_t checked);
  // Replaces the caption and repaints its row, cut to the rectangle; the
  // next Draw lays the size out again, as a button's does.
  void SetCaption(std::string_view text);

  String Caption;
  std::uint8_t Checked = 0;  // 1 while the box is checked

 protected:
  void Layout() override;
  Word RowCount() const override { return 1; }
  std::string_view RowCaption(Word /*row*/) const override { return Caption; }
  Word FocusRow() const override { return 0; }
  void DrawMark(Word row, bool pressed) override;
};

}  // namespace guikit
