/*
 * Keeps running machines as a chain: a new one becomes current and its destructor brings back the
 * one before, so they must end in reverse order of creation.
 */
#include "guikit/platform/machine.h"

#include <cstdlib>

#include "guikit/platform/diagnostics.h"

namespace guikit::platform {
namespace {

Machine* current = nullptr;

}  // namespace

Machine::Machine(std::unique_ptr<Driver> driver, std::size_t heap_size)
    : heap(heap_size ? heap_size : kDefaultHeapSize),
      driver_(std::move(driver)),
      previous_(current) {
  current = this;
  driver_->Attach(*this);
}

Machine::~Machine() {
  current = previous_;
}

// Does not return: the exception carries the code up through the callers.
void Machine::Exit(int code) {
  throw ProgramExit{code};
}

Machine& TheMachine() {
  if (current == nullptr) {
    Report("no machine is running");
    std::abort();
  }
  return *current;
}

bool HaveMachine() {
  return current != nullptr;
}

}  // namespace guikit::platform
