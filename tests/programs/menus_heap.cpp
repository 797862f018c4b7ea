// menus run in-process on a fake machine, to see its heap: the open boxes'
// save-unders come and go, and everything taken after the mark, the menu
// tree included, is given back in one step once "Salir" ends the window.
#include <gtest/gtest.h>

#include "guikit/core/program.h"
#include "guikit/core/startup.h"
#include "support/fake_input.h"
#include "support/screen_facts.h"

namespace guikit {
namespace {

TEST(Menus, GivesBackEveryHeapBlockOnceSalirEndsIt) {
  testing::FakeMachine fm;
  StartGraphics();  // as the toolkit does before the program
  std::size_t open_blocks = 0, closed_blocks = 0;
  // "Ver" opened by a click, "Cosas" picked; a drag, so that the window takes
  // a new save-under after the mark; then "Salir" from the keys.
  fm.Click(163, 48);
  fm.input().Then([&](platform::Machine& m) { open_blocks = m.heap.LiveBlocks(); });
  fm.Click(170, 84);
  fm.input().Then([&](platform::Machine& m) { closed_blocks = m.heap.LiveBlocks(); });
  fm.Move(200, 20).Press().Move(220, 40).Release();
  fm.Key(0, 30).Key(0, 79).Key(13);  // Alt-A, End, Enter
  ProgramMain();
  EXPECT_EQ(fm.input().StepsLeft(), 0u);
  EXPECT_EQ(open_blocks, closed_blocks + 1) << "the open box keeps one block";
  const platform::Heap& heap = fm.machine().heap;
  EXPECT_EQ(heap.LiveBlocks(), 0u);
  EXPECT_EQ(heap.FreeBytes(), heap.Size());
  EXPECT_EQ(testing::DifferenceFromDesktop(fm.screen()).count, 0);
}

}  // namespace
}  // namespace guikit
