// Every program with heap sizes around the smallest one it works with: it
// either does its work and closes its window, leaving the bare desktop, or
// it ends with code 203 and the heap's message. Never anything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace guikit::testing {
namespace {

// A session of each program that uses what it builds and ends by closing the
// main window.
struct Session {
  const char* program;
  const char* script;
};

const Session kSessions[] = {
    {"windemo", "move 100 100\nclick 150 19\n"},
    {"buttondemo", "key Tab\nkey Tab\nclick 360 159\n"},
    {"agenda", "click 200 66\ntype Hola\nclick 210 102\ntype mundo\nkey Enter\nclick 290 29\n"},
    {"listdemo",
     "click 150 140\nkey Down\nkey Down\nclick 193 224\nclick 193 204\nclick 390 109\n"},
    {"memdemo", "click 100 112\ntype Hola\nclick 231 112\nclick 290 292\nclick 290 19\n"},
    {"menudemo", "click 100 48\nclick 200 48\nclick 505 24\n"},
};

// The bare desktop, written out: row 0 and column 0 black; elsewhere two
// pixels of light grey (7) and two of black, shifted by two every row.
int DesktopAt(int x, int y) {
  if (x == 0 || y == 0) return 0;
  const int phase = (x + 2 * (y & 1)) & 3;
  return phase < 2 ? 7 : 0;
}

// What went wrong in a run with the given heap, or empty.
std::string Fault(const Session& s, long heap) {
  TempDir dir;
  const RunResult run =
      RunHeadless(s.program, s.script, dir, {"GUIKIT_HEAP=" + std::to_string(heap)});
  const std::string at = std::string(s.program) + " with a heap of " + std::to_string(heap) + ": ";
  if (run.exit_code == 203) {
    if (run.err.find("Heap overflow: ") == std::string::npos)
      return at + "203 without the message: " + run.err;
    return {};
  }
  if (run.exit_code != 0) return at + "exit code " + std::to_string(run.exit_code) + ": " + run.err;
  const auto shot = platform::ReadPng(dir.File("final.png"));
  if (!shot || shot->width != 640 || shot->height != 480) return at + "no final shot";
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (shot->At(x, y) != DesktopAt(x, y)) {
        return at + "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               std::to_string(shot->At(x, y)) + ", not the desktop's " +
               std::to_string(DesktopAt(x, y));
      }
    }
  }
  if (!run.err.empty()) return at + "a message on a normal end: " + run.err;
  return {};
}

bool Works(const Session& s, long heap) {
  TempDir dir;
  return RunHeadless(s.program, s.script, dir, {"GUIKIT_HEAP=" + std::to_string(heap)}).exit_code ==
         0;
}

TEST(HeapSweep, EveryProgramWorksOrRunsOutCleanlyAroundItsSmallestHeap) {
  for (const Session& s : kSessions) {
    ASSERT_TRUE(Works(s, 500000)) << s.program << " does not work with the default heap";
    // The smallest working size, by halving (the heap counts in units of 8).
    long low = 1024, high = 500000;
    if (Works(s, low)) high = low;
    while (high - low > 8) {
      const long mid = (low + high) / 2 / 8 * 8;
      (Works(s, mid) ? high : low) = mid;
    }
    std::vector<long> sizes = {1024, 1031, high / 2, high - 1000};
    for (long size = high - 96; size <= high + 96; size += 8)
      sizes.push_back(size);
    sizes.push_back(high - 1);
    sizes.push_back(high + 7);
    for (long size : sizes) {
      if (size < 1024) continue;
      const std::string fault = Fault(s, size);
      EXPECT_EQ(fault, "");
    }
  }
}

}  // namespace
}  // namespace guikit::testing
