// Offering a view one event and seeing what it answered, and a window that
// notes every result its children hand to it.
#pragma once

#include <cstdint>
#include <vector>

#include "guikit/core/view.h"
#include "guikit/core/window.h"

namespace guikit::testing {

// What a view answered to one event.
struct Answer {
  int handled = 0;
  int result = 0;
  bool waited = false;  // it waited for input that never came
};

// Offers the event to the view as the event loop would, with ExtendedEvent
// set. Handled starts at 77, so that a view that leaves it unset shows.
Answer Offer(View& v, std::uint8_t phase, std::uint8_t extended, std::uint8_t code);

// A window that notes every result its children hand to it and keeps it
// for itself.
class ResultRecorder : public Window {
 public:
  std::uint8_t HandleEvent(std::uint8_t Phase, std::uint8_t Code, std::uint8_t& Handled) override;
  std::vector<int> results;
};

}  // namespace guikit::testing
