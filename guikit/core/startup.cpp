/*
 * Brings up graphics mode, the desktop and the pointer in that order, and ends the program through
 * the machine's Exit when no driver is found.
 */
#include "guikit/core/startup.h"

#include "guikit/core/events.h"
#include "guikit/core/graphics.h"
#include "guikit/machine/machine.h"

namespace guikit {

void StartGraphics() {
  RegisterBGIdriver(EgaVgaDriver);
  Integer driver = Detect;
  Integer mode = 0;
  InitGraph(driver, mode, "");
  // ReportNoDriver does not return, so the drawing below can count on an open screen.
  if (GraphResult() != grOk) ReportNoDriver();
  platform::TheMachine().console.WriteLine("Modo Grafico [ OK ]");
  SetFillStyle(InterleaveFill, 7);
  Bar(1, 1, GetMaxX(), GetMaxY());
  ResetMouse();
  ShowMouse();
  SetMouseXRange(static_cast<Word>(GetMaxX() - 1));
  SetMouseYRange(static_cast<Word>(GetMaxY() - 1));
}

void ReportNoDriver() {
  platform::Machine& machine = platform::TheMachine();
  machine.console.WriteLine("driver no encontrado. presione enter");
  machine.console.ReadLine();
  machine.Exit(1);
}

void Halt(int code) {
  platform::TheMachine().Exit(code);
}

}  // namespace guikit
