// guikit-replay: replays a recorded session headlessly and compares every
// picture it takes with the one recorded beside the script.
//
//   guikit-replay PROGRAM SCRIPT [WORK_DIR]
//   guikit-replay --accept PROGRAM SCRIPT [WORK_DIR]
//   guikit-replay --compare EXPECTED ACTUAL
//
// The program runs in WORK_DIR (by default SCRIPT's name with ".replay" in
// the current directory), where its shots and its output (output.txt) land. Each shot the script
// names, and the final screen ("<stem>-final.png"), is compared with the picture of that name
// beside the script; for each that differs, the number of differing pixels, the box around them
// and the first of them are reported, and the replay's picture is kept in WORK_DIR as
// "<name>.actual.png" (WORK_DIR is emptied at each run). --accept replays the same way and copies
// each picture that differs over the expected one. The exit code the recording
// noted in its closing comment ("... with exit code N") must come again; without one, 0. Exit code:
// 0 when everything matches, 1 when not, 2 on bad use.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "guikit/session/png.h"
#include "guikit/session/script.h"

namespace fs = std::filesystem;
using guikit::platform::IndexedImage;

namespace {

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The exit code a recording's closing comment notes, if any.
std::optional<int> NotedExitCode(const std::string& text) {
  static const std::string kMark = " with exit code ";
  std::optional<int> code;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '#') continue;
    const std::size_t at = line.rfind(kMark);
    if (at == std::string::npos) continue;
    const auto value = guikit::platform::ParseDecimal(line.substr(at + kMark.size()), 0, 255);
    if (value) code = static_cast<int>(*value);
  }
  return code;
}

// Why a picture that could not be read is not one: missing, not a PNG at
// all, or a PNG that does not hold a picture the replay writes.
std::string Unreadable(const fs::path& path, const std::string& missing) {
  std::error_code error;
  if (!fs::exists(path, error)) return missing + path.string();
  if (!fs::is_regular_file(path, error)) return path.string() + " is not a file";
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  char start[sizeof kSignature - 1] = {};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(start, sizeof start) || std::memcmp(start, kSignature, sizeof start) != 0) {
    return path.string() + " is not a PNG picture";
  }
  return path.string() + " is a PNG picture that cannot be read";
}

// What differs between two pictures of the same size: how many pixels, the
// box around them and the first of them; an empty string when none does.
std::string PixelDifference(const IndexedImage& want, const IndexedImage& got) {
  long count = 0;
  int left = want.width, top = want.height, right = -1, bottom = -1;
  std::string first;
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      if (want.At(x, y) == got.At(x, y)) continue;
      if (count++ == 0) {
        first = "first difference at pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                "): colour " + std::to_string(want.At(x, y)) + " expected, " +
                std::to_string(got.At(x, y)) + " in the replay";
      }
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (count == 0) return {};
  return std::to_string(count) + (count == 1 ? " pixel differs" : " pixels differ") +
         ", all within (" + std::to_string(left) + ", " + std::to_string(top) + ")-(" +
         std::to_string(right) + ", " + std::to_string(bottom) + "); " + first;
}

// Compares two pictures; an empty string when they are the same, otherwise
// what differs.
std::string Difference(const fs::path& expected, const fs::path& actual) {
  const std::optional<IndexedImage> want = guikit::platform::ReadPng(expected.string());
  if (!want) return Unreadable(expected, "no expected picture ");
  const std::optional<IndexedImage> got = guikit::platform::ReadPng(actual.string());
  if (!got) return Unreadable(actual, "the replay wrote no picture ");
  if (want->width != got->width || want->height != got->height) {
    return "the replay's picture is " + std::to_string(got->width) + "x" +
           std::to_string(got->height) + ", the expected one " + std::to_string(want->width) + "x" +
           std::to_string(want->height);
  }
  return PixelDifference(*want, *got);
}

// Runs the program headless on the script in dir; its exit code, or -1 when
// it did not end by itself.
int RunHeadless(const std::string& program, const fs::path& script, const fs::path& dir,
                const std::string& final_shot) {
  std::cout.flush();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    // What the program prints goes to the work folder; its messages stay.
    if (std::freopen("output.txt", "w", stdout) == nullptr) _exit(126);
    unsetenv("GUIKIT_RECORD");
    setenv("GUIKIT_DRIVER", "headless", 1);
    setenv("GUIKIT_SCRIPT", script.c_str(), 1);
    setenv("GUIKIT_FINAL_SHOT", final_shot.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    std::perror(program.c_str());
    _exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Copies the replay's picture over the expected one when they differ; true
// when it did.
bool AcceptPicture(const fs::path& expected, const fs::path& actual) {
  if (!fs::exists(actual) || Difference(expected, actual).empty()) return false;
  std::error_code failed;
  if (!fs::copy_file(actual, expected, fs::copy_options::overwrite_existing, failed)) {
    std::cout << expected.string() << ": cannot write it: " << failed.message() << "\n";
    return false;
  }
  std::cout << expected.string() << ": accepted the replay's picture\n";
  return true;
}

int Compare(const fs::path& expected, const fs::path& actual) {
  const std::string difference = Difference(expected, actual);
  if (difference.empty()) return 0;
  std::cout << expected.string() << ": " << difference << "\n";
  return 1;
}

// Keeps the replay's picture that differs, in the work folder of the build
// tree (never beside the expected one, in the source tree), as
// "<name>.actual.png". The work folder is emptied at each replay, so a
// picture kept there is gone once the test passes again.
void KeepActual(const fs::path& actual) {
  if (!fs::exists(actual)) return;
  fs::path kept = actual;
  kept.replace_extension(".actual.png");
  std::error_code failed;
  if (fs::copy_file(actual, kept, fs::copy_options::overwrite_existing, failed)) {
    std::cout << "  the replay's picture: " << kept.string() << "\n";
  } else {
    std::cout << "  the replay's picture: " << actual.string() << "\n";
  }
}

// The command that makes the replay's pictures the expected ones, to be
// pasted as it is printed.
std::string AcceptCommand(const std::string& program, const fs::path& script,
                          const fs::path& work) {
  std::error_code failed;
  fs::path self = fs::read_symlink("/proc/self/exe", failed);
  if (failed) self = "guikit-replay";
  return self.string() + " --accept " + program + " " + script.string() + " " + work.string();
}

int Replay(const std::string& program, const fs::path& script, fs::path work, bool accept = false) {
  const std::optional<std::string> text = ReadFile(script);
  if (!text) {
    std::cerr << "guikit-replay: cannot read " << script << "\n";
    return 2;
  }
  std::string error;
  const std::optional<guikit::platform::Script> parsed =
      guikit::platform::ParseScript(*text, error);
  if (!parsed) {
    std::cerr << "guikit-replay: " << script.string() << ": " << error << "\n";
    return 2;
  }
  std::vector<std::string> pictures;
  for (const guikit::platform::ScriptAction& action : parsed->actions) {
    if (action.kind != guikit::platform::ScriptAction::Kind::kShot) continue;
    const std::string file(parsed->FileOf(action));
    if (fs::path(file).is_absolute()) {
      std::cerr << "guikit-replay: line " << action.line << ": the shot " << file
                << " is not beside the script\n";
      return 2;
    }
    pictures.push_back(file);
  }
  const std::string final_shot = script.stem().string() + "-final.png";
  pictures.push_back(final_shot);

  std::error_code failed;
  fs::remove_all(work, failed);
  fs::create_directories(work, failed);
  if (failed) {
    std::cerr << "guikit-replay: cannot make " << work << ": " << failed.message() << "\n";
    return 2;
  }
  const int expected_code = NotedExitCode(*text).value_or(0);
  const int code = RunHeadless(program, script, work, final_shot);
  int result = 0;
  if (code != expected_code) {
    std::cout << script.string() << ": the replay ended with exit code " << code << ", the "
              << "recording with " << expected_code << "\n";
    result = 1;
  }
  const fs::path beside = script.parent_path();
  int accepted = 0;
  for (const std::string& name : pictures) {
    const fs::path expected = beside / name, actual = work / name;
    if (accept) {
      if (AcceptPicture(expected, actual)) ++accepted;
      continue;
    }
    if (Compare(expected, actual) == 0) continue;
    result = 1;
    KeepActual(actual);
  }
  if (accept) {
    std::cout << script.string() << ": " << accepted << " of " << pictures.size()
              << " pictures accepted\n";
  } else if (result == 0) {
    std::cout << script.string() << ": the pictures match (" << pictures.size() << ")\n";
  } else {
    std::cout << "  to take the replay's pictures as the expected ones: "
              << AcceptCommand(program, script, work) << "\n";
  }
  return result;
}

// Replays the script and copies each picture of the replay that differs
// from the expected one (or has none) over it, beside the script. The exit
// code is checked as in a replay.
int Accept(const std::string& program, const fs::path& script, const fs::path& work) {
  return Replay(program, script, work, true);
}

// guikit-replay --accept PROGRAM SCRIPT [WORK_DIR]; nothing for other
// arguments.
std::optional<int> AcceptFromArguments(const std::vector<std::string>& args) {
  if ((args.size() != 3 && args.size() != 4) || args[0] != "--accept") return std::nullopt;
  const fs::path script = fs::absolute(args[2]);
  const fs::path work =
      args.size() == 4 ? fs::absolute(args[3]) : fs::absolute(script.stem().string() + ".replay");
  return Accept(fs::absolute(args[1]).string(), script, work);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--compare") return Compare(args[1], args[2]);
  if (const std::optional<int> accepted = AcceptFromArguments(args)) return *accepted;
  if (args.size() == 2 || args.size() == 3) {
    const fs::path script = fs::absolute(args[1]);
    const fs::path work =
        args.size() == 3 ? fs::absolute(args[2]) : fs::absolute(script.stem().string() + ".replay");
    return Replay(fs::absolute(args[0]).string(), script, work);
  }
  std::cerr << "usage: guikit-replay PROGRAM SCRIPT [WORK_DIR]\n"
               "       guikit-replay --accept PROGRAM SCRIPT [WORK_DIR]\n"
               "       guikit-replay --compare EXPECTED ACTUAL\n";
  return 2;
}
