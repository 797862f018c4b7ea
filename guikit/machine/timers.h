// The machine's timers: commands that owners (windows) ask for every so many
// milliseconds on the machine's clock, and the moment the program next
// wants to wake for one while it waits for input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace guikit::platform {

// No wake-up asked for: the wait for input may last for good.
inline constexpr std::uint64_t kNeverMs = std::numeric_limits<std::uint64_t>::max();

class Timers {
 public:
  static constexpr std::size_t kCapacity = 16;

  // Starts (or restarts) owner's timer for command: it is first due period
  // ms after now, then every period ms after that, each tick at its own time
  // however late it is taken. False, and nothing changes, for a period or a
  // command of 0 or when every place is taken.
  bool Start(const void* owner, std::uint8_t command, std::uint32_t period, std::uint64_t now);
  // Stops owner's timer for command; nothing when there is none.
  void Stop(const void* owner, std::uint8_t command);
  // Stops every timer of owner.
  void StopAll(const void* owner);
  // Whether owner has a timer for command.
  bool Running(const void* owner, std::uint8_t command) const;
  // The earliest time one of owner's timers is due, or kNeverMs.
  std::uint64_t NextDue(const void* owner) const;
  // The command of owner's timer that is due first, by now, moved on by one
  // period; 0 when none is due.
  std::uint8_t TakeDue(const void* owner, std::uint64_t now);

 private:
  struct Entry {
    const void* owner = nullptr;
    std::uint8_t command = 0;
    std::uint32_t period = 0;
    std::uint64_t due = 0;
  };
  // How many entries run: the event loop asks every step, mostly of none.
  void Recount();
  std::array<Entry, kCapacity> entries_{};
  std::size_t running_ = 0;
};

}  // namespace guikit::platform
