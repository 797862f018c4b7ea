/*
 * Builds a machine on a headless driver fed the parsed script, then points its console at
 * in-memory streams.
 */
#include "support/scripted_machine.h"

#include <gtest/gtest.h>

#include "guikit/drivers/headless_driver.h"
#include "guikit/session/script.h"

namespace guikit::testing {

ScriptedMachine::ScriptedMachine(std::string_view script) {
  std::string error;
  std::optional<platform::Script> parsed = platform::ParseScript(script, error);
  if (!parsed) {
    ADD_FAILURE() << "the test's script does not parse: " << error;
    // ADD_FAILURE does not leave the constructor, and *parsed below needs a value.
    parsed.emplace();
  }
  machine_ =
      std::make_unique<platform::Machine>(std::make_unique<platform::HeadlessDriver>(*parsed));
  machine_->console = platform::Console(out_, in_);
}

}  // namespace guikit::testing
