// A radio group: a column of captions, each with a diamond mark, exactly one
// of them chosen (its diamond filled). A click released over an item chooses
// it; while the group is its window's Current child, Up and Left choose the
// item above, Down and Right the one below. Each change hands the group's
// command to the owner. The group is one stop of the Tab walk, with a dotted
// outline round the chosen caption as its focus mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "guikit/controls/choice_control.h"
#include "guikit/core/pstring.h"

namespace guikit {

class RadioGroup : public ChoiceControl {
 public:
  static constexpr std::size_t kMaxItems = 8;

  // The items from the top down; those past kMaxItems are left out. The
  // item Chosen names (the first one in zeroed storage) starts chosen.
  void Init(Word x, Word y, std::initializer_list<std::string_view> items, std::uint8_t command,
            Group* owner);
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;
  bool MovesAsImage(int dx, int dy) const override;
  std::span<const std::byte> PictureState() const override { return BytesOf(this); }

  // Chooses the item, from 0; an index past the last item chooses the
  // first. A shown group repaints the two rows; no command is handed out.
  void SetChosen(Word index);
  Word GetChosen() const { return Chosen; }

  String Items[kMaxItems];
  Word Count = 0;   // how many items
  Word Chosen = 0;  // the chosen item, from 0

 protected:
  void Layout() override;
  Word RowCount() const override { return Count; }
  std::string_view RowCaption(Word row) const override { return Items[row]; }
  Word FocusRow() const override { return Chosen; }
  void DrawMark(Word row, bool pressed) override;

 private:
  // SetChosen when the index differs from Chosen; the command when it did.
  std::uint8_t Choose(Word index);
};

}  // namespace guikit
