// buttondemo as a user sees it: a window at (150, 150) with the buttons
// "Aceptar" (no command) and "Cancelar" (closes the window and ends the
// program). "Cancelar" has the focus at the start, Tab moves the highlight,
// a click moves the focus, Escape ends the program with the window drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/screen_facts.h"

namespace guikit::testing {
namespace {

using platform::IndexedImage;

constexpr int kScreenW = 640, kScreenH = 480;
// The graphics start once before the program and once more from it.
constexpr char kStartLines[] = "Modo Grafico [ OK ]\nModo Grafico [ OK ]\n";

constexpr std::uint8_t kBlack = 0, kBlue = 1, kLightGrey = 7, kWhite = 15;

struct Rect {
  int left, top, right, bottom;
  Rect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  int MidX() const { return (left + right) / 2; }
  int MidY() const { return (top + bottom) / 2; }
};

// The window and its buttons as the program first shows them.
constexpr Rect kWindow = {150, 150, 370, 267};
struct ButtonFacts {
  const char* caption;
  Rect rect;
};
constexpr ButtonFacts kAceptar = {"Aceptar", {155, 231, 230, 253}};
constexpr ButtonFacts kCancelar = {"Cancelar", {258, 231, 343, 253}};
// The middle of the close box, which spans (352, 153)-(368, 168).
constexpr int kCloseX = 360, kCloseY = 160;

std::string Name(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

std::string At(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

bool Inside(const Rect& r, int x, int y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Pixels of the on-screen part of area (corners included) that are not colour c.
Difference AreaDifference(const IndexedImage& image, const Rect& area, std::uint8_t c) {
  Difference d;
  for (int y = std::max(area.top, 0); y <= std::min(area.bottom, kScreenH - 1); ++y) {
    for (int x = std::max(area.left, 0); x <= std::min(area.right, kScreenW - 1); ++x) {
      if (image.At(x, y) == c) continue;
      if (d.count++ == 0) d.first_x = x, d.first_y = y;
    }
  }
  return d;
}

int CountColour(const IndexedImage& image, const Rect& area, std::uint8_t c) {
  int n = 0;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x)
      n += image.At(x, y) == c;
  }
  return n;
}

#define EXPECT_AREA(image, area, colour, what)                                                 \
  do {                                                                                         \
    const Difference d_ = AreaDifference(image, area, colour);                                 \
    EXPECT_EQ(d_.count, 0) << what << " " << Name(area) << " should be colour " << int(colour) \
                           << ": " << Describe(d_) << " (that one is "                         \
                           << (d_.count ? int(image.At(d_.first_x, d_.first_y)) : -1) << ")";  \
  } while (0)

enum class Look { kRaised, kHighlighted, kPressed };

const char* LookName(Look look) {
  switch (look) {
    case Look::kRaised:
      return "raised";
    case Look::kHighlighted:
      return "highlighted";
    case Look::kPressed:
      return "pressed";
  }
  return "?";
}

// Every pixel of a button with rectangle b: its two frames, its edge lines
// (which pair is light tells raised from pressed), and the light grey face
// with the black caption centred in it.
void ExpectButton(const IndexedImage& image, const ButtonFacts& button, const Rect& b, Look look) {
  SCOPED_TRACE(std::string("button \"") + button.caption + "\" " + LookName(look) + " at " +
               Name(b));
  const int l = b.left, t = b.top, r = b.right, bt = b.bottom;
  // The frames: light outside and dark inside, both black with the highlight.
  const std::uint8_t outer = look == Look::kHighlighted ? kBlack : kWhite;
  EXPECT_AREA(image, (Rect{l, t, r, t}), outer, "outer frame top");
  EXPECT_AREA(image, (Rect{l, bt, r, bt}), outer, "outer frame bottom");
  EXPECT_AREA(image, (Rect{l, t, l, bt}), outer, "outer frame left");
  EXPECT_AREA(image, (Rect{r, t, r, bt}), outer, "outer frame right");
  if (look == Look::kPressed) {
    // Dark top and left lines two inside; light right and bottom lines one
    // inside, over the inner frame; the last dark lines of the raised look
    // are not drawn, so the face shows there.
    EXPECT_AREA(image, (Rect{l + 1, t + 1, r - 2, t + 1}), kBlack, "inner frame top");
    EXPECT_AREA(image, (Rect{l + 1, t + 1, l + 1, bt - 2}), kBlack, "inner frame left");
    EXPECT_AREA(image, (Rect{r - 1, t + 1, r - 1, bt - 1}), kWhite, "light right line");
    EXPECT_AREA(image, (Rect{l + 1, bt - 1, r - 1, bt - 1}), kWhite, "light bottom line");
    EXPECT_AREA(image, (Rect{l + 2, t + 2, r - 2, t + 2}), kBlack, "dark top line");
    EXPECT_AREA(image, (Rect{l + 2, t + 2, l + 2, bt - 2}), kBlack, "dark left line");
    EXPECT_AREA(image, (Rect{r - 2, t + 3, r - 2, bt - 2}), kLightGrey,
                "face in the raised look's dark right line");
    EXPECT_AREA(image, (Rect{l + 3, bt - 2, r - 2, bt - 2}), kLightGrey,
                "face in the raised look's dark bottom line");
  } else {
    EXPECT_AREA(image, (Rect{l + 1, t + 1, r - 1, t + 1}), kBlack, "inner frame top");
    EXPECT_AREA(image, (Rect{l + 1, bt - 1, r - 1, bt - 1}), kBlack, "inner frame bottom");
    EXPECT_AREA(image, (Rect{l + 1, t + 1, l + 1, bt - 1}), kBlack, "inner frame left");
    EXPECT_AREA(image, (Rect{r - 1, t + 1, r - 1, bt - 1}), kBlack, "inner frame right");
    // The dark lines are drawn last and keep the corners they share.
    EXPECT_AREA(image, (Rect{l + 2, t + 2, r - 3, t + 2}), kWhite, "light top line");
    EXPECT_AREA(image, (Rect{l + 2, t + 2, l + 2, bt - 3}), kWhite, "light left line");
    EXPECT_AREA(image, (Rect{r - 2, t + 2, r - 2, bt - 2}), kBlack, "dark right line");
    EXPECT_AREA(image, (Rect{l + 2, bt - 2, r - 2, bt - 2}), kBlack, "dark bottom line");
  }

  // The face: light grey, and black only where the caption is: 8 pixels a
  // character, starting half its width left of the middle and 4 rows above.
  const int n = static_cast<int>(std::char_traits<char>::length(button.caption));
  const Rect text = {b.MidX() - 4 * n, b.MidY() - 4, b.MidX() - 4 * n + 8 * n - 1, b.MidY() + 3};
  const Rect face = {l + 3, t + 3, r - 3, bt - 3};
  for (int y = face.top; y <= face.bottom; ++y) {
    for (int x = face.left; x <= face.right; ++x) {
      const std::uint8_t c = image.At(x, y);
      if (c == kLightGrey || (c == kBlack && Inside(text, x, y))) continue;
      ADD_FAILURE() << "face pixel (" << x << ", " << y << ") is " << int(c)
                    << "; the caption lies in " << Name(text);
      return;
    }
  }
  for (int i = 0; i < n; ++i) {
    const Rect cell = {text.left + 8 * i, text.top, text.left + 8 * i + 7, text.bottom};
    EXPECT_GT(CountColour(image, cell, kBlack), 0)
        << "character " << i << " ('" << button.caption[i] << "') of the caption missing in "
        << Name(cell);
  }
}

struct Screen {
  int dx = 0, dy = 0;  // how far the window was moved from its first place
  Look aceptar = Look::kRaised, cancelar = Look::kRaised;
};

// The whole screen: the window moved by (dx, dy) with its frame, title bar,
// raised close box and body, the two buttons in the given looks, and the
// bare desktop everywhere else, including the window's old place.
void ExpectWindowWithButtons(const IndexedImage& image, const Screen& s) {
  const Rect w = kWindow.Moved(s.dx, s.dy);
  SCOPED_TRACE("window " + Name(w));
  const int l = w.left, t = w.top, r = w.right, b = w.bottom;
  EXPECT_AREA(image, (Rect{l, t, r - 1, t}), kWhite, "window top edge");
  EXPECT_AREA(image, (Rect{l, t, l, b - 1}), kWhite, "window left edge");
  EXPECT_AREA(image, (Rect{r, t, r, b}), kBlack, "window right edge");
  EXPECT_AREA(image, (Rect{l, b, r, b}), kBlack, "window bottom edge");
  EXPECT_AREA(image, (Rect{l + 1, t + 1, r - 1, t + 1}), kLightGrey, "body row above the title");
  EXPECT_AREA(image, (Rect{l + 1, t + 1, l + 1, b - 1}), kLightGrey, "body column at the left");
  EXPECT_AREA(image, (Rect{r - 1, t + 1, r - 1, b - 1}), kLightGrey, "body column at the right");
  EXPECT_AREA(image, (Rect{r - 19, t + 3, r - 19, t + 18}), kLightGrey, "gap before the close box");
  EXPECT_AREA(image, (Rect{l + 2, t + 2, r - 3, t + 2}), kBlack, "line over the title bar");
  EXPECT_AREA(image, (Rect{l + 3, t + 19, r - 2, t + 19}), kBlack, "line under the title bar");
  EXPECT_AREA(image, (Rect{r - 20, t + 2, r - 20, t + 19}), kBlack,
              "line between title and close box");
  // Title bar: blue, with the white title over its black shadow.
  const Rect bar = {l + 2, t + 3, r - 21, t + 18};
  for (int y = bar.top; y <= bar.bottom; ++y) {
    for (int x = bar.left; x <= bar.right; ++x) {
      const std::uint8_t c = image.At(x, y);
      if (c == kBlue || c == kWhite || c == kBlack) continue;
      ADD_FAILURE() << "title bar pixel (" << x << ", " << y << ") is " << int(c);
      y = bar.bottom;
      break;
    }
  }
  EXPECT_GT(CountColour(image, bar, kWhite), 0) << "the title bar " << Name(bar) << " has no title";
  EXPECT_GT(CountColour(image, bar, kBlue), 0) << "the title bar " << Name(bar) << " is not blue";
  // The close box, raised.
  EXPECT_AREA(image, (Rect{r - 18, t + 3, r - 18, t + 17}), kWhite, "close box left line");
  EXPECT_AREA(image, (Rect{r - 18, t + 3, r - 3, t + 3}), kWhite, "close box top line");
  EXPECT_AREA(image, (Rect{r - 2, t + 2, r - 2, t + 18}), kBlack, "close box right line");
  EXPECT_AREA(image, (Rect{r - 18, t + 18, r - 2, t + 18}), kBlack, "close box bottom line");

  // The body below the title bar: light grey around the buttons.
  const Rect a = kAceptar.rect.Moved(s.dx, s.dy), c = kCancelar.rect.Moved(s.dx, s.dy);
  const Rect body = {l + 1, t + 20, r - 1, b - 1};
  for (int y = body.top; y <= body.bottom; ++y) {
    for (int x = body.left; x <= body.right; ++x) {
      if (Inside(a, x, y) || Inside(c, x, y) || image.At(x, y) == kLightGrey) continue;
      ADD_FAILURE() << "body pixel (" << x << ", " << y << ") is " << int(image.At(x, y));
      y = body.bottom;
      break;
    }
  }
  ExpectButton(image, kAceptar, a, s.aceptar);
  ExpectButton(image, kCancelar, c, s.cancelar);

  Difference outside;
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      if (Inside(w, x, y) || image.At(x, y) == DesktopColor(x, y)) continue;
      if (outside.count++ == 0) outside.first_x = x, outside.first_y = y;
    }
  }
  EXPECT_EQ(outside.count, 0) << "outside the window: " << Describe(outside);
}

void ExpectBareDesktop(const IndexedImage& image, const std::string& what) {
  const Difference d = DifferenceFromDesktop(image);
  EXPECT_EQ(d.count, 0) << what << " is not the bare desktop: " << Describe(d);
}

void ExpectSame(const IndexedImage& a, const IndexedImage& b, const std::string& what) {
  const Difference d = DifferenceBetween(a, b);
  EXPECT_EQ(d.count, 0) << what << ": " << Describe(d);
}

void ExpectStillRunningAtTheEnd(const RunResult& run) {
  EXPECT_EQ(run.exit_code, 3) << "the program ended before its script did; stderr: " << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, kStartLines);
}

void ExpectEndedByItself(const RunResult& run) {
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, kStartLines);
}

// Points well inside the buttons, clear of the 1-based hit test's edges.
const std::string kOnAceptar = At(kAceptar.rect.MidX(), kAceptar.rect.MidY());
const std::string kOnCancelar = At(kCancelar.rect.MidX(), kCancelar.rect.MidY());

TEST(Buttondemo, StartsWithTwoRaisedButtonsAndWaits) {
  TempDir dir;
  const RunResult run = RunHeadless("buttondemo", "move 500 400\nwait 20\nshot start.png\n", dir);
  ExpectStillRunningAtTheEnd(run);
  const IndexedImage start = LoadShot(dir, "start.png");
  ExpectWindowWithButtons(start, {});
  ExpectSame(start, LoadShot(dir, "final.png"), "final screen against the start");
}

// Every way of activating "Cancelar", and the close box, removes the window
// (the buttons first, then the window's own save-under) and ends with 0.
TEST(Buttondemo, CancelarAndTheCloseBoxRemoveTheWindowAndEndTheProgram) {
  struct Case {
    const char* what;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"Enter straight after the start", "key Enter\n"},
      {"Enter with the pointer over Aceptar", "move " + kOnAceptar + "\nkey Enter\n"},
      {"a click on Cancelar", "click " + kOnCancelar + "\n"},
      {"a press on Cancelar dragged off and back on",
       "move " + kOnCancelar + "\npress\nmove 300 300\nmove 270 240\nrelease\n"},
      {"Enter after a press on Cancelar released elsewhere",
       "move " + kOnCancelar + "\npress\nmove 300 300\nrelease\nkey Enter\n"},
      {"Enter after a Tab", "key Tab\nkey Enter\n"},
      {"Enter after a click on Aceptar and a press on Cancelar released elsewhere",
       "click " + kOnAceptar + "\nmove " + kOnCancelar +
           "\npress\nmove 500 400\nrelease\nkey Enter\n"},
      {"Enter after three Tabs", "key Tab\nkey Tab\nkey Tab\nkey Enter\n"},
      {"Enter after a click on Aceptar and two Tabs",
       "click " + kOnAceptar + "\nkey Tab\nkey Tab\nkey Enter\n"},
      {"a click on Aceptar and then on Cancelar",
       "click " + kOnAceptar + "\nclick " + kOnCancelar + "\n"},
      {"the close box", "click " + At(kCloseX, kCloseY) + "\n"},
      {"the close box after a Tab", "key Tab\nclick " + At(kCloseX, kCloseY) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless("buttondemo", c.script, dir);
    ExpectEndedByItself(run);
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the final screen");
  }
}

// "Cancelar" is Current at the start: the first Tab highlights it, the next
// moves the highlight to "Aceptar"; Enter then goes to "Aceptar", whose
// command is 0, and nothing happens.
TEST(Buttondemo, TabMovesTheHighlightFromCancelarToAceptar) {
  TempDir dir;
  const RunResult run = RunHeadless("buttondemo",
                                    "move 500 400\nkey Tab\nshot tab1.png\nkey Tab\nshot tab2.png\n"
                                    "key Enter\nshot enter.png\n",
                                    dir);
  ExpectStillRunningAtTheEnd(run);
  {
    SCOPED_TRACE("after one Tab");
    ExpectWindowWithButtons(LoadShot(dir, "tab1.png"), {.cancelar = Look::kHighlighted});
  }
  {
    SCOPED_TRACE("after two Tabs");
    ExpectWindowWithButtons(LoadShot(dir, "tab2.png"), {.aceptar = Look::kHighlighted});
  }
  ExpectSame(LoadShot(dir, "tab2.png"), LoadShot(dir, "enter.png"),
             "the screen after Enter on Aceptar against the one before");
}

// A third Tab runs off the end of the chain, wraps to "Cancelar" and
// highlights it again.
TEST(Buttondemo, AThirdTabBringsTheHighlightBackToCancelar) {
  TempDir dir;
  const RunResult run =
      RunHeadless("buttondemo", "key Tab\nkey Tab\nkey Tab\nshot tab3.png\n", dir);
  ExpectStillRunningAtTheEnd(run);
  ExpectWindowWithButtons(LoadShot(dir, "tab3.png"), {.cancelar = Look::kHighlighted});
}

// "Aceptar" shows pressed exactly while the held pointer is over it, is
// raised again after the release, and as the new Current takes the Enter
// that follows, which does nothing.
TEST(Buttondemo, ClickingAceptarShowsItPressedAndMakesItTakeTheEnter) {
  TempDir dir;
  const RunResult run = RunHeadless("buttondemo",
                                    "move " + kOnAceptar +
                                        "\npress\nshot held.png\n"
                                        "move 190 290\nshot away.png\n"
                                        "move 170 240\nshot back.png\n"
                                        "release\nshot released.png\n"
                                        "key Enter\nshot enter.png\n",
                                    dir);
  ExpectStillRunningAtTheEnd(run);
  {
    SCOPED_TRACE("held over Aceptar");
    ExpectWindowWithButtons(LoadShot(dir, "held.png"), {.aceptar = Look::kPressed});
  }
  {
    SCOPED_TRACE("held away from Aceptar");
    ExpectWindowWithButtons(LoadShot(dir, "away.png"), {});
  }
  {
    SCOPED_TRACE("held over Aceptar again");
    ExpectWindowWithButtons(LoadShot(dir, "back.png"), {.aceptar = Look::kPressed});
  }
  const IndexedImage released = LoadShot(dir, "released.png");
  {
    SCOPED_TRACE("released over Aceptar");
    ExpectWindowWithButtons(released, {});
  }
  ExpectSame(released, LoadShot(dir, "enter.png"),
             "the screen after Enter on Aceptar against the one before");
  ExpectSame(released, LoadShot(dir, "final.png"), "the final screen against the one after Enter");
}

// A press on "Cancelar" released elsewhere is cancelled: the button is
// raised again and the program runs on (Enter afterwards is covered among
// the endings above).
TEST(Buttondemo, ReleasingAPressOnCancelarElsewhereKeepsTheProgramRunning) {
  struct Case {
    const char* where;
    int x, y;
  };
  for (const Case& c : {Case{"on the body", 300, 200}, Case{"on Aceptar", 190, 242},
                        Case{"on the desktop", 500, 400}, Case{"on the close box", 360, 160}}) {
    SCOPED_TRACE(std::string("released ") + c.where);
    TempDir dir;
    const RunResult run =
        RunHeadless("buttondemo",
                    "move " + kOnCancelar + "\npress\nshot held.png\nmove " + At(c.x, c.y) +
                        "\nshot away.png\nrelease\nshot after.png\n",
                    dir);
    ExpectStillRunningAtTheEnd(run);
    {
      SCOPED_TRACE("held over Cancelar");
      ExpectWindowWithButtons(LoadShot(dir, "held.png"), {.cancelar = Look::kPressed});
    }
    {
      SCOPED_TRACE("held away from Cancelar");
      ExpectWindowWithButtons(LoadShot(dir, "away.png"), {});
    }
    {
      SCOPED_TRACE("after the release");
      ExpectWindowWithButtons(LoadShot(dir, "after.png"), {});
    }
  }
}

// Escape ends the program at once without restoring the screen: the window
// and the buttons stay as they were, highlight and moves included.
TEST(Buttondemo, EscapeEndsTheProgramWithTheWindowStillDrawn) {
  struct Case {
    const char* what;
    std::string script;
    Screen screen;
  };
  const std::vector<Case> cases = {
      {"straight after the start", "key Esc\n", {}},
      {"with the pointer on Cancelar", "move " + kOnCancelar + "\nkey Esc\n", {}},
      {"after a Tab", "key Tab\nkey Esc\n", {.cancelar = Look::kHighlighted}},
      {"after a click on Aceptar", "click " + kOnAceptar + "\nkey Esc\n", {}},
      {"after a move",
       "move 200 160\npress\nmove 250 200\nrelease\nkey Esc\n",
       {.dx = 50, .dy = 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Escape ") + c.what);
    TempDir dir;
    const RunResult run = RunHeadless("buttondemo", c.script, dir);
    ExpectEndedByItself(run);
    ExpectWindowWithButtons(LoadShot(dir, "final.png"), c.screen);
  }
}

// The buttons move with the window, keep their looks, and leave the desktop
// behind; the moved window still closes by its close box.
TEST(Buttondemo, DraggingTheTitleBarCarriesBothButtonsAlong) {
  struct Case {
    const char* what;
    std::string before;  // script before the drag
    int from_x, from_y;
    std::vector<std::pair<int, int>> path;
    Screen screen;
  };
  const std::vector<Case> cases = {
      {"down and right", "", 200, 160, {{300, 260}}, {.dx = 100, .dy = 100}},
      {"up and left", "", 200, 160, {{100, 60}}, {.dx = -100, .dy = -100}},
      {"sideways in steps", "", 170, 165, {{250, 165}, {400, 165}}, {.dx = 230, .dy = 0}},
      {"held on the title text", "", 165, 158, {{165, 358}}, {.dx = 0, .dy = 200}},
      {"with Cancelar highlighted",
       "key Tab\n",
       200,
       160,
       {{260, 230}},
       {.dx = 60, .dy = 70, .cancelar = Look::kHighlighted}},
      {"with Aceptar highlighted",
       "key Tab\nkey Tab\n",
       200,
       160,
       {{150, 110}},
       {.dx = -50, .dy = -50, .aceptar = Look::kHighlighted}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("dragged ") + c.what);
    TempDir dir;
    std::string script = c.before + "move " + At(c.from_x, c.from_y) + "\npress\n";
    for (const auto& [x, y] : c.path)
      script += "move " + At(x, y) + "\n";
    script +=
        "release\nshot moved.png\nclick " + At(kCloseX + c.screen.dx, kCloseY + c.screen.dy) + "\n";
    const RunResult run = RunHeadless("buttondemo", script, dir);
    ExpectEndedByItself(run);
    ExpectWindowWithButtons(LoadShot(dir, "moved.png"), c.screen);
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen after closing the moved window");
  }
}

// After a move, "Cancelar" is found at its new place, and Enter still goes
// to it: both remove the window from where it now is.
TEST(Buttondemo, CancelarStillClosesTheWindowAfterAMove) {
  for (const char* ending : {"click 400 342\n", "key Enter\n"}) {
    SCOPED_TRACE(ending);
    TempDir dir;
    const RunResult run = RunHeadless(
        "buttondemo", std::string("move 200 160\npress\nmove 300 260\nrelease\n") + ending, dir);
    ExpectEndedByItself(run);
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the final screen");
  }
}

}  // namespace
}  // namespace guikit::testing
