// A check box: a small square box, crossed while the box is checked, with a
// caption to its right. A click released over it, or Space while it is its
// group's Current child, toggles it and hands its command to the owner; Tab
// switches a dotted outline round the caption on and off.
#pragma once

#include <cstdint>
#include <string_view>

#include "guikit/controls/choice_control.h"
#include "guikit/core/pstring.h"

namespace guikit {

class CheckBox : public ChoiceControl {
 public:
  void Init(Word x, Word y, std::string_view caption, std::uint8_t command, Group* owner);
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;
  bool MovesAsImage(int dx, int dy) const override;
  std::span<const std::byte> PictureState() const override { return BytesOf(this); }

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
