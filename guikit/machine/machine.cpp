#include "guikit/machine/machine.h"

#include <cstdlib>

#include "guikit/machine/diagnostics.h"

namespace guikit::platform {
namespace detail {

Machine* current_machine = nullptr;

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

void Machine::Exit(int code) {
  throw ProgramExit{code};
}

}  // namespace guikit::platform
