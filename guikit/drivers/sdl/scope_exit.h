// A guard that undoes what a function made when the function leaves early:
// its action runs when the guard goes out of scope, unless the guard was
// dismissed once everything was made. One guard gives a function one
// cleanup path however many ways it can fail.
#pragma once

#include <utility>

namespace guikit::platform {

template <typename Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  // The action must not throw: it may run while the scope is left anyhow.
  ~ScopeExit() {
    if (armed_) action_();
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

  // Keeps what was made: the action does not run.
  void Dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};

}  // namespace guikit::platform
