#include "guikit/core/program.h"

#include <signal.h>
#include <time.h>

#include <csignal>
#include <string>

#include "guikit/core/startup.h"
#include "guikit/drivers/settings.h"
#include "guikit/machine/diagnostics.h"
#include "guikit/machine/machine.h"
#include "guikit/session/png.h"
#include "guikit/session/recorder.h"
#include "guikit/session/script.h"

namespace guikit {
namespace {

// When the first ending signal came, in whole seconds of the monotonic clock.
volatile std::sig_atomic_t first_signal_at = 0;

int MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // safe in a signal handler
  return static_cast<int>(now.tv_sec);
}

extern "C" void OnEndingSignal(int signal) {
  // One that comes well after the first ends the program at once, as the
  // signal does by default: a program busy in a loop of its own never
  // reaches an idle step. One that comes with the first (timeout and a
  // terminal send it to the process and its group both) changes nothing.
  if (platform::EndingSignal() != 0) {
    if (MonotonicSeconds() - first_signal_at >= 2) {
      std::signal(signal, SIG_DFL);
      std::raise(signal);
    }
    return;
  }
  first_signal_at = MonotonicSeconds();
  platform::NoteEndingSignal(signal);
}

// SIGTERM, SIGINT and SIGHUP end the program as its own end does: the
// handler only notes the signal, and the program's next idle step or delay
// ends it with 128 + the signal's number, through the final shot and the
// recording's end. No restart of what the signal cut short: a wait for
// Enter ends at once. A signal the program was started to ignore (nohup, a
// background job's SIGINT) stays ignored.
void CatchEndingSignals() {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

int RunProgram(void (*entry)()) {
  platform::Settings settings;
  std::string error;
  if (!platform::ReadSettings(settings, error)) {
    platform::Report(error);
    return platform::kBadScriptExitCode;
  }
  std::unique_ptr<platform::Recorder> recorder;
  std::unique_ptr<platform::Driver> driver = platform::MakeDriver(settings, error, &recorder);
  if (driver == nullptr) {
    platform::Report(error);
    return platform::kBadScriptExitCode;
  }
  platform::Machine machine(std::move(driver), settings.heap_size);
  CatchEndingSignals();
  if (recorder != nullptr && settings.driver == "headless") {
    recorder->FollowClock([&machine] { return machine.NowMs(); });
  }
  int code = 0;
  try {
    StartGraphics();
    entry();
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  }
  std::string why;
  if (!settings.final_shot.empty() &&
      !platform::WritePng(machine.screen, settings.final_shot, &why)) {
    platform::Report("cannot write the final shot " + platform::ShownPath(settings.final_shot) +
                     ": " + why);
    // An end that already tells of a failure keeps its own code.
    if (code == 0) code = platform::kBadScriptExitCode;
  }
  if (recorder != nullptr) code = recorder->Finish(code, machine.screen);
  machine.driver().Close();
  return code;
}

}  // namespace guikit

int main(int, char** argv) {
  // A reader that went away (a closed pipe on standard output) makes a write
  // fail, which the program survives; it must not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  guikit::platform::SetProgramName(argv[0] != nullptr ? argv[0] : "");
  return guikit::RunProgram(&guikit::ProgramMain);
}
