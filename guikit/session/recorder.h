// The recorder: writes the input a program was handed, as it was handed, in
// the script format, so that the headless driver replays the session to the
// same screens.
//
// It keeps the replay's clock: 1 ms an idle step, a delay's milliseconds, and
// notes the step at which each action reached the devices. The waits it
// writes put each action at that same step in the replay. A live driver asks
// it before handing on an action (MayApply), so that the session keeps the
// replay's cadence: at most one action a step, each one the spacing after
// the one before it, no keystroke while one is still waiting. Where the
// replay skips the steps of a program that only waits, the waits written
// bring it to the very moment the action came.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guikit/machine/driver.h"
#include "guikit/machine/framebuffer.h"
#include "guikit/machine/keyboard.h"
#include "guikit/session/script.h"

namespace guikit::platform {

class Recorder {
 public:
  // Writes to path; header lines become the first comments. A file that
  // cannot be opened is reported at once; the session still runs, and
  // Finish gives the bad-recording exit code. Something there that is not a
  // regular file is refused (Refusal), and the session must not start.
  Recorder(std::string path, const std::vector<std::string>& header);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // For a headless replay: how long the replayed script let the program run
  // on after its last action, so that a replay that ran out is written as
  // it was.
  void SetReplayedTrailingWait(std::uint64_t ms) { replayed_trailing_ = ms; }
  // For a headless replay: the replay's clock, which the recorder follows
  // (the replay moves it on by itself while the program only waits).
  void FollowClock(std::function<std::uint64_t()> clock) { follow_ = std::move(clock); }

  // Called at the start of every idle step, before the driver hands on input.
  void BeginIdle(const Keyboard& keyboard);
  // Called for every delay.
  void AddDelay(std::uint32_t ms) {
    now_ += ms;
    delayed_ += ms;
  }
  // Called by a live driver that waited ms for the host, for the tick of a
  // timer the program waits for: the time passes on the session's clock,
  // and what the host brings meanwhile comes at its end.
  void Waited(std::uint64_t ms) {
    now_ += ms;
    step_ = now_;
  }
  // Whether the recorder follows a replay's clock.
  bool FollowsClock() const { return static_cast<bool>(follow_); }
  // Called by a live driver before handing on an action of this kind at
  // this step: whether a replay could apply it now.
  bool MayApply(ScriptAction::Kind kind) const;
  // Called by a live driver with an action queued: true when only the
  // spacing holds it back, so the step should not wait for the host.
  bool SpacingHolds() const;
  // Called by a driver for every action it handed on in this step, with the
  // action's texts when it has any. A shot without a file name is the
  // user's: the recorder names it and writes the picture beside the
  // recording.
  void Applied(const ScriptAction& action, const Framebuffer& screen,
               const ActionTexts* texts = nullptr);
  // Called by a live driver when the host ends the session (the window was
  // closed): a replay cannot do that, and runs out instead.
  void HostClosed() { host_closed_ = true; }
  // Called once when the program has ended with code: writes what is left,
  // the closing comment and the final picture beside the recording. The
  // exit code to end with: the bad-recording code when anything could not
  // be written, code otherwise.
  int Finish(int code, const Framebuffer& screen);

  // Why the recording was refused (its path leads to something that is not a
  // regular file), with nothing written; empty when it was not.
  const std::string& Refusal() const { return refusal_; }

  std::uint64_t NowMs() const { return now_; }
  // The picture files beside the recording: "<stem>-N.png", "<stem>-final.png".
  std::string ShotName(int n) const;
  std::string FinalName() const;

 private:
  struct Entry {
    std::uint64_t wait = 0;
    ScriptAction action;
    ActionTexts texts;
  };

  // The earliest time the next action may be applied: the spacing after the
  // last one, or the first step.
  std::uint64_t Base() const;
  // Notes the step that has ended, now that its time is known.
  void EndStep();
  void Add(Entry entry);
  void FlushPending();
  void WriteWait(std::uint64_t wait);
  void WriteLine(const std::string& line);
  void Fail(const std::string& what);
  std::string Beside(const std::string& name) const;

  std::string path_;
  std::string dir_, stem_;
  std::FILE* file_ = nullptr;
  bool pictures_beside_ = false;  // a regular file was opened
  bool failed_ = false;
  std::string refusal_;

  std::uint64_t now_ = 0;
  bool started_ = false;
  std::uint64_t first_step_ = 0;
  std::uint64_t step_ = 0;     // the time of this idle step
  bool step_key_free_ = true;  // no keystroke waiting at this step
  bool applied_this_step_ = false;
  std::optional<std::uint64_t> last_step_, last_key_free_step_;  // steps before this one
  std::optional<std::uint64_t> after_key_free_;  // the step after the last key-free one
  std::optional<std::uint64_t> from_base_;       // the first step from Base() on
  std::uint64_t delayed_ = 0;                    // delays since this step began
  std::optional<std::uint64_t> last_applied_;
  std::optional<std::uint64_t> replayed_trailing_;
  std::function<std::uint64_t()> follow_;
  int shots_ = 0;
  bool host_closed_ = false;

  std::vector<Entry> pending_;  // actions that may still join a click or type line
};

// The recorder of a session written to path, or null when path is empty.
// replayed_script is the script a headless replay plays, whose opening
// comments the recording keeps; empty for a live session.
std::unique_ptr<Recorder> MakeRecorder(const std::string& path, const std::string& replayed_script);

// The session's driver with the recorder in front of it: every idle step and
// every delay reaches the recorder first, so that it keeps the replay's
// clock. The driver itself tells the recorder what input it hands on.
class RecordingDriver final : public Driver {
 public:
  RecordingDriver(std::unique_ptr<Driver> driver, Recorder& recorder)
      : driver_(std::move(driver)), recorder_(recorder) {}

  void Attach(Machine& machine) override;
  bool OpenScreen() override { return driver_->OpenScreen(); }
  void Idle() override;
  void Delay(std::uint32_t ms) override {
    recorder_.AddDelay(ms);
    driver_->Delay(ms);
  }
  // A live session's program sees the recording's clock, the one the
  // replay will give it: a program that moves on its own clock (a timer)
  // then replays to the same pictures.
  std::uint64_t NowMs() const override {
    return recorder_.FollowsClock() ? driver_->NowMs() : recorder_.NowMs();
  }
  void Close() override { driver_->Close(); }

 private:
  std::unique_ptr<Driver> driver_;
  Recorder& recorder_;
};

}  // namespace guikit::platform
