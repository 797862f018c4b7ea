// buttondemo as a user sees it: a window at (150, 150) with the buttons
// "Aceptar" (no command) and "Cancelar" (closes the window and ends the
// program). "Cancelar" has the focus at the start, Tab moves the highlight,
// a click moves the focus, Escape ends the program with the window drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/screen_model.h"

namespace guikit::testing {
namespace {

using platform::IndexedImage;

// The graphics start once before the program and once more from it.
constexpr char kStartLines[] = "Modo Grafico [ OK ]\nModo Grafico [ OK ]\n";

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

struct Screen {
  int dx = 0, dy = 0;  // how far the window was moved from its first place
  Look aceptar = Look::kRaised, cancelar = Look::kRaised;
};

// The whole screen: the window moved by (dx, dy) with its frame, title bar
// and title, raised close box and body, the two buttons in the given looks, and the
// bare desktop everywhere else, including the window's old place.
void ExpectWindowWithButtons(const IndexedImage& image, const Screen& s) {
  const Rect w = kWindow.Moved(s.dx, s.dy);
  SCOPED_TRACE("window " + Name(w));
  // Every pixel: the window with its title, the buttons on its body, and the
  // desktop.
  Picture p;
  DrawWindow(p, w, "Ejemplos (Kestrovan)");
  DrawButton(p, kAceptar.rect.Moved(s.dx, s.dy), kAceptar.caption, s.aceptar);
  DrawButton(p, kCancelar.rect.Moved(s.dx, s.dy), kCancelar.caption, s.cancelar);
  ExpectPicture(image, p,
                std::string("the screen with Aceptar ") + LookName(s.aceptar) + " and Cancelar " +
                    LookName(s.cancelar));
}

// Points well inside the buttons, clear of the 1-based hit test's edges.
const std::string kOnAceptar = At(kAceptar.rect.MidX(), kAceptar.rect.MidY());
const std::string kOnCancelar = At(kCancelar.rect.MidX(), kCancelar.rect.MidY());

TEST(Buttondemo, StartsWithTwoRaisedButtonsAndWaits) {
  TempDir dir;
  const RunResult run = RunHeadless("buttondemo", "move 500 400\nwait 20\nshot start.png\n", dir);
  ExpectStillRunningAtTheEnd(run, kStartLines);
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
    ExpectEndedByItself(run, kStartLines);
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
  ExpectStillRunningAtTheEnd(run, kStartLines);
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
  ExpectStillRunningAtTheEnd(run, kStartLines);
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
  ExpectStillRunningAtTheEnd(run, kStartLines);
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
    ExpectStillRunningAtTheEnd(run, kStartLines);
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
    ExpectEndedByItself(run, kStartLines);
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
    ExpectEndedByItself(run, kStartLines);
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
    ExpectEndedByItself(run, kStartLines);
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the final screen");
  }
}

// The focus mark follows Current: at the start no button shows it; once a
// Tab has shown it, a click that makes the other button Current carries it
// there, so exactly one button is highlighted and it is the one that takes
// Enter; a click before any Tab shows no mark.
TEST(Buttondemo, TheHighlightMovesWithTheClickThatMakesAButtonCurrent) {
  {
    SCOPED_TRACE("a click on Aceptar before any Tab");
    TempDir dir;
    const RunResult run = RunHeadless("buttondemo", Click(kOnAceptar) + Shot("clicked.png"), dir);
    ExpectStillRunningAtTheEnd(run, kStartLines);
    ExpectWindowWithButtons(LoadShot(dir, "clicked.png"), {});
  }
  TempDir dir;
  const RunResult run =
      RunHeadless("buttondemo",
                  Key("Tab") + Click(kOnAceptar) + Shot("moved.png") + Key("Enter") +
                      Shot("enter.png") + Key("Tab") + Shot("tab.png"),
                  dir);
  ExpectStillRunningAtTheEnd(run, kStartLines);
  {
    SCOPED_TRACE("Tab, then a click on Aceptar");
    ExpectWindowWithButtons(LoadShot(dir, "moved.png"), {.aceptar = Look::kHighlighted});
  }
  {
    SCOPED_TRACE("Enter on Aceptar does nothing");
    ExpectWindowWithButtons(LoadShot(dir, "enter.png"), {.aceptar = Look::kHighlighted});
  }
  {
    SCOPED_TRACE("the next Tab walks on to Cancelar");
    ExpectWindowWithButtons(LoadShot(dir, "tab.png"), {.cancelar = Look::kHighlighted});
  }
}

// Shift-Tab walks the highlight back: from "Cancelar", the first of the
// chain, round to "Aceptar", and from there back to "Cancelar".
TEST(Buttondemo, ShiftTabWalksTheHighlightBack) {
  TempDir dir;
  const RunResult run = RunHeadless(
      "buttondemo",
      Key("Tab") + Key("Shift-Tab") + Shot("back1.png") + Key("Shift-Tab") + Shot("back2.png"),
      dir);
  ExpectStillRunningAtTheEnd(run, kStartLines);
  ExpectWindowWithButtons(LoadShot(dir, "back1.png"), {.aceptar = Look::kHighlighted});
  ExpectWindowWithButtons(LoadShot(dir, "back2.png"), {.cancelar = Look::kHighlighted});
}

// Dragged to every edge of the screen and back, the window keeps its size
// and carries its buttons; closing it leaves the bare desktop, bit for bit.
TEST(Buttondemo, DraggedToEveryEdgeAndBackThenClosedLeavesTheBareDesktop) {
  struct Case {
    const char* what;
    std::string close;
  };
  const std::vector<Case> cases = {{"closed by its close box", Click(At(kCloseX, kCloseY))},
                                   {"closed by Cancelar", Click(kOnCancelar)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult run = RunHeadless(
        "buttondemo", DragToEveryEdgeAndBack(200, 155) + Shot("back.png") + c.close, dir);
    ExpectEndedByItself(run, kStartLines);
    ExpectWindowWithButtons(LoadShot(dir, "back.png"), {});
    ExpectBareDesktop(LoadShot(dir, "final.png"), "the screen after closing the dragged window");
  }
}

}  // namespace
}  // namespace guikit::testing
