// How a program starts: guikit owns main. It builds the machine from the
// environment, runs StartGraphics and then calls the program's ProgramMain.
// Returning from ProgramMain ends the program with exit code 0.
#pragma once

#include "guikit/machine/cxx20.h"

namespace guikit {

// The program's own start code; every program defines it.
void ProgramMain();

// Runs a program's entry on a machine built from the environment; the exit
// code. main is this with ProgramMain.
int RunProgram(void (*entry)());

}  // namespace guikit
