#include "guikit/drivers/headless_driver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "guikit/drivers/settings.h"
#include "guikit/machine/machine.h"
#include "guikit/session/png.h"
#include "support/run_program.h"

namespace guikit::platform {
namespace {

Script ScriptOf(const std::string& text) {
  std::string error;
  auto script = ParseScript(text, error);
  EXPECT_TRUE(script.has_value()) << error;
  return script ? *script : Script{};
}

std::unique_ptr<Machine> MachineWith(const std::string& script) {
  return std::make_unique<Machine>(std::make_unique<HeadlessDriver>(ScriptOf(script)));
}

// Idles until the condition holds after a step; the clock then, or nullopt
// when it does not come within the limit of steps.
std::optional<std::uint64_t> IdleUntil(Machine& m, const std::function<bool()>& condition,
                                       int limit = 5000) {
  for (int i = 0; i < limit; ++i) {
    m.Idle();
    if (condition()) return m.NowMs();
  }
  return std::nullopt;
}

// An idle step of a program that draws something every turn.
void BusyIdle(Machine& m) {
  const int c = m.screen.Pixel(0, 0);
  m.screen.PutPixel(0, 0, c == 0 ? 1 : 0);
  m.Idle();
}

std::optional<std::uint64_t> BusyIdleUntil(Machine& m, const std::function<bool()>& condition,
                                           int limit) {
  for (int i = 0; i < limit; ++i) {
    BusyIdle(m);
    if (condition()) return m.NowMs();
  }
  return std::nullopt;
}

// The exit code the machine ends with on the next idle step, or nullopt.
std::optional<int> ExitOnIdle(Machine& m) {
  try {
    m.Idle();
  } catch (const ProgramExit& e) {
    return e.code;
  }
  return std::nullopt;
}

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "headless_" + std::to_string(getpid()) + "_" + name;
}

TEST(HeadlessDriver, EachIdleStepIsOneMillisecondAndDelaysAddTheirTime) {
  auto m = MachineWith("");
  EXPECT_EQ(m->NowMs(), 0u);
  m->Idle();
  m->Idle();
  EXPECT_EQ(m->NowMs(), 2u);
  m->Delay(40);
  EXPECT_EQ(m->NowMs(), 42u);
  // Reading the devices takes no time.
  (void)m->mouse.X();
  (void)m->keyboard.KeyPressed();
  EXPECT_EQ(m->NowMs(), 42u);
}

TEST(HeadlessDriver, AppliesTheFirstActionAtTheFirstIdleStepAndThenOneEveryTenMilliseconds) {
  auto m = MachineWith("move 10 20\nmove 30 40\nmove 50 60\n");
  m->Idle();
  EXPECT_EQ(m->mouse.X(), 10);
  EXPECT_EQ(m->mouse.Y(), 20);
  const std::uint64_t first = m->NowMs();
  EXPECT_EQ(IdleUntil(*m, [&] { return m->mouse.X() == 30; }), first + kActionSpacingMs);
  EXPECT_EQ(m->mouse.Y(), 40);
  EXPECT_EQ(IdleUntil(*m, [&] { return m->mouse.X() == 50; }), first + 2 * kActionSpacingMs);
  EXPECT_EQ(m->mouse.Y(), 60);
}

TEST(HeadlessDriver, AppliesAtMostOneActionAStep) {
  auto m = MachineWith("click 100 100 right\n");
  auto& driver = static_cast<HeadlessDriver&>(m->driver());
  m->Idle();
  EXPECT_EQ(driver.ActionsApplied(), 1u);
  EXPECT_EQ(m->mouse.X(), 100);
  EXPECT_EQ(m->mouse.Buttons(), 0);
  EXPECT_TRUE(IdleUntil(*m, [&] { return m->mouse.Buttons() == 2; }).has_value());
  EXPECT_EQ(driver.ActionsApplied(), 2u);
  EXPECT_TRUE(IdleUntil(*m, [&] { return m->mouse.Buttons() == 0; }).has_value());
  EXPECT_EQ(driver.ActionsApplied(), 3u);
}

TEST(HeadlessDriver, WaitsPutOffTheFirstAction) {
  auto m = MachineWith("wait 50\nmove 10 20\n");
  m->Delay(5);  // time before the first idle step counts too
  EXPECT_EQ(IdleUntil(*m, [&] { return m->mouse.X() == 10; }), 6u + 50u);
}

TEST(HeadlessDriver, WaitsBetweenActionsAddToTheSpacing) {
  auto m = MachineWith("move 1 1\nwait 25\nwait 5\nmove 2 2\n");
  m->Idle();
  ASSERT_EQ(m->mouse.X(), 1);
  EXPECT_EQ(IdleUntil(*m, [&] { return m->mouse.X() == 2; }), 1u + kActionSpacingMs + 30u);
}

TEST(HeadlessDriver, CountsTheSpacingFromWhenTheLastActionWasApplied) {
  auto m = MachineWith("move 1 1\nmove 2 2\n");
  m->Idle();
  m->Delay(100);  // the program is busy for a while
  m->Idle();
  EXPECT_EQ(m->mouse.X(), 2);
  EXPECT_EQ(m->NowMs(), 102u);
}

TEST(HeadlessDriver, PressesAndReleasesTheNamedButtons) {
  auto m = MachineWith("press\npress middle\nrelease\nrelease middle\n");
  const std::uint16_t expected[] = {1, 5, 4, 0};
  for (std::uint16_t buttons : expected) {
    EXPECT_TRUE(IdleUntil(
                    *m, [&] { return m->mouse.Buttons() == buttons; }, 20)
                    .has_value())
        << buttons;
  }
}

TEST(HeadlessDriver, AKeyWaitingInTheBufferHoldsBackTheNextKeyButNotTheMouse) {
  auto m = MachineWith("key a\nmove 5 5\nkey b\n");
  m->Idle();
  ASSERT_EQ(m->keyboard.Waiting(), 1u);
  EXPECT_TRUE(IdleUntil(
                  *m, [&] { return m->mouse.X() == 5; }, 50)
                  .has_value());
  EXPECT_FALSE(BusyIdleUntil(
                   *m, [&] { return m->keyboard.Waiting() > 1; }, 200)
                   .has_value());
  EXPECT_EQ(m->keyboard.ReadKey(), 'a');
  m->Idle();
  ASSERT_TRUE(m->keyboard.KeyPressed());
  EXPECT_EQ(m->keyboard.ReadKey(), 'b');
}

TEST(HeadlessDriver, AnExtendedKeyHoldsBackUntilBothHalvesAreRead) {
  auto m = MachineWith("key Up\nkey b\n");
  m->Idle();
  EXPECT_FALSE(BusyIdleUntil(
                   *m, [&] { return m->keyboard.Waiting() > 1; }, 50)
                   .has_value());
  EXPECT_EQ(m->keyboard.ReadKey(), 0);
  EXPECT_FALSE(BusyIdleUntil(
                   *m, [&] { return m->keyboard.Waiting() > 1; }, 50)
                   .has_value());
  EXPECT_EQ(m->keyboard.ReadKey(), 72);
  m->Idle();
  ASSERT_TRUE(m->keyboard.KeyPressed());
  EXPECT_EQ(m->keyboard.ReadKey(), 'b');
}

// A program following a held button polls the mouse and leaves keys alone.
TEST(HeadlessDriver, AReleaseComesWhileAKeyWaitsUnderAHeldButton) {
  auto m = MachineWith("press\nkey a\nrelease\n");
  m->Idle();
  ASSERT_EQ(m->mouse.Buttons(), 1);
  EXPECT_TRUE(IdleUntil(
                  *m, [&] { return m->mouse.Buttons() == 0; }, 100)
                  .has_value());
  EXPECT_EQ(m->keyboard.Waiting(), 1u);
}

TEST(HeadlessDriver, AReplayStuckBehindAKeyNobodyReadsEndsWithCode3NamingItsLine) {
  // With nothing held the program only waits, and the clock moves straight
  // to the moment the replay gives up; with a button held every millisecond
  // of it is a step.
  struct Case {
    const char* first_line;
    int steps_allowed;
  };
  for (const Case& c : {Case{"", 100}, Case{"press", static_cast<int>(kStuckMs) + 100}}) {
    auto m =
        MachineWith(std::string(c.first_line) + "\nkey a\n\n# the program never reads a\nkey b\n");
    ::testing::internal::CaptureStderr();
    std::optional<int> code;
    std::uint64_t key_b_due = 0;
    int steps = 0;
    for (; steps < c.steps_allowed && !code; ++steps) {
      if (m->keyboard.Waiting() == 1 && key_b_due == 0) key_b_due = m->NowMs() + kActionSpacingMs;
      code = ExitOnIdle(*m);
    }
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, std::optional(kScriptEndedExitCode)) << c.first_line;
    EXPECT_NE(message.find("script line 5: "), std::string::npos) << message;
    EXPECT_NE(message.find("stuck"), std::string::npos) << message;
    // Held back ten seconds of the virtual clock.
    EXPECT_EQ(m->NowMs(), key_b_due + kStuckMs + 1) << c.first_line;
    EXPECT_EQ(m->keyboard.Waiting(), 1u);
    if (*c.first_line == 0) {
      EXPECT_LT(steps, 20);
    } else {
      EXPECT_GT(steps, static_cast<int>(kStuckMs));
    }
  }
}

// Steps until the mouse reaches x (or the limit), and the clock then.
struct Reached {
  int steps = 0;
  std::uint64_t at = 0;
};
Reached StepsUntilX(Machine& m, int x, const std::function<void()>& each_step, int limit) {
  Reached r;
  for (; r.steps < limit && m.mouse.X() != x; ++r.steps) {
    each_step();
    m.Idle();
  }
  r.at = m.NowMs();
  return r;
}

TEST(HeadlessDriver, TheClockNeverMovesOnByItselfWhileAButtonIsHeld) {
  // A program that shows nothing new while the button is down, as a list
  // scrolling through rows that look the same: every millisecond is a step.
  for (const char* button : {"", " right", " middle"}) {
    auto m = MachineWith(std::string("press") + button + "\nwait 3000\nrelease" + button +
                         "\nmove 9 9\n");
    const Reached released = StepsUntilX(
        *m, 9, [] {}, 10000);
    EXPECT_EQ(released.at, 1u + kActionSpacingMs + 3000u + kActionSpacingMs) << button;
    // Held from the first step to the release: 3010 steps; then a few to notice
    // the quiet before the move.
    EXPECT_GE(released.steps, 3011) << button;
    EXPECT_LT(released.steps, 3011 + kQuietSteps + 3) << button;
  }
}

TEST(HeadlessDriver, TheClockNeverMovesOnByItselfWhileTheProgramDelays) {
  // A program that goes round a delay each step and draws nothing.
  auto m = MachineWith("move 1 1\nwait 3000\nmove 2 2\n");
  const Reached moved = StepsUntilX(
      *m, 2, [&] { m->Delay(5); }, 10000);
  // 6 ms a step: the first at 6, the move due a spacing and the wait after
  // it, at 3016, so it comes at the first step from then on.
  EXPECT_EQ(moved.at, 3018u);
  EXPECT_EQ(moved.steps, 503);
}

TEST(HeadlessDriver, ALongWaitWithNothingHeldStillEndsAtOnceAfterAReleaseAndAShot) {
  const std::string shot = TempPath("quiet.png");
  auto m = MachineWith("press\nrelease\nshot " + shot + "\nwait 100000000\nmove 7 7\n");
  const Reached moved = StepsUntilX(
      *m, 7, [] {}, 1000);
  EXPECT_EQ(moved.at, 1u + 3 * kActionSpacingMs + 100000000u);
  EXPECT_LT(moved.steps, 40);
  std::remove(shot.c_str());
}

TEST(HeadlessDriver, AShotChangesNothingThatFollows) {
  // The same program with and without a shot while it only waits (the
  // shot's spacing written as a wait): the next action comes at the same
  // time, one step later: the step the shot is taken at.
  const std::string shot = TempPath("same.png");
  std::vector<Reached> runs;
  for (const std::string& middle : {std::string("wait 10\n"), "shot " + shot + "\n"}) {
    auto m = MachineWith("move 1 1\nwait 50\n" + middle + "wait 5000\nmove 9 9\n");
    runs.push_back(StepsUntilX(
        *m, 9, [] {}, 10000));
  }
  EXPECT_EQ(runs[0].at, 1u + kActionSpacingMs + 5060u);
  EXPECT_EQ(runs[0].at, runs[1].at);
  EXPECT_EQ(runs[1].steps, runs[0].steps + 1);
  std::remove(shot.c_str());
}

TEST(HeadlessDriver, ARowChangedInsideARunOfRedrawnRowsIsAChange) {
  // Each step the program draws rows 10 and 11 in one go: row 10 the same
  // again, row 11 different. That is not a program that only waits, so
  // every step comes.
  auto m = MachineWith("move 1 1\nwait 2000\nmove 2 2\n");
  int colour = 0;
  const Reached moved = StepsUntilX(
      *m, 2,
      [&] {
        m->screen.SetFillStyle(1, 4);
        m->screen.Bar(0, 10, 639, 10);
        colour = colour == 1 ? 2 : 1;
        m->screen.SetFillStyle(1, colour);
        m->screen.Bar(0, 11, 639, 11);
      },
      10000);
  EXPECT_EQ(moved.at, 1u + kActionSpacingMs + 2000u);
  EXPECT_EQ(moved.steps, 2011);
}

TEST(HeadlessDriver, WaitsAddUpBeyondThirtyTwoBitsAndCostNoSteps) {
  auto m = MachineWith("key a\nwait 4294967295\nwait 4294967295\nkey b\n");
  std::string got;
  std::uint64_t b_at = 0;
  for (int i = 0; i < 100 && got.size() < 2; ++i) {
    m->Idle();
    while (m->keyboard.KeyPressed())
      got += static_cast<char>(m->keyboard.ReadKey());
    if (got.size() == 2 && b_at == 0) b_at = m->NowMs();
  }
  EXPECT_EQ(got, "ab");
  // a at 1, read at once; b a spacing and both waits later.
  EXPECT_EQ(b_at, 1u + kActionSpacingMs + 2 * std::uint64_t{4294967295});
}

TEST(HeadlessDriver, AProgramThatDrawsTheSamePixelsAgainEveryStepOnlyWaits) {
  auto m = MachineWith("move 1 1\nwait 4294967295\nmove 2 2\n");
  std::optional<std::uint64_t> moved;
  for (int i = 0; i < 100 && !moved; ++i) {
    m->screen.SetFillStyle(1, 3);   // solid
    m->screen.Bar(10, 10, 20, 20);  // the same square, over and over
    m->mouse.Hide();
    m->mouse.Show();
    m->Idle();
    if (m->mouse.X() == 2) moved = m->NowMs();
  }
  EXPECT_EQ(moved, std::optional<std::uint64_t>(std::uint64_t{4294967295} + 1 + kActionSpacingMs));
}

TEST(HeadlessDriver, TheClockMovesOnAMillisecondAStepWhileTheProgramDraws) {
  auto m = MachineWith("move 1 1\nwait 1000\nmove 2 2\n");
  for (int i = 0; i < 500; ++i)
    BusyIdle(*m);
  EXPECT_EQ(m->NowMs(), 500u);
  EXPECT_EQ(m->mouse.X(), 1);
  EXPECT_EQ(BusyIdleUntil(
                *m, [&] { return m->mouse.X() == 2; }, 1000),
            std::optional<std::uint64_t>(1u + kActionSpacingMs + 1000u));
}

TEST(HeadlessDriver, AProgramThatOnlyWaitsSeesTheSameTimesAsOneThatDraws) {
  const std::string script = "move 1 1\nwait 700\nmove 2 2\nwait 5000\nmove 3 3\n";
  for (const bool busy : {false, true}) {
    auto m = MachineWith(script);
    std::vector<std::uint64_t> seen;
    int last_x = m->mouse.X();
    for (int i = 0; i < 20000 && seen.size() < 3; ++i) {
      if (busy) {
        BusyIdle(*m);
      } else {
        m->Idle();
      }
      if (m->mouse.X() != last_x) seen.push_back(m->NowMs()), last_x = m->mouse.X();
    }
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 711, 5721})) << (busy ? "drawing" : "waiting");
  }
}

// An idle step taken from the wait for input, as the toolkit's event loop
// takes it: the program then reads every key that came, as it would.
void WaitingIdle(Machine& m, std::string& keys) {
  m.waiting_for_input = true;
  m.Idle();
  m.waiting_for_input = false;
  while (m.keyboard.KeyPressed())
    keys += static_cast<char>(m.keyboard.ReadKey());
}

TEST(HeadlessDriver, AProgramWaitingForInputTakesOneStepAnActionAtTheSameTimes) {
  // The times at which the actions come, and the end, with and without the
  // program telling that it waits for input: the same; only the steps
  // between them go.
  const std::string script = "move 1 1\nkey a\nwait 700\nmove 2 2\nkey b\n";
  for (const bool waiting : {true, false}) {
    auto m = MachineWith(script);
    std::string keys;
    std::vector<std::uint64_t> seen;
    int last_x = 0;
    std::size_t last_keys = 0;
    int steps = 0;
    std::optional<int> code;
    for (; steps < 5000 && !code; ++steps) {
      try {
        if (waiting) {
          WaitingIdle(*m, keys);
        } else {
          m->Idle();
          while (m->keyboard.KeyPressed())
            keys += static_cast<char>(m->keyboard.ReadKey());
        }
      } catch (const ProgramExit& e) {
        code = e.code;
      }
      if (m->mouse.X() != last_x || keys.size() != last_keys) seen.push_back(m->NowMs());
      last_x = m->mouse.X(), last_keys = keys.size();
    }
    const char* mode = waiting ? "waiting for input" : "idling";
    EXPECT_EQ(keys, "ab") << mode;
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 11, 721, 731})) << mode;
    EXPECT_EQ(code, std::optional(kScriptEndedExitCode)) << mode;
    EXPECT_EQ(m->NowMs(), 731u + kAfterScriptMs + 1u) << mode;
    // Waiting: a step an action and one for the end. Idling: the first
    // action's step, then for each later action and the end a busy step,
    // two quiet ones and the third quiet one, which moves the clock on.
    EXPECT_EQ(steps, waiting ? 5 : 1 + 4 * 4) << mode;
  }
}

TEST(HeadlessDriver, AWaitForInputWithSomethingLeftToTakeStillGoesAMillisecondAStep) {
  // In each case the program is in its wait for input but has not finished:
  // a key is left in the buffer, a button is held, a wheel turn is not taken,
  // or its wake-up comes within the steps that count the quiet. The clock
  // goes on a millisecond a step, as for any program.
  struct Case {
    const char* what;
    std::string script;
    std::uint64_t wake_at;
  };
  const Case cases[] = {
      {"a key left in the buffer", "key a\nkey b\n", kNeverMs},
      {"a button held", "press\nwait 100\nrelease\n", kNeverMs},
      {"a wheel turn not taken", "wheel 1\nmove 5 5\n", kNeverMs},
      {"a wake-up two milliseconds on", "move 1 1\nmove 2 2\n", 3},
      {"a wake-up four milliseconds on", "move 1 1\nmove 2 2\n", 4},
  };
  for (const Case& c : cases) {
    auto m = MachineWith(c.script);
    m->wake_at_ms = c.wake_at;
    m->Idle();
    ASSERT_EQ(m->NowMs(), 1u) << c.what;
    for (std::uint64_t step = 2; step <= 3; ++step) {
      m->waiting_for_input = true;
      m->Idle();
      m->waiting_for_input = false;
      EXPECT_EQ(m->NowMs(), step) << c.what;
    }
  }
}

TEST(HeadlessDriver, AWaitForInputWithAFarWakeUpMovesTheClockStraightToIt) {
  // The wake-up at 50 comes before the move at 111: the clock stops there,
  // as the program waits for it.
  auto m = MachineWith("move 1 1\nwait 100\nmove 2 2\n");
  m->wake_at_ms = 50;
  std::string keys;
  WaitingIdle(*m, keys);
  ASSERT_EQ(m->NowMs(), 1u);
  WaitingIdle(*m, keys);
  EXPECT_EQ(m->NowMs(), 50u);
  m->wake_at_ms = kNeverMs;
  WaitingIdle(*m, keys);
  EXPECT_EQ(m->NowMs(), 1u + kActionSpacingMs + 100u);
  EXPECT_EQ(m->mouse.X(), 2);
}

TEST(HeadlessDriver, EndsTheProgramWithCode3OneSecondAfterTheLastAction) {
  for (const bool busy : {false, true}) {
    auto m = MachineWith("move 1 1\n");
    ::testing::internal::CaptureStderr();
    std::optional<int> code;
    for (int i = 0; i < 5000 && !code; ++i) {
      if (busy) m->screen.PutPixel(i % 640, 0, i % 16);
      code = ExitOnIdle(*m);
    }
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, std::optional(kScriptEndedExitCode));
    // The first step past one second after the action at 1.
    EXPECT_EQ(m->NowMs(), 1u + kAfterScriptMs + 1u);
    EXPECT_NE(message.find("the script ended while the program was still running"),
              std::string::npos)
        << message;
  }
}

TEST(HeadlessDriver, TrailingWaitsGiveTheProgramLonger) {
  auto m = MachineWith("move 1 1\nwait 500\n");
  ::testing::internal::CaptureStderr();
  std::optional<int> code;
  for (int i = 0; i < 5000 && !code; ++i)
    code = ExitOnIdle(*m);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, std::optional(kScriptEndedExitCode));
  EXPECT_EQ(m->NowMs(), 1u + kAfterScriptMs + 500u + 1u);
}

TEST(HeadlessDriver, AnEmptyScriptGivesTheProgramOneSecond) {
  auto m = MachineWith("");
  m->Idle();
  m->Delay(kAfterScriptMs);
  EXPECT_EQ(ExitOnIdle(*m), std::optional(kScriptEndedExitCode));
}

TEST(HeadlessDriver, AShotWritesTheScreenAsColourNumbers) {
  const std::string path = TempPath("shot.png");
  std::remove(path.c_str());
  auto m = MachineWith("shot " + path + "\n");
  m->screen.PutPixel(0, 0, 4);
  m->screen.PutPixel(639, 479, 14);
  m->screen.PutPixel(321, 17, 9);
  m->Idle();
  const auto image = ReadPng(path);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, kScreenWidth);
  EXPECT_EQ(image->height, kScreenHeight);
  EXPECT_EQ(image->At(0, 0), 4);
  EXPECT_EQ(image->At(639, 479), 14);
  EXPECT_EQ(image->At(321, 17), 9);
  EXPECT_EQ(image->At(320, 17), 0);
  std::remove(path.c_str());
}

TEST(HeadlessDriver, AShotThatCannotBeWrittenEndsTheProgramWithCode2) {
  auto m = MachineWith("move 1 1\nshot /nonexistent-directory/shot.png\n");
  std::optional<int> code;
  for (int i = 0; i < 50 && !code; ++i)
    code = ExitOnIdle(*m);
  EXPECT_EQ(code, std::optional(kBadScriptExitCode));
  EXPECT_EQ(m->NowMs(), 1u + kActionSpacingMs);  // when the shot was due
}

// The headless driver as a program gets it: from the environment.
class DriverSettings : public ::testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"GUIKIT_DRIVER", "GUIKIT_SCRIPT",
                                               "GUIKIT_FINAL_SHOT", "GUIKIT_HEAP", "GUIKIT_SCALE"};

  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    Clear();
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

  static void Clear() {
    for (const char* name : kVariables)
      unsetenv(name);
  }

  // ReadSettings' error, or empty when it accepts the environment.
  static std::string SettingsError(Settings& settings) {
    std::string error;
    const bool ok = ReadSettings(settings, error);
    EXPECT_EQ(ok, error.empty()) << error;
    return ok ? std::string() : error;
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DriverSettings, DefaultToTheWindowDriverWhenNothingIsSet) {
  Settings settings;
  EXPECT_EQ(SettingsError(settings), "");
  EXPECT_EQ(settings.driver, "sdl");
  EXPECT_EQ(settings.script, "");
  EXPECT_EQ(settings.final_shot, "");
  EXPECT_EQ(settings.heap_size, 0u);
  EXPECT_EQ(settings.scale, 0);
}

TEST_F(DriverSettings, ReadEveryVariable) {
  setenv("GUIKIT_DRIVER", "headless", 1);
  setenv("GUIKIT_SCRIPT", "/some/input.txt", 1);
  setenv("GUIKIT_FINAL_SHOT", "/some/final.png", 1);
  setenv("GUIKIT_HEAP", "200000", 1);
  setenv("GUIKIT_SCALE", "3", 1);
  Settings settings;
  EXPECT_EQ(SettingsError(settings), "");
  EXPECT_EQ(settings.driver, "headless");
  EXPECT_EQ(settings.script, "/some/input.txt");
  EXPECT_EQ(settings.final_shot, "/some/final.png");
  EXPECT_EQ(settings.heap_size, 200000u);
  EXPECT_EQ(settings.scale, 3);
}

TEST_F(DriverSettings, AcceptTheLimitsOfHeapAndScale) {
  const struct {
    const char* heap;
    const char* scale;
  } kCases[] = {{"1024", "1"}, {"67108864", "16"}};
  for (const auto& c : kCases) {
    setenv("GUIKIT_HEAP", c.heap, 1);
    setenv("GUIKIT_SCALE", c.scale, 1);
    Settings settings;
    EXPECT_EQ(SettingsError(settings), "") << c.heap << " " << c.scale;
    EXPECT_EQ(settings.heap_size, std::stoul(c.heap));
    EXPECT_EQ(settings.scale, std::stoi(c.scale));
  }
}

TEST_F(DriverSettings, RejectValuesThatMakeNoSenseNamingThem) {
  const struct {
    const char* variable;
    const char* value;
  } kBad[] = {
      {"GUIKIT_DRIVER", "vga"},
      {"GUIKIT_DRIVER", "SDL"},
      {"GUIKIT_HEAP", "0"},
      {"GUIKIT_HEAP", "1023"},
      {"GUIKIT_HEAP", "67108865"},
      {"GUIKIT_HEAP", "64k"},
      {"GUIKIT_HEAP", "-2048"},
      {"GUIKIT_HEAP", " 2048"},
      {"GUIKIT_HEAP", "99999999999999999999999"},
      {"GUIKIT_SCALE", "0"},
      {"GUIKIT_SCALE", "17"},
      {"GUIKIT_SCALE", "2x"},
  };
  for (const auto& bad : kBad) {
    Clear();  // only the variable under test set
    setenv(bad.variable, bad.value, 1);
    Settings settings;
    const std::string error = SettingsError(settings);
    EXPECT_NE(error.find(bad.value), std::string::npos)
        << bad.variable << "=" << bad.value << ": " << error;
    EXPECT_NE(error.find(bad.variable), std::string::npos) << error;
  }
}

TEST_F(DriverSettings, TheNoneDriverHasNoScreen) {
  Settings settings;
  settings.driver = "none";
  std::string error;
  auto driver = MakeDriver(settings, error);
  ASSERT_NE(driver, nullptr) << error;
  EXPECT_FALSE(driver->OpenScreen());
}

TEST_F(DriverSettings, TheHeadlessDriverRunsTheScriptFile) {
  const std::string path = TempPath("script.txt");
  { std::ofstream(path) << "move 7 8\n"; }
  Settings settings;
  settings.driver = "headless";
  settings.script = path;
  std::string error;
  auto driver = MakeDriver(settings, error);
  std::remove(path.c_str());
  ASSERT_NE(driver, nullptr) << error;
  ASSERT_NE(dynamic_cast<HeadlessDriver*>(driver.get()), nullptr);
  Machine m(std::move(driver));
  m.Idle();
  EXPECT_EQ(m.mouse.X(), 7);
  EXPECT_EQ(m.mouse.Y(), 8);
}

TEST_F(DriverSettings, TheHeadlessDriverNeedsAScriptItCanRead) {
  Settings settings;
  settings.driver = "headless";
  std::string error;
  EXPECT_EQ(MakeDriver(settings, error), nullptr);
  EXPECT_NE(error.find("cannot read script"), std::string::npos) << error;

  settings.script = TempPath("no_such_script.txt");
  error.clear();
  EXPECT_EQ(MakeDriver(settings, error), nullptr);
  EXPECT_EQ(error, "cannot read script " + settings.script + ": No such file or directory");
}

TEST_F(DriverSettings, ABadScriptLineIsReportedWithTheFileAndLine) {
  const std::string path = TempPath("bad_script.txt");
  { std::ofstream(path) << "move 1 1\nmove 1\n"; }
  Settings settings;
  settings.driver = "headless";
  settings.script = path;
  std::string error;
  EXPECT_EQ(MakeDriver(settings, error), nullptr);
  std::remove(path.c_str());
  EXPECT_EQ(error.rfind(path + ": line 2: ", 0), 0u) << error;
}

TEST_F(DriverSettings, AScriptMustBeARegularFileOfAReasonableSize) {
  guikit::testing::TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  const std::string big = dir.File("big.script");
  { std::ofstream(big) << "move 1 1\n"; }
  ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(kMaxScriptBytes) + 1), 0);
  const struct {
    std::string path;
    std::string why;
  } kCases[] = {
      {dir.path(), "it is not a regular file"},  {dir.File("pipe"), "it is not a regular file"},
      {"/dev/zero", "it is not a regular file"}, {"/proc/self/mem", "Input/output error"},
      {big, "it is larger than 67108864 bytes"},
  };
  for (const auto& c : kCases) {
    Settings settings;
    settings.driver = "headless";
    settings.script = c.path;
    std::string error;
    EXPECT_EQ(MakeDriver(settings, error), nullptr) << c.path;
    EXPECT_EQ(error, "cannot read script " + c.path + ": " + c.why);
  }
}

TEST_F(DriverSettings, MessagesShowTheBadValueEscaped) {
  setenv("GUIKIT_DRIVER", "sdl\x1B[2J", 1);
  Settings settings;
  EXPECT_NE(SettingsError(settings).find("\"sdl\\x1B[2J\""), std::string::npos);
}

TEST_F(DriverSettings, AnUnknownDriverNameIsRefused) {
  Settings settings;
  settings.driver = "vga";
  std::string error;
  EXPECT_EQ(MakeDriver(settings, error), nullptr);
  EXPECT_NE(error.find("vga"), std::string::npos) << error;
}

}  // namespace
}  // namespace guikit::platform
