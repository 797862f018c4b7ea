/*
 * Checks what StartGraphics leaves behind on a fake machine: console text, desktop pixels, pointer
 * state and, with no screen, a ProgramExit. Each test builds its FakeMachine first, so the call
 * runs against that machine's screen, mouse and console.
 */
#include "guikit/core/startup.h"

#include <gtest/gtest.h>

#include "guikit/core/events.h"
#include "guikit/machine/program_exit.h"
#include "support/fake_input.h"
#include "support/screen_facts.h"

namespace guikit {
namespace {

using testing::DifferenceFromDesktop;
using testing::FakeMachine;

TEST(StartGraphics, PaintsTheDesktopShowsThePointerAndSaysSo) {
  FakeMachine fm;
  StartGraphics();
  EXPECT_FALSE(IsTextMode());
  EXPECT_EQ(fm.ConsoleOutput(), "Modo Grafico [ OK ]\n");
  const testing::Difference d = DifferenceFromDesktop(fm.screen());
  EXPECT_EQ(d.count, 0) << testing::Describe(d);
  EXPECT_EQ(fm.screen().Pixel(0, 5), 0);  // column 0 and row 0 keep black
  EXPECT_EQ(fm.screen().Pixel(5, 0), 0);
  EXPECT_EQ(MouseVisible, 1);
  EXPECT_TRUE(fm.machine().mouse.PointerShown());
  // Asks for the last pixel of the 640 by 480 screen; the pointer stops one short each way.
  fm.machine().mouse.MoveTo(639, 479);
  EXPECT_EQ(fm.machine().mouse.X(), 638);
  EXPECT_EQ(fm.machine().mouse.Y(), 478);
}

TEST(StartGraphics, ASecondCallRepeatsTheWholeSequence) {
  FakeMachine fm;
  StartGraphics();
  // Spoils the desktop, then hides and moves the pointer, so the checks below pass only if the
  // second call redoes those steps.
  SetFillStyle(SolidFill, 4);
  Bar(100, 100, 200, 200);
  HideMouse();
  fm.machine().mouse.MoveTo(10, 10);
  StartGraphics();
  EXPECT_EQ(fm.ConsoleOutput(), "Modo Grafico [ OK ]\nModo Grafico [ OK ]\n");
  EXPECT_EQ(DifferenceFromDesktop(fm.screen()).count, 0);
  EXPECT_TRUE(fm.machine().mouse.PointerShown());
  EXPECT_EQ(fm.machine().mouse.X(), 320);  // the reset centred it
}

TEST(StartGraphics, WithoutAScreenSaysSoWaitsForEnterAndEndsWithCode1) {
  FakeMachine fm;
  fm.input().SetScreen(false);
  // Queued before the call, since the failure path waits for Enter.
  fm.SetConsoleInput("\n");
  try {
    StartGraphics();
    FAIL() << "StartGraphics returned without a screen";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  EXPECT_EQ(fm.ConsoleOutput(), "driver no encontrado. presione enter\n");
  EXPECT_TRUE(IsTextMode());
  // Samples row 240 at columns 0, 7, 14 and so on to 637.
  for (int x = 0; x < 640; x += 7)
    EXPECT_EQ(fm.screen().Pixel(x, 240), 0);  // no desktop
}

}  // namespace
}  // namespace guikit
