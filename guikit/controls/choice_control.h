// What the check box and the radio group share: rows of a mark and a
// caption, each row 16 pixels high with the 8x8 font, the grey of a disabled
// control, the press on a row and the focus mark.
#pragma once

#include <cstdint>
#include <string_view>

#include "guikit/controls/control.h"

namespace guikit {

class ChoiceControl : public Control {
 public:
  void Draw() override;
  void FollowImage() override;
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
  // A mark is this many pixels square.
  static constexpr Word kMarkSize = 9;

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
  // For the kinds that move as images: solid fills, and captions and marks
  // kept inside the rows.
  bool ChoiceMovesAsImage() const { return Shown != 0 && Style.Direction == 0; }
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

}  // namespace guikit
