// Checks the facts about the 8x8 font that the toolkit relies on: blank and
// solid glyphs, distinct printable characters, a shared baseline, glyph
// spacing, and box-drawing lines that meet across cell edges.
#include "guikit/machine/font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "guikit/machine/framebuffer.h"

namespace {

using guikit::platform::Glyph;
using guikit::platform::GlyphFor;
using guikit::platform::kGlyphSize;

// Bit 7 of a row byte is the leftmost pixel. A top row drawn as .######. is 0x7E: column 0 reads
// bit 7 and finds paper, column 1 reads bit 6 and finds ink.
bool Ink(std::uint8_t code, int row, int col) {
  return (GlyphFor(code)[static_cast<std::size_t>(row)] >> (7 - col)) & 1u;
}

// Ranges from 0 for a blank cell to 64 for a solid one.
int InkCount(std::uint8_t code) {
  int count = 0;
  for (int r = 0; r < kGlyphSize; ++r)
    for (int c = 0; c < kGlyphSize; ++c)
      count += Ink(code, r, c) ? 1 : 0;
  return count;
}

// Counts pixels and not strokes, so a row with two separate dots gives the same result as one with
// a dash two pixels wide.
int RowInk(std::uint8_t code, int row) {
  int count = 0;
  for (int c = 0; c < kGlyphSize; ++c)
    count += Ink(code, row, c) ? 1 : 0;
  return count;
}

int ColumnInk(std::uint8_t code, int col) {
  int count = 0;
  for (int r = 0; r < kGlyphSize; ++r)
    count += Ink(code, r, col) ? 1 : 0;
  return count;
}

// The first and last rows holding ink; -1 for a blank glyph.
int TopRow(std::uint8_t code) {
  // Scans downwards and stops at the first inked row, so a smaller result means a taller glyph.
  for (int r = 0; r < kGlyphSize; ++r)
    if (RowInk(code, r) > 0) return r;
  return -1;
}

// Scans upwards from the last row. Row 7 is the lowest, so a larger result means the glyph hangs
// further down, and the -1 of a blank glyph is smaller than any real row.
int BottomRow(std::uint8_t code) {
  for (int r = kGlyphSize - 1; r >= 0; --r)
    if (RowInk(code, r) > 0) return r;
  return -1;
}

// True when the glyph is its own mirror image about the centre of its ink.
bool MirrorSymmetric(std::uint8_t code) {
  // Both start outside the cell, so the first inked column sets them both, and right stays at -1
  // when there is no ink.
  int left = kGlyphSize, right = -1;
  for (int c = 0; c < kGlyphSize; ++c) {
    if (ColumnInk(code, c) == 0) continue;
    if (c < left) left = c;
    right = c;
  }
  // A blank glyph has no centre to mirror about and counts as not symmetric, so a letter that has
  // lost its ink cannot pass as symmetric.
  if (right < 0) return false;
  // Column c is compared with left + right - c. The letter A has ink in columns 0 to 5, so 0 pairs
  // with 5 and 2 with 3. Mirroring about the middle of the cell would fail, because the letter
  // leaves the two columns on the right clear.
  for (int r = 0; r < kGlyphSize; ++r)
    for (int c = left; c <= right; ++c)
      if (Ink(code, r, c) != Ink(code, r, left + right - c)) return false;
  return true;
}

// The rows inked in a column, or the columns inked in a row, as a bit mask.
unsigned ColumnMask(std::uint8_t code, int col) {
  // Row r becomes bit r, so the top row is the lowest bit: ink in row 3 alone gives 8.
  unsigned mask = 0;
  for (int r = 0; r < kGlyphSize; ++r)
    mask |= (Ink(code, r, col) ? 1u : 0u) << r;
  return mask;
}

// The row byte is already the mask, with column 0 in bit 7. That order is the reverse of
// ColumnMask's, so a row mask should be compared only with another row mask.
unsigned RowMask(std::uint8_t code, int row) {
  return GlyphFor(code)[static_cast<std::size_t>(row)];
}

// Plain char may be signed; the cast gives the unsigned code that the glyph functions take.
std::uint8_t Code(char c) {
  return static_cast<std::uint8_t>(c);
}

// Every character the programs and the controls show, as it is drawn: each
// pixel of its cell, '#' ink and '.' paper.
struct DrawnGlyph {
  // Drawn as a one-character C string, so code 0 cannot be listed here: it would end the text
  // before anything was drawn.
  std::uint8_t code;
  // Top row first and leftmost pixel first. Each string is compared whole, so it must be exactly
  // eight characters long.
  const char* rows[8];
};

// clang-format off
const DrawnGlyph kShownGlyphs[] = {
    {0x01,  // white smiling face
     {".######.",
      "#......#",
      "#.#..#.#",
      "#......#",
      "#.#..#.#",
      "#..##..#",
      "#......#",
      ".######."}},
    {0x02,  // black smiling face
     {".######.",
      "########",
      "##.##.##",
      "########",
      "##.##.##",
      "###..###",
      "########",
      ".######."}},
    {0x20,  // space
     {"........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........",
      "........"}},
    {0x21,  // exclamation mark
     {"..##....",
      "..##....",
      "..##....",
      "..##....",
      "..##....",
      "........",
      "..##....",
      "........"}},
    {0x28,  // left parenthesis
     {"...##...",
      "..##....",
      ".##.....",
      ".##.....",
      ".##.....",
      "..##....",
      "...##...",
      "........"}},
    {0x29,  // right parenthesis
     {".##.....",
      "..##....",
      "...##...",
      "...##...",
      "...##...",
      "..##....",
      ".##.....",
      "........"}},
    {0x2D,  // hyphen-minus
     {"........",
      "........",
      "........",
      "######..",
      "........",
      "........",
      "........",
      "........"}},
    {0x2E,  // full stop
     {"........",
      "........",
      "........",
      "........",
      "........",
      "..##....",
      "..##....",
      "........"}},
    {0x30,  // digit zero
     {".####...",
      "##..##..",
      "##.###..",
      "######..",
      "###.##..",
      "##..##..",
      ".####...",
      "........"}},
    {0x31,  // digit one
     {"..##....",
      ".###....",
      "..##....",
      "..##....",
      "..##....",
      "..##....",
      "######..",
      "........"}},
    {0x32,  // digit two
     {".####...",
      "##..##..",
      "....##..",
      "..###...",
      ".##.....",
      "##......",
      "######..",
      "........"}},
    {0x33,  // digit three
     {".####...",
      "##..##..",
      "....##..",
      "..###...",
      "....##..",
      "##..##..",
      ".####...",
      "........"}},
    {0x34,  // digit four
     {"...###..",
      "..####..",
      ".##.##..",
      "##..##..",
      "######..",
      "....##..",
      "....##..",
      "........"}},
    {0x35,  // digit five
     {"######..",
      "##......",
      "#####...",
      "....##..",
      "....##..",
      "##..##..",
      ".####...",
      "........"}},
    {0x36,  // digit six
     {"..###...",
      ".##.....",
      "##......",
      "#####...",
      "##..##..",
      "##..##..",
      ".####...",
      "........"}},
    {0x37,  // digit seven
     {"######..",
      "##..##..",
      "....##..",
      "...##...",
      "..##....",
      "..##....",
      "..##....",
      "........"}},
    {0x38,  // digit eight
     {".####...",
      "##..##..",
      "##..##..",
      ".####...",
      "##..##..",
      "##..##..",
      ".####...",
      "........"}},
    {0x39,  // digit nine
     {".####...",
      "##..##..",
      "##..##..",
      ".#####..",
      "....##..",
      "...##...",
      ".###....",
      "........"}},
    {0x3A,  // colon
     {"........",
      "..##....",
      "..##....",
      "........",
      "........",
      "..##....",
      "..##....",
      "........"}},
    {0x3E,  // greater-than sign
     {"##......",
      ".##.....",
      "..##....",
      "...##...",
      "..##....",
      ".##.....",
      "##......",
      "........"}},
    {0x41,  // latin capital letter a
     {"..##....",
      ".####...",
      "##..##..",
      "##..##..",
      "######..",
      "##..##..",
      "##..##..",
      "........"}},
    {0x42,  // latin capital letter b
     {"#####...",
      "##..##..",
      "##..##..",
      "#####...",
      "##..##..",
      "##..##..",
      "#####...",
      "........"}},
    {0x43,  // latin capital letter c
     {".####...",
      "##..##..",
      "##......",
      "##......",
      "##......",
      "##..##..",
      ".####...",
      "........"}},
    {0x44,  // latin capital letter d
     {"####....",
      "##.##...",
      "##..##..",
      "##..##..",
      "##..##..",
      "##.##...",
      "####....",
      "........"}},
    {0x45,  // latin capital letter e
     {"######..",
      "##......",
      "##......",
      "#####...",
      "##......",
      "##......",
      "######..",
      "........"}},
    {0x47,  // latin capital letter g
     {".####...",
      "##..##..",
      "##......",
      "##.###..",
      "##..##..",
      "##..##..",
      ".#####..",
      "........"}},
    {0x4B,  // latin capital letter k
     {"##..##..",
      "##.##...",
      "####....",
      "###.....",
      "####....",
      "##.##...",
      "##..##..",
      "........"}},
    {0x4D,  // latin capital letter m
     {"##...##.",
      "###.###.",
      "#######.",
      "##.#.##.",
      "##...##.",
      "##...##.",
      "##...##.",
      "........"}},
    {0x4E,  // latin capital letter n
     {"##...##.",
      "###..##.",
      "####.##.",
      "##.####.",
      "##..###.",
      "##...##.",
      "##...##.",
      "........"}},
    {0x4F,  // latin capital letter o
     {".####...",
      "##..##..",
      "##..##..",
      "##..##..",
      "##..##..",
      "##..##..",
      ".####...",
      "........"}},
    {0x50,  // latin capital letter p
     {"#####...",
      "##..##..",
      "##..##..",
      "#####...",
      "##......",
      "##......",
      "##......",
      "........"}},
    {0x52,  // latin capital letter r
     {"#####...",
      "##..##..",
      "##..##..",
      "#####...",
      "####....",
      "##.##...",
      "##..##..",
      "........"}},
    {0x53,  // latin capital letter s
     {".####...",
      "##..##..",
      "##......",
      ".####...",
      "....##..",
      "##..##..",
      ".####...",
      "........"}},
    {0x54,  // latin capital letter t
     {"######..",
      "..##....",
      "..##....",
      "..##....",
      "..##....",
      "..##....",
      "..##....",
      "........"}},
    {0x55,  // latin capital letter u
     {"##..##..",
      "##..##..",
      "##..##..",
      "##..##..",
      "##..##..",
      "##..##..",
      ".####...",
      "........"}},
    {0x56,  // latin capital letter v
     {"##..##..",
      "##..##..",
      "##..##..",
      "##..##..",
      "##..##..",
      ".####...",
      "..##....",
      "........"}},
    {0x58,  // latin capital letter x
     {"##..##..",
      "##..##..",
      ".####...",
      "..##....",
      ".####...",
      "##..##..",
      "##..##..",
      "........"}},
    {0x5B,  // left square bracket
     {".####...",
      ".##.....",
      ".##.....",
      ".##.....",
      ".##.....",
      ".##.....",
      ".####...",
      "........"}},
    {0x5D,  // right square bracket
     {".####...",
      "...##...",
      "...##...",
      "...##...",
      "...##...",
      "...##...",
      ".####...",
      "........"}},
    {0x61,  // latin small letter a
     {"........",
      "........",
      ".####...",
      "....##..",
      ".#####..",
      "##..##..",
      ".###.##.",
      "........"}},
    {0x62,  // latin small letter b
     {"##......",
      "##......",
      "#####...",
      "##..##..",
      "##..##..",
      "##..##..",
      "#####...",
      "........"}},
    {0x63,  // latin small letter c
     {"........",
      "........",
      ".####...",
      "##..##..",
      "##......",
      "##..##..",
      ".####...",
      "........"}},
    {0x64,  // latin small letter d
     {"....##..",
      "....##..",
      ".#####..",
      "##..##..",
      "##..##..",
      "##..##..",
      ".#####..",
      "........"}},
    {0x65,  // latin small letter e
     {"........",
      "........",
      ".####...",
      "##..##..",
      "######..",
      "##......",
      ".####...",
      "........"}},
    {0x66,  // latin small letter f
     {"..###...",
      ".##.##..",
      ".##.....",
      "####....",
      ".##.....",
      ".##.....",
      "####....",
      "........"}},
    {0x67,  // latin small letter g
     {"........",
      "........",
      ".#####..",
      "##..##..",
      "##..##..",
      ".#####..",
      "....##..",
      "#####..."}},
    {0x68,  // latin small letter h
     {"##......",
      "##......",
      "#####...",
      "##..##..",
      "##..##..",
      "##..##..",
      "##..##..",
      "........"}},
    {0x69,  // latin small letter i
     {"..##....",
      "........",
      ".###....",
      "..##....",
      "..##....",
      "..##....",
      ".####...",
      "........"}},
    {0x6A,  // latin small letter j
     {"....##..",
      "........",
      "...###..",
      "....##..",
      "....##..",
      "##..##..",
      "##..##..",
      ".####..."}},
    {0x6C,  // latin small letter l
     {".###....",
      "..##....",
      "..##....",
      "..##....",
      "..##....",
      "..##....",
      ".####...",
      "........"}},
    {0x6D,  // latin small letter m
     {"........",
      "........",
      "##.##...",
      "#######.",
      "##.#.##.",
      "##.#.##.",
      "##.#.##.",
      "........"}},
    {0x6E,  // latin small letter n
     {"........",
      "........",
      "#####...",
      "##..##..",
      "##..##..",
      "##..##..",
      "##..##..",
      "........"}},
    {0x6F,  // latin small letter o
     {"........",
      "........",
      ".####...",
      "##..##..",
      "##..##..",
      "##..##..",
      ".####...",
      "........"}},
    {0x70,  // latin small letter p
     {"........",
      "........",
      "#####...",
      "##..##..",
      "##..##..",
      "#####...",
      "##......",
      "##......"}},
    {0x71,  // latin small letter q
     {"........",
      "........",
      ".#####..",
      "##..##..",
      "##..##..",
      ".#####..",
      "....##..",
      "....###."}},
    {0x72,  // latin small letter r
     {"........",
      "........",
      "#####...",
      "##..##..",
      "##......",
      "##......",
      "##......",
      "........"}},
    {0x73,  // latin small letter s
     {"........",
      "........",
      ".#####..",
      "##......",
      ".####...",
      "....##..",
      "#####...",
      "........"}},
    {0x74,  // latin small letter t
     {"........",
      ".##.....",
      "#####...",
      ".##.....",
      ".##.....",
      ".##.##..",
      "..###...",
      "........"}},
    {0x75,  // latin small letter u
     {"........",
      "........",
      "##..##..",
      "##..##..",
      "##..##..",
      "##..##..",
      ".#####..",
      "........"}},
    {0x76,  // latin small letter v
     {"........",
      "........",
      "##..##..",
      "##..##..",
      "##..##..",
      ".####...",
      "..##....",
      "........"}},
    {0x77,  // latin small letter w
     {"........",
      "........",
      "##...##.",
      "##.#.##.",
      "##.#.##.",
      "#######.",
      ".##.##..",
      "........"}},
    {0x78,  // latin small letter x
     {"........",
      "........",
      "##..##..",
      ".####...",
      "..##....",
      ".####...",
      "##..##..",
      "........"}},
    {0x79,  // latin small letter y
     {"........",
      "........",
      "##..##..",
      "##..##..",
      "##..##..",
      ".#####..",
      "....##..",
      "#####..."}},
    {0xA0,  // latin small letter a with acute
     {"...##...",
      "..##....",
      "........",
      ".#####..",
      "##..##..",
      "##..##..",
      ".###.##.",
      "........"}},
    {0xA2,  // latin small letter o with acute
     {"...##...",
      "..##....",
      "........",
      ".####...",
      "##..##..",
      "##..##..",
      ".####...",
      "........"}},
    {0xDB,  // full block
     {"########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########"}},
};
// clang-format on

TEST(Font, TheCharactersTheProgramsShowAreDrawnPixelForPixel) {
  // One screen serves every glyph in turn, which is why each pass has to start by clearing it.
  auto screen = std::make_unique<guikit::platform::Framebuffer>();
  for (const DrawnGlyph& g : kShownGlyphs) {
    // Without the reset, ink from the glyph before would mix with this one. The colour is set
    // after it, so the drawing does not depend on the colour that Reset leaves.
    screen->Reset();
    screen->SetColor(14);
    const char text[2] = {static_cast<char>(g.code), '\0'};
    // The point given is the top left corner of the cell, so the glyph must fill x 100 to 107 and
    // y 50 to 57.
    screen->OutTextXY(100, 50, text);
    // The whole cell is gathered into one string for each side, so a failure prints both pictures
    // and not a single differing pixel.
    std::string got, want;
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col)
        got += screen->Pixel(100 + col, 50 + row) == 14 ? '#' : '.';
      got += '\n';
      want += std::string(g.rows[row]) + '\n';
    }
    EXPECT_EQ(got, want) << "code " << int{g.code};
    // Nothing outside the cell.
    int outside = 0;
    // The window reaches ten pixels beyond the cell on each side. A glyph drawn at double size
    // would extend to x 115 and y 65, still inside the window, and so be noticed.
    for (int y = 40; y < 68; ++y)
      for (int x = 90; x < 118; ++x)
        if ((x < 100 || x > 107 || y < 50 || y > 57) && screen->Pixel(x, y) != 0) ++outside;
    EXPECT_EQ(outside, 0) << "code " << int{g.code};
  }
}

// 219 is 0xDB. A row of eight inked pixels is the byte 0xFF, so neighbouring blocks leave no gap.
TEST(Font, FullBlockIsAllInk) {
  for (int r = 0; r < kGlyphSize; ++r)
    EXPECT_EQ(GlyphFor(219)[static_cast<std::size_t>(r)], 0xFF);
}

// These three must stay blank although they are different codes: text may hold any of them as a
// gap.
TEST(Font, NulSpaceAndNoBreakSpaceAreBlank) {
  for (int code : {0, 32, 255}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(InkCount(static_cast<std::uint8_t>(code)), 0);
  }
}

// The range begins after the space, 32, which has to be blank, and ends before 127, which is not a
// printable ASCII character.
TEST(Font, EveryPrintableAsciiGlyphHasInk) {
  for (int code = 33; code <= 126; ++code) {
    SCOPED_TRACE(std::string(1, static_cast<char>(code)));
    EXPECT_GT(InkCount(static_cast<std::uint8_t>(code)), 0);
  }
}

// b starts after a, so each of the 4371 pairs among the 94 glyphs is compared once and no glyph is
// compared with itself.
TEST(Font, NoTwoPrintableAsciiGlyphsAreAlike) {
  for (int a = 33; a <= 126; ++a)
    for (int b = a + 1; b <= 126; ++b)
      EXPECT_NE(GlyphFor(static_cast<std::uint8_t>(a)), GlyphFor(static_cast<std::uint8_t>(b)))
          << "'" << static_cast<char>(a) << "' and '" << static_cast<char>(b) << "'";
}

// Letters and digits leave the last column clear so that neighbouring
// characters on a line do not touch.
TEST(Font, LettersAndDigitsLeaveTheLastColumnClear) {
  // Column 7 is the cell's right edge. Wide letters may use column 6, as M does, and still keep
  // one clear pixel before the next character.
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")) {
    SCOPED_TRACE(std::string(1, c));
    EXPECT_EQ(ColumnInk(Code(c), 7), 0);
  }
}

TEST(Font, RightPointerNarrowsFromLeftToRight) {
  // The flat edge must have no gaps: its ink count has to equal the number of rows from the
  // glyph's top to its bottom.
  EXPECT_EQ(ColumnInk(16, 0), BottomRow(16) - TopRow(16) + 1) << "the left edge is its full height";
  // Ends up as the rightmost column with ink, the tip of the pointer.
  int last = 0;
  // Equal neighbours are allowed, so the slope may go in steps. Once a column is empty, the ones
  // after it must be empty too, so nothing can lie detached beyond the tip.
  for (int c = 1; c < kGlyphSize; ++c) {
    EXPECT_LE(ColumnInk(16, c), ColumnInk(16, c - 1)) << "column " << c;
    if (ColumnInk(16, c) > 0) last = c;
  }
  EXPECT_GE(last, 4) << "the point reaches well to the right";
  // The loop alone would accept a solid rectangle, whose columns are all equal; this demands a
  // real narrowing.
  EXPECT_LT(ColumnInk(16, last), ColumnInk(16, 0));
}

TEST(Font, LeftPointerNarrowsFromRightToLeft) {
  // The base is searched for and not assumed to be column 7, so the pointer may stop short of the
  // cell's right edge.
  int right = -1;
  for (int c = 0; c < kGlyphSize; ++c)
    if (ColumnInk(17, c) > 0) right = c;
  // Stops the test here when there is too little ink, because the checks below count back from
  // this column.
  ASSERT_GE(right, 4);
  EXPECT_EQ(ColumnInk(17, right), BottomRow(17) - TopRow(17) + 1)
      << "the right edge is its full height";
  int first = right;
  // Walks away from the base towards the left, so the rule is the same as for the right pointer
  // with the direction turned round.
  for (int c = right - 1; c >= 0; --c) {
    EXPECT_LE(ColumnInk(17, c), ColumnInk(17, c + 1)) << "column " << c;
    if (ColumnInk(17, c) > 0) first = c;
  }
  // The tip lies at least four columns from the base, so the pointer is five or more columns wide.
  EXPECT_LE(first, right - 4) << "the point reaches well to the left";
  EXPECT_LT(ColumnInk(17, first), ColumnInk(17, right));
}

TEST(Font, UpAndDownTrianglesWidenTowardsTheirBase) {
  // 30 points up and 31 points down, so the first has its base at the bottom and the second at the
  // top.
  const int up_top = TopRow(30), up_bottom = BottomRow(30);
  // A blank glyph gives -1 for both rows and a flat bar gives the same row twice; either one stops
  // the test here.
  ASSERT_GT(up_bottom, up_top);
  // Neighbouring rows may be equally wide. The strict comparison after the loop is what rules out
  // a plain rectangle.
  for (int r = up_top + 1; r <= up_bottom; ++r)
    EXPECT_GE(RowInk(30, r), RowInk(30, r - 1));
  EXPECT_GT(RowInk(30, up_bottom), RowInk(30, up_top));

  const int down_top = TopRow(31), down_bottom = BottomRow(31);
  ASSERT_GT(down_bottom, down_top);
  // The comparison is reversed for the downward triangle: no row may be wider than the one above
  // it.
  for (int r = down_top + 1; r <= down_bottom; ++r)
    EXPECT_LE(RowInk(31, r), RowInk(31, r - 1));
  EXPECT_GT(RowInk(31, down_top), RowInk(31, down_bottom));
}

// One row of the shape table. A property that several letters share is repeated in a row for each,
// so a failure names the letter concerned.
struct LetterFact {
  char letter;
  // Completes the failure message after the quoted letter, as in 'g' reaches below the baseline of
  // 'a'.
  const char* fact;
  // A plain function pointer takes MirrorSymmetric directly and also lambdas that capture nothing.
  // A check that needs a second glyph therefore looks it up itself through Code.
  bool (*holds)(std::uint8_t code);
};

TEST(Font, LettersHaveTheirShapes) {
  // The drawn 'a' has ink from row 2 to row 6, which gives the comparisons their numbers: g ends
  // in row 7, below the baseline, and b starts in row 0, above the top. The underscore must start
  // in row 7, which leaves it no other row.
  const LetterFact facts[] = {
      {'I', "is mirror symmetric", MirrorSymmetric},
      {'A', "is mirror symmetric", MirrorSymmetric},
      {'H', "is mirror symmetric", MirrorSymmetric},
      {'M', "is mirror symmetric", MirrorSymmetric},
      {'o', "is mirror symmetric", MirrorSymmetric},
      {'L', "is not mirror symmetric", [](std::uint8_t c) { return !MirrorSymmetric(c); }},
      {'_', "has ink only in the bottom row",
       [](std::uint8_t c) { return TopRow(c) == kGlyphSize - 1; }},
      {'-', "has ink only in the middle rows",
       [](std::uint8_t c) { return TopRow(c) >= 2 && BottomRow(c) <= 5; }},
      {'.', "sits on the baseline of 'a'",
       [](std::uint8_t c) { return BottomRow(c) == BottomRow(Code('a')); }},
      {',', "reaches below the baseline of 'a'",
       [](std::uint8_t c) { return BottomRow(c) > BottomRow(Code('a')); }},
      {'\'', "stays in the top rows", [](std::uint8_t c) { return BottomRow(c) <= 3; }},
      {'g', "reaches below the baseline of 'a'",
       [](std::uint8_t c) { return BottomRow(c) > BottomRow(Code('a')); }},
      {'j', "reaches below the baseline of 'a'",
       [](std::uint8_t c) { return BottomRow(c) > BottomRow(Code('a')); }},
      {'p', "reaches below the baseline of 'a'",
       [](std::uint8_t c) { return BottomRow(c) > BottomRow(Code('a')); }},
      {'q', "reaches below the baseline of 'a'",
       [](std::uint8_t c) { return BottomRow(c) > BottomRow(Code('a')); }},
      {'y', "reaches below the baseline of 'a'",
       [](std::uint8_t c) { return BottomRow(c) > BottomRow(Code('a')); }},
      {'b', "rises above the top of 'a'",
       [](std::uint8_t c) { return TopRow(c) < TopRow(Code('a')); }},
      {'l', "rises above the top of 'a'",
       [](std::uint8_t c) { return TopRow(c) < TopRow(Code('a')); }},
      {'A', "rises above the top of 'a'",
       [](std::uint8_t c) { return TopRow(c) < TopRow(Code('a')); }},
  };
  for (const LetterFact& f : facts)
    EXPECT_TRUE(f.holds(Code(f.letter))) << "'" << f.letter << "' " << f.fact;
}

TEST(Font, LettersWithoutDescendersShareABaseline) {
  // The capital A ends in row 6, so the expected baseline is row 6 and row 7 stays free.
  const int baseline = BottomRow(Code('A'));
  EXPECT_LT(baseline, kGlyphSize - 1) << "a row is left below for descenders";
  // The letters g, j, p, q and y are left out because they reach below the baseline; the shape
  // table checks that they do.
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefhiklmnorstuvwxz0123456789")) {
    SCOPED_TRACE(std::string(1, c));
    EXPECT_EQ(BottomRow(Code(c)), baseline);
  }
}

TEST(Font, AccentedLettersCarryTheirMarkOutsideTheLetter) {
  // Lowercase letters with a mark above reach higher than the plain letter.
  for (int code : {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x88, 0x89, 0x8A, 0x8B, 0x8C,
                   0x8D, 0x93, 0x94, 0x95, 0x96, 0x97, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4}) {
    SCOPED_TRACE(code);
    // Vowels other than a are measured against 'a' as well. A plain i would not serve, since its
    // dot already lies in row 0 and an accent could not rise above it.
    EXPECT_LT(TopRow(static_cast<std::uint8_t>(code)), TopRow(Code('a')));
    // The mark must not push the letter down: á has its accent in rows 0 and 1 and still ends in
    // row 6 like the plain a.
    EXPECT_EQ(BottomRow(static_cast<std::uint8_t>(code)), BottomRow(Code('a')));
  }
  // A cedilla hangs below the baseline.
  EXPECT_GT(BottomRow(0x87), BottomRow(Code('c')));
  // The capital C ends in row 6, so its cedilla has only row 7 to hang in.
  EXPECT_GT(BottomRow(0x80), BottomRow(Code('C')));
  // Each accented letter differs from its plain form.
  const struct {
    // Capitals appear in this list because they already start in row 0, where a mark cannot rise
    // higher than the letter. For them a glyph that differs from the plain one is all that is
    // asked.
    std::uint8_t accented;
    char plain;
  } pairs[] = {{0x82, 'e'}, {0x84, 'a'}, {0x87, 'c'}, {0x8E, 'A'}, {0x90, 'E'},
               {0x94, 'o'}, {0x99, 'O'}, {0x9A, 'U'}, {0xA4, 'n'}, {0xA5, 'N'}};
  for (const auto& p : pairs)
    EXPECT_NE(GlyphFor(p.accented), GlyphFor(Code(p.plain))) << p.plain;
}

// The first face is an outline and the second is filled: as drawn in the table above, 30 pixels
// against 54.
TEST(Font, BlackFaceHasMoreInkThanWhiteFace) {
  EXPECT_GT(InkCount(2), InkCount(1));
}

TEST(Font, ShadesDarkenTowardsTheFullBlock) {
  // Sets the lower end of the chain, so the lightest shade cannot be blank.
  EXPECT_GT(InkCount(0xB0), 0);
  // Each step is strict, so no two shades can have equal ink, and the darkest must leave at least
  // one of the 64 pixels clear.
  EXPECT_LT(InkCount(0xB0), InkCount(0xB1));
  EXPECT_LT(InkCount(0xB1), InkCount(0xB2));
  EXPECT_LT(InkCount(0xB2), InkCount(0xDB));
}

TEST(Font, HalfBlocksFillExactlyTheirHalf) {
  const struct {
    std::uint8_t code;
    // Names the half in the trace when a pixel is wrong.
    const char* half;
    // Tells whether a pixel belongs to the half. Each one looks at a single coordinate and splits
    // between 3 and 4, so both halves are four pixels deep.
    bool (*inside)(int row, int col);
  } halves[] = {
      {0xDC, "lower", [](int r, int) { return r >= 4; }},
      {0xDD, "left", [](int, int c) { return c < 4; }},
      {0xDE, "right", [](int, int c) { return c >= 4; }},
      {0xDF, "upper", [](int r, int) { return r < 4; }},
  };
  for (const auto& h : halves) {
    SCOPED_TRACE(h.half);
    // All 64 pixels are compared, so ink outside the half fails just as a hole inside it does.
    for (int r = 0; r < kGlyphSize; ++r)
      for (int c = 0; c < kGlyphSize; ++c)
        EXPECT_EQ(Ink(h.code, r, c), h.inside(r, c)) << "row " << r << " column " << c;
  }
}

// A line leaving one cell's edge carries on in the next cell at the same place.
TEST(Font, BoxLinesMeetAcrossCellEdges) {
  // Each pair is two characters side by side, such as a corner followed by a horizontal line.
  // Single, double and mixed forms are listed, since each has its own rows to match.
  const struct {
    std::uint8_t left, right;
  } across[] = {
      {0xC4, 0xC4}, {0xDA, 0xC4}, {0xC4, 0xBF}, {0xC3, 0xC5}, {0xC5, 0xB4}, {0xC0, 0xC1},
      {0xCD, 0xCD}, {0xC9, 0xCD}, {0xCD, 0xBB}, {0xCC, 0xCE}, {0xCE, 0xB9}, {0xC8, 0xCA},
      {0xD5, 0xD1}, {0xD1, 0xB8}, {0xD6, 0xD2}, {0xD2, 0xB7}, {0xC6, 0xD8}, {0xC7, 0xD7},
  };
  for (const auto& p : across) {
    SCOPED_TRACE(testing::Message() << std::hex << int{p.left} << " then " << int{p.right});
    // Two blank edges would also be equal, so the line must first be shown to reach the edge.
    EXPECT_NE(ColumnMask(p.left, 7), 0u);
    // Equal masks mean the same rows are inked on both sides: a line in row 3 gives 8 in column 7
    // of the left cell and must give 8 in column 0 of the right one.
    EXPECT_EQ(ColumnMask(p.left, 7), ColumnMask(p.right, 0));
  }
  // The same rule turned by a quarter: the bottom row of the upper cell must match the top row of
  // the lower one, column for column.
  const struct {
    std::uint8_t top, bottom;
  } down[] = {
      {0xB3, 0xB3}, {0xDA, 0xB3}, {0xB3, 0xC0}, {0xC2, 0xC5}, {0xC5, 0xC1},
      {0xBF, 0xD9}, {0xBA, 0xBA}, {0xC9, 0xBA}, {0xBA, 0xC8}, {0xCB, 0xCE},
      {0xCE, 0xCA}, {0xBB, 0xBC}, {0xD5, 0xC6}, {0xC6, 0xD4}, {0xD6, 0xC7},
      {0xC7, 0xD3}, {0xD1, 0xD8}, {0xD2, 0xD7}, {0xF4, 0xF5},
  };
  for (const auto& p : down) {
    SCOPED_TRACE(testing::Message() << std::hex << int{p.top} << " above " << int{p.bottom});
    // As with the side edges, an empty bottom row would match an empty top row and prove nothing.
    EXPECT_NE(RowMask(p.top, 7), 0u);
    EXPECT_EQ(RowMask(p.top, 7), RowMask(p.bottom, 0));
  }
}

// Single and double lines are told apart by how many strokes cross the edge.
TEST(Font, DoubleLinesHaveTwoStrokesAndSingleLinesOne) {
  // Counts runs of neighbouring set bits, so a thick line is still one stroke: 0x18 has bits 3 and
  // 4 set and gives 1, while 0x24 has bits 2 and 5 set and gives 2.
  const auto strokes = [](unsigned mask) {
    int runs = 0;
    // A run begins at a set bit whose lower neighbour is clear. Bit 0 has no lower neighbour, and
    // testing i > 0 first also avoids a shift by -1.
    for (int i = 0; i < kGlyphSize; ++i)
      if ((mask >> i & 1u) && !(i > 0 && (mask >> (i - 1) & 1u))) ++runs;
    return runs;
  };
  // A horizontal line is cut by a column and a vertical one by a row; a cut along the line would
  // see a single run whatever its kind. The two masks number their bits in opposite directions,
  // which does not change the number of runs.
  EXPECT_EQ(strokes(ColumnMask(0xC4, 0)), 1);
  EXPECT_EQ(strokes(ColumnMask(0xCD, 0)), 2);
  EXPECT_EQ(strokes(RowMask(0xB3, 0)), 1);
  EXPECT_EQ(strokes(RowMask(0xBA, 0)), 2);
}

}  // namespace
