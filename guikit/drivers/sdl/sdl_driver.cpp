// The window driver: the screen shown in an SDL2 window, scaled by a whole
// factor, the host's mouse and keyboard fed to the emulated devices.
//
// SDL2 is loaded when the screen opens, so a program that runs with another
// driver never loads it nor the many libraries it brings. The host's events
// go through the shared input queue (host_input.h). Frames are presented when
// the picture changed, at most about 60 a second, and always before the
// program waits. The pointer is the host's own cursor, made from our
// pointer's picture, so moving it presents nothing; where the host cannot
// make one, the driver draws the pointer over each frame instead. With
// nothing due, an idle step sleeps until the host has something new.
//
// The driver ties the pieces together: the window (sdl_window.h), the
// keyboard's and the mouse's events (sdl_keyboard.h, sdl_mouse.h) and the X
// display's errors (x_errors.h).
#include "guikit/drivers/sdl_driver.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "guikit/drivers/host_input.h"
#include "guikit/drivers/sdl/sdl_keyboard.h"
#include "guikit/drivers/sdl/sdl_library.h"
#include "guikit/drivers/sdl/sdl_mouse.h"
#include "guikit/drivers/sdl/sdl_window.h"
#include "guikit/drivers/sdl/signal_wake.h"
#include "guikit/drivers/sdl/x_errors.h"
#include "guikit/machine/cp437.h"
#include "guikit/machine/diagnostics.h"
#include "guikit/machine/machine.h"
#include "guikit/session/recorder.h"

namespace guikit::platform {
namespace {

using Clock = SdlWindow::Clock;
using Micros = std::chrono::microseconds;

constexpr const char* kHeadlessHint = "; GUIKIT_DRIVER=headless runs without a display";

// How long an idle step waits for the host while a mouse button is held: a
// program may be repeating an action for as long as the button stays down.
constexpr int kHeldButtonWaitMs = 10;

// The most characters a paste takes from the host's clipboard.
constexpr std::size_t kMostPasted = 255;

class SdlDriver : public Driver, DisplayWatcher {
 public:
  SdlDriver(int scale, PresentPath present, Recorder* recorder)
      : recorder_(recorder), start_(Clock::now()), window_(scale, present) {}
  ~SdlDriver() override { Close(); }

  bool OpenScreen() override;
  void Idle() override;
  void Delay(std::uint32_t ms) override;
  std::uint64_t NowMs() const override {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
  }
  void Close() override;

 private:
  void DisplayLost() override {
    window_.DisplayLost();
    if (recorder_ != nullptr) recorder_->HostClosed();
  }

  // Input.
  // Takes the events SDL holds; with pump, asks the host for new ones first.
  void Poll(bool pump);
  // Waits up to timeout_ms (forever when negative) for a host event; true
  // when one came.
  bool WaitForEvent(int timeout_ms);
  void Translate(const SDL_Event& event);
  [[noreturn]] void EndByClose();
  bool HandOn();
  // How long the step that found nothing to do may wait for the host.
  int WaitTimeoutMs();
  void CountTimerWait(Clock::time_point before, int timeout, bool got);

  // Output.
  void FollowPointer() { window_.FollowPointer(machine().mouse); }
  bool FramePending() const { return window_.FramePending(machine().screen); }
  void Present() { window_.Present(machine().screen, machine().mouse); }
  void SleepUntil(Clock::time_point when);
  // The machine's clipboard reads and writes the host's while the window is open.
  void UseHostClipboard();

  Recorder* recorder_;  // the session's, or null
  Clock::time_point start_;
  bool reported_ = false;
  SdlWindow window_;
  SignalWake signal_wake_;
  HostInput input_;
};

bool SdlDriver::OpenScreen() {
  if (window_.IsOpen()) {
    window_.UploadAll();
    return true;
  }
  std::string error;
  if (!window_.Open(error)) {
    if (!reported_) Report(error + kHeadlessHint);
    reported_ = true;
    return false;
  }
  WatchDisplay(window_.sdl(), *this);
  signal_wake_.Start(window_.sdl());
  UseHostClipboard();
  return true;
}

void SdlDriver::UseHostClipboard() {
  Clipboard& clipboard = machine().clipboard;
  clipboard.read_host = [this]() -> std::optional<std::string> {
    if (!window_.IsOpen()) return std::nullopt;
    const Sdl& sdl = window_.sdl();
    char* text = sdl.SDL_GetClipboardText();
    if (text == nullptr) return std::nullopt;
    std::string cp437 = ClipboardToCp437(text);
    sdl.SDL_free(text);
    // An input line holds 255 characters at most; a recording keeps no more.
    if (cp437.size() > kMostPasted) cp437.resize(kMostPasted);
    return cp437;
  };
  clipboard.write_host = [this](const std::string& cp437) {
    if (window_.IsOpen()) window_.sdl().SDL_SetClipboardText(Cp437ToUtf8(cp437).c_str());
  };
}

void SdlDriver::Close() {
  if (!window_.IsOpen()) return;
  signal_wake_.Stop();
  window_.Close();
  StopWatchingDisplay(*this);
}

void SdlDriver::Idle() {
  if (!window_.IsOpen()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kHeldButtonWaitMs));
    return;
  }
  // What came in since the last wait. The host is asked only when the step
  // waits (the wait looks before it sleeps), which keeps a busy program's
  // turns cheap.
  Poll(false);
  const bool new_input = HandOn();
  FollowPointer();
  if (new_input) {
    if (FramePending() && window_.FrameDue()) Present();
    return;
  }
  // A recorded session hands input on at the replay's pace, counted in
  // steps: a step that only waits for its turn does not wait for the host.
  if (recorder_ != nullptr && input_.HasQueued() && recorder_->SpacingHolds()) {
    if (FramePending() && window_.FrameDue()) Present();
    return;
  }

  // Nothing new: the program is about to wait. A pending frame goes out
  // first, on its deadline, the step waiting for the host until then.
  if (FramePending()) {
    if (!window_.FrameDue()) {
      const auto left = std::chrono::duration_cast<Micros>(window_.NextFrame() - Clock::now());
      const int wait_ms = static_cast<int>((left.count() + 999) / 1000);
      if (WaitForEvent(wait_ms)) {
        HandOn();
        FollowPointer();
        if (window_.FrameDue()) Present();
      } else {
        Present();
      }
      return;
    }
    Present();
  }
  // Nothing due: the step sleeps until the host has news, until the tick of
  // a timer the program waits for, or, while a button is held, a short while.
  const int timeout = WaitTimeoutMs();
  const auto before = Clock::now();
  const bool got = WaitForEvent(timeout);
  CountTimerWait(before, timeout, got);
  if (got) {
    HandOn();
    FollowPointer();
  }
}

int SdlDriver::WaitTimeoutMs() {
  int timeout = machine().mouse.Buttons() != 0 ? kHeldButtonWaitMs : -1;
  const std::uint64_t wake = machine().wake_at_ms;
  if (wake == kNeverMs) return timeout;
  const std::uint64_t now = machine().NowMs();
  const std::uint64_t left = wake > now ? wake - now : 0;
  if (timeout < 0 || left < static_cast<std::uint64_t>(timeout))
    timeout = static_cast<int>(std::min<std::uint64_t>(left, std::numeric_limits<int>::max()));
  return timeout;
}

// A recorded session's clock moves a millisecond a step; the time a step
// waits for a timer's tick passes on it too, so that the program sees its
// tick at the same moment in the replay, which moves its clock straight to
// the tick.
void SdlDriver::CountTimerWait(Clock::time_point before, int timeout, bool got) {
  if (recorder_ == nullptr || machine().wake_at_ms == kNeverMs || timeout <= 0) return;
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before);
  const auto ms = static_cast<std::uint64_t>(std::max<std::int64_t>(waited.count(), 0));
  recorder_->Waited(got ? std::min<std::uint64_t>(ms, static_cast<std::uint64_t>(timeout))
                        : static_cast<std::uint64_t>(timeout));
}

void SdlDriver::Delay(std::uint32_t ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  if (window_.IsOpen() && FramePending()) {
    if (window_.NextFrame() <= end) {
      SleepUntil(window_.NextFrame());
      Present();
    }
  }
  SleepUntil(end);
}

void SdlDriver::SleepUntil(Clock::time_point when) {
  const auto now = Clock::now();
  if (when > now) std::this_thread::sleep_for(when - now);
}

void SdlDriver::Poll(bool pump) {
  const Sdl& sdl = window_.sdl();
  if (pump) sdl.SDL_PumpEvents();
  SDL_Event event;
  while (sdl.SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    Translate(event);
  }
}

bool SdlDriver::WaitForEvent(int timeout_ms) {
  const Sdl& sdl = window_.sdl();
  SDL_Event event;
  const int got =
      timeout_ms < 0 ? sdl.SDL_WaitEvent(&event) : sdl.SDL_WaitEventTimeout(&event, timeout_ms);
  if (got == 0) return false;
  Translate(event);
  Poll(true);
  return true;
}

// Closing the window ends the program; a recording notes that it ended so.
void SdlDriver::EndByClose() {
  if (recorder_ != nullptr) recorder_->HostClosed();
  machine().Exit(0);
}

void SdlDriver::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      EndByClose();
    case SDL_WINDOWEVENT:
      window_.WindowChanged(event.window);
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) EndByClose();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.FocusLost();
      break;
    case SDL_RENDER_TARGETS_RESET:
      window_.RenderTargetsReset();
      break;
    case SDL_RENDER_DEVICE_RESET:
      window_.RenderDeviceReset();
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: {
      SDL_Event on_screen = event;
      window_.MapPointer(on_screen);
      ReportMouseEvent(on_screen, input_);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      if (ReportKeyboardEvent(event, input_) == HostCommand::kToggleFullscreen) {
        window_.ToggleFullscreen();
      }
      break;
    default:
      break;
  }
}

bool SdlDriver::HandOn() {
  Machine& m = machine();
  if (recorder_ != nullptr) {
    return input_.HandOnRecorded(m.mouse, m.keyboard, *recorder_, m.screen);
  }
  return input_.HandOn(m.mouse, m.keyboard);
}

}  // namespace

std::unique_ptr<Driver> MakeSdlDriver(int scale, PresentPath present, Recorder* recorder) {
  return std::make_unique<SdlDriver>(scale, present, recorder);
}

}  // namespace guikit::platform
