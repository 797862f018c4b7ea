/*
 * Forwards the drawing calls to the framebuffer of the current machine, which is looked up anew on
 * each call, so a machine must exist before anything is drawn. Colour, fill, line and text
 * settings stay in that framebuffer and act on later drawing until they are set again. InitGraph
 * opens the driver's screen and records the outcome for GraphResult; the size and colour limits
 * are constants that can be asked for at any time.
 */
#include "guikit/core/graphics.h"

#include "guikit/machine/machine.h"

namespace guikit {
namespace {

platform::Framebuffer& Screen() {
  return platform::TheMachine().screen;
}

// Holds the outcome of the last InitGraph. Reading it through GraphResult does not reset it.
Integer graph_result = grOk;

}  // namespace

Integer RegisterBGIdriver(Integer driver) {
  return driver;
}

// The values passed in are not read. On failure driver becomes grNotDetected, while mode and the
// machine's graphics flag stay as they were.
void InitGraph(Integer& driver, Integer& mode, std::string_view /*path*/) {
  platform::Machine& machine = platform::TheMachine();
  if (!machine.driver().OpenScreen()) {
    graph_result = grNotDetected;
    driver = grNotDetected;
    return;
  }
  machine.graphics_mode = true;
  machine.screen.Reset();
  graph_result = grOk;
  driver = EgaVgaDriver;
  mode = 2;  // 640x480, 16 colours
}

Integer GraphResult() {
  return graph_result;
}

// Columns count from 0, so a screen 640 wide gives 639.
Integer GetMaxX() {
  return platform::kScreenWidth - 1;
}
Integer GetMaxY() {
  return platform::kScreenHeight - 1;
}
Word GetMaxColor() {
  return platform::kMaxColor;
}

void SetColor(Word color) {
  Screen().SetColor(color);
}
void SetFillStyle(Word pattern, Word color) {
  Screen().SetFillStyle(pattern, color);
}
void SetLineStyle(Word style, Word pattern, Word thickness) {
  Screen().SetLineStyle(style, pattern, thickness);
}
void SetTextStyle(Word font, Word direction, Word size) {
  Screen().SetTextStyle(font, direction, size);
}

Word GetTextDirection() {
  return static_cast<Word>(Screen().TextDirection());
}

TextSettings GetTextSettings() {
  const platform::Framebuffer& screen = Screen();
  return {static_cast<Word>(screen.TextFont()), static_cast<Word>(screen.TextDirection()),
          static_cast<Word>(screen.TextSize())};
}

void Bar(Integer x1, Integer y1, Integer x2, Integer y2) {
  Screen().Bar(x1, y1, x2, y2);
}
void Line(Integer x1, Integer y1, Integer x2, Integer y2) {
  Screen().Line(x1, y1, x2, y2);
}
void Rectangle(Integer x1, Integer y1, Integer x2, Integer y2) {
  Screen().Rectangle(x1, y1, x2, y2);
}

Integer TextWidth(std::string_view text) {
  return static_cast<Integer>(Screen().TextWidth(text));
}
Integer TextHeight(std::string_view text) {
  return static_cast<Integer>(Screen().TextHeight(text));
}
void OutTextXY(Integer x, Integer y, std::string_view text) {
  Screen().OutTextXY(x, y, text);
}
void OutTextFilled(Integer x, Integer y, std::string_view text) {
  Screen().OutTextFilled(x, y, text);
}

void DrawEdges(Word x1, Word y1, Word x2, Word y2, Word top_left, Word bottom_right) {
  SetColor(top_left);
  // The Word coordinates turn into signed ones here: a left edge of 65535, from 0 minus 1, arrives
  // as -1.
  Line(x1, y1, x2, y1);
  Line(x1, y1, x1, y2);
  // This colour is still the current one after the call.
  SetColor(bottom_right);
  Line(x1, y2, x2, y2);
  Line(x2, y1, x2, y2);
}

std::size_t ImageSize(Integer x1, Integer y1, Integer x2, Integer y2) {
  return platform::Framebuffer::ImageSize(x1, y1, x2, y2);
}
void GetImage(Integer x1, Integer y1, Integer x2, Integer y2, void* buffer) {
  Screen().GetImage(x1, y1, x2, y2, buffer);
}
void PutImage(Integer x, Integer y, const void* buffer, Word mode) {
  Screen().PutImage(x, y, buffer, mode);
}

bool MoveImageUnder(void* image, int x, int y, int dx, int dy) {
  return Screen().MoveUnder(image, x, y, dx, dy);
}

}  // namespace guikit
