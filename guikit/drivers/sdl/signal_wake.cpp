#include "guikit/drivers/sdl/signal_wake.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "guikit/machine/machine.h"

namespace guikit::platform {

bool SignalWake::Start(const Sdl& sdl) {
  if (thread_.joinable()) return true;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  // The handler must never block on a full pipe: one byte waiting is enough.
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  try {
    thread_ = std::thread([&sdl, fd = read_fd_] {
      for (;;) {
        char byte;
        const ssize_t got = read(fd, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1) return;  // the write end closed: the window is gone
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        sdl.SDL_PushEvent(&event);
      }
    });
  } catch (const std::system_error&) {
    close(read_fd_);
    close(write_fd_);
    read_fd_ = write_fd_ = -1;
    return false;
  }
  SetSignalWake(write_fd_);
  return true;
}

void SignalWake::Stop() {
  if (!thread_.joinable()) return;
  SetSignalWake(-1);
  close(write_fd_);
  thread_.join();
  close(read_fd_);
  read_fd_ = write_fd_ = -1;
}

}  // namespace guikit::platform
