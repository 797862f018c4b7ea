// The headless driver: no window; input replayed from a script on a virtual
// clock, as fast as the processor allows, and PNG screenshots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "guikit/machine/driver.h"
#include "guikit/session/recorder.h"
#include "guikit/session/script.h"

namespace guikit::platform {

class HeadlessDriver : public Driver {
 public:
  // With a recorder, every action applied is handed to it as well.
  explicit HeadlessDriver(Script script, Recorder* recorder = nullptr);

  bool OpenScreen() override { return true; }
  void Idle() override;
  // A delay is time the program takes: while one runs, what the program does
  // next may depend on how long it has waited, so the step it falls in is
  // never quiet.
  void Delay(std::uint32_t ms) override {
    now_ += ms;
    delayed_ = true;
  }
  std::uint64_t NowMs() const override { return now_; }

  std::size_t ActionsApplied() const { return next_; }

 private:
  // The step proper: the clock, then the action that is due.
  void Advance();
  void Apply(const ScriptAction& action);
  // True when nothing the program can change looks different from the last
  // step: the same pixels (however often they were drawn again), pointer,
  // keyboard buffer and heap; and nothing that makes time matter to it, a
  // mouse button held or a delay since the last step, is going on.
  bool NothingChanged();
  // True when the program waits for input and nothing it was handed is left
  // to take: its steps until the next action or wake-up change nothing.
  bool WaitsForInput() const;
  // Asks the screen for the rows' before-images when the next step needs them.
  void WatchRows();
  // The clock at which the next step has something to do: the script's
  // next action or end, or a timer's tick the program waits for.
  std::uint64_t NextDeadline() const;
  std::uint64_t ScriptDeadline() const;

  Script script_;
  Recorder* recorder_;
  std::size_t next_ = 0;
  std::uint64_t now_ = 0;
  bool started_ = false;
  std::uint64_t due_ = 0;  // when the next action (or the end) is due
  // What the last step saw, to tell a program that only waits.
  bool busy_ = true;
  bool delayed_ = false;
  int quiet_steps_ = 0;
  std::size_t keys_waiting_ = 0;
  std::size_t heap_blocks_ = 0, heap_used_ = 0;
  bool pointer_shown_ = false;
  int pointer_x_ = -1, pointer_y_ = -1;
};

}  // namespace guikit::platform
