#include "guikit/machine/machine.h"

#include <cstdlib>

#include "guikit/machine/diagnostics.h"

namespace guikit::platform {
namespace detail {

Machine* current_machine = nullptr;
volatile std::sig_atomic_t ending_signal = 0;

void NoMachine() {
  Report("no machine is running");
  std::abort();
}

}  // namespace detail

Machine::Machine(std::unique_ptr<Driver> driver, std::size_t heap_size)
    : heap(heap_size ? heap_size : kDefaultHeapSize),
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
