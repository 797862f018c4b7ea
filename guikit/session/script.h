// The input script of the headless driver: one action a line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "guikit/machine/cxx20.h"
#include "guikit/machine/keyboard.h"
#include "guikit/machine/mouse.h"

namespace guikit::platform {

// What a few actions carry beyond their numbers: a shot's file, and the
// text of a clipboard line before the action. Kept beside the actions, so
// that the many keys and moves of a long script stay small.
struct ActionTexts {
  std::string file;  // kShot
  // From a clipboard line before it: the machine's clipboard takes this code
  // page 437 text just before the action is applied.
  std::optional<std::string> clipboard;
};

struct ScriptAction {
  enum class Kind : std::uint8_t { kMove, kPress, kRelease, kKey, kShot, kWheel };
  static constexpr std::uint32_t kNoTexts = 0xFFFFFFFF;
  std::uint64_t wait_ms = 0;       // extra delay before it, from wait lines
  int line = 0;                    // 1-based line of the script it came from
  int x = 0, y = 0;                // kMove
  std::uint32_t texts = kNoTexts;  // its ActionTexts in the script, if any
  int notches = 0;                 // kWheel: towards the user positive
  Keystroke key;                   // kKey
  Kind kind = Kind::kMove;
  MouseButton button = MouseButton::kLeft;  // kPress, kRelease
};
static_assert(sizeof(ScriptAction) <= 32, "a long replay holds many actions");

struct Script {
  std::vector<ScriptAction> actions;
  std::vector<ActionTexts> texts;      // the actions' texts, by index
  std::uint64_t trailing_wait_ms = 0;  // wait lines after the last action

  // The texts of one of the script's actions; null when it has none.
  const ActionTexts* TextsOf(const ScriptAction& action) const {
    return action.texts < texts.size() ? &texts[action.texts] : nullptr;
  }
  // A shot's file; empty for any other action.
  std::string_view FileOf(const ScriptAction& action) const {
    const ActionTexts* t = TextsOf(action);
    return t != nullptr ? std::string_view(t->file) : std::string_view();
  }
  // The clipboard text that comes with an action, if any.
  std::optional<std::string> ClipboardOf(const ScriptAction& action) const {
    const ActionTexts* t = TextsOf(action);
    return t != nullptr ? t->clipboard : std::nullopt;
  }
};

// A plain decimal number (digits only) within [min, max]; nullopt otherwise.
// Scripts and settings read their numbers with it.
std::optional<std::uint64_t> ParseDecimal(std::string_view text, std::uint64_t min,
                                          std::uint64_t max);

// The waits before one action may add up to this many milliseconds (some
// 285,000 years), so that the clock never runs over.
inline constexpr std::uint64_t kMaxTotalWaitMs = std::uint64_t{1} << 53;

// The most notches one wheel line turns.
inline constexpr std::uint64_t kMaxNotches = 1000;

// How many characters of a script's text a message shows.
inline constexpr std::size_t kShownCharacters = 60;

// Text from a script or a setting as a message shows it: control characters
// and bytes that are not UTF-8 as \xNN, a backslash doubled, and cut after
// limit characters with "...".
std::string ShownText(std::string_view text, std::size_t limit = kShownCharacters);
// The same for a file's path, which is cut only when absurdly long.
inline std::string ShownPath(std::string_view path) {
  return ShownText(path, 4096);
}

// Parses a script (UTF-8, a byte-order mark at the start is skipped; lines
// end with LF, CR LF or CR); on a line that is not an action, nullopt and an error
// that names the line ("line 3: ...").
std::optional<Script> ParseScript(std::string_view text, std::string& error);

// The largest script the headless driver reads.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{64} * 1024 * 1024;

// Reads a script file whole. Only a regular file of at most kMaxScriptBytes
// is read: a folder, a device or a pipe could never end, or never begin.
// nullopt, with the reason in why, when it cannot be read.
std::optional<std::string> ReadScriptFile(const std::string& path, std::string& why);

// How the headless driver replays a script, which the recorder follows in
// turn so that a recording replays as it was seen.
//
// Exit code when the script has run out and the program does not end, or
// when the replay is stuck.
inline constexpr int kScriptEndedExitCode = 3;
// Exit code for a script that cannot be read or used.
inline constexpr int kBadScriptExitCode = 2;
// How long the program may run on after the last action.
inline constexpr std::uint32_t kAfterScriptMs = 1000;
// Time between two actions.
inline constexpr std::uint32_t kActionSpacingMs = 10;
// How long a key may wait for the program to read the one before it.
inline constexpr std::uint32_t kStuckMs = 10000;
// Idle steps in a row in which nothing changed, after which the program
// counts as only waiting and the clock moves on to what is due next.
inline constexpr int kQuietSteps = 3;
// The longest a script may keep a mouse button held, from its press to the
// release of the last button down. While a button is held the clock never
// moves on by itself (the program may be repeating an action for as long),
// so the replay steps through every millisecond of it; a script that holds
// one longer is refused rather than cut short.
inline constexpr std::uint64_t kMaxHeldMs = 600000;

}  // namespace guikit::platform
