// The headless driver: no window; input replayed from a script on a virtual
// clock, as fast as the processor allows, and PNG screenshots.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guikit/platform/driver.h"
#include "guikit/platform/script.h"

namespace guikit::platform {

// Exit code when the script has run out and the program does not end.
inline constexpr int kScriptEndedExitCode = 3;
// Exit code for a script that cannot be read or used.
inline constexpr int kBadScriptExitCode = 2;
// How long the program may run on after the last action.
inline constexpr std::uint32_t kAfterScriptMs = 1000;
// Time between two actions.
inline constexpr std::uint32_t kActionSpacingMs = 10;

class HeadlessDriver : public Driver {
 public:
  explicit HeadlessDriver(Script script);

  bool OpenScreen() override { return true; }
  void Idle() override;
  void Delay(std::uint32_t ms) override { now_ += ms; }
  std::uint64_t NowMs() const override { return now_; }

  std::size_t ActionsApplied() const { return next_; }

 private:
  void Apply(const ScriptAction& action);

  Script script_;
  std::size_t next_ = 0;
  std::uint64_t now_ = 0;
  bool started_ = false;
  std::uint64_t due_ = 0;  // when the next action (or the end) is due
};

}  // namespace guikit::platform
