// Wakes the window's wait for the host when an ending signal comes
// (SIGTERM, SIGINT, SIGHUP): the signal handler writes a byte to a pipe, and
// a thread that sleeps on the pipe pushes an SDL event, which ends SDL's
// wait, so that the program ends at once with its final shot. Nothing wakes
// while no signal comes.
#pragma once

#include <thread>

#include "guikit/drivers/sdl/sdl_library.h"

namespace guikit::platform {

class SignalWake {
 public:
  SignalWake() = default;
  SignalWake(const SignalWake&) = delete;
  SignalWake& operator=(const SignalWake&) = delete;
  ~SignalWake() { Stop(); }

  // Called once the window is open; false when no pipe or thread could be
  // made (a signal then ends the program at the next host event).
  bool Start(const Sdl& sdl);
  // Called when the window closes.
  void Stop();

 private:
  int read_fd_ = -1, write_fd_ = -1;
  std::thread thread_;
};

}  // namespace guikit::platform
