/*
 * Drives waiting code with queued steps, one at each idle call, in the order they were added. The
 * FakeMachine calls only queue a step and return the object for chaining, so nothing changes until
 * the code under test idles. An empty queue ends the wait with an exception, which RunInput takes
 * as the normal end of a run.
 */
#include "support/fake_input.h"

#include "guikit/core/window.h"

namespace guikit::testing {

void FakeInput::Idle() {
  ++now_;
  ++idle_steps_;
  if (steps_.empty()) throw InputRanOut{};
  // The step leaves the queue before it runs, so a step that idles itself meets the next one and
  // not itself again.
  Step step = std::move(steps_.front());
  steps_.pop_front();
  step(machine());
}

FakeMachine::FakeMachine(std::size_t heap_size) {
  auto input = std::make_unique<FakeInput>();
  // The plain pointer has to be taken here, because the move below empties the unique_ptr.
  input_ = input.get();
  machine_ = std::make_unique<platform::Machine>(std::move(input), heap_size);
  machine_->console = platform::Console(console_out_, console_in_);
}

FakeMachine& FakeMachine::Move(int x, int y) {
  input_->Then([x, y](platform::Machine& m) { m.mouse.MoveTo(x, y); });
  return *this;
}

FakeMachine& FakeMachine::Press(platform::MouseButton b) {
  input_->Then([b](platform::Machine& m) { m.mouse.SetButton(b, true); });
  return *this;
}

FakeMachine& FakeMachine::Release(platform::MouseButton b) {
  input_->Then([b](platform::Machine& m) { m.mouse.SetButton(b, false); });
  return *this;
}

FakeMachine& FakeMachine::Key(std::uint8_t ch, std::uint8_t scan) {
  input_->Then([ch, scan](platform::Machine& m) { m.keyboard.Push({ch, scan}); });
  return *this;
}

FakeMachine& FakeMachine::Nothing(int steps) {
  for (int i = 0; i < steps; ++i)
    input_->Then([](platform::Machine&) {});
  return *this;
}

FakeMachine& FakeMachine::Click(int x, int y) {
  return Move(x, y).Press().Release();
}

void RunInput(Window& w) {
  try {
    while (w.Execute() != 0) {
    }
  } catch (const InputRanOut&) {
  }
}

void PointAt(int x, int y) {
  platform::TheMachine().mouse.MoveTo(x, y);
}

void Hold(platform::MouseButton button, bool down) {
  platform::TheMachine().mouse.SetButton(button, down);
}

void HoldLeft(bool down) {
  Hold(platform::MouseButton::kLeft, down);
}

}  // namespace guikit::testing
