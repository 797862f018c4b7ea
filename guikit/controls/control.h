// What every control repeats: its place inside the owner's bounds, the
// save-under it keeps of the screen beneath it, and the pointer test.
#pragma once

#include <cstdint>
#include <string_view>

#include "guikit/core/save_under.h"
#include "guikit/core/view.h"

namespace guikit {

class Control : public View {
 public:
  // Ends the control: puts back the screen beneath it and, with free != 0,
  // gives its memory back.
  void Done(std::uint8_t free) override;

  // True when the pointer lies on the control's rectangle, edges included.
  bool MouseInside() const;

  Rect OwnerBounds;            // copy of the owner's Bounds, refreshed by every layout
  Rect Bounds;                 // the control's rectangle on the screen
  Word X = 0, Y = 0;           // top-left corner, from (OX1, OY1)
  Word Width = 0, Height = 0;  // requested size; 0 for the automatic one
  TextStyle Style;
  std::uint8_t Shown = 0;
  Rect SaveOffsets;        // X1 - OX1, Y1 - OY1, OX2 - X2, OY2 - Y2 when saved
  Group* Owner = nullptr;  // not owned
  // The screen beneath Bounds. A control is built in a heap block of its
  // size: the fields of the kinds of control follow in the save-under's
  // spare bytes, so that their blocks keep the sizes the programs count on.
  [[no_unique_address]] SaveUnder Save;

 protected:
  // OwnerBounds := the owner's Bounds, or the whole screen from (1, 1)
  // without an owner.
  void CopyOwnerBounds();
  // CopyOwnerBounds; then X and Y fall back to 1 when they do not lie inside
  // the owner's client area: 0 < X < its width, 0 < Y < its height.
  void LayoutPosition();
  // The owner's client area's width and height (OX2 - OX1, OY2 - OY1): the
  // limits of a control's place and size, so that nothing it draws reaches
  // outside its window.
  Word ClientWidth() const { return WordSub(OwnerBounds.x2, OwnerBounds.x1); }
  Word ClientHeight() const { return WordSub(OwnerBounds.y2, OwnerBounds.y1); }
  // Bounds from the position and the size.
  void PlaceBounds();
  // The automatic-size rule of the controls, in 16-bit unsigned arithmetic:
  // t := text + extra, enlarged by percent; a request over half of t that
  // ends inside limit (measured from the client area's corner, as position
  // is) stays, otherwise t, cut at limit; nothing from a position at or
  // beyond limit.
  static Word FitSize(Word request, Word text, Word extra, Word percent, Word position, Word limit);
  // When the text colour is 0 the style becomes the default one in InkColor.
  void DefaultStyle();
  // Selects the control's font, direction and size.
  void SelectTextStyle() const;
  // The text's width and height in the control's style; the text style that
  // drawing uses stays as it was.
  Integer StyleTextWidth(std::string_view text) const;
  Integer StyleTextHeight(std::string_view text) const;

  // The end of every Init: Shown := 1, the save-under of Bounds taken with
  // the pointer hidden, then Draw through the table.
  void ShowFirstTime();
  // The start of every Done: when shown, the screen beneath is put back with
  // the pointer hidden, the save-under released, and Shown := 0.
  void Withdraw();

  // Takes the save-under of Bounds and notes its offsets.
  void TakeSaveUnder();
  // True when the rectangle moved inside its owner or changed its size since
  // the save-under was taken.
  bool SaveUnderMoved() const;
  // Puts the old save-under back and takes a new one of the current place.
  void RetakeSaveUnder();
  // Puts the save-under back where the control now is and releases it.
  void RestoreSaveUnder();

  // For the kinds that move as images: whether a fill in the pattern looks
  // the same moved by (dx, dy), the patterns lying on the screen's 8x8 grid.
  static bool PatternMoves(std::uint8_t pattern, int dx, int dy);
  // The object's own bytes, as PictureState gives them.
  template <class T>
  static std::span<const std::byte> BytesOf(const T* self) {
    return {reinterpret_cast<const std::byte*>(self), sizeof(T)};
  }

  Word MiddleX() const { return static_cast<Word>(Bounds.x1 + Bounds.x2) / 2; }
  Word MiddleY() const { return static_cast<Word>(Bounds.y1 + Bounds.y2) / 2; }

 private:
  Rect CurrentOffsets() const;
  void PutBackAt(const Rect& offsets);
};

}  // namespace guikit
