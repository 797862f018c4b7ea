// A static text panel: a filled rectangle showing one line of text, cut at
// its right edge, or a grid of character cells that wraps from row to row.
// It takes no input: Tab and clicks pass over it.
#pragma once

#include <cstdint>

#include "guikit/controls/control.h"
#include "guikit/core/pstring.h"

namespace guikit {

class Label : public Control {
 public:
  void Init(Word x, Word y, std::string_view text, Group* owner);
  void Draw() override;
  bool MovesAsImage(int dx, int dy) const override;
  void FollowImage() override;
  std::span<const std::byte> PictureState() const override { return BytesOf(this); }
  // A label takes no event: it hands each one back while it is shown.
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;
  bool SkippedByTab() const override { return true; }

  // Store a requested size (0 for the automatic one, from the text); on a
  // shown label the size rule applies at once and the next Draw shows it.
  // The size never exceeds the room left in the owner's client area, and it
  // stays when the text changes.
  void SetWidth(Word w);
  void SetHeight(Word h);
  // Replaces the text and repaints the inside of the panel, which keeps its
  // size: the text is cut to it.
  void SetText(std::string_view text);

  std::uint8_t MultiLine = 0;  // 0 one line, 1 character grid, other: no text
  std::uint8_t FillColor = 0;
  std::uint8_t FillPattern = 0;
  String Text;

 protected:
  void Layout();
  void DrawFrame();
  void DrawLine();
  void DrawGrid();

 private:
  bool sized_ = false;  // the size rule has run
};

}  // namespace guikit
