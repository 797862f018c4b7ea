// The emulated DOS machine: screen, mouse, keyboard, heap, console and the
// driver under them. One machine runs at a time; the toolkit reaches it
// through TheMachine().
#pragma once

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>

#include "guikit/machine/clipboard.h"
#include "guikit/machine/console.h"
#include "guikit/machine/cxx20.h"
#include "guikit/machine/driver.h"
#include "guikit/machine/framebuffer.h"
#include "guikit/machine/heap.h"
#include "guikit/machine/keyboard.h"
#include "guikit/machine/mouse.h"
#include "guikit/machine/program_exit.h"
#include "guikit/machine/timers.h"

namespace guikit::platform {

class Machine {
 public:
  Machine(std::unique_ptr<Driver> driver, std::size_t heap_size = kDefaultHeapSize);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Different for every machine a process makes, also one made where an
  // ended one was: what the toolkit keeps of a machine's views names it.
  const std::uint64_t serial;

  Framebuffer screen;
  Mouse mouse;
  Keyboard keyboard;
  Clipboard clipboard;
  Heap heap;
  Console console;
  Timers timers;

  // While the program waits for input in an event loop with a timer
  // running: the clock time at which the wait is to end for the timer's
  // tick. A driver's wait for the host ends then; kNeverMs otherwise.
  std::uint64_t wake_at_ms = kNeverMs;
  // While the program waits in an event loop for the user's next input: a
  // turn of that wait only reads the mouse, the keyboard and the clock, so
  // until new input comes, the wheel turns or the clock reaches wake_at_ms,
  // each of its idle steps draws nothing, allocates nothing and takes no time.
  bool waiting_for_input = false;

  // The video mode: text until the graphics mode is switched on.
  bool graphics_mode = false;
  // The kind of the last event read from the mouse and the keyboard: 1 for
  // the mouse or an extended key, 0 for a plain character.
  std::uint8_t extended_event = 0;
  // 1 when the left button of the last LeftButton event went down since the
  // LeftButton event before it: a press that began there.
  std::uint8_t press_began = 1;

  Driver& driver() { return *driver_; }

  // The idle step of the waiting loops. A program is always at one of these
  // or in a delay while it waits, so that is where an ending signal that
  // came ends it.
  void Idle() {
    EndIfSignalled();
    driver_->Idle();
    EndIfSignalled();
  }
  void Delay(std::uint32_t ms) {
    EndIfSignalled();
    driver_->Delay(ms);
    EndIfSignalled();
  }
  std::uint64_t NowMs() const { return driver_->NowMs(); }
  // Ends the program at once, with code, or with 128 + the number of an
  // ending signal that has come.
  [[noreturn]] void Exit(int code);
  // Ends the program with 128 + the signal's number when an ending signal
  // has come (NoteEndingSignal).
  void EndIfSignalled();

 private:
  std::unique_ptr<Driver> driver_;
  Machine* previous_;
};

namespace detail {
// The machine that runs now, or null.
extern Machine* current_machine;
[[noreturn]] void NoMachine();
// The ending signal that came, or 0.
extern volatile std::sig_atomic_t ending_signal;
// Where an ending signal wakes a driver that waits for its host, or -1.
extern volatile std::sig_atomic_t signal_wake_fd;
}  // namespace detail

// Called from a signal handler (it only stores the number and writes a byte
// to the wake-up, both safe there): the program is to end, at its next idle
// step or delay, with 128 + the signal's number, writing its final shot and
// closing its recording on the way out. The first signal counts.
void NoteEndingSignal(int signal) noexcept;
// Called by a driver that may wait for its host for good (the window waits
// for the next host event): the write end of a pipe that an ending signal
// writes one byte to, so that the wait ends; -1 when the driver stops
// waiting that way.
inline void SetSignalWake(int fd) noexcept {
  detail::signal_wake_fd = fd;
}
// The ending signal that came, or 0.
inline int EndingSignal() noexcept {
  return detail::ending_signal;
}

inline void Machine::EndIfSignalled() {
  if (detail::ending_signal != 0) [[unlikely]]
    Exit(0);
}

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
