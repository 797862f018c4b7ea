// Script lines from actions: the text the script reader turns back into the
// same actions, in the plainest of the forms it reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "guikit/machine/keyboard.h"
#include "guikit/machine/mouse.h"

namespace guikit::platform {

// The line for one keystroke: "key Enter", "key a", "key Alt-Q", and
// "char N" or "scan N" for what has no name.
std::string KeyLine(Keystroke key);

// The character a keystroke types when it can be written in a "type" line:
// a plain printable character of code page 437, as UTF-8; nullopt otherwise.
std::optional<std::string> TypedText(Keystroke key);

// "move X Y", "press", "release right", "click X Y middle": the left button
// goes unnamed, as the reader takes it by default.
std::string MoveLine(int x, int y);
std::string ButtonLine(bool press, MouseButton button);
std::string ClickLine(int x, int y, MouseButton button);
// "wheel 2", "wheel -1".
std::string WheelLine(int notches);
// "clipboard TEXT" for code page 437 text, written as UTF-8.
std::string ClipboardLine(std::string_view text);

}  // namespace guikit::platform
