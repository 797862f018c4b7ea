#include "guikit/session/recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "guikit/drivers/headless_driver.h"
#include "guikit/drivers/host_input.h"
#include "guikit/machine/cp437.h"
#include "guikit/machine/machine.h"
#include "guikit/session/png.h"

namespace guikit::platform {
namespace {

using Kind = ScriptAction::Kind;

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "recorder_" + std::to_string(getpid()) + "_" + name;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ScriptAction Move(int x, int y) {
  ScriptAction a;
  a.kind = Kind::kMove;
  a.x = x, a.y = y;
  return a;
}
ScriptAction Button(Kind kind, MouseButton button = MouseButton::kLeft) {
  ScriptAction a;
  a.kind = kind;
  a.button = button;
  return a;
}
ScriptAction Key(std::uint8_t ch, std::uint8_t scan = 0) {
  ScriptAction a;
  a.kind = Kind::kKey;
  a.key = {ch, scan};
  return a;
}
ScriptAction Wheel(int notches) {
  ScriptAction a;
  a.kind = Kind::kWheel;
  a.notches = notches;
  return a;
}
ScriptAction UserShot() {
  ScriptAction a;
  a.kind = Kind::kShot;
  return a;
}

// A driver of the given type, built with the recorder and these arguments,
// with the recorder in front of it as a recorded session has it.
template <class Host, class... Args>
std::unique_ptr<Driver> Recording(Recorder& recorder, Args&&... args) {
  return std::make_unique<RecordingDriver>(
      std::make_unique<Host>(recorder, std::forward<Args>(args)...), recorder);
}

// A host whose input arrives at given times of the clock and is handed on as
// a live driver does while recording: in order, when the recorder allows.
class PacedHost : public Driver {
 public:
  struct Arrival {
    std::uint64_t at;
    ScriptAction action;
  };
  PacedHost(Recorder& recorder, std::vector<Arrival> arrivals)
      : recorder_(recorder), arrivals_(arrivals.begin(), arrivals.end()) {}

  bool OpenScreen() override { return true; }
  void Idle() override {
    ++now_;
    while (!arrivals_.empty() && arrivals_.front().at <= now_) {
      queue_.push_back(arrivals_.front().action);
      arrivals_.pop_front();
    }
    if (queue_.empty() || !recorder_.MayApply(queue_.front().kind)) return;
    const ScriptAction action = queue_.front();
    queue_.pop_front();
    Machine& m = machine();
    switch (action.kind) {
      case Kind::kMove:
        m.mouse.MoveTo(action.x, action.y);
        break;
      case Kind::kPress:
      case Kind::kRelease:
        m.mouse.SetButton(action.button, action.kind == Kind::kPress);
        break;
      case Kind::kKey:
        m.keyboard.Push(action.key);
        break;
      case Kind::kShot:
        break;
      case Kind::kWheel:
        m.mouse.TurnWheel(action.notches);
        break;
    }
    recorder_.Applied(action, m.screen);
  }
  void Delay(std::uint32_t ms) override { now_ += ms; }
  std::uint64_t NowMs() const override { return now_; }

 private:
  Recorder& recorder_;
  std::deque<Arrival> arrivals_;
  std::deque<ScriptAction> queue_;
  std::uint64_t now_ = 0;
};

// How the test program behaves: it is busy drawing until a given time and
// reads keys only from then on, and while the left button is down it
// repeats with a delay, as a list arrow held down does: each repeat scrolls
// the list a line, drawn, until the list is at its end; from then on it
// only delays. Otherwise it only waits. It ends when it reads 'q'.
struct Behaviour {
  std::uint64_t reads_keys_from = 0;
  std::uint32_t repeat_delay = 0;
  int list_lines = 1 << 30;  // lines a held button scrolls before the end
};

// Runs the test program and tells what it saw and did, and when: every
// change of the mouse, every line it scrolled and every key it read, with
// the clock.
std::vector<std::string> RunTestProgram(Machine& m, const Behaviour& behaviour) {
  std::vector<std::string> seen;
  int x = m.mouse.X(), y = m.mouse.Y(), buttons = m.mouse.Buttons();
  int scrolled = 0;
  for (int turn = 0; turn < 20000; ++turn) {
    m.Idle();
    if (m.NowMs() < behaviour.reads_keys_from) m.screen.PutPixel(0, 0, turn % 16);
    std::string at = "@";  // built piece by piece, as g++ 12's restrict warning asks
    at += std::to_string(m.NowMs());
    at += ' ';
    if (m.mouse.X() != x || m.mouse.Y() != y || m.mouse.Buttons() != buttons) {
      if ((m.mouse.Buttons() & ~buttons & 1) != 0) scrolled = 0;  // pressed anew
      x = m.mouse.X(), y = m.mouse.Y(), buttons = m.mouse.Buttons();
      seen.push_back(at + "mouse " + std::to_string(x) + "," + std::to_string(y) + " " +
                     std::to_string(buttons));
    }
    if (const int notches = m.mouse.TakeWheel(); notches != 0)
      seen.push_back(at + "wheel " + std::to_string(notches));
    if ((buttons & 1) != 0 && behaviour.repeat_delay > 0) {
      if (scrolled < behaviour.list_lines) {
        ++scrolled;
        m.screen.PutPixel(1, 0, scrolled % 16);
        seen.push_back(at + "repeat");
      }
      m.Delay(behaviour.repeat_delay);
    }
    if (m.NowMs() >= behaviour.reads_keys_from && m.keyboard.KeyPressed()) {
      const std::uint8_t ch = m.keyboard.ReadKey();
      seen.push_back(at + "key " + std::to_string(ch));
      if (ch == 22) seen.push_back(at + "paste " + Cp437ToUtf8(m.clipboard.Text()));
      if (ch == 'q') return seen;
    }
  }
  seen.push_back("never ended");
  return seen;
}

struct Recorded {
  std::string text;
  std::vector<std::string> seen;
  int exit_code = -1;
};

// Records a live session of the test program; the recording's text and
// what the program saw.
// With host_clipboard, the host's clipboard holds that UTF-8 text.
Recorded RecordLive(const std::vector<PacedHost::Arrival>& arrivals, const Behaviour& behaviour,
                    const std::string& name = "live.script",
                    std::optional<std::string> host_clipboard = std::nullopt) {
  const std::string path = TempPath(name);
  Recorder recorder(path, {"a test"});
  Machine m(Recording<PacedHost>(recorder, arrivals));
  if (host_clipboard) {
    m.clipboard.read_host = [host_clipboard]() -> std::optional<std::string> {
      return ClipboardToCp437(*host_clipboard);
    };
  }
  Recorded r;
  r.seen = RunTestProgram(m, behaviour);
  r.exit_code = recorder.Finish(0, m.screen);
  r.text = ReadFile(path);
  return r;
}

// Replays a script headlessly to the test program, recording it again.
Recorded Replay(const std::string& text, const Behaviour& behaviour) {
  std::string error;
  auto script = ParseScript(text, error);
  EXPECT_TRUE(script.has_value()) << error;
  const std::string path = TempPath("replayed.script");
  Recorder recorder(path, {"a test"});
  Machine m(std::make_unique<RecordingDriver>(
      std::make_unique<HeadlessDriver>(script ? *script : Script{}, &recorder), recorder));
  recorder.FollowClock([&m] { return m.NowMs(); });
  Recorded r;
  try {
    r.seen = RunTestProgram(m, behaviour);
    r.exit_code = recorder.Finish(0, m.screen);
  } catch (const ProgramExit& e) {
    r.seen.push_back("exit " + std::to_string(e.code));
    r.exit_code = recorder.Finish(e.code, m.screen);
  }
  r.text = ReadFile(path);
  return r;
}

const char kEnd[] = "# guikit ended with exit code 0\n";

TEST(Recorder, ActionsThatComeTogetherAreHandedOnTheSpacingApartAndWrittenAsClickAndType) {
  const Recorded live = RecordLive({{1, Move(10, 20)},
                                    {1, Button(Kind::kPress)},
                                    {1, Button(Kind::kRelease)},
                                    {1, Key('a')},
                                    {1, Key(' ')},
                                    {1, Key('b')},
                                    {1, Key('q')}},
                                   {});
  EXPECT_EQ(live.text, std::string("# a test\nclick 10 20\ntype a bq\n") + kEnd);
  const std::vector<std::string> seen = {
      "@1 mouse 10,20 0", "@11 mouse 10,20 1", "@21 mouse 10,20 0", "@31 key 97",
      "@41 key 32",       "@51 key 98",        "@61 key 113"};
  EXPECT_EQ(live.seen, seen);
  EXPECT_EQ(live.exit_code, 0);
}

// No line of a recording ends in a blank, so that an editor that trims lines
// cannot change it: typed spaces at the end of a run are written as keys.
TEST(Recorder, TypedSpacesAtTheEndOfARunAreWrittenAsKeysAndNoLineEndsInABlank) {
  struct Case {
    std::string typed;
    std::string lines;
  };
  const Case cases[] = {
      {"ab ", "type ab\nkey Space\n"},
      {"ab  ", "type ab\nkey Space\nkey Space\n"},
      {"a  ", "key a\nkey Space\nkey Space\n"},
      {"   ", "key Space\nkey Space\nkey Space\n"},
      {" a b", "type  a b\n"},
      {"a b ", "type a b\nkey Space\n"},
  };
  for (const Case& c : cases) {
    std::vector<PacedHost::Arrival> arrivals;
    for (char ch : c.typed)
      arrivals.push_back({1, Key(static_cast<std::uint8_t>(ch))});
    arrivals.push_back({500, Key('q')});
    const Recorded live = RecordLive(arrivals, {});
    const std::size_t q = live.text.find("wait ");
    ASSERT_NE(q, std::string::npos) << live.text;
    EXPECT_EQ(live.text.substr(0, q), "# a test\n" + c.lines) << "typed \"" << c.typed << "\"";
    std::istringstream lines(live.text);
    for (std::string line; std::getline(lines, line);)
      EXPECT_NE(line.back(), ' ') << "typed \"" << c.typed << "\": " << live.text;
    // Replayed, the program reads the same keys at the same times.
    EXPECT_EQ(Replay(live.text, {}).seen, live.seen) << c.typed;
  }
}

TEST(Recorder, AnActionThatCameLateWaitsUntilTheStepItCameAt) {
  const Recorded live = RecordLive({{1, Move(10, 20)},
                                    {30, Button(Kind::kPress, MouseButton::kRight)},
                                    {30, Button(Kind::kRelease, MouseButton::kRight)},
                                    {75, Key('q')}},
                                   {});
  EXPECT_EQ(live.text, std::string("# a test\nmove 10 20\nwait 19\npress right\nrelease right\n"
                                   "wait 25\nkey q\n") +
                           kEnd);
  const std::vector<std::string> seen = {"@1 mouse 10,20 0", "@30 mouse 10,20 2",
                                         "@40 mouse 10,20 0", "@75 key 113"};
  EXPECT_EQ(live.seen, seen);
}

TEST(Recorder, WheelTurnsAreWrittenAsWheelLinesAndReplayToTheSameSteps) {
  const Recorded live = RecordLive(
      {{1, Move(10, 20)}, {5, Wheel(-1)}, {40, Wheel(2)}, {40, Key('a')}, {90, Key('q')}}, {});
  EXPECT_EQ(live.text, std::string("# a test\nmove 10 20\nwheel -1\nwait 19\nwheel 2\nkey a\n"
                                   "wait 30\nkey q\n") +
                           kEnd);
  const std::vector<std::string> seen = {"@1 mouse 10,20 0", "@11 wheel -1", "@40 wheel 2",
                                         "@50 key 97", "@90 key 113"};
  EXPECT_EQ(live.seen, seen);
  const Recorded replay = Replay(live.text, {});
  EXPECT_EQ(replay.seen, seen);
  EXPECT_EQ(replay.text, live.text);
}

TEST(Recorder, APasteIsWrittenWithTheHostsClipboardBeforeItAndReplaysToTheSameText) {
  // The euro sign is not in code page 437: the paste takes a question mark.
  const Recorded live = RecordLive({{1, Key('a')}, {20, Key(22)}, {60, Key(22)}, {90, Key('q')}},
                                   {}, "paste.script", "Hola \xC3\xB1 \xE2\x82\xAC");
  EXPECT_EQ(live.text, std::string("# a test\nkey a\nwait 9\nclipboard Hola \xC3\xB1 ?\n"
                                   "key Ctrl-V\nwait 30\nclipboard Hola \xC3\xB1 ?\n"
                                   "key Ctrl-V\nwait 20\nkey q\n") +
                           kEnd);
  const std::vector<std::string> seen = {"@1 key 97",
                                         "@20 key 22",
                                         "@20 paste Hola \xC3\xB1 ?",
                                         "@60 key 22",
                                         "@60 paste Hola \xC3\xB1 ?",
                                         "@90 key 113"};
  EXPECT_EQ(live.seen, seen);
  const Recorded replay = Replay(live.text, {});
  EXPECT_EQ(replay.seen, seen);
  EXPECT_EQ(replay.text, live.text);
}

TEST(Recorder, AKeyWaitingInTheBufferHoldsTheNextBackWithoutAWait) {
  const Behaviour late_reader{.reads_keys_from = 50};
  const Recorded live = RecordLive({{1, Key('a')}, {1, Key('q')}}, late_reader);
  EXPECT_EQ(live.text, std::string("# a test\ntype aq\n") + kEnd);
  const std::vector<std::string> seen = {"@50 key 97", "@51 key 113"};
  EXPECT_EQ(live.seen, seen);
  // The replay holds the second key back just as long.
  EXPECT_EQ(Replay(live.text, late_reader).seen, seen);
}

TEST(Recorder, DelaysCountAsTheReplayCountsThem) {
  // The program delays 25 ms every step the button is down.
  const Behaviour repeater{.repeat_delay = 25};
  const Recorded live = RecordLive(
      {{1, Button(Kind::kPress)}, {40, Button(Kind::kRelease)}, {60, Key('q')}}, repeater);
  // The release came at 40, in the second delay; it reached the program at
  // the step after it, 53, and the wait ends there: 53 - (1 + 10) = 42.
  EXPECT_EQ(live.text, std::string("# a test\npress\nwait 42\nrelease\nkey q\n") + kEnd);
  const std::vector<std::string> seen = {"@1 mouse 320,240 1", "@1 repeat", "@27 repeat",
                                         "@53 mouse 320,240 0", "@63 key 113"};
  EXPECT_EQ(live.seen, seen);
  EXPECT_EQ(Replay(live.text, repeater).seen, seen);
}

TEST(Recorder, AButtonHeldAtTheEndOfAListIsReleasedInTheReplayAtTheStepItWasReleasedAt) {
  // Held down, the list scrolls two lines and is at its end; the program
  // then only delays 7 ms a step, and the replay steps through them. The
  // release came at 300, in the delay after the step at 297.
  const Behaviour at_end{.repeat_delay = 7, .list_lines = 2};
  const Recorded live = RecordLive(
      {{1, Button(Kind::kPress)}, {300, Button(Kind::kRelease)}, {400, Key('q')}}, at_end);
  const std::vector<std::string> seen = {"@1 mouse 320,240 1", "@1 repeat", "@9 repeat",
                                         "@305 mouse 320,240 0", "@400 key 113"};
  EXPECT_EQ(live.seen, seen);
  EXPECT_EQ(live.text, std::string("# a test\npress\nwait 294\nrelease\nwait 85\nkey q\n") + kEnd);
  const Recorded replay = Replay(live.text, at_end);
  EXPECT_EQ(replay.seen, seen);
  EXPECT_EQ(replay.text, live.text);
}

TEST(Recorder, AReplayOfARecordingSeesWhatTheSessionSawAndRecordsTheSameFile) {
  // A busy session: a drag with moves coming faster than the spacing, keys
  // typed while the program is not reading, a held button that repeats.
  std::vector<PacedHost::Arrival> arrivals;
  for (int i = 0; i < 30; ++i)
    arrivals.push_back({static_cast<std::uint64_t>(3 + 4 * i), Move(100 + 3 * i, 50 + i)});
  arrivals.insert(arrivals.begin() + 5, {23, Button(Kind::kPress)});
  arrivals.push_back({200, Button(Kind::kRelease)});
  for (char c : std::string("hello there"))
    arrivals.push_back({210, Key(c)});
  arrivals.push_back({400, Key(0, 72)});
  arrivals.push_back({401, Key(13)});
  arrivals.push_back({800, Button(Kind::kPress)});
  arrivals.push_back({1500, Button(Kind::kRelease)});
  arrivals.push_back({1700, Key('q')});
  // The second press holds the button at the end of the list for long.
  const Behaviour behaviour{.reads_keys_from = 300, .repeat_delay = 7, .list_lines = 20};

  const Recorded live = RecordLive(arrivals, behaviour);
  ASSERT_NE(live.seen.back().find(" key 113"), std::string::npos) << live.text;
  const Recorded replay = Replay(live.text, behaviour);
  EXPECT_EQ(replay.seen, live.seen);
  EXPECT_EQ(replay.text, live.text);
  EXPECT_NE(live.text.find("type hello there\n"), std::string::npos) << live.text;
}

// Over a grid of programs (when they start reading keys, how long they delay
// a step while the button is held, how long their list is) and sessions
// (keys and moves coming while the button is held and after), a recording
// replayed sees what the session saw, and recorded again it is the same
// file: every wait comes out as it was written, delays and all.
TEST(Recorder, RecordReplayRecordGivesTheSameScriptOverAGridOfProgramsAndSessions) {
  const std::uint64_t reads_keys_from[] = {0, 17, 45, 160};
  const std::uint32_t delays[] = {0, 1, 2, 7, 25};
  const int list_lines[] = {0, 1, 3, 1 << 30};
  const std::uint64_t key_times[] = {3, 14, 33};
  int cases = 0;
  for (std::uint64_t reads : reads_keys_from) {
    for (std::uint32_t delay : delays) {
      for (int lines : list_lines) {
        for (std::uint64_t key_at : key_times) {
          const Behaviour behaviour{
              .reads_keys_from = reads, .repeat_delay = delay, .list_lines = lines};
          const std::vector<PacedHost::Arrival> arrivals = {{1, Move(40, 40)},
                                                            {2, Button(Kind::kPress)},
                                                            {key_at, Key('a')},
                                                            {key_at + 1, Key('b')},
                                                            {key_at + 2, Move(41, 41)},
                                                            {90, Button(Kind::kRelease)},
                                                            {93, Key('c')},
                                                            {95, Key('d')},
                                                            {230, Key('q')}};
          const std::string what = "reads from " + std::to_string(reads) + ", delay " +
                                   std::to_string(delay) + ", lines " + std::to_string(lines) +
                                   ", key at " + std::to_string(key_at);
          const Recorded live = RecordLive(arrivals, behaviour);
          ASSERT_NE(live.seen.back().find(" key 113"), std::string::npos) << what << live.text;
          const Recorded replay = Replay(live.text, behaviour);
          EXPECT_EQ(replay.seen, live.seen) << what << "\n" << live.text;
          EXPECT_EQ(replay.text, live.text) << what;
          const Recorded again = Replay(replay.text, behaviour);
          EXPECT_EQ(again.text, live.text) << what;
          ++cases;
        }
      }
    }
  }
  EXPECT_EQ(cases, 4 * 5 * 4 * 3);
}

// The window driver's way: host events into the host input, handed on while
// recording at the recorder's pace.
class LiveHost : public Driver {
 public:
  using Event = std::function<void(HostInput&)>;
  LiveHost(Recorder& recorder, std::vector<std::pair<std::uint64_t, Event>> events)
      : recorder_(recorder), events_(events.begin(), events.end()) {}

  bool OpenScreen() override { return true; }
  void Idle() override {
    ++now_;
    while (!events_.empty() && events_.front().first <= now_) {
      events_.front().second(input_);
      events_.pop_front();
    }
    Machine& m = machine();
    input_.HandOnRecorded(m.mouse, m.keyboard, recorder_, m.screen);
  }
  void Delay(std::uint32_t ms) override { now_ += ms; }
  std::uint64_t NowMs() const override { return now_; }

 private:
  Recorder& recorder_;
  std::deque<std::pair<std::uint64_t, Event>> events_;
  HostInput input_;
  std::uint64_t now_ = 0;
};

LiveHost::Event Typed(const char* text) {
  return [text](HostInput& in) { in.TextTyped(text); };
}
LiveHost::Event PointerTo(int x, int y) {
  return [x, y](HostInput& in) { in.PointerMoved(x, y); };
}
LiveHost::Event ShotKey() {
  return [](HostInput& in) {
    in.KeyDown({.key = HostKey::kLeftCtrl});
    in.KeyDown({.key = HostKey::kLeftAlt});
    in.KeyDown({.key = static_cast<HostKey>(static_cast<int>(HostKey::kA) + ('s' - 'a'))});
    in.KeyUp(static_cast<HostKey>(static_cast<int>(HostKey::kA) + ('s' - 'a')));
    in.KeyUp(HostKey::kLeftAlt);
    in.KeyUp(HostKey::kLeftCtrl);
  };
}

TEST(Recorder, TheHostsMouseGoesAheadOfKeysTheProgramHasNoRoomForYet) {
  const std::string path = TempPath("host.script");
  Recorder recorder(path, {});
  Machine m(Recording<LiveHost>(recorder,
                                std::vector<std::pair<std::uint64_t, LiveHost::Event>>{
                                    {1, Typed("ab")}, {2, PointerTo(30, 40)}, {3, Typed("q")}}));
  const Behaviour busy_first{.reads_keys_from = 60};
  const std::vector<std::string> seen = RunTestProgram(m, busy_first);
  EXPECT_EQ(recorder.Finish(0, m.screen), 0);
  const std::vector<std::string> expected = {"@11 mouse 30,40 0", "@60 key 97", "@61 key 98",
                                             "@71 key 113"};
  EXPECT_EQ(seen, expected);
  const std::string text = ReadFile(path);
  EXPECT_EQ(text, std::string("key a\nmove 30 40\ntype bq\n") + kEnd);
  EXPECT_EQ(Replay(text, busy_first).seen, expected);
}

TEST(Recorder, CtrlAltSPutsAShotInTheRecordingAndNoKeyReachesTheProgram) {
  const std::string path = TempPath("hostshot.script");
  Recorder recorder(path, {});
  Machine m(Recording<LiveHost>(recorder, std::vector<std::pair<std::uint64_t, LiveHost::Event>>{
                                              {1, Typed("x")}, {5, ShotKey()}, {30, Typed("q")}}));
  const std::vector<std::string> seen = RunTestProgram(m, {});
  EXPECT_EQ(recorder.Finish(0, m.screen), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"@1 key 120", "@30 key 113"}));
  const std::string shot = "recorder_" + std::to_string(getpid()) + "_hostshot-1.png";
  EXPECT_EQ(ReadFile(path), "key x\nshot " + shot + "\nwait 9\nkey q\n" + kEnd);
  EXPECT_TRUE(ReadPng(::testing::TempDir() + shot).has_value());
}

TEST(Recorder, AProgramThatEndsLateGetsATrailingWait) {
  std::string error;
  const std::string path = TempPath("late.script");
  Recorder recorder(path, {"late"});
  Machine m(Recording<PacedHost>(recorder, std::vector<PacedHost::Arrival>{{1, Move(5, 5)}}));
  m.Idle();
  m.Delay(1500);
  m.Idle();
  EXPECT_EQ(recorder.Finish(0, m.screen), 0);
  EXPECT_EQ(ReadFile(path), std::string("# late\nmove 5 5\nwait 501\n") + kEnd);
}

TEST(Recorder, AUserShotIsNamedAfterTheRecordingAndWrittenBesideIt) {
  const std::string path = TempPath("shots.script");
  Recorder recorder(path, {});
  Machine m(Recording<PacedHost>(
      recorder, std::vector<PacedHost::Arrival>{{1, UserShot()}, {1, UserShot()}}));
  m.screen.PutPixel(3, 4, 12);
  for (int i = 0; i < 11; ++i)
    m.Idle();
  m.screen.PutPixel(3, 4, 9);
  EXPECT_EQ(recorder.Finish(0, m.screen), 0);
  const std::string shot = "recorder_" + std::to_string(getpid()) + "_shots-1.png";
  const std::string second = "recorder_" + std::to_string(getpid()) + "_shots-2.png";
  EXPECT_EQ(ReadFile(path), "shot " + shot + "\nshot " + second + "\n" + kEnd);
  const auto first_picture = ReadPng(::testing::TempDir() + shot);
  const auto final_picture = ReadPng(TempPath("shots-final.png"));
  ASSERT_TRUE(first_picture && final_picture);
  EXPECT_EQ(first_picture->At(3, 4), 12);
  EXPECT_EQ(final_picture->At(3, 4), 9);
}

TEST(Recorder, ARecordingThatCannotBeWrittenEndsWithCode2AndAMessage) {
  const std::string path = TempPath("no-such-dir/x.script");
  ::testing::internal::CaptureStderr();
  Recorder recorder(path, {"x"});
  Machine m(Recording<PacedHost>(recorder, std::vector<PacedHost::Arrival>{{1, Key('q')}}));
  const std::vector<std::string> seen = RunTestProgram(m, {});
  const int code = recorder.Finish(0, m.screen);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, kBadScriptExitCode);
  EXPECT_NE(err.find("cannot write the recording " + path + ": No such file or directory"),
            std::string::npos)
      << err;
  // The session itself went on as ever.
  EXPECT_EQ(seen, std::vector<std::string>{"@1 key 113"});
}

}  // namespace
}  // namespace guikit::platform
