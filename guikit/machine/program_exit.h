// Ending the program at once with an exit code.
#pragma once

namespace guikit::platform {

// Thrown to end the program at once; the program's main catches it, writes
// the final shot if one is asked for, and returns the code.
struct ProgramExit {
  int code;
};

}  // namespace guikit::platform
