// An in-process machine that replays a headless script, with a console that
// writes into a string and reads nothing: for tests that run toolkit code on
// the script's virtual clock without a program around it.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "guikit/machine/machine.h"

namespace guikit::testing {

class ScriptedMachine {
 public:
  // A script that does not parse fails the test, which then goes on with an
  // empty one.
  explicit ScriptedMachine(std::string_view script);

  platform::Machine& operator*() { return *machine_; }
  platform::Machine* operator->() { return machine_.get(); }
  // What the program wrote to the console.
  std::string Output() const { return out_.str(); }

 private:
  std::ostringstream out_;
  std::istringstream in_;
  std::unique_ptr<platform::Machine> machine_;
};

}  // namespace guikit::testing
