#include "guikit/platform/headless_driver.h"

#include <iostream>
#include <utility>

#include "guikit/platform/machine.h"
#include "guikit/platform/png.h"

namespace guikit::platform {

HeadlessDriver::HeadlessDriver(Script script) : script_(std::move(script)) {}

// Each idle step is one millisecond. The next action is due a spacing after
// the one before it was applied, plus the waits written before it; once the
// script has run out, the program has a last while to end by itself.
void HeadlessDriver::Idle() {
  ++now_;
  const std::vector<ScriptAction>& actions = script_.actions;
  if (!started_) {
    started_ = true;
    due_ =
        now_ + (actions.empty() ? kAfterScriptMs + script_.trailing_wait_ms : actions[0].wait_ms);
  }

  if (next_ == actions.size()) {
    if (now_ > due_) {
      std::cerr << "the script ended while the program was still running\n";
      machine().Exit(kScriptEndedExitCode);
    }
    return;
  }

  // A keystroke still in the buffer holds the script back until the program reads it.
  if (now_ < due_ || machine().keyboard.Waiting() != 0) return;
  const ScriptAction& action = actions[next_++];
  Apply(action);
  if (Recorder* recorder = machine().recorder()) recorder->Applied(action, machine().screen);
  due_ = now_ + (next_ < actions.size() ? kActionSpacingMs + actions[next_].wait_ms
                                        : kAfterScriptMs + script_.trailing_wait_ms);
}

void HeadlessDriver::Apply(const ScriptAction& action) {
  Machine& m = machine();
  switch (action.kind) {
    case ScriptAction::Kind::kMove:
      m.mouse.MoveTo(action.x, action.y);
      break;
    case ScriptAction::Kind::kPress:
    case ScriptAction::Kind::kRelease:
      m.mouse.SetButton(action.button, action.kind == ScriptAction::Kind::kPress);
      break;
    case ScriptAction::Kind::kKey:
      m.keyboard.Push(action.key);
      break;
    case ScriptAction::Kind::kShot:
      if (!WritePng(m.screen, action.file)) {
        std::cerr << "script line " << action.line << ": cannot write shot " << action.file << "\n";
        m.Exit(kBadScriptExitCode);
      }
      break;
  }
}

}  // namespace guikit::platform
