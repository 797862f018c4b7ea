#include "guikit/session/recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>

#include "guikit/machine/diagnostics.h"
#include "guikit/machine/machine.h"
#include "guikit/session/png.h"
#include "guikit/session/script_writer.h"

namespace guikit::platform {

namespace {

using Kind = ScriptAction::Kind;

// The replay holds a key back while a keystroke waits in the buffer; the
// mouse goes on.
bool HeldByWaitingKey(Kind kind) {
  return kind == Kind::kKey;
}

bool IsTyped(const ScriptAction& action, const ActionTexts& texts) {
  return action.kind == Kind::kKey && !texts.clipboard && TypedText(action.key).has_value();
}

// Ctrl+V, the key that pastes in an input line.
constexpr std::uint8_t kPasteChar = 22;

std::string LineOf(const ScriptAction& action, const ActionTexts& texts) {
  switch (action.kind) {
    case Kind::kMove:
      return MoveLine(action.x, action.y);
    case Kind::kPress:
    case Kind::kRelease:
      return ButtonLine(action.kind == Kind::kPress, action.button);
    case Kind::kKey:
      return KeyLine(action.key);
    case Kind::kShot:
      return "shot " + texts.file;
    case Kind::kWheel:
      return WheelLine(action.notches);
  }
  return {};
}

std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
  return text;
}

// The comment lines a script begins with, without their "#" and the blank
// after it.
std::vector<std::string> LeadingComments(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    if (line[first] != '#') break;
    line.remove_prefix(first + 1);
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    lines.emplace_back(line);
  }
  return lines;
}

}  // namespace

Recorder::Recorder(std::string path, const std::vector<std::string>& header)
    : path_(std::move(path)) {
  const std::size_t slash = path_.find_last_of('/');
  dir_ = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
  stem_ = path_.substr(dir_.size());
  const std::size_t dot = stem_.find_last_of('.');
  if (dot != std::string::npos && dot > 0) stem_.resize(dot);

  // A file grown past the size limit should fail its write, not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // Only a regular file (or a link to one) takes a recording, as only one
  // takes a shot: a pipe nobody reads would hold the program at its first
  // line, a device would swallow it, and neither has a folder for the
  // pictures. Opened without waiting, so that a pipe cannot hold it here.
  struct stat info {};
  if (stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    refusal_ = "cannot write the recording " + ShownPath(path_) + ": it is not a regular file";
    return;
  }
  const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    Fail(std::strerror(errno));
    return;
  }
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    refusal_ = "cannot write the recording " + ShownPath(path_) + ": it is not a regular file";
    return;
  }
  if (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      (file_ = fdopen(fd, "wb")) == nullptr) {
    Fail(std::strerror(errno));
    close(fd);
    return;
  }
  pictures_beside_ = true;
  for (const std::string& line : header)
    WriteLine(line.empty() ? "#" : "# " + line);
}

Recorder::~Recorder() {
  if (file_ != nullptr) std::fclose(file_);
}

std::string Recorder::ShotName(int n) const {
  return stem_ + "-" + std::to_string(n) + ".png";
}

std::string Recorder::FinalName() const {
  return stem_ + "-final.png";
}

std::string Recorder::Beside(const std::string& name) const {
  return dir_ + name;
}

void Recorder::BeginIdle(const Keyboard& keyboard) {
  if (started_) {
    // A replay may have moved its clock on by itself in the step before;
    // that step came at the clock less the delays since.
    if (follow_) step_ = follow_() - delayed_;
    EndStep();
  }
  if (follow_) now_ = follow_();
  ++now_;
  delayed_ = 0;
  if (!started_) {
    started_ = true;
    first_step_ = now_;
  }
  step_ = now_;
  step_key_free_ = keyboard.Waiting() == 0;
  applied_this_step_ = false;
}

std::uint64_t Recorder::Base() const {
  return last_applied_ ? *last_applied_ + kActionSpacingMs : first_step_;
}

void Recorder::EndStep() {
  last_step_ = step_;
  if (step_key_free_) {
    last_key_free_step_ = step_;
    after_key_free_.reset();
  } else if (last_key_free_step_ && !after_key_free_) {
    after_key_free_ = step_;
  }
  if (!from_base_ && step_ >= Base()) from_base_ = step_;
}

bool Recorder::MayApply(Kind kind) const {
  if (!started_ || applied_this_step_) return false;
  if (last_applied_ && step_ < *last_applied_ + kActionSpacingMs) return false;
  return step_key_free_ || !HeldByWaitingKey(kind);
}

bool Recorder::SpacingHolds() const {
  return last_applied_ && step_ < *last_applied_ + kActionSpacingMs;
}

// The wait written before an action puts it at the step it came at: the
// replay applies it at the first step, from the time the wait ends, at which
// nothing holds it back. The wait ends at the first step of the session
// after the last one at which nothing held it back, and not before the
// spacing is over. Ending it at a step, not just after the one before, keeps
// the replay exact where it skips the steps of a program that only waits:
// it jumps to the very moment the wait ends, which must be the moment a
// step came at, delays and all.
void Recorder::Applied(const ScriptAction& action, const Framebuffer& screen,
                       const ActionTexts* texts) {
  if (follow_) now_ = step_ = follow_();
  const std::uint64_t base = Base();
  const bool held = HeldByWaitingKey(action.kind);
  const std::optional<std::uint64_t> free_before = held ? last_key_free_step_ : last_step_;
  const std::uint64_t from_base = from_base_.value_or(step_);
  std::uint64_t due = from_base;
  if (free_before) {
    const std::uint64_t after_free = held ? after_key_free_.value_or(step_) : step_;
    due = std::max(due, after_free);
  }
  const std::uint64_t wait = due > base ? due - base : 0;
  last_applied_ = step_;
  from_base_.reset();
  applied_this_step_ = true;

  Entry entry{wait, action, texts != nullptr ? *texts : ActionTexts{}};
  // A paste replays only with the text it took: the clipboard as it is when
  // the key is handed on, which the program reads as it takes the key.
  if (action.kind == Kind::kKey && action.key.ch == kPasteChar && !entry.texts.clipboard &&
      HaveMachine()) {
    entry.texts.clipboard = TheMachine().clipboard.Text();
  }
  if (action.kind == Kind::kShot && entry.texts.file.empty()) {
    entry.texts.file = ShotName(++shots_);
    const std::string picture = Beside(entry.texts.file);
    std::string why;
    if (pictures_beside_ && !WritePng(screen, picture, &why)) {
      Report("cannot write the picture " + ShownPath(picture) + " beside the recording: " + why);
      failed_ = true;
    }
  }
  Add(std::move(entry));
}

// Actions wait here while they may still become one line with the next:
// a move, press and release without waits between them make a click, and
// characters typed one right after another a type line.
void Recorder::Add(Entry entry) {
  if (!pending_.empty()) {
    const ScriptAction& first = pending_.front().action;
    const ScriptAction& next = entry.action;
    bool joins = false;
    if (entry.wait == 0 && first.kind == Kind::kMove) {
      joins = pending_.size() == 1
                  ? next.kind == Kind::kPress
                  : next.kind == Kind::kRelease && next.button == pending_[1].action.button;
    } else if (entry.wait == 0 && IsTyped(first, pending_.front().texts)) {
      joins = IsTyped(next, entry.texts);
    }
    if (!joins || entry.texts.clipboard) FlushPending();
  }
  pending_.push_back(std::move(entry));
  const ScriptAction& first = pending_.front().action;
  const bool may_grow =
      !pending_.front().texts.clipboard && ((first.kind == Kind::kMove && pending_.size() < 3) ||
                                            IsTyped(first, pending_.front().texts));
  if (!may_grow) FlushPending();
}

void Recorder::FlushPending() {
  if (pending_.empty()) return;
  const ScriptAction& first = pending_.front().action;
  WriteWait(pending_.front().wait);
  if (first.kind == Kind::kMove && pending_.size() == 3) {
    WriteLine(ClickLine(first.x, first.y, pending_[1].action.button));
  } else if (IsTyped(first, pending_.front().texts) && pending_.size() > 1) {
    // Blanks at the end of a line are easily lost (an editor that trims
    // lines), so trailing spaces get a "key Space" line each.
    std::size_t typed = pending_.size();
    while (typed > 0 && pending_[typed - 1].action.key.ch == ' ')
      --typed;
    if (typed == 1) {
      WriteLine(KeyLine(first.key));
    } else if (typed > 1) {
      std::string line = "type ";
      for (std::size_t i = 0; i < typed; ++i)
        line += *TypedText(pending_[i].action.key);
      WriteLine(line);
    }
    for (std::size_t i = typed; i < pending_.size(); ++i)
      WriteLine(KeyLine(pending_[i].action.key));
  } else {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      if (i > 0) WriteWait(pending_[i].wait);
      const ActionTexts& texts = pending_[i].texts;
      if (texts.clipboard) WriteLine(ClipboardLine(*texts.clipboard));
      WriteLine(LineOf(pending_[i].action, texts));
    }
  }
  pending_.clear();
}

void Recorder::WriteWait(std::uint64_t wait) {
  if (wait > 0) WriteLine("wait " + std::to_string(wait));
}

void Recorder::WriteLine(const std::string& line) {
  if (file_ == nullptr) return;
  const std::string text = line + "\n";
  // Each line goes out as it is written, so a session cut short keeps its lines.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    Fail(std::strerror(errno));
  }
}

void Recorder::Fail(const std::string& what) {
  if (!failed_ || file_ != nullptr) {
    Report("cannot write the recording " + ShownPath(path_) + ": " + what);
  }
  failed_ = true;
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

int Recorder::Finish(int code, const Framebuffer& screen) {
  if (follow_) now_ = follow_();
  FlushPending();
  // The replay lets a program run on a while after the last action; a
  // program that took longer to end gets the rest as a wait. A replay that
  // ran out keeps the time it was given.
  const std::uint64_t base = last_applied_ ? *last_applied_ : first_step_;
  const std::uint64_t allowed = base + kAfterScriptMs;
  std::uint64_t trailing = now_ > allowed ? now_ - allowed : 0;
  const bool ran_out =
      replayed_trailing_ && code == kScriptEndedExitCode && now_ > allowed + *replayed_trailing_;
  if (ran_out) trailing = *replayed_trailing_;
  WriteWait(trailing);
  // A session the window's closing or a signal ended, like a replay that ran
  // out, ends in a replay when the script runs out.
  const int signal = EndingSignal();
  if (signal != 0) {
    WriteLine("# the session ended by signal " + std::to_string(signal) + " with " + ProgramName() +
              " still running; replayed, the");
    WriteLine("# script runs out and " + ProgramName() + " ends with exit code " +
              std::to_string(kScriptEndedExitCode));
  } else if (host_closed_ || ran_out) {
    WriteLine("# the session ended with " + ProgramName() + " still running; replayed, the");
    WriteLine("# script runs out and " + ProgramName() + " ends with exit code " +
              std::to_string(kScriptEndedExitCode));
  } else {
    WriteLine("# " + ProgramName() + " ended with exit code " + std::to_string(code));
  }
  if (file_ != nullptr) {
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) Fail(std::strerror(errno));
  }
  const std::string picture = Beside(FinalName());
  std::string why;
  if (pictures_beside_ && !WritePng(screen, picture, &why)) {
    Report("cannot write the picture " + ShownPath(picture) + " beside the recording: " + why);
    failed_ = true;
  }
  return failed_ ? kBadScriptExitCode : code;
}

std::unique_ptr<Recorder> MakeRecorder(const std::string& path,
                                       const std::string& replayed_script) {
  if (path.empty()) return nullptr;
  const std::string& program = ProgramName();
  if (!replayed_script.empty()) {
    // A replay keeps the comments its script began with, so that recording
    // a replay again gives the same file.
    std::string unread;
    const std::optional<std::string> text = ReadScriptFile(replayed_script, unread);
    std::vector<std::string> header = text ? LeadingComments(*text) : std::vector<std::string>{};
    if (header.empty()) header.push_back(program + " replaying " + replayed_script);
    auto recorder = std::make_unique<Recorder>(path, header);
    std::string error;
    if (text) {
      if (const auto script = ParseScript(*text, error)) {
        recorder->SetReplayedTrailingWait(script->trailing_wait_ms);
      }
    }
    return recorder;
  }
  const std::string file = path.substr(path.find_last_of('/') + 1);
  return std::make_unique<Recorder>(
      path, std::vector<std::string>{
                program + ", recorded " + Now(),
                "replay: GUIKIT_DRIVER=headless GUIKIT_SCRIPT=" + file + " " + program});
}

void RecordingDriver::Attach(Machine& machine) {
  Driver::Attach(machine);
  driver_->Attach(machine);
}

void RecordingDriver::Idle() {
  recorder_.BeginIdle(machine().keyboard);
  driver_->Idle();
}

}  // namespace guikit::platform
