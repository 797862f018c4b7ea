// menudemo run in-process on a fake machine, to see its heap: everything it
// takes after its mark, the menu tree included, is given back in one step.
#include <gtest/gtest.h>

#include "guikit/core/program.h"
#include "guikit/core/startup.h"
#include "support/fake_input.h"
#include "support/screen_facts.h"

namespace guikit {
namespace {

TEST(Menudemo, GivesBackEveryHeapBlockOnceItsWindowIsClosed) {
  testing::FakeMachine fm;
  StartGraphics();
  // A drag, so that the window takes a new save-under after the mark; a click
  // on "Edicion"; then the close box at the window's new place.
  fm.Move(200, 20).Press().Move(220, 40).Release();
  fm.Click(120, 68);
  fm.Click(525, 44);
  ProgramMain();
  const platform::Heap& heap = fm.machine().heap;
  EXPECT_EQ(heap.LiveBlocks(), 0u);
  EXPECT_EQ(heap.FreeBytes(), heap.Size());
  EXPECT_EQ(testing::DifferenceFromDesktop(fm.screen()).count, 0);
}

}  // namespace
}  // namespace guikit
