// monkey: seeded random scripts for the demonstration programs, replayed
// headlessly (best on the sanitizer build), with the checks every run must
// pass: an expected exit code, no sanitizer report, no hang, and the bare
// desktop, bit for bit, after every run that closed the program's window, and
// none of the invariants the checking builds state broken. Among them, the
// focus: every event of a window with controls reaches one of them (none is
// dropped), only the Current control shows the focus mark, and after a Tab
// that gave one the mark exactly that one shows it; so the random scripts
// often follow a Tab with a typed key. A failing seed is shrunk to a short
// script and written out as a reproduction.
//
//   monkey --bin build-sanitize/bin [--count N] [--seed S] [--programs a,b]
//          [--jobs J] [--timeout SEC] [--out DIR] [--actions N] [--quiet]
//   monkey --bin build-sanitize/bin --replay FILE --programs NAME [--heap BYTES]
//   monkey --program PATH [--window LEFT,TOP,RIGHT,BOTTOM] [--escape-leaves-window] [...]
//
// --quiet leaves out the details of each failure, not its seed.
//
// --program runs any guikit program instead of the eight: its main window is
// what differs from the bare desktop on its first screen (or the box that
// --window gives), and the same checks apply, the bare desktop after its
// window closed included. --escape-leaves-window tells that Escape ends the
// program with its window still drawn.
//
// The exit status is 0 when every run passed, 1 when one failed, 2 for bad
// arguments.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "guikit/session/png.h"
#include "guikit/session/script.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------- the facts

struct Box {
  int left, top, right, bottom;
};

// What the monkey knows of a program at its start: its windows (the first is
// the main one), the controls in them, and whether Escape ends it with its
// window still drawn.
struct ProgramFacts {
  const char* name;
  std::vector<Box> windows;
  std::vector<Box> controls;
  bool escape_leaves_window;
  // A program with a timer makes a step of every tick that a wait covers,
  // so its scripts wait at most a minute, not 49 days.
  bool runs_timer = false;
};

const std::vector<ProgramFacts>& Programs() {
  static const std::vector<ProgramFacts> programs = {
      {"windemo", {{10, 10, 160, 127}}, {}, true},
      {"buttondemo", {{150, 150, 370, 267}}, {{155, 231, 230, 253}, {258, 231, 343, 253}}, true},
      {"agenda",
       {{20, 20, 300, 207}},
       {{28, 51, 138, 201},
        {153, 56, 273, 78},
        {153, 91, 267, 113},
        {153, 131, 267, 153},
        {153, 171, 267, 193},
        {119, 161, 135, 179},
        {119, 181, 135, 198}},
       false},
      {"listdemo",
       {{100, 100, 400, 267}},
       {{104, 126, 204, 236},
        {185, 196, 201, 214},
        {185, 216, 201, 233},
        {253, 241, 328, 263},
        {213, 146, 393, 168}},
       false},
      {"memdemo",
       {{10, 10, 300, 137}, {200, 200, 400, 307}},
       {{14, 33, 264, 55}, {218, 101, 245, 123}, {14, 101, 214, 123}, {253, 281, 328, 303}},
       false},
      {"menudemo", {{15, 15, 515, 232}}, {{19, 37, 511, 59}}, false},
      {"menus",
       {{15, 15, 415, 92}},
       {{19, 37, 411, 59}, {19, 60, 150, 105}, {100, 60, 250, 120}},
       false},
      {"controls",
       {{20, 20, 460, 257}},
       {{33, 49, 99, 64},
        {33, 69, 187, 84},
        {33, 97, 107, 144},
        {278, 49, 448, 179},
        {429, 139, 445, 157},
        {429, 159, 445, 176},
        {173, 213, 323, 235},
        {353, 211, 428, 233}},
       false,
       true},
  };
  return programs;
}

// The bare desktop: row 0 and column 0 black, the rest the interleave
// pattern, two pixels of light grey and two of black, shifted by two on
// every other row.
int DesktopColour(int x, int y) {
  if (x == 0 || y == 0) return 0;
  static const unsigned char kRows[2] = {0xCC, 0x33};
  return (kRows[y & 1] >> (7 - (x & 7))) & 1 ? 7 : 0;
}

// ----------------------------------------------------------- random scripts

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(Below(static_cast<int>(v.size())))];
  }

 private:
  std::uint64_t state_;
};

const std::vector<std::string> kKeyNames = {
    "Enter", "Esc", "Tab",  "Backspace", "Space", "Up",  "Down", "Left", "Right",
    "Home",  "End", "PgUp", "PgDn",      "Ins",   "Del", "F1",   "F2",   "F3",
    "F4",    "F5",  "F6",   "F7",        "F8",    "F9",  "F10",  "F11",  "F12"};
const std::vector<std::string> kModifiers = {"", "", "", "Shift-", "Ctrl-", "Alt-"};
// Characters for key and type: plain, accented, symbols of code page 437.
const std::vector<std::string> kCharacters = {"a", "z",  "Q", "0", "9", "-", "=", "!", "#", " ",
                                              "/", "\\", "[", "~", "é", "ñ", "Ñ", "ü", "á", "Á",
                                              "ó", "Ó",  "ç", "¿", "¡", "ß", "½", "░", "█", "π"};
// Characters code page 437 cannot show: a script with them is refused.
const std::vector<std::string> kUnmappable = {"€", "中", "ж", "🙂", "₩"};
const std::vector<std::string> kButtons = {"", "", "", " left", " right", " middle"};

struct Point {
  int x, y;
};

class ScriptMaker {
 public:
  ScriptMaker(const ProgramFacts& program, std::uint64_t seed) : p_(program), r_(seed) {}

  std::vector<std::string> Make(int actions, bool unmappable) {
    lines_.clear();
    const int count = r_.Between(actions / 4, actions);
    for (int i = 0; i < count; ++i)
      Step();
    if (unmappable) {
      const auto at = static_cast<std::size_t>(r_.Below(static_cast<int>(lines_.size()) + 1));
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                    "type x" + r_.Pick(kUnmappable) + "y");
    }
    // Most runs end by trying to close the main window where it started.
    if (r_.Chance(60)) CloseMain();
    return lines_;
  }

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // The buttons a press left down: a script may hold one only so long (the
  // replay steps through every millisecond of it), so long waits come only
  // while none is.
  void Press(const std::string& button) {
    held_.insert(button == "" ? " left" : button);
    Add("press" + button);
  }
  void Release(const std::string& button) {
    held_.erase(button == "" ? " left" : button);
    Add("release" + button);
  }
  static std::string At(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

  Point Inside(const Box& b) { return {r_.Between(b.left, b.right), r_.Between(b.top, b.bottom)}; }
  Point Edge() {
    static const std::vector<int> xs = {0, 1, 2, 319, 636, 637, 638, 639, 640, 1000};
    static const std::vector<int> ys = {0, 1, 2, 239, 476, 477, 478, 479, 480, 1000};
    if (r_.Chance(50)) return {r_.Pick(xs), r_.Between(0, 479)};
    return {r_.Between(0, 639), r_.Pick(ys)};
  }
  // A point weighted towards the windows and controls.
  Point Somewhere() {
    const int roll = r_.Below(100);
    if (roll < 35 && !p_.controls.empty()) return Inside(r_.Pick(p_.controls));
    if (roll < 65) return Inside(r_.Pick(p_.windows));
    if (roll < 80) return Edge();
    return {r_.Between(0, 639), r_.Between(0, 479)};
  }
  Point TitleBar(const Box& w) {
    return {r_.Between(w.left + 3, w.right - 21), w.top + 2 + r_.Below(14)};
  }
  Point CloseBox(const Box& w) {
    return {r_.Between(w.right - 17, w.right - 3), r_.Between(w.top + 4, w.top + 14)};
  }

  // A key the script knows: combinations the keyboard gives nothing for are
  // drawn again.
  std::string Key() {
    for (;;) {
      const std::string key = r_.Chance(40) ? r_.Pick(kKeyNames) : r_.Pick(kCharacters);
      std::string line = "key " + r_.Pick(kModifiers) + (key == " " ? "Space" : key);
      std::string error;
      if (guikit::platform::ParseScript(line, error)) return line;
    }
  }

  void Drag() {
    const Box& w = r_.Pick(p_.windows);
    const Point from = TitleBar(w);
    static const std::vector<Point> kEdges = {{0, 0},     {639, 0},   {0, 479},    {639, 479},
                                              {0, 240},   {639, 240}, {320, 0},    {320, 479},
                                              {638, 478}, {1, 1},     {2000, 2000}};
    const Point to = r_.Chance(70) ? r_.Pick(kEdges) : Edge();
    Add("move " + At(from));
    Press("");
    const int steps = r_.Between(1, 4);
    for (int i = 1; i <= steps; ++i)
      Add("move " +
          At({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}));
    if (r_.Chance(80)) {  // and back
      for (int i = steps - 1; i >= 0; --i)
        Add("move " +
            At({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}));
    }
    Release("");
  }

  void CloseMain() {
    const Box& w = p_.windows.front();
    const Point c = CloseBox(w);
    Add("click " + At(c));
  }

  void Step() {
    const int roll = r_.Below(100);
    if (roll < 18) {
      Add("move " + At(Somewhere()));
    } else if (roll < 33) {
      Add("click " + At(Somewhere()) + r_.Pick(kButtons));
    } else if (roll < 40) {
      Press(r_.Pick(kButtons));
    } else if (roll < 47) {
      Release(r_.Pick(kButtons));
    } else if (roll < 58) {
      Add(Key());
    } else if (roll < 65) {
      // Tab, then a key for the control that now has the focus mark.
      for (int i = r_.Between(1, 3); i > 0; --i)
        Add(r_.Chance(80) ? "key Tab" : "key Shift-Tab");
      const std::string ch = r_.Pick(kCharacters);
      Add(r_.Chance(50) ? "type " + (ch == " " ? std::string("x") : ch) : Key());
    } else if (roll < 70) {
      std::string text;
      for (int i = r_.Between(1, 12); i > 0; --i)
        text += r_.Pick(kCharacters);
      if (text.front() == ' ') text.front() = 'x';
      Add("type " + text);
    } else if (roll < 74) {
      Add("char " + std::to_string(r_.Between(1, 255)));
    } else if (roll < 78) {
      Add("scan " + std::to_string(r_.Between(0, 255)));
    } else if (roll < 86) {
      static const std::vector<long long> kWaits = {0,   1,   5,    20,    100,
                                                    250, 999, 1001, 60000, 4294967295};
      static const std::vector<long long> kHeldWaits = {0, 1, 5, 20, 100, 250, 999, 1001};
      const long long wait = r_.Pick(held_.empty() ? kWaits : kHeldWaits);
      Add("wait " + std::to_string(p_.runs_timer && wait > 60000 ? 60000 : wait));
    } else if (roll < 96) {
      Drag();
    } else {
      CloseMain();
    }
  }

  const ProgramFacts& p_;
  Random r_;
  std::vector<std::string> lines_;
  std::set<std::string> held_;
};

// ------------------------------------------------------------------ running

struct Options {
  std::string bin;
  std::vector<std::string> programs;
  long count = 100;
  std::uint64_t seed = 1;
  int jobs = 2;
  int timeout_s = 30;
  int actions = 60;
  std::string out = "monkey-failures";
  std::string replay;
  std::size_t heap = 0;
  bool quiet = false;
  std::string program;  // --program: the path of a program of one's own
  std::optional<Box> window;
  bool escape_leaves_window = false;
};

enum class Verdict { kPass, kCrash, kReport, kHang, kExit, kDesktop, kInvariant };

const char* VerdictName(Verdict v) {
  switch (v) {
    case Verdict::kPass:
      return "pass";
    case Verdict::kCrash:
      return "crash";
    case Verdict::kReport:
      return "sanitizer report";
    case Verdict::kHang:
      return "hang";
    case Verdict::kExit:
      return "unexpected exit";
    case Verdict::kDesktop:
      return "desktop mismatch";
    case Verdict::kInvariant:
      return "broken invariant";
  }
  return "?";
}

struct Case {
  const ProgramFacts* program = nullptr;
  std::uint64_t seed = 0;
  std::vector<std::string> lines;
  std::size_t heap = 0;  // 0: the default
  bool unmappable = false;
};

struct Outcome {
  Verdict verdict = Verdict::kPass;
  int exit_code = -1;
  std::string detail;
};

struct Running {
  pid_t pid;
  Clock::time_point deadline;
  std::string dir;
  Case c;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

bool Contains(const std::string& s, const char* part) {
  return s.find(part) != std::string::npos;
}

// Whether the script gives the program an Escape keystroke.
bool HasEscape(const std::vector<std::string>& lines) {
  std::string error;
  const auto script = guikit::platform::ParseScript(Joined(lines), error);
  if (!script) return false;
  for (const auto& a : script->actions) {
    if (a.kind == guikit::platform::ScriptAction::Kind::kKey && a.key.ch == 27) return true;
  }
  return false;
}

pid_t Start(const Options& o, const Case& c, const std::string& dir) {
  fs::create_directories(dir);
  { std::ofstream(dir + "/input.script", std::ios::binary) << Joined(c.lines); }
  const std::string binary = o.program.empty() ? o.bin + "/" + c.program->name : o.program;
  const std::string heap = std::to_string(c.heap);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setpgid(0, 0);
  if (chdir(dir.c_str()) != 0) _exit(126);
  const int in = open("/dev/null", O_RDONLY);
  const int out = open("stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) _exit(126);
  dup2(in, 0), dup2(out, 1), dup2(err, 2);
  setenv("GUIKIT_DRIVER", "headless", 1);
  setenv("GUIKIT_SCRIPT", "input.script", 1);
  setenv("GUIKIT_FINAL_SHOT", "final.png", 1);
  unsetenv("GUIKIT_SCALE");
  if (c.heap != 0) {
    setenv("GUIKIT_HEAP", heap.c_str(), 1);
  } else {
    unsetenv("GUIKIT_HEAP");
  }
  execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

Outcome Judge(const Case& c, const std::string& dir, int status, bool timed_out) {
  Outcome o;
  if (timed_out) {
    o.verdict = Verdict::kHang;
    o.detail = "did not end within the time limit";
    return o;
  }
  const std::string err = ReadAll(dir + "/stderr");
  if (Contains(err, "broken invariant:")) {
    o.verdict = Verdict::kInvariant;
    o.detail = err.substr(0, 2000);
    return o;
  }
  if (Contains(err, "Sanitizer") || Contains(err, "runtime error:")) {
    o.verdict = Verdict::kReport;
    o.detail = err.substr(0, 2000);
    return o;
  }
  if (WIFSIGNALED(status)) {
    o.verdict = Verdict::kCrash;
    o.detail = std::string("killed by signal ") + strsignal(WTERMSIG(status));
    return o;
  }
  o.exit_code = WEXITSTATUS(status);
  const int code = o.exit_code;
  bool expected = false;
  if (c.unmappable) {
    expected = code == 2 && Contains(err, "is not in code page 437");
  } else {
    expected =
        code == 0 || code == 3 || (c.heap != 0 && code == 203 && Contains(err, "Heap overflow: "));
  }
  if (!expected) {
    o.verdict = Verdict::kExit;
    o.detail = "exit code " + std::to_string(code) + ": " + err.substr(0, 500);
    return o;
  }
  if (code == 0 && !(c.program->escape_leaves_window && HasEscape(c.lines))) {
    const auto image = guikit::platform::ReadPng(dir + "/final.png");
    if (!image || image->width != 640 || image->height != 480) {
      o.verdict = Verdict::kDesktop;
      o.detail = "no final shot";
      return o;
    }
    int wrong = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (image->At(x, y) == DesktopColour(x, y)) continue;
        if (wrong++ == 0) first_x = x, first_y = y;
      }
    }
    if (wrong != 0) {
      o.verdict = Verdict::kDesktop;
      o.detail = std::to_string(wrong) + " pixels differ from the bare desktop, the first at (" +
                 std::to_string(first_x) + ", " + std::to_string(first_y) + ")";
    }
  }
  return o;
}

class Runner {
 public:
  explicit Runner(const Options& o) : o_(o) {
    char pattern[] = "/tmp/guikit-monkey-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      std::perror("monkey: mkdtemp");
      std::exit(2);
    }
    root_ = pattern;
  }
  ~Runner() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Runs the cases, at most jobs at a time; done is called for each, in the
  // order they end.
  template <class Done>
  void RunAll(const std::vector<Case>& cases, Done done) {
    std::size_t next = 0;
    std::vector<Running> running;
    while (next < cases.size() || !running.empty()) {
      while (next < cases.size() && static_cast<int>(running.size()) < o_.jobs) {
        const std::string dir = root_ + "/" + std::to_string(serial_++);
        const pid_t pid = Start(o_, cases[next], dir);
        running.push_back(
            {pid, Clock::now() + std::chrono::seconds(o_.timeout_s), dir, cases[next]});
        ++next;
      }
      bool any = false;
      for (std::size_t i = 0; i < running.size();) {
        int status = 0;
        const pid_t got = waitpid(running[i].pid, &status, WNOHANG);
        bool timed_out = false;
        if (got == 0 && Clock::now() > running[i].deadline) {
          kill(-running[i].pid, SIGKILL);
          waitpid(running[i].pid, &status, 0);
          timed_out = true;
        } else if (got == 0) {
          ++i;
          continue;
        }
        any = true;
        const Outcome outcome = Judge(running[i].c, running[i].dir, status, timed_out);
        std::error_code ignored;
        fs::remove_all(running[i].dir, ignored);
        const Case c = running[i].c;
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        done(c, outcome);
      }
      if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  Outcome RunOne(const Case& c) {
    Outcome result;
    RunAll({c}, [&](const Case&, const Outcome& o) { result = o; });
    return result;
  }

 private:
  const Options& o_;
  std::string root_;
  long serial_ = 0;
};

// The box around what a program shows on its first screen beyond the bare
// desktop: its main window, for a program the monkey does not know. It runs
// the program on an empty script, which ends it with its first screen shot.
std::optional<Box> FirstScreenWindow(const Options& o, const std::string& dir) {
  Case c;
  const pid_t pid = Start(o, c, dir);
  if (pid < 0) return std::nullopt;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(o.timeout_s);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const auto image = guikit::platform::ReadPng(dir + "/final.png");
  if (!image || image->width != 640 || image->height != 480) return std::nullopt;
  Box box{640, 480, -1, -1};
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (image->At(x, y) == DesktopColour(x, y)) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  if (box.right < 0) return std::nullopt;
  return box;
}

// Drops pieces of the script as long as the same kind of failure remains.
std::vector<std::string> Shrink(Runner& runner, Case c, const Outcome& verdict, int budget) {
  std::vector<std::string> lines = c.lines;
  for (std::size_t chunk = lines.size() / 2; chunk >= 1 && budget > 0; chunk /= 2) {
    for (std::size_t at = 0; at < lines.size() && budget > 0;) {
      std::vector<std::string> fewer = lines;
      fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(at),
                  fewer.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, fewer.size())));
      c.lines = fewer;
      --budget;
      const Outcome now = fewer.empty() ? Outcome{} : runner.RunOne(c);
      if (now.verdict == verdict.verdict && now.exit_code == verdict.exit_code) {
        lines = fewer;
      } else {
        at += chunk;
      }
    }
  }
  return lines;
}

std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, by))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// "LEFT,TOP,RIGHT,BOTTOM"; nothing for anything else.
std::optional<Box> ParseBox(const std::string& text) {
  const std::vector<std::string> parts = Split(text, ',');
  if (parts.size() != 4) return std::nullopt;
  int v[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const auto n = guikit::platform::ParseDecimal(parts[i], 0, 639);
    if (!n) return std::nullopt;
    v[i] = static_cast<int>(*n);
  }
  return Box{v[0], v[1], v[2], v[3]};
}

int Usage() {
  std::cerr << "usage: monkey --bin DIR [--count N] [--seed S] [--programs a,b] [--jobs J]\n"
               "              [--timeout SEC] [--actions N] [--out DIR] [--quiet]\n"
               "       monkey --bin DIR --replay FILE --programs NAME [--heap BYTES]\n"
               "       monkey --program PATH [--window LEFT,TOP,RIGHT,BOTTOM] "
               "[--escape-leaves-window] [...]\n";
  return 2;
}

struct Tally {
  long runs = 0, crashes = 0, reports = 0, hangs = 0, exits = 0, desktops = 0, invariants = 0;
  long closed_checked = 0, small_heap = 0, refused = 0;
  std::map<int, long> codes;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) std::exit(Usage());
      return argv[++i];
    };
    if (arg == "--bin")
      o.bin = value();
    else if (arg == "--count")
      o.count = std::stol(value());
    else if (arg == "--seed")
      o.seed = std::stoull(value());
    else if (arg == "--programs")
      o.programs = Split(value(), ',');
    else if (arg == "--jobs")
      o.jobs = std::max(1, std::stoi(value()));
    else if (arg == "--timeout")
      o.timeout_s = std::max(1, std::stoi(value()));
    else if (arg == "--actions")
      o.actions = std::max(4, std::stoi(value()));
    else if (arg == "--out")
      o.out = value();
    else if (arg == "--replay")
      o.replay = value();
    else if (arg == "--heap")
      o.heap = std::stoul(value());
    else if (arg == "--quiet")
      o.quiet = true;
    else if (arg == "--program")
      o.program = value();
    else if (arg == "--window") {
      o.window = ParseBox(value());
      if (!o.window) return Usage();
    } else if (arg == "--escape-leaves-window")
      o.escape_leaves_window = true;
    else
      return Usage();
  }
  if (o.bin.empty() == o.program.empty()) return Usage();  // one of them
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // the table as it comes, even into a file
  std::vector<const ProgramFacts*> programs;
  std::string own_name;
  ProgramFacts own{};
  if (!o.program.empty()) {
    o.program = fs::absolute(o.program).string();
    own_name = fs::path(o.program).filename().string();
    if (!o.window) {
      char pattern[] = "/tmp/guikit-monkey-first-XXXXXX";
      if (mkdtemp(pattern) == nullptr) return Usage();
      o.window = FirstScreenWindow(o, pattern);
      std::error_code ignored;
      fs::remove_all(pattern, ignored);
      if (!o.window) {
        std::cerr << "monkey: " << o.program
                  << " shows no window on its first screen; give it with --window\n";
        return 2;
      }
      std::cout << own_name << ": its main window (" << o.window->left << ", " << o.window->top
                << ")-(" << o.window->right << ", " << o.window->bottom
                << "), from its first screen\n";
    }
    own = {own_name.c_str(), {*o.window}, {}, o.escape_leaves_window};
    programs.push_back(&own);
  } else {
    o.bin = fs::absolute(o.bin).string();
    for (const ProgramFacts& p : Programs()) {
      if (o.programs.empty() ||
          std::find(o.programs.begin(), o.programs.end(), p.name) != o.programs.end())
        programs.push_back(&p);
    }
  }
  if (programs.empty()) return Usage();
  Runner runner(o);

  if (!o.replay.empty()) {
    const std::string text = ReadAll(o.replay);
    Case c;
    c.program = programs.front();
    c.lines = Split(text, '\n');
    c.heap = o.heap;
    const auto heap_at = text.find("# GUIKIT_HEAP=");
    if (c.heap == 0 && heap_at != std::string::npos) c.heap = std::stoul(text.substr(heap_at + 14));
    c.unmappable = Contains(text, "# unmappable");
    const Outcome outcome = runner.RunOne(c);
    std::cout << c.program->name << ": " << VerdictName(outcome.verdict) << " (exit "
              << outcome.exit_code << ") " << outcome.detail << "\n";
    return outcome.verdict == Verdict::kPass ? 0 : 1;
  }

  // The cases: for each seed, every program; a tenth of the runs with a
  // small heap, a twentieth with a character code page 437 lacks.
  std::vector<Case> cases;
  for (long n = 0; n < o.count; ++n) {
    for (const ProgramFacts* p : programs) {
      Case c;
      c.program = p;
      c.seed = o.seed + static_cast<std::uint64_t>(n);
      const auto index = static_cast<std::uint64_t>(p == &own ? 0 : p - Programs().data());
      Random roll(c.seed * 1000003u + index);
      c.unmappable = roll.Chance(5);
      if (roll.Chance(10)) c.heap = static_cast<std::size_t>(roll.Between(1024, 40000));
      ScriptMaker maker(*p, roll.Next());
      c.lines = maker.Make(o.actions, c.unmappable);
      cases.push_back(std::move(c));
    }
  }

  std::map<std::string, Tally> tallies;
  std::vector<std::pair<Case, Outcome>> failures;
  const auto started = Clock::now();
  long finished = 0;
  runner.RunAll(cases, [&](const Case& c, const Outcome& outcome) {
    Tally& t = tallies[c.program->name];
    ++t.runs;
    if (outcome.exit_code >= 0) ++t.codes[outcome.exit_code];
    if (c.heap != 0) ++t.small_heap;
    if (c.unmappable) ++t.refused;
    if (outcome.verdict == Verdict::kPass && outcome.exit_code == 0 &&
        !(c.program->escape_leaves_window && HasEscape(c.lines)))
      ++t.closed_checked;
    switch (outcome.verdict) {
      case Verdict::kPass:
        break;
      case Verdict::kCrash:
        ++t.crashes;
        break;
      case Verdict::kReport:
        ++t.reports;
        break;
      case Verdict::kHang:
        ++t.hangs;
        break;
      case Verdict::kExit:
        ++t.exits;
        break;
      case Verdict::kDesktop:
        ++t.desktops;
        break;
      case Verdict::kInvariant:
        ++t.invariants;
        break;
    }
    if (++finished % 1000 == 0) {
      std::fprintf(stderr, "monkey: %ld of %zu runs, %zu failed, %.0f s\n", finished, cases.size(),
                   failures.size() + (outcome.verdict != Verdict::kPass ? 1 : 0),
                   std::chrono::duration<double>(Clock::now() - started).count());
    }
    if (outcome.verdict != Verdict::kPass) {
      failures.emplace_back(c, outcome);
      std::cerr << c.program->name << " seed " << c.seed << ": " << VerdictName(outcome.verdict)
                << (o.quiet ? std::string() : ": " + outcome.detail) << "\n";
    }
  });
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

  std::printf("%-11s %6s %6s %6s %7s %6s %6s %6s %8s %7s  %s\n", "program", "runs", "crash",
              "report", "hang", "exit", "desk", "invar", "closed", "small", "exit codes");
  for (const ProgramFacts* p : programs) {
    const Tally& t = tallies[p->name];
    std::string codes;
    for (const auto& [code, n] : t.codes)
      codes += std::to_string(code) + ":" + std::to_string(n) + " ";
    std::printf("%-11s %6ld %6ld %6ld %7ld %6ld %6ld %6ld %8ld %7ld  %s\n", p->name, t.runs,
                t.crashes, t.reports, t.hangs, t.exits, t.desktops, t.invariants, t.closed_checked,
                t.small_heap, codes.c_str());
  }
  std::printf("%zu runs in %.1f s, %zu failed\n", cases.size(), seconds, failures.size());

  // Each failure shrunk to a short reproduction (the first few of them).
  int shrunk = 0;
  for (const auto& [c, outcome] : failures) {
    if (shrunk++ == 5) break;
    const int budget = outcome.verdict == Verdict::kHang ? 12 : 150;
    const std::vector<std::string> lines = Shrink(runner, c, outcome, budget);
    fs::create_directories(o.out);
    const std::string path =
        o.out + "/" + c.program->name + "-seed" + std::to_string(c.seed) + ".script";
    std::ofstream file(path);
    file << "# monkey: " << c.program->name << " seed " << c.seed << ": "
         << VerdictName(outcome.verdict) << "\n";
    if (c.heap != 0) file << "# GUIKIT_HEAP=" << c.heap << "\n";
    if (c.unmappable) file << "# unmappable\n";
    file << Joined(lines);
    std::printf("reproduction (%zu of %zu lines): %s\n", lines.size(), c.lines.size(),
                path.c_str());
  }
  return failures.empty() ? 0 : 1;
}
