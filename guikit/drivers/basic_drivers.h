// The two simplest drivers: one for a machine without graphics hardware, and
// one that does nothing, for unit tests that set the devices themselves.
#pragma once

#include <string>
#include <utility>

#include "guikit/machine/diagnostics.h"
#include "guikit/machine/driver.h"

namespace guikit::platform {

// No graphics hardware: the screen never opens. A reason, when given, is
// reported on standard error as the screen fails to open.
class NoScreenDriver : public Driver {
 public:
  NoScreenDriver() = default;
  explicit NoScreenDriver(std::string reason) : reason_(std::move(reason)) {}
  bool OpenScreen() override {
    if (!reason_.empty()) Report(std::exchange(reason_, std::string()));
    return false;
  }
  void Idle() override { ++now_; }
  void Delay(std::uint32_t ms) override { now_ += ms; }
  std::uint64_t NowMs() const override { return now_; }

 private:
  std::string reason_;
  std::uint64_t now_ = 0;
};

// A screen that opens, no input, a clock that moves 1 ms an idle step.
class QuietDriver : public Driver {
 public:
  bool OpenScreen() override { return true; }
  void Idle() override { ++now_; }
  void Delay(std::uint32_t ms) override { now_ += ms; }
  std::uint64_t NowMs() const override { return now_; }

 private:
  std::uint64_t now_ = 0;
};

}  // namespace guikit::platform
