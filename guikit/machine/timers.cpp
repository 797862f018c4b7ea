/*
 * Keeps timers in a fixed table where a null owner marks a free entry. Start, Stop and StopAll
 * edit it and then recount running_, which lets the queries return early when nothing runs.
 * Nothing fires by itself: the caller passes the time to TakeDue, which hands out one due command
 * per call.
 */
#include "guikit/machine/timers.h"

namespace guikit::platform {

bool Timers::Start(const void* owner, std::uint8_t command, std::uint32_t period,
                   std::uint64_t now) {
  if (owner == nullptr || command == 0 || period == 0) return false;
  Entry* place = nullptr;
  for (Entry& e : entries_) {
    if (e.owner == owner && e.command == command) {
      place = &e;
      break;
    }
    // The search goes on past a free entry, since a match further along must be restarted, not
    // duplicated.
    if (place == nullptr && e.owner == nullptr) place = &e;
  }
  if (place == nullptr) return false;
  *place = Entry{owner, command, period, now + period};
  Recount();
  return true;
}

void Timers::Stop(const void* owner, std::uint8_t command) {
  for (Entry& e : entries_) {
    if (e.owner == owner && e.command == command) e = Entry{};
  }
  Recount();
}

void Timers::StopAll(const void* owner) {
  for (Entry& e : entries_) {
    if (e.owner == owner) e = Entry{};
  }
  Recount();
}

void Timers::Recount() {
  running_ = 0;
  for (const Entry& e : entries_)
    running_ += e.owner != nullptr;
}

bool Timers::Running(const void* owner, std::uint8_t command) const {
  if (running_ == 0) return false;
  for (const Entry& e : entries_) {
    if (e.owner != nullptr && e.owner == owner && e.command == command) return true;
  }
  return false;
}

std::uint64_t Timers::NextDue(const void* owner) const {
  std::uint64_t next = kNeverMs;
  if (running_ == 0) return next;
  for (const Entry& e : entries_) {
    if (e.owner != nullptr && e.owner == owner && e.due < next) next = e.due;
  }
  return next;
}

std::uint8_t Timers::TakeDue(const void* owner, std::uint64_t now) {
  if (running_ == 0) return 0;
  Entry* first = nullptr;
  for (Entry& e : entries_) {
    if (e.owner == nullptr || e.owner != owner || e.due > now) continue;
    if (first == nullptr || e.due < first->due) first = &e;
  }
  if (first == nullptr) return 0;
  // Counted from the due time, not from now: due 1000, period 100, taken at 1250 gives three ticks
  // over three calls and leaves 1300.
  first->due += first->period;
  return first->command;
}

}  // namespace guikit::platform
