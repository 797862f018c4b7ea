#include "guikit/machine/machine.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "guikit/machine/diagnostics.h"

namespace guikit::platform {
namespace detail {

Machine* current_machine = nullptr;
volatile std::sig_atomic_t ending_signal = 0;
volatile std::sig_atomic_t signal_wake_fd = -1;

void NoMachine() {
  Report("no machine is running");
  std::abort();
}

}  // namespace detail

void NoteEndingSignal(int signal) noexcept {
  if (detail::ending_signal == 0) detail::ending_signal = signal;
  const int fd = detail::signal_wake_fd;
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing more is needed.
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
}

namespace {

std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> made{0};
  return ++made;
}

}  // namespace

Machine::Machine(std::unique_ptr<Driver> driver, std::size_t heap_size)
    : serial(NextSerial()),
      heap(heap_size ? heap_size : kDefaultHeapSize),
      driver_(std::move(driver)),
      previous_(detail::current_machine) {
  detail::current_machine = this;
  driver_->Attach(*this);
}

Machine::~Machine() {
  detail::current_machine = previous_;
}

// An ending signal that came meanwhile decides the code: the program ends
// because of it, wherever it noticed (a wait for Enter that the signal cut
// short ends this way too).
void Machine::Exit(int code) {
  const int signal = detail::ending_signal;
  throw ProgramExit{signal != 0 ? 128 + signal : code};
}

}  // namespace guikit::platform
