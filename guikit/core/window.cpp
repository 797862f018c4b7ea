#include "guikit/core/window.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "guikit/core/clipped_text.h"
#include "guikit/core/pointer_hidden.h"
#include "guikit/core/press_tracker.h"
#include "guikit/machine/diagnostics.h"
#include "guikit/machine/machine.h"

namespace guikit {
namespace {

constexpr std::uint32_t kSplitArea = 87000;
// The narrowest window that holds its title bar: three pixels of frame left
// of it, one column of bar to hold when dragging, and the twenty pixels of
// the line and the close box right of it.
constexpr Word kMinWidth = 24;

// A size the program asked for that the window could not take: said once, on
// standard error, with the place it was measured at and what was used.
void ReportSize(const char* what, Word asked, Word used, Word x, Word y) {
  // Before Init the window has no place yet: X is 0 only then.
  const std::string at = x == 0 ? std::string("on the screen")
                                : "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  platform::Report(std::string("a window ") + what + " of " + std::to_string(asked) +
                   " does not fit " + at + "; " +
                   (used == asked ? std::string("it runs off the screen")
                                  : "it is " + std::to_string(used) + " instead"));
}

// What a window knows of the picture it painted last, kept beside the
// windows so that none grows (the programs count their heap blocks): a move
// may copy that picture only while the screen, the drawing state and what
// the window and its children look like are all as that paint left them.
struct Picture {
  const Window* window = nullptr;
  std::uint64_t writes = 0;  // the screen's count of writes after the paint
  platform::Framebuffer::Settings before{}, after{};  // the drawing state round it
  std::vector<std::byte> looks;
};

std::vector<Picture>& Pictures() {
  static auto* pictures = new std::vector<Picture>;
  return *pictures;
}

Picture* PictureOf(const Window* w) {
  for (Picture& p : Pictures())
    if (p.window == w) return &p;
  return nullptr;
}

void ForgetPicture(const Window* w) {
  std::erase_if(Pictures(), [w](const Picture& p) { return p.window == w; });
}

// Everything the window's paint reads but its place, piece by piece: its
// own settings and, child by child, the child's bytes; f(bytes, count).
template <class F>
void ForEachLook(const Window& w, F f) {
  const auto piece = [&f](const auto& value) {
    f(reinterpret_cast<const std::byte*>(&value), sizeof value);
  };
  piece(w.Title);
  piece(w.BodyColor);
  piece(w.FillPattern);
  piece(w.Framed);
  piece(w.Width);
  piece(w.Height);
  for (const View* v = w.First; v != nullptr; v = v->Next) {
    piece(v);
    const std::span<const std::byte> state = v->PictureState();
    f(state.data(), state.size());
  }
}

void KeepLooks(std::vector<std::byte>& out, const Window& w) {
  std::size_t size = 0;
  ForEachLook(w, [&size](const std::byte*, std::size_t n) { size += n; });
  out.resize(size);
  std::size_t at = 0;
  ForEachLook(w, [&](const std::byte* bytes, std::size_t n) {
    if (n > 0) std::memcpy(out.data() + at, bytes, n);
    at += n;
  });
}

// True when the window's looks are the bytes kept, compared where they lie.
bool SameLooks(const std::vector<std::byte>& kept, const Window& w) {
  std::size_t at = 0;
  bool same = true;
  ForEachLook(w, [&](const std::byte* bytes, std::size_t n) {
    if (!same) return;
    same = n <= kept.size() - at && (n == 0 || std::memcmp(kept.data() + at, bytes, n) == 0);
    at += n;
  });
  return same && at == kept.size();
}

platform::Framebuffer& TheScreen() {
  return platform::TheMachine().screen;
}

// Notes the picture the window has just painted; `before` is the drawing
// state the paint started from.
void NotePicture(const Window& w, const platform::Framebuffer::Settings& before) {
  Picture* p = PictureOf(&w);
  if (p == nullptr) {
    Pictures().push_back({});
    p = &Pictures().back();
    p->window = &w;
  }
  const platform::Framebuffer& screen = TheScreen();
  p->writes = screen.Writes();
  p->before = before;
  p->after = screen.GetSettings();
  KeepLooks(p->looks, w);
}

// True when a repaint would paint just what the screen shows: nothing was
// drawn since the window's last paint, which started from the drawing state
// it left and that is still current, and nothing the paint reads changed.
bool PictureFresh(const Window& w) {
  const Picture* p = PictureOf(&w);
  if (p == nullptr) return false;
  const platform::Framebuffer& screen = TheScreen();
  if (p->writes != screen.Writes() || !(p->before == p->after) ||
      !(screen.GetSettings() == p->after))
    return false;
  return SameLooks(p->looks, w);
}

// Wholly on the screen, corners in order.
bool OnScreen(const Rect& r) {
  return r.x1 <= r.x2 && r.y1 <= r.y2 && r.x2 <= static_cast<Word>(GetMaxX()) &&
         r.y2 <= static_cast<Word>(GetMaxY());
}

}  // namespace

Window::~Window() {
  ForgetPicture(this);
}

void Window::SetX(Word v) {
  X = (v > 0 && v < GetMaxX()) ? v : 1;
}

void Window::SetY(Word v) {
  Y = (v > 0 && v < GetMaxY()) ? v : 1;
}

// Validity tests add without wrapping, so that a huge request cannot pass by
// overflowing 16 bits.
void Window::SetWidth(Word v) {
  if (v >= kMinWidth && std::uint32_t{X} + v < static_cast<std::uint32_t>(GetMaxX())) {
    Width = v;
    return;
  }
  // Grows from 0 while it is under 100 and the right edge is left of GetMaxX,
  // but never stays narrower than its title bar needs: then it runs off the
  // right edge of the screen.
  Width = 0;
  while (Width < 100 && std::uint32_t{X} + Width < static_cast<std::uint32_t>(GetMaxX()))
    ++Width;
  Width = std::max(Width, kMinWidth);
  if (v != 0 && v != Width) ReportSize("width", v, Width, X, Y);
}

void Window::SetHeight(Word v) {
  const std::uint32_t max_y = static_cast<std::uint32_t>(GetMaxY());
  if (v > 5 && std::uint32_t{Y} + TitleHeight + v < max_y) {
    Height = v;
    return;
  }
  // Keeps its value and grows while the body and title are under 100 and the
  // bottom is above GetMaxY.
  while (std::uint32_t{TitleHeight} + Height < 100 &&
         std::uint32_t{Y} + TitleHeight + Height < max_y) {
    ++Height;
  }
  // A height that is already large stays, running off the screen's bottom.
  if (v != 0) ReportSize("height", v, Height, X, Y);
}

void Window::SetBodyColor(std::uint8_t c) {
  BodyColor = (c > 0 && c < GetMaxColor()) ? c : WindowColor;
}

void Window::SetFillPattern(std::uint8_t p) {
  FillPattern = (p > 0 && p < 9) ? p : SolidFill;
}

// The size is validated when it is set and once more at the first layout;
// a shown window keeps it, so that a drag never changes it: a window moved
// to the right edge runs off the screen there, as it does at the bottom.
void Window::Layout() {
  SetX(X);
  SetY(Y);
  if (Shown == 0) {
    SetWidth(Width);
    SetHeight(Height);
  }
  SetBodyColor(BodyColor);
  SetFillPattern(FillPattern);
  Left = X;
  Top = Y;
  Right = WordAdd(Left, Width);
  PlaceTitle();
  Bottom = WordAdd(WordAdd(Top, TitleHeight), Height);
  if (Shown != 0)
    Bounds = {WordAdd(Left, 3), WordAdd(WordAdd(Top, TitleHeight), 4), WordSub(Right, 4),
              WordSub(Bottom, 4)};
}

void Window::SetTitle(std::string_view s) {
  Title = s;
  PlaceTitle();
  if (Shown != 0) DrawTitleBar();
}

// The title bar's height does not depend on where the window is; its place
// follows the window's corners.
void Window::PlaceTitle() {
  TitleLeft = WordAdd(Left, 3);
  TitleTop = WordAdd(Top, 2);
  TitleRight = WordSub(Right, 20);
  Word h = 0;
  {
    const KeepTextStyle keep;
    SetTextStyle(DefaultTextStyle.Font, DefaultTextStyle.Direction, DefaultTextStyle.CharSize);
    h = static_cast<Word>(TextHeight(FullBlock));
  }
  TitleBottom = static_cast<Word>(h + Top + 7 + (h * 50) / 100);
  TitleHeight = WordSub(TitleBottom, TitleTop);
  TitleTextY = static_cast<Word>(TitleHeight / 2 + TitleTop - h / 2);
}

void Window::DrawTitleBar() {
  {
    const PointerHidden hidden;
    SetFillStyle(FillPattern, TitleBarColor);
    Bar(WordSub(TitleLeft, 1), TitleTop, TitleRight, TitleBottom);
    SetTextStyle(DefaultTextStyle.Font, DefaultTextStyle.Direction, DefaultTextStyle.CharSize);
    // A character is drawn only when it ends before TitleRight - 1.
    OutTextClipped(WordAdd(TitleLeft, 1), TitleTextY, Title,
                   {TitleLeft, TitleTop, WordSub(TitleRight, 2), TitleBottom},
                   DefaultTextStyle.Color, ShadowColor);
  }
  // The bar covered the black lines round it: they go back on.
  DrawTitleLines();
}

bool Window::SplitSave() const {
  return std::uint32_t{Width} * Height > kSplitArea;
}

void Window::TakeSaveUnder() {
  Save.Take({Left, Top, Right, Bottom}, SplitSave());
}

void Window::PutBackSaveUnder() {
  Save.PutBack();
}

void Window::Init(Integer x, Integer y, std::string_view title) {
  X = static_cast<Word>(x);
  Y = static_cast<Word>(y);
  Title = title;
  Layout();
  Group::Init(Left, Top, Right, Bottom);
  Shown = 1;
  {
    const PointerHidden hidden(WindowRect());
    TakeSaveUnder();
  }
  Draw();
}

void Window::Draw() {
  Layout();
  if (Shown == 0) return;
  const platform::Framebuffer::Settings before = TheScreen().GetSettings();
  {
    const PointerHidden hidden;
    if (Save.Area() != Rect{Left, Top, Right, Bottom}) {
      PutBackSaveUnder();
      TakeSaveUnder();
    }
  }
  DrawFrame();
  DrawChildren();
  NotePicture(*this, before);
}

void Window::DrawFrame() {
  {
    const PointerHidden hidden;
    SetFillStyle(FillPattern, BodyColor);
    Bar(Left, Top, Right, Bottom);
    DrawEdges(Left, Top, Right, Bottom, LightColor, ShadowColor);
  }
  DrawTitleBar();
  DrawTitleLines();
  DrawCloseBox(0);
  if (Framed != 0) DrawInnerFrame();
}

void Window::DrawTitleLines() {
  const PointerHidden hidden(TitleBarRect());
  SetColor(LineColor);
  Line(TitleLeft, TitleBottom, WordSub(Right, 2), TitleBottom);
  Line(WordAdd(Left, 2), TitleTop, WordSub(Right, 2), TitleTop);
  Line(TitleRight, TitleTop, TitleRight, TitleBottom);
}

void Window::DrawCloseBox(std::uint8_t state) {
  if (Shown == 0) return;
  const PointerHidden hidden(CloseBox());
  const std::uint8_t first = state == 0 ? LightColor : ShadowColor;
  const std::uint8_t second = state == 0 ? ShadowColor : LightColor;
  const Word left = WordAdd(TitleRight, 2), right = WordSub(Right, 2);
  SetColor(first);
  Line(left, WordAdd(TitleTop, 1), left, WordSub(TitleBottom, 1));
  Line(left, WordAdd(TitleTop, 1), right, WordAdd(TitleTop, 1));
  SetColor(second);
  Line(right, TitleTop, right, WordSub(TitleBottom, 1));
  Line(left, WordSub(TitleBottom, 1), right, WordSub(TitleBottom, 1));
  SetTextStyle(0, 0, DefaultTextStyle.CharSize);
  SetColor(InkColor);
  OutTextXY(static_cast<Word>((right + left) / 2 - TextWidth("X") / 2), TitleTextY, "x");
}

void Window::DrawInnerFrame() {
  const PointerHidden hidden(WindowRect());
  SetColor(LineColor);
  Rectangle(WordAdd(Left, 1), WordAdd(Top, 1), WordSub(Right, 2), WordSub(Bottom, 2));
}

Rect Window::WindowRect() const {
  return {Left, Top, Right, Bottom};
}

Rect Window::TitleBarRect() const {
  return {Left, Top, TitleRight, TitleBottom};
}

bool Window::MouseInWindow() const {
  return PointerIn(WindowRect());
}

bool Window::MouseInTitleBar() const {
  return PointerIn(TitleBarRect());
}

Rect Window::CloseBox() const {
  return {WordAdd(TitleRight, 2), WordAdd(TitleTop, 1), WordSub(Right, 2), WordSub(TitleBottom, 1)};
}

bool Window::MouseInCloseBox() const {
  return PointerIn(CloseBox());
}

// The window follows a press on its title bar (a drag) or on its close box
// and answers it with 0; any other event comes back as its code. Handled
// stays 0 all the same, so that the children see that click too, as they
// always have: a window of a program's own that sets Handled to 1 keeps an
// event from them. A held button slid onto the title bar does nothing.
std::uint8_t Window::HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) {
  Handled = 0;
  if (Phase != EventPhase) return 0;
  if (ExtendedEvent != 1 || Code != LeftButton || !PressBeganNow()) return Code;
  if (MouseInTitleBar()) {
    StartDrag();
    while (MouseButtons() == 1) {
      DragTo(MouseX(), MouseY());
      WaitTurn();
    }
  } else if (MouseInCloseBox()) {
    if (TrackCloseBox()) Done(0);
  } else {
    return Code;
  }
  return 0;
}

bool Window::TrackCloseBox() {
  const bool hit = TrackPress(CloseBox(), [this](bool on) { DrawCloseBox(on ? 1 : 0); });
  DrawCloseBox(0);
  return hit;
}

void Window::StartDrag() {
  GripX = WordSub(MouseX(), Left);
  GripY = WordSub(MouseY(), Top);
  LastX = MouseX();
  LastY = MouseY();
}

void Window::DragTo(Word x, Word y) {
  if (x == LastX && y == LastY) return;
  LastX = x;
  LastY = y;
  MoveTo(WordSub(x, GripX), WordSub(y, GripY));
}

void Window::MoveTo(Word x, Word y) {
  if (Shown == 0) return;
  const Rect from = WindowRect();
  SetX(x);
  SetY(y);
  if (!MoveAsImage(from)) Draw();
}

// The window's picture moves with its save-under, whose block is given back
// and taken again as a repaint does it. A window of a program's own kind may paint
// more than this one does: it is painted again.
bool Window::MoveAsImage(const Rect& from) {
  if (typeid(*this) != typeid(Window) || !PictureFresh(*this)) return false;
  if (!Save.Held() || Save.SecondBlock() != nullptr || Save.Area() != from) return false;
  Layout();
  const Rect to = WindowRect();
  if (!OnScreen(from) || !OnScreen(to) || to.x2 - to.x1 != from.x2 - from.x1 ||
      to.y2 - to.y1 != from.y2 - from.y1)
    return false;
  const int dx = to.x1 - from.x1, dy = to.y1 - from.y1;
  // The patterns lie on the screen's grid.
  if (FillPattern != SolidFill && (dx % 8 != 0 || dy % 8 != 0)) return false;
  for (const View* v = First; v != nullptr; v = v->Next)
    if (!v->MovesAsImage(dx, dy)) return false;
  const platform::Framebuffer::Settings settings = TheScreen().GetSettings();
  {
    const PointerHidden hidden;
    if (!Save.MoveWith(to)) return false;
  }
  for (View* v = First; v != nullptr; v = v->Next)
    v->FollowImage();
  NotePicture(*this, settings);
  return true;
}

void Window::Done(std::uint8_t free) {
  if (Shown != 0) {
    Group::Done(0);
    const PointerHidden hidden(WindowRect());
    PutBackSaveUnder();
    Shown = 0;
  }
  ForgetPicture(this);
  ReleaseMemory(free);
}

}  // namespace guikit
