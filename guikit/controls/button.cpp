/*
 * Draws a push button and turns clicks and keys into the command number it returns to its caller.
 * Init and Draw both go through Layout, which settles size, fill and Bounds before anything is
 * painted. Painting runs from DrawFrame to the frame lines and then the caption, because the
 * frame's fill wipes the text. Focused is shared state: the event and focus methods change it, and
 * each full repaint reads it for the frame colours.
 */
#include "guikit/controls/button.h"

#include <typeinfo>

#include "guikit/core/pointer_hidden.h"
#include "guikit/core/press_tracker.h"

namespace guikit {
namespace {

// Percent by which the automatic size exceeds the caption, and what is added
// to it first.
constexpr Word kWidthPercent = 20;
constexpr Word kHeightPercent = 50;

}  // namespace

// Until the button is shown only the request is stored. Layout passes the stored width in again on
// each Draw, so the fit then follows the current caption and client area.
void Button::SetWidth(Word w) {
  Width = w;
  if (Shown == 0) return;
  Width = FitSize(w, static_cast<Word>(StyleTextWidth(Caption)), TextMargin, kWidthPercent, X,
                  ClientWidth());
}

void Button::SetHeight(Word h) {
  Height = h;
  if (Shown == 0) return;
  Height = FitSize(h, static_cast<Word>(StyleTextHeight(Caption)), TextMargin, kHeightPercent, Y,
                   ClientHeight());
}

void Button::Layout() {
  LayoutPosition();
  SetWidth(Width);
  SetHeight(Height);
  // A zeroed field counts as unset: colour 0 and the highest colour both give way to ButtonColor,
  // and pattern 0 becomes SolidFill.
  if (!(FillColor > 0 && FillColor < GetMaxColor())) FillColor = ButtonColor;
  if (!(FillPattern >= 1 && FillPattern <= 8)) FillPattern = SolidFill;
  DefaultStyle();
  PlaceBounds();
}

void Button::Init(Word x, Word y, std::string_view caption, std::uint8_t command, Group* owner) {
  X = x;
  Y = y;
  Caption = caption;
  Command = command;
  Owner = owner;
  Layout();
  ShowFirstTime();
}

void Button::Draw() {
  Layout();
  if (Shown == 0) return;
  {
    const PointerHidden hidden;
    if (SaveUnderMoved()) RetakeSaveUnder();
  }
  DrawFrame(0);
}

// The caption is centred without a clip: the picture stays on the button
// only while the caption fits it.
bool Button::MovesAsImage(int dx, int dy) const {
  // A derived class may paint differently, so only an exact Button qualifies.
  if (typeid(*this) != typeid(Button) || Shown == 0 || Style.Direction != 0 ||
      !PatternMoves(FillPattern, dx, dy))
    return false;
  const Word width = static_cast<Word>(StyleTextWidth(Caption));
  const Word height = static_cast<Word>(StyleTextHeight(Caption));
  // Must stay the same centring as in SetCaption, or this test would judge a different text
  // position.
  const Word x = WordSub(MiddleX(), static_cast<Word>(static_cast<Word>(width * 50) / 100));
  const Word y = WordSub(MiddleY(), static_cast<Word>(static_cast<Word>(height * 50) / 100));
  // The sums are made in int so that they cannot wrap. The last pixel counts: x 100 with width 40
  // ends at 139.
  return x >= Bounds.x1 && y >= Bounds.y1 && int{x} + width - 1 <= int{Bounds.x2} &&
         int{y} + height - 1 <= int{Bounds.y2};
}

void Button::FollowImage() {
  // Brings Bounds up to date without painting or retaking the save-under, unlike Draw.
  Layout();
}

void Button::DrawFrame(std::uint8_t state) {
  {
    const PointerHidden hidden(Bounds);
    DrawFrameLines(state);
  }
  SetCaption(Caption);
}

void Button::DrawFrameLines(std::uint8_t state) {
  const auto [x1, y1, x2, y2] = Bounds;
  SetFillStyle(FillPattern, FillColor);
  Bar(x1, y1, x2, y2);
  SetColor(Focused != 0 ? 0 : LightColor);
  Rectangle(x1, y1, x2, y2);
  SetColor(Focused != 0 ? 0 : ShadowColor);
  Rectangle(WordAdd(x1, 1), WordAdd(y1, 1), WordSub(x2, 1), WordSub(y2, 1));
  if (state == 0) {
    // With any other FrameStyle the four lines keep the colour set for the rectangle above, so the
    // edge has no light and dark sides.
    if (FrameStyle == 0) SetColor(LightColor);
    Line(WordAdd(x1, 2), WordAdd(y1, 2), WordSub(x2, 2), WordAdd(y1, 2));
    Line(WordAdd(x1, 2), WordAdd(y1, 2), WordAdd(x1, 2), WordSub(y2, 2));
    if (FrameStyle == 0) SetColor(ShadowColor);
    Line(WordSub(x2, 2), WordAdd(y1, 2), WordSub(x2, 2), WordSub(y2, 2));
    Line(WordAdd(x1, 2), WordSub(y2, 2), WordSub(x2, 2), WordSub(y2, 2));
  } else {
    SetColor(ShadowColor);
    Line(WordAdd(x1, 2), WordAdd(y1, 2), WordSub(x2, 2), WordAdd(y1, 2));
    Line(WordAdd(x1, 2), WordAdd(y1, 2), WordAdd(x1, 2), WordSub(y2, 2));
    SetColor(LightColor);
    // Pressed, the light edge lies one pixel further out than when raised, over the inner
    // rectangle's right and bottom sides.
    Line(WordSub(x2, 1), WordAdd(y1, 1), WordSub(x2, 1), WordSub(y2, 1));
    Line(WordAdd(x1, 1), WordSub(y2, 1), WordSub(x2, 1), WordSub(y2, 1));
  }
}

void Button::SetCaption(std::string_view text) {
  Caption = text;
  if (Shown == 0) return;
  const PointerHidden hidden;
  SetFillStyle(FillPattern, ButtonColor);
  // An inset of 3 spares the three frame rings at offsets 0, 1 and 2.
  Bar(WordAdd(Bounds.x1, 3), WordAdd(Bounds.y1, 3), WordSub(Bounds.x2, 3), WordSub(Bounds.y2, 3));
  SelectTextStyle();
  SetColor(Style.Color);
  // Half the width, rounded down: 35 * 50 = 1750, and 1750 / 100 = 17.
  const Word half_width = static_cast<Word>(static_cast<Word>(TextWidth(Caption) * 50) / 100);
  const Word half_height = static_cast<Word>(static_cast<Word>(TextHeight(Caption) * 50) / 100);
  OutTextXY(WordSub(MiddleX(), half_width), WordSub(MiddleY(), half_height), Caption);
}

std::uint8_t Button::HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) {
  Handled = 0;
  if (Shown == 0 || Phase != EventPhase) return 0;
  if (ExtendedEvent == 1) {
    if (Code == LeftButton && MouseInside() && PressBeganNow()) {
      Handled = 1;
      // A press let go elsewhere is still handled, but yields 0 instead of the command.
      return TrackPress() ? Command : 0;
    }
    if (Code >= MoveUp && Code <= MoveRight && MouseInside()) {
      Handled = 1;
      return MoveCommand;
    }
    return Code;
  }
  if (Code == EnterKey) {
    Handled = 1;
    return Command;
  }
  if (Code == TabKey) {
    // A marked button gives Tab back with Handled still 0; an unmarked one takes the mark and
    // consumes the key.
    if (Focused == 1) {
      HideFocus();
      return TabKey;
    }
    ShowFocus();
    Handled = 1;
    return 0;
  }
  return Code;
}

bool Button::TrackPress() {
  const bool hit = guikit::TrackPress(Bounds, [this](bool on) { DrawFrame(on ? 1 : 0); });
  // Leaves the button raised whatever the last callback drew, before the command is returned.
  DrawFrame(0);
  return hit;
}

bool Button::HasFocusMark() const {
  return Shown != 0 && Focused != 0;
}

void Button::DropFocus() {
  if (HasFocusMark()) HideFocus();
}

void Button::TakeFocus(bool marked) {
  if (marked && Shown != 0 && Focused == 0) ShowFocus();
}

void Button::ShowFocus() {
  {
    const PointerHidden hidden;
    SetColor(0);
    Rectangle(WordAdd(Bounds.x1, 1), WordAdd(Bounds.y1, 1), WordSub(Bounds.x2, 1),
              WordSub(Bounds.y2, 1));
    Rectangle(Bounds.x1, Bounds.y1, Bounds.x2, Bounds.y2);
  }
  Focused = 1;
}

void Button::HideFocus() {
  Focused = 0;
  const PointerHidden hidden;
  // These colours must match the unfocused ones in DrawFrameLines, since only the two outer rings
  // are redrawn here.
  SetColor(LightColor);
  Rectangle(Bounds.x1, Bounds.y1, Bounds.x2, Bounds.y2);
  SetColor(ShadowColor);
  Rectangle(WordAdd(Bounds.x1, 1), WordAdd(Bounds.y1, 1), WordSub(Bounds.x2, 1),
            WordSub(Bounds.y2, 1));
}

}  // namespace guikit
