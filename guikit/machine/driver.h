// What a driver does for the emulated machine: it brings in the host's input,
// presents the screen and keeps the time.
#pragma once

#include <cstdint>

namespace guikit::platform {

class Machine;

class Driver {
 public:
  virtual ~Driver() = default;

  // Called once when the machine is built, before the program starts.
  virtual void Attach(Machine& machine) { machine_ = &machine; }
  // Called by InitGraph: opens the screen; false when there is none.
  virtual bool OpenScreen() = 0;
  // Called once a turn by every loop that waits for the user: brings in new
  // input (at most one change of a mouse button) and presents frames.
  virtual void Idle() = 0;
  // Called by Delay: lets ms milliseconds pass.
  virtual void Delay(std::uint32_t ms) = 0;
  // Called for the clock: milliseconds since the driver started.
  virtual std::uint64_t NowMs() const = 0;
  // Called once when the program ends, however it ends.
  virtual void Close() {}

 protected:
  Machine& machine() const { return *machine_; }

 private:
  Machine* machine_ = nullptr;
};

}  // namespace guikit::platform
