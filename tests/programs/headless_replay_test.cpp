// Every program under the headless driver when the input, the settings or
// the surroundings are hostile: the replay never hangs, a shot that cannot be
// written says so, a closed output does not kill the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/screen_facts.h"

namespace guikit::testing {
namespace {

const char* const kPrograms[] = {"windemo", "buttondemo", "agenda", "listdemo",
                                 "memdemo", "menudemo",   "menus"};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(HeadlessReplay, AHeldButtonAndAWaitingKeyDoNotStopAnyProgram) {
  for (const char* program : kPrograms) {
    TempDir dir;
    // On the desktop, far from every window.
    const RunResult run = RunHeadless(program, "move 630 470\npress\nkey a\nrelease\nkey b\n", dir);
    EXPECT_EQ(run.exit_code, 3) << program << ": " << run.err;
    EXPECT_TRUE(Has(run.err, "the script ended while the program was still running"))
        << program << ": " << run.err;
  }
}

TEST(HeadlessReplay, AKeyNobodyReadsEndsTheReplayWithCode3AndTheLineItIsStuckOn) {
  TempDir dir;
  // The button stays down: the program reports it over and over and reads no key.
  const RunResult run = RunHeadless("windemo", "move 630 470\npress\nkey a\nkey b\n", dir);
  EXPECT_EQ(run.exit_code, 3) << run.err;
  EXPECT_TRUE(Has(run.err, "script line 4: the replay is stuck")) << run.err;
}

TEST(HeadlessReplay, AnAgeLongWaitCostsNoRealTime) {
  // Escape after the waits ends windemo; the program only waits meanwhile.
  TempDir dir;
  const RunResult run = RunHeadless(
      "windemo",
      "wait 4294967295\nmove 2 2\nwait 9007199254740992\nmove 3 3\nwait 4294967295\nkey Esc\n",
      dir);
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

// While a button is held the program may repeat an action every turn, so the
// replay steps through every millisecond of it: a script that holds one for
// longer than ten minutes is refused before the program starts, naming the
// press, rather than cut short. Within the bound the hold runs to its end.
TEST(HeadlessReplay, AButtonHeldLongerThanTheReplayCanStepThroughIsRefusedWithItsLine) {
  struct Case {
    const char* program;
    const char* hold;  // each program answers the held button on every turn
  };
  const Case cases[] = {
      {"windemo", "move 1 0\npress\nmove 638 49\n"},
      {"buttondemo", "move 1 0\npress\nmove 638 49\n"},
      {"agenda", "move 1 0\npress\nmove 638 49\n"},
      {"listdemo", "move 1 0\npress\nmove 638 49\n"},
      {"memdemo", "move 1 0\npress\nmove 638 49\n"},
      {"menudemo", "move 1 0\npress\nmove 638 49\n"},
      {"menus", "move 1 0\npress\nmove 638 49\n"},
      // listdemo's down arrow: pressed, shown pressed for 100 ms, again and again.
      {"listdemo", "move 193 224\npress\n"},
  };
  for (const Case& c : cases) {
    for (const char* wait : {"4294967295", "598980"}) {
      TempDir dir;
      const RunResult run =
          RunHeadless(c.program, std::string(c.hold) + "wait " + wait + "\n", dir);
      if (std::string(wait) == "598980") {
        // Held to the last millisecond allowed, and then the script runs out.
        EXPECT_EQ(run.exit_code, 3) << c.program << ": " << run.err;
        continue;
      }
      EXPECT_EQ(run.exit_code, 2) << c.program << ": " << run.err;
      EXPECT_TRUE(Has(run.err, std::string(c.program) +
                                   ": input.script: line 2: the mouse button pressed here stays "
                                   "held for longer than 600000 ms"))
          << c.program << ": " << run.err;
      EXPECT_EQ(run.out, "") << c.program << ": refused before the program starts";
    }
  }
}

TEST(HeadlessReplay, AFinalShotThatCannotBeWrittenEndsWithCode2AndAMessage) {
  for (const char* target : {"/nonexistent-folder/final.png", "."}) {
    TempDir dir;
    const RunResult run =
        RunHeadless("windemo", "key Esc\n", dir, {std::string("GUIKIT_FINAL_SHOT=") + target});
    EXPECT_EQ(run.exit_code, 2) << target << ": " << run.err;
    EXPECT_TRUE(Has(run.err, std::string("windemo: cannot write the final shot ") + target + ": "))
        << run.err;
  }
}

TEST(HeadlessReplay, AShotOverSomethingThatIsNotAFileEndsWithCode2AndLeavesItAlone) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  const RunResult run = RunHeadless("windemo", "move 1 1\nshot pipe\nkey Esc\n", dir);
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_TRUE(Has(run.err, "script line 2: cannot write shot pipe: ")) << run.err;
  EXPECT_TRUE(std::filesystem::is_fifo(dir.File("pipe")));
}

TEST(HeadlessReplay, AScriptThatIsAFolderIsRefusedWithCode2) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("scripts"));
  const RunResult run =
      RunProgram("windemo", {"GUIKIT_DRIVER=headless", "GUIKIT_SCRIPT=scripts"}, dir);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "windemo: cannot read script scripts: it is not a regular file\n");
  EXPECT_EQ(run.out, "");
}

// Runs windemo with standard output a pipe nobody reads any more.
int ExitStatusWithClosedOutput(const TempDir& dir) {
  { std::ofstream(dir.File("input.script")) << "move 1 1\nkey Esc\n"; }
  int fds[2];
  if (pipe(fds) != 0) return -1;
  close(fds[0]);
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGPIPE, SIG_DFL);  // as a shell would start it
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    dup2(fds[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    setenv("GUIKIT_DRIVER", "headless", 1);
    setenv("GUIKIT_SCRIPT", "input.script", 1);
    const std::string binary = std::string(GUIKIT_BIN_DIR) + "/windemo";
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(HeadlessReplay, AClosedStandardOutputDoesNotKillTheProgram) {
  TempDir dir;
  const int status = ExitStatusWithClosedOutput(dir);
  EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace guikit::testing
