// Whole programs run headless, as the tests and the documentation run them:
// the start-up to the first idle step beside a program that does nothing,
// and a long replay of keystrokes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "guikit/session/script.h"
#include "summary.h"

namespace guikit::bench {
namespace {

// A directory for the scripts, removed at the end.
class Scripts {
 public:
  Scripts() {
    std::string pattern = (std::filesystem::temp_directory_path() / "guikit-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  ~Scripts() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }

 private:
  std::string dir_;
};

const Scripts& TheScripts() {
  static const Scripts scripts;
  return scripts;
}

// Runs a program with only the settings given, its output thrown away;
// gives its exit code, or -1.
int Run(const std::string& path, const std::vector<std::string>& settings) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = {const_cast<char*>(path.c_str()), nullptr};
  std::vector<char*> envp;
  for (const std::string& s : settings)
    envp.push_back(const_cast<char*>(s.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, path.c_str(), &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

Body Runs(std::string path, std::vector<std::string> settings) {
  return [path, settings](benchmark::State& state) {
    for (auto _ : state) {
      if (Run(path, settings) != 0) {
        state.SkipWithError((path + " did not end with exit code 0").c_str());
        break;
      }
    }
  };
}

std::vector<std::string> Headless(const std::string& script) {
  return {"GUIKIT_DRIVER=headless", "GUIKIT_SCRIPT=" + script};
}

// windemo ends with Escape, which the script gives at the first idle step.
std::vector<std::string> FirstIdleStep() {
  return Headless(TheScripts().Write("escape.script", "key Esc\n"));
}

// agenda: the input line gets the focus, then 100,000 keystrokes (typing and
// rubbing out again), then the exit button. A click is three actions (move,
// press, release).
constexpr int kKeystrokes = 100000;
const std::string kFocus = "click 200 75\n", kExit = "click 200 188\n";

std::string KeystrokesScript() {
  std::string script = kFocus;
  for (int i = 0; i < kKeystrokes / 20; ++i) {
    script += "type abcdefghij\n";
    for (int k = 0; k < 10; ++k)
      script += "key Backspace\n";
  }
  return script + kExit;
}

std::vector<std::string> Keystrokes() {
  return Headless(TheScripts().Write("keystrokes.script", KeystrokesScript()));
}

// The memory the replay holds for each action of the keystrokes' script:
// the list of actions as parsed (its capacity) and the table of their texts,
// with the texts' own storage.
double BytesPerAction() {
  std::string error;
  const auto script = platform::ParseScript(KeystrokesScript(), error);
  if (!script || script->actions.empty()) return -1;
  double bytes = static_cast<double>(script->actions.capacity() * sizeof(platform::ScriptAction) +
                                     script->texts.capacity() * sizeof(platform::ActionTexts));
  for (const platform::ActionTexts& t : script->texts) {
    bytes += static_cast<double>(t.file.capacity());
    if (t.clipboard) bytes += static_cast<double>(t.clipboard->capacity());
  }
  return bytes / static_cast<double>(script->actions.size());
}

// Parsing the keystrokes' script in the process, as the headless driver
// does before the replay begins.
void ParseKeystrokes(benchmark::State& state) {
  const std::string text = KeystrokesScript();
  std::string error;
  for (auto _ : state) {
    auto script = platform::ParseScript(text, error);
    benchmark::DoNotOptimize(script);
  }
}

// The same start and end without the keystrokes.
std::vector<std::string> NoKeystrokes() {
  return Headless(TheScripts().Write("no-keystrokes.script", kFocus + kExit));
}

const bool registered = [] {
  const std::string bin = GUIKIT_BIN_DIR;
  Compare("headless start to first idle step (windemo)", "Start/windemo/headless",
          Runs(bin + "/windemo", FirstIdleStep()), "Limit/empty-program",
          Runs(GUIKIT_EMPTY_PROGRAM, FirstIdleStep()), 1.5);
  Rate("headless replay of 100k keystrokes (agenda), whole run", "Replay/agenda/100k-keys",
       Runs(bin + "/agenda", Keystrokes()), kKeystrokes + 6, 5e6);
  RateBeyond("headless replay of 100k keystrokes (agenda), beyond start and exit",
             "Replay/agenda/100k-keys", nullptr, "Replay/agenda/no-keys",
             Runs(bin + "/agenda", NoKeystrokes()), kKeystrokes, 5e6);
  // A key's share of the replay at 5 M/s is 200 ns; its parse takes at most an eighth of it.
  Rate("parsing the 100k keystrokes' script", "Parse/agenda/100k-keys", ParseKeystrokes,
       kKeystrokes, 40e6);
  Amount("memory per script action (the 100k keystrokes' script)", "bytes", BytesPerAction, 32);
  return true;
}();

}  // namespace
}  // namespace guikit::bench
