/*
 * Runs a built program in a child process and gathers its exit code and output. Standard input,
 * output and error are files in the test's directory: the input is written before the fork, and
 * the other two are read once the child has gone. The headless variant adds a script file and the
 * driver's settings, then takes the same path. Failures to start or to finish are recorded as test
 * failures, and a result is still returned.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace guikit::testing {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

constexpr auto kRunTimeout = std::chrono::seconds(60);

}  // namespace

TempDir::TempDir() {
  // mkdtemp replaces the X's in this string with the name it chose, so the string must be writable
  // and is read again afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "guikit-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary directory";
  path_ = pattern;
}

TempDir::~TempDir() {
  // The overload with an error code reports a failed removal there and does not throw for it,
  // which matters in a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& env,
                     const TempDir& dir, const std::string& input) {
  const std::string binary = std::string(GUIKIT_BIN_DIR) + "/" + program;
  const std::string in_path = dir.File(".stdin"), out_path = dir.File(".stdout"),
                    err_path = dir.File(".stderr");
  // Files, unlike pipes, cannot fill up and block the child while the parent only polls for its
  // end.
  WriteFile(in_path, input);
  const pid_t pid = fork();
  if (pid == 0) {
    // The child leaves through _exit, which skips the exit handlers and stream buffers it
    // inherited from the test process. Codes 126 and 127 reach the caller as the program's exit
    // code.
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    const int in = open(in_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0), dup2(out, 1), dup2(err, 2);
    // Settings from the tester's own environment would alter the run, so they go before the
    // caller's are added.
    unsetenv("GUIKIT_DRIVER"), unsetenv("GUIKIT_SCRIPT"), unsetenv("GUIKIT_FINAL_SHOT");
    unsetenv("GUIKIT_HEAP"), unsetenv("GUIKIT_SCALE"), unsetenv("GUIKIT_RECORD");
    // putenv keeps the pointer and makes no copy; the strings in env outlive the call to execl,
    // which is long enough.
    for (const std::string& setting : env)
      putenv(const_cast<char*>(setting.c_str()));
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  RunResult result;
  if (pid < 0) {
    ADD_FAILURE() << "cannot start " << program;
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + kRunTimeout;
  int status = 0;
  for (;;) {
    // With WNOHANG the call returns 0 while the child still runs, hence the short sleep at the end
    // of the loop.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // The killed child still has to be waited for, or it stays as a zombie. The status of -1
      // then keeps exit_code at its default.
      waitpid(pid, &status, 0);
      ADD_FAILURE() << program << " did not end within the time limit";
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (status != -1 && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  return result;
}

RunResult RunHeadless(const std::string& program, const std::string& script, const TempDir& dir,
                      const std::vector<std::string>& env) {
  WriteFile(dir.File("input.script"), script);
  std::vector<std::string> settings = {"GUIKIT_DRIVER=headless", "GUIKIT_SCRIPT=input.script",
                                       "GUIKIT_FINAL_SHOT=final.png"};
  // The caller's settings come last, so one that repeats a name above replaces it when the child
  // applies them in order.
  settings.insert(settings.end(), env.begin(), env.end());
  return RunProgram(program, settings, dir);
}

platform::IndexedImage LoadShot(const TempDir& dir, const std::string& name) {
  std::optional<platform::IndexedImage> image = platform::ReadPng(dir.File(name));
  if (!image || image->width != 640 || image->height != 480) {
    ADD_FAILURE() << "no 640x480 screenshot " << name;
    // ADD_FAILURE does not stop the test, so the caller gets a full-sized image whose pixels it
    // can go on reading.
    return {640, 480, std::vector<std::uint8_t>(640 * 480, 255)};
  }
  return *image;
}

}  // namespace guikit::testing
