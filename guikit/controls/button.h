// A push button: a raised rectangle with a centred caption. A click released
// over it, or Enter while it is its group's Current child, hands its command
// number to the owner; Tab switches a black focus highlight on and off.
#pragma once

#include <cstdint>

#include "guikit/controls/control.h"
#include "guikit/core/pstring.h"

namespace guikit {

class Button : public Control {
 public:
  void Init(Word x, Word y, std::string_view caption, std::uint8_t command, Group* owner);
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;
  void Draw() override;
  // The focus mark is the black highlight.
  bool HasFocusMark() const override;
  void DropFocus() override;
  void TakeFocus(bool marked) override;
  bool MovesAsImage(int dx, int dy) const override;
  void FollowImage() override;
  std::span<const std::byte> PictureState() const override { return BytesOf(this); }

  // The size requests; 0 asks for the automatic size. A request is kept when
  // it is more than half the automatic size and ends inside the owner's
  // client area, otherwise the automatic size replaces it. It is validated
  // once the button is shown; the next Draw shows the new size.
  void SetWidth(Word w);
  void SetHeight(Word h);
  // Replaces the caption and repaints the face.
  void SetCaption(std::string_view text);

  std::uint8_t MoveCommand = 0;  // result while the pointer moves over the button
  std::uint8_t Command = 0;      // result when the button is activated
  String Caption;
  std::uint8_t FillColor = 0;
  std::uint8_t FillPattern = 0;
  std::uint8_t FrameStyle = 0;  // 0 raised edge; otherwise the inner frame's colour
  std::uint8_t Focused = 0;

 protected:
  void Layout();
  // State 0 raised, 1 pressed: the frame, then the caption.
  void DrawFrame(std::uint8_t state);
  // The face and the edges of the frame.
  void DrawFrameLines(std::uint8_t state);
  // Follows a press until the left button is let go; true when it was let go
  // over the button.
  bool TrackPress();
  void ShowFocus();
  void HideFocus();
};

}  // namespace guikit
