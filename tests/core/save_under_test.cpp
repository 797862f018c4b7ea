#include "guikit/core/save_under.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guikit/core/graphics.h"
#include "guikit/core/memory.h"
#include "guikit/core/startup.h"
#include "support/fake_input.h"

namespace guikit {
namespace {

using testing::FakeMachine;

// A picture as rows of hexadecimal colours, its top-left pixel at (x, y).
struct Art {
  int x, y;
  std::vector<std::string> rows;
};

int Colour(char c) {
  return c <= '9' ? c - '0' : c - 'a' + 10;
}

class SaveUnderTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGraphics(); }

  platform::Framebuffer& screen() { return fm.screen(); }
  std::size_t LiveBlocks() { return fm.machine().heap.LiveBlocks(); }

  void Paint(const Art& art) {
    for (std::size_t r = 0; r < art.rows.size(); ++r) {
      for (std::size_t c = 0; c < art.rows[r].size(); ++c)
        screen().PutPixel(art.x + static_cast<int>(c), art.y + static_cast<int>(r),
                          Colour(art.rows[r][c]));
    }
  }
  // Every pixel of the art that lies on the screen shows its colour.
  void ExpectShows(const Art& art, const char* where) {
    for (std::size_t r = 0; r < art.rows.size(); ++r) {
      for (std::size_t c = 0; c < art.rows[r].size(); ++c) {
        const int x = art.x + static_cast<int>(c), y = art.y + static_cast<int>(r);
        if (x < 0 || y < 0 || x > 639 || y > 479) continue;
        ASSERT_EQ(screen().Pixel(x, y), Colour(art.rows[r][c])) << where << " " << x << "," << y;
      }
    }
  }
  static void Cover(int x1, int y1, int x2, int y2, Word colour) {
    SetFillStyle(SolidFill, colour);
    Bar(static_cast<Integer>(x1), static_cast<Integer>(y1), static_cast<Integer>(x2),
        static_cast<Integer>(y2));
  }

  FakeMachine fm;
  SaveUnder save;
};

// A 6 x 4 picture inside a frame of colour 9, which the save-under does not
// include: after the rectangle has been painted over, putting it back shows
// the picture again and leaves the frame alone.
const Art kPicture = {100, 50, {"999999", "9123a9", "9bcdf9", "999999"}};

TEST_F(SaveUnderTest, ARectanglePutBackShowsExactlyWhatWasBeneathAndGivesItsBlockBack) {
  Paint(kPicture);
  const std::size_t free_before = MemAvail();
  const std::size_t blocks_before = LiveBlocks();
  save.Take({101, 51, 104, 52});
  EXPECT_TRUE(save.Held());
  EXPECT_EQ(save.Area(), (Rect{101, 51, 104, 52}));
  EXPECT_NE(save.Block(), nullptr);
  EXPECT_EQ(save.SecondBlock(), nullptr);
  // A 28-byte header and two rows of two bytes.
  EXPECT_EQ(save.BlockSize(), 32u);
  EXPECT_EQ(LiveBlocks(), blocks_before + 1);
  Cover(101, 51, 104, 52, 4);
  EXPECT_EQ(screen().Pixel(102, 52), 4);
  save.PutBack();
  ExpectShows(kPicture, "put back");
  EXPECT_FALSE(save.Held());
  EXPECT_EQ(save.Block(), nullptr);
  EXPECT_EQ(LiveBlocks(), blocks_before);
  EXPECT_EQ(MemAvail(), free_before);
  // The rectangle stays known once the copy is given back.
  EXPECT_EQ(save.Area(), (Rect{101, 51, 104, 52}));
}

// Rectangles that reach past an edge of the screen keep the part on it and
// put exactly that part back. Left and top edges come as 16-bit values that
// wrapped below zero, as the toolkit's layouts make them.
TEST_F(SaveUnderTest, ARectangleCutByTheScreensEdgeComesBackOnTheScreen) {
  struct Case {
    const char* where;
    Rect area;
    Art beneath;  // the part on the screen, and the pixels just outside it
  };
  const Case cases[] = {
      {"bottom right", {636, 477, 643, 483}, {635, 476, {"99999", "9123a", "94567", "9bcdf"}}},
      {"top left", {65534, 65533, 1, 1}, {0, 0, {"12a", "bc9", "999"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Paint(c.beneath);
    const std::size_t free_before = MemAvail();
    save.Take(c.area);
    Cover(static_cast<Integer>(c.area.x1), static_cast<Integer>(c.area.y1),
          static_cast<Integer>(c.area.x2), static_cast<Integer>(c.area.y2), 0);
    save.PutBack();
    ExpectShows(c.beneath, c.where);
    EXPECT_EQ(MemAvail(), free_before);
  }
  // Only the corner on the screen is kept: a 28-byte header and three rows
  // of the four pixels 636 to 639, two bytes each.
  save.Take({636, 477, 643, 483});
  EXPECT_EQ(save.BlockSize(), 34u);
  save.Release();
}

// 501 columns, 10 to 510: the left half is 10 to 260 (251 columns, 126 bytes
// a row), the right half 261 to 510 (250 columns, 125 bytes a row); each of
// the two blocks has the larger half's size, 28 + 126 x 200 bytes.
TEST_F(SaveUnderTest, ALargeRectangleSplitInTwoBlocksComesBackExactly) {
  const auto colour = [](int x, int y) { return (x * 7 + y * 3) % 16; };
  for (int y = 20; y <= 219; ++y) {
    for (int x = 10; x <= 510; ++x)
      screen().PutPixel(x, y, colour(x, y));
  }
  const std::size_t free_before = MemAvail();
  const std::size_t blocks_before = LiveBlocks();
  save.Take({10, 20, 510, 219}, true);
  EXPECT_NE(save.Block(), nullptr);
  EXPECT_NE(save.SecondBlock(), nullptr);
  EXPECT_EQ(save.BlockSize(), 25228u);
  EXPECT_EQ(LiveBlocks(), blocks_before + 2);
  EXPECT_EQ(free_before - MemAvail(), 2u * 25232u);  // each block rounded up to 8 bytes
  Cover(10, 20, 510, 219, 14);
  save.PutBack();
  for (int y = 20; y <= 219; ++y) {
    for (int x = 10; x <= 510; ++x)
      ASSERT_EQ(screen().Pixel(x, y), colour(x, y)) << x << "," << y;
  }
  EXPECT_EQ(save.SecondBlock(), nullptr);
  EXPECT_EQ(LiveBlocks(), blocks_before);
  EXPECT_EQ(MemAvail(), free_before);
}

// A control inside a window that was dragged puts its save-under back at
// its place in the moved window: the copy lands with its top-left corner on
// the point given, the halves of a split one side by side, and the place it
// was taken from is left as it is.
TEST_F(SaveUnderTest, PutBackAtAnotherPlaceDrawsTheCopyThere) {
  struct Case {
    const char* what;
    bool split;
  };
  for (const Case c : {Case{"one block", false}, Case{"two blocks", true}}) {
    SCOPED_TRACE(c.what);
    Paint({20, 30, {"12345", "6789a", "bcdef"}});
    const std::size_t free_before = MemAvail();
    save.Take({20, 30, 24, 32}, c.split);
    Cover(20, 30, 24, 32, 0);
    save.PutBackAt(300, 400);
    // Columns 20 to 22 and 23 to 24 when split land on 300 to 302 and 303
    // to 304.
    ExpectShows({300, 400, {"12345", "6789a", "bcdef"}}, "new place");
    ExpectShows({20, 30, {"00000", "00000", "00000"}}, "old place");
    EXPECT_EQ(MemAvail(), free_before);
  }
}

TEST_F(SaveUnderTest, ReleaseGivesTheBlocksBackWithoutDrawing) {
  Paint({200, 100, {"1234", "5678"}});
  const std::size_t free_before = MemAvail();
  const std::size_t blocks_before = LiveBlocks();
  save.Take({200, 100, 203, 101}, true);
  Cover(200, 100, 203, 101, 2);
  save.Release();
  ExpectShows({200, 100, {"2222", "2222"}}, "after release");
  EXPECT_FALSE(save.Held());
  EXPECT_EQ(save.SecondBlock(), nullptr);
  EXPECT_EQ(LiveBlocks(), blocks_before);
  EXPECT_EQ(MemAvail(), free_before);
  // Nothing is left to put back.
  save.PutBack();
  ExpectShows({200, 100, {"2222", "2222"}}, "put back after release");
}

}  // namespace
}  // namespace guikit
