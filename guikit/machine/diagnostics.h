// Messages of ours on standard error: each one line, led by the program's
// name, so a user who runs several programs can tell whose message it is.
#pragma once

#include <string>
#include <string_view>

namespace guikit::platform {

// Called once by main with argv[0]; only the last path component is kept.
void SetProgramName(std::string_view argv0);
// The program's name, "guikit" until SetProgramName ran.
const std::string& ProgramName();
// Writes "<program>: <message>" and a line end to standard error.
void Report(std::string_view message);

}  // namespace guikit::platform
