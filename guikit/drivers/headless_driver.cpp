#include "guikit/drivers/headless_driver.h"

#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "guikit/machine/diagnostics.h"
#include "guikit/machine/machine.h"
#include "guikit/session/png.h"

namespace guikit::platform {
namespace {

std::uint64_t AddCapped(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

}  // namespace

HeadlessDriver::HeadlessDriver(Script script, Recorder* recorder)
    : script_(std::move(script)), recorder_(recorder) {}

bool HeadlessDriver::NothingChanged() {
  Machine& m = machine();
  bool same = !std::exchange(busy_, false);
  // A program that follows a held button (a list arrow that repeats, a
  // drag) or goes round a delay acts on the time that passes, even when
  // nothing shows it: each of its steps must come, one millisecond apart.
  if (std::exchange(delayed_, false) || m.mouse.Buttons() != 0) same = false;
  auto update = [&same](auto& seen, auto now) {
    if (seen != now) seen = now, same = false;
  };
  update(pointer_shown_, m.mouse.PointerShown());
  update(pointer_x_, m.mouse.X());
  update(pointer_y_, m.mouse.Y());
  update(keys_waiting_, m.keyboard.Waiting());
  update(heap_blocks_, m.heap.LiveBlocks());
  update(heap_used_, m.heap.UsedBytes());
  // The rows drawn since the last step are compared with what they were
  // then, unless the answer is known already. A step that can still be
  // quiet followed one without an action, so the screen kept the rows'
  // before-images for it (WatchRows).
  if (same) {
    m.screen.ForEachDirtyRun([&](int first, int count) {
      same = same && std::memcmp(m.screen.BeforeRow(first), m.screen.PackedRow(first),
                                 static_cast<std::size_t>(count) * kScreenRowBytes) == 0;
    });
  }
  m.screen.ClearDirty();
  return same;
}

// Only a step that may turn out quiet needs the rows as they were: after an
// action the next step is busy whatever is drawn.
void HeadlessDriver::WatchRows() {
  machine().screen.KeepBeforeImages(!busy_);
}

// A timer's tick the program waits for comes first when it is sooner: the
// clock stops at its very millisecond, as a wait of the script would.
std::uint64_t HeadlessDriver::NextDeadline() const {
  const std::uint64_t wake = machine().wake_at_ms;
  const std::uint64_t deadline = ScriptDeadline();
  return wake > now_ && wake < deadline ? wake : deadline;
}

std::uint64_t HeadlessDriver::ScriptDeadline() const {
  if (next_ == script_.actions.size()) return AddCapped(due_, 1);
  if (now_ < due_) return due_;
  // Only a key held back by the one before it can be due and not applied.
  return AddCapped(due_, kStuckMs + 1);
}

// Each idle step is one millisecond. The next action is due a spacing after
// the one before it was applied, plus the waits written before it; once the
// script has run out, the program has a last while to end by itself. A
// program that did nothing over its last few steps, with no button held and
// no delay, only waits: it would do the same at every step until something
// new comes, so the clock moves straight to that moment.
void HeadlessDriver::Idle() {
  Advance();
  WatchRows();
}

// A program in its wait for input, with no key in the buffer, no button
// held and no wheel turn to take, has finished with what came before: each
// of its next steps reads the same devices and the clock and does nothing
// else, until an action comes or the clock reaches its wake-up. Those steps
// would all be quiet, so their count is known before they are taken.
bool HeadlessDriver::WaitsForInput() const {
  const Machine& m = machine();
  return m.waiting_for_input && m.keyboard.Waiting() == 0 && m.mouse.Buttons() == 0 &&
         m.mouse.WheelTurned() == 0;
}

void HeadlessDriver::Advance() {
  const bool quiet = NothingChanged();
  quiet_steps_ = quiet ? quiet_steps_ + 1 : 0;
  const std::vector<ScriptAction>& actions = script_.actions;
  if (!started_) {
    ++now_;
    started_ = true;
    due_ = AddCapped(
        now_, actions.empty() ? kAfterScriptMs + script_.trailing_wait_ms : actions[0].wait_ms);
  } else if (quiet_steps_ < kQuietSteps && WaitsForInput()) {
    // The steps that would still count the quiet ones, a millisecond each,
    // are skipped when none of them could meet an action, the end of the
    // script or the wake-up: the clock then moves on from the last of them,
    // as it would have, to the same moment.
    const std::uint64_t counted =
        AddCapped(now_, static_cast<std::uint64_t>(kQuietSteps - quiet_steps_));
    if (due_ > counted && machine().wake_at_ms > counted) {
      now_ = counted;
      quiet_steps_ = kQuietSteps;
      now_ = NextDeadline();
    } else {
      ++now_;
    }
  } else if (quiet_steps_ >= kQuietSteps) {
    const std::uint64_t deadline = NextDeadline();
    now_ = deadline > now_ ? deadline : now_ + 1;
  } else {
    ++now_;
  }

  if (next_ == actions.size()) {
    if (now_ > due_) {
      Report("the script ended while the program was still running");
      machine().Exit(kScriptEndedExitCode);
    }
    return;
  }
  if (now_ < due_) return;

  // A keystroke still in the buffer holds back the next key until the program
  // reads it; the mouse goes on, since a program may be following a button.
  const ScriptAction& action = actions[next_];
  if (action.kind == ScriptAction::Kind::kKey && machine().keyboard.Waiting() != 0) {
    if (now_ - due_ > kStuckMs) {
      Report("script line " + std::to_string(action.line) +
             ": the replay is stuck: the program has not read the key before it for " +
             std::to_string(kStuckMs) + " ms");
      machine().Exit(kScriptEndedExitCode);
    }
    return;
  }
  ++next_;
  // A shot changes nothing the program sees, so it leaves the count of quiet
  // steps alone: with or without it, the program runs the same.
  busy_ = action.kind != ScriptAction::Kind::kShot;
  Apply(action);
  if (recorder_ != nullptr) recorder_->Applied(action, machine().screen, script_.TextsOf(action));
  due_ = AddCapped(now_, next_ < actions.size() ? kActionSpacingMs + actions[next_].wait_ms
                                                : kAfterScriptMs + script_.trailing_wait_ms);
}

void HeadlessDriver::Apply(const ScriptAction& action) {
  Machine& m = machine();
  const ActionTexts* texts = script_.TextsOf(action);
  if (texts != nullptr && texts->clipboard) m.clipboard.SetText(*texts->clipboard);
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
    case ScriptAction::Kind::kWheel:
      m.mouse.TurnWheel(action.notches);
      break;
    case ScriptAction::Kind::kShot: {
      std::string why;
      const std::string file(script_.FileOf(action));
      if (!WritePng(m.screen, file, &why)) {
        Report("script line " + std::to_string(action.line) + ": cannot write shot " +
               ShownPath(file) + ": " + why);
        m.Exit(kBadScriptExitCode);
      }
      break;
    }
  }
}

}  // namespace guikit::platform
