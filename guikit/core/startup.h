// Graphics start-up: graphics mode, the patterned desktop and the pointer.
#pragma once

namespace guikit {

// Switches to graphics mode, paints the desktop and shows the pointer;
// returns only on success. Each call repeats the whole sequence.
void StartGraphics();
// Tells the user that there is no graphics driver, waits for Enter and ends
// the program with exit code 1.
[[noreturn]] void ReportNoDriver();
// Ends the program at once with an exit code, whatever is on the screen.
[[noreturn]] void Halt(int code);

}  // namespace guikit
