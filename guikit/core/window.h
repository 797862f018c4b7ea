// The window: a raised rectangle with a title bar, a close box and a client
// area for controls. It keeps the screen beneath it, so that moving or closing
// it puts back what was there. Dragged by the title bar, closed by the box.
#pragma once

#include <cstdint>

#include "guikit/core/pstring.h"
#include "guikit/core/save_under.h"
#include "guikit/core/view.h"

namespace guikit {

class Window : public Group {
 public:
  ~Window() override;
  void Init(Integer x, Integer y, std::string_view title);
  void Done(std::uint8_t free) override;
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;
  void Draw() override;

  // Setters store a validated value; Draw applies it. A width narrower than
  // the title bar needs (24) is refused.
  void SetX(Word v);
  void SetY(Word v);
  void SetWidth(Word v);
  void SetHeight(Word v);
  void SetBodyColor(std::uint8_t c);
  void SetFillPattern(std::uint8_t p);
  // Stores the title and, when shown, repaints the title bar with its lines.
  void SetTitle(std::string_view s);
  // Moves the window and redraws it; its size stays. A window whose picture
  // is still the one it painted, with children that agree, moves it as an
  // image instead of painting it again: the picture comes out the same.
  void MoveTo(Word x, Word y);

  bool MouseInWindow() const;
  bool MouseInTitleBar() const;
  bool MouseInCloseBox() const;

  std::uint8_t Framed = 0;
  String Title;
  Word Left = 0, Top = 0, Right = 0, Bottom = 0;
  Word X = 0, Y = 0, Width = 0, Height = 0;
  Word TitleLeft = 0, TitleTop = 0, TitleRight = 0, TitleBottom = 0;
  Word TitleTextY = 0;
  Word TitleHeight = 0;
  std::uint8_t BodyColor = 0;
  std::uint8_t FillPattern = 0;
  SaveUnder Save;  // the screen beneath, in two halves for a large window
  Word GripX = 0, GripY = 0;
  Word LastX = 0, LastY = 0;
  std::uint8_t Shown = 0;

 protected:
  // Works out the place, size and title bar from the settings; draws
  // nothing, so that Draw, which follows, paints the window once.
  void Layout();
  // The title bar's place and height, from the window's corners.
  void PlaceTitle();
  bool SplitSave() const;
  // The move of MoveTo as an image, from the rectangle `from`; false when it
  // would not give the picture a repaint gives, to paint it instead.
  bool MoveAsImage(const Rect& from);
  void TakeSaveUnder();
  void PutBackSaveUnder();
  void DrawFrame();
  // The bar with the title, then the black lines round it that it covered.
  void DrawTitleBar();
  void DrawTitleLines();
  void DrawCloseBox(std::uint8_t state);
  void DrawInnerFrame();
  // Follows a press on the close box; true when it was let go over it.
  bool TrackCloseBox();
  Rect CloseBox() const;
  Rect WindowRect() const;
  Rect TitleBarRect() const;
  void StartDrag();
  void DragTo(Word x, Word y);
};

}  // namespace guikit
