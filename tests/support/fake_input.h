// A fake input source for unit tests: a driver that applies one prepared step
// to the machine at each idle step, a machine with the graphics started, and
// small helpers that set the mouse and run a window's loop on it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "guikit/machine/driver.h"
#include "guikit/machine/keyboard.h"
#include "guikit/machine/machine.h"
#include "guikit/machine/mouse.h"

namespace guikit {
class Window;
}

namespace guikit::testing {

// Thrown when a test's input has run out while the code still waits.
struct InputRanOut {};

class FakeInput : public platform::Driver {
 public:
  using Step = std::function<void(platform::Machine&)>;

  bool OpenScreen() override { return screen_; }
  // Applies the next step; with none left, the waiting code is stopped.
  void Idle() override;
  void Delay(std::uint32_t ms) override { now_ += ms; }
  std::uint64_t NowMs() const override { return now_; }

  void SetScreen(bool present) { screen_ = present; }
  void Then(Step step) { steps_.push_back(std::move(step)); }
  std::size_t IdleSteps() const { return idle_steps_; }
  std::size_t StepsLeft() const { return steps_.size(); }

 private:
  std::deque<Step> steps_;
  std::uint64_t now_ = 0;
  std::size_t idle_steps_ = 0;
  bool screen_ = true;
};

// A machine on fake input, with the input's steps written as a small script.
class FakeMachine {
 public:
  explicit FakeMachine(std::size_t heap_size = platform::kDefaultHeapSize);

  platform::Machine& machine() { return *machine_; }
  platform::Framebuffer& screen() { return machine_->screen; }
  FakeInput& input() { return *input_; }

  // Steps, one per idle step. Positions are screen pixels.
  FakeMachine& Move(int x, int y);
  FakeMachine& Press(platform::MouseButton b = platform::MouseButton::kLeft);
  FakeMachine& Release(platform::MouseButton b = platform::MouseButton::kLeft);
  FakeMachine& Key(std::uint8_t ch, std::uint8_t scan = 0);
  FakeMachine& Nothing(int steps = 1);
  // Move, press, release.
  FakeMachine& Click(int x, int y);

  // What the program wrote to the console, and what it will read.
  std::string ConsoleOutput() const { return console_out_.str(); }
  void SetConsoleInput(const std::string& text) { console_in_ = std::istringstream(text); }

 private:
  std::ostringstream console_out_;
  std::istringstream console_in_;
  FakeInput* input_;
  std::unique_ptr<platform::Machine> machine_;
};

// Runs the window's loop until it closes or the input is used up.
void RunInput(Window& w);

// The pointer and the buttons of the current machine, set straight away
// rather than as steps of the input; the toolkit sees them when it next looks.
void PointAt(int x, int y);
void Hold(platform::MouseButton button, bool down);
void HoldLeft(bool down);

}  // namespace guikit::testing
