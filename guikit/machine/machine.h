// The emulated DOS machine: screen, mouse, keyboard, heap, console and the
// driver under them. One machine runs at a time; the toolkit reaches it
// through TheMachine().
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "guikit/machine/console.h"
#include "guikit/machine/driver.h"
#include "guikit/machine/framebuffer.h"
#include "guikit/machine/heap.h"
#include "guikit/machine/keyboard.h"
#include "guikit/machine/mouse.h"
#include "guikit/machine/program_exit.h"

namespace guikit::platform {

class Machine {
 public:
  Machine(std::unique_ptr<Driver> driver, std::size_t heap_size = kDefaultHeapSize);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Framebuffer screen;
  Mouse mouse;
  Keyboard keyboard;
  Heap heap;
  Console console;

  // The video mode: text until the graphics mode is switched on.
  bool graphics_mode = false;
  // The kind of the last event read from the mouse and the keyboard: 1 for
  // the mouse or an extended key, 0 for a plain character.
  std::uint8_t extended_event = 0;
  // 1 when the left button of the last LeftButton event went down since the
  // LeftButton event before it: a press that began there.
  std::uint8_t press_began = 1;

  Driver& driver() { return *driver_; }

  // The idle step of the waiting loops.
  void Idle() { driver_->Idle(); }
  void Delay(std::uint32_t ms) { driver_->Delay(ms); }
  std::uint64_t NowMs() const { return driver_->NowMs(); }
  // Ends the program at once.
  [[noreturn]] void Exit(int code);

 private:
  std::unique_ptr<Driver> driver_;
  Machine* previous_;
};

namespace detail {
// The machine that runs now, or null.
extern Machine* current_machine;
[[noreturn]] void NoMachine();
}  // namespace detail

// The machine that runs now. Building a Machine makes it the current one;
// destroying it puts the previous one back. Every toolkit call goes through
// here, so it stays inline.
inline Machine& TheMachine() {
  if (detail::current_machine == nullptr) [[unlikely]]
    detail::NoMachine();
  return *detail::current_machine;
}
inline bool HaveMachine() {
  return detail::current_machine != nullptr;
}

}  // namespace guikit::platform
