// A program busy in a loop of its own that never comes to an idle step, for
// the test of a second ending signal. It writes "busy" once it is looping.
#include <cstdio>

#include "guikit/core/program.h"

void guikit::ProgramMain() {
  std::puts("busy");
  std::fflush(stdout);
  volatile unsigned long turns = 0;
  for (;;)
    turns = turns + 1;
}
