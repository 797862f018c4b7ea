// agenda run in-process on the headless driver, to count its idle steps: a
// key typed into the input line costs the replay one step, the step that
// hands it on, whatever the line shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "guikit/core/program.h"
#include "guikit/core/startup.h"
#include "guikit/drivers/headless_driver.h"
#include "guikit/machine/machine.h"

namespace guikit {
namespace {

// The headless driver with a count of the idle steps, and of the actions
// applied at each.
class CountingDriver : public platform::Driver {
 public:
  explicit CountingDriver(platform::Script script) : inner_(std::move(script)) {}

  void Attach(platform::Machine& machine) override {
    Driver::Attach(machine);
    inner_.Attach(machine);
  }
  bool OpenScreen() override { return inner_.OpenScreen(); }
  void Idle() override {
    inner_.Idle();
    applied_.push_back(inner_.ActionsApplied());
  }
  void Delay(std::uint32_t ms) override { inner_.Delay(ms); }
  std::uint64_t NowMs() const override { return inner_.NowMs(); }

  // Actions applied by the end of each step, in order.
  const std::vector<std::size_t>& Applied() const { return applied_; }

 private:
  platform::HeadlessDriver inner_;
  std::vector<std::size_t> applied_;
};

TEST(AgendaSteps, EachKeyTypedIntoTheLineCostsOneIdleStep) {
  // A click on the line, 100 characters typed (the line scrolls past its
  // 14 cells) and 100 Backspaces, then a click on "Salir".
  constexpr int kKeys = 200;
  std::string script = "click 213 67\ntype ";
  for (int i = 0; i < kKeys / 2; ++i)
    script += static_cast<char>('a' + i % 26);
  script += "\n";
  for (int i = 0; i < kKeys / 2; ++i)
    script += "key Backspace\n";
  script += "click 210 182\n";
  std::string error;
  auto parsed = platform::ParseScript(script, error);
  ASSERT_TRUE(parsed.has_value()) << error;
  ASSERT_EQ(parsed->actions.size(), 3u + kKeys + 3u);

  auto driver = std::make_unique<CountingDriver>(std::move(*parsed));
  CountingDriver& counting = *driver;
  platform::Machine machine(std::move(driver));
  std::ostringstream out;
  std::istringstream in;
  machine.console = platform::Console(out, in);
  StartGraphics();
  ProgramMain();

  const std::vector<std::size_t>& applied = counting.Applied();
  ASSERT_FALSE(applied.empty());
  EXPECT_EQ(applied.back(), 3u + kKeys + 3u);
  // The key steps: the first applies action 4 (after the click's three),
  // the last action 203; between them not one step more than the keys.
  std::size_t first_key = 0, last_key = 0;
  for (std::size_t i = 0; i < applied.size(); ++i) {
    if (applied[i] == 4 && first_key == 0) first_key = i;
    if (applied[i] == 3u + kKeys) last_key = i;
  }
  EXPECT_EQ(last_key - first_key, static_cast<std::size_t>(kKeys - 1));
  // In all: a step for each of the 206 actions, and nine more for each of
  // the two clicks: while a button is held every millisecond is a step, and
  // a release comes ten after its press.
  EXPECT_EQ(applied.size(), static_cast<std::size_t>(kKeys + 6 + 2 * 9));
  // The actions came ten milliseconds apart from the first step on, as
  // before: the release on "Salir", the last, at 1 + 205 x 10.
  EXPECT_EQ(machine.NowMs(), 1u + 205u * platform::kActionSpacingMs);
}

}  // namespace
}  // namespace guikit
