/*
 * Builds the picture a screen should show and compares screenshots with it. A Picture starts as
 * the bare desktop and is painted over in the order the calls come, so later parts cover earlier
 * ones. Each pixel keeps its expected colour, perhaps a second permitted one, and the part that
 * painted it last, which lets a failure say where it lies. Windows and buttons are composed from
 * the same fills and glyphs. The rest checks how a run ended and builds the text of input scripts,
 * line by line.
 */
#include "support/screen_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "guikit/machine/font.h"
#include "support/glyph_art.h"
#include "support/screen_facts.h"

namespace guikit::testing {
namespace {

// The second colour of a pixel that has none; no screen pixel has it.
constexpr std::uint8_t kNoOther = 0xFF;
// How many wrong pixels a message names.
constexpr int kNamedWrong = 8;

}  // namespace

std::string Name(const Rect& r) {
  // Appended piece by piece: "(" + std::to_string(...) trips g++ 12's
  // restrict warning in optimised builds.
  std::string name = "(";
  name += std::to_string(r.left) + ", " + std::to_string(r.top);
  name += ")-(" + std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
  return name;
}

// Gives the form in which Move and Click take a position: At(3, 4) is "3 4".
std::string At(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

std::string Quoted(char c) {
  return std::string("'") + c + "'";
}

// All entries of part_ start at 0, the index of "the desktop", so a pixel never painted is
// reported under that name.
Picture::Picture()
    : colour_(kScreenW * kScreenH),
      other_(kScreenW * kScreenH, kNoOther),
      part_(kScreenW * kScreenH, 0),
      names_{"the desktop"} {
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x)
      colour_[Index(x, y)] = DesktopColor(x, y);
  }
}

// Both corners are included: {5, 5, 5, 5} paints one pixel, and a rectangle with right < left
// paints none. Parts outside the screen are dropped by Set.
void Picture::Fill(const Rect& r, std::uint8_t c, const std::string& part) {
  const int name = NameIndex(part);
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x)
      Set(x, y, c, name);
  }
}

void Picture::Outline(const Rect& r, std::uint8_t c, const std::string& part) {
  Fill({r.left, r.top, r.right, r.top}, c, part);
  Fill({r.left, r.bottom, r.right, r.bottom}, c, part);
  Fill({r.left, r.top, r.left, r.bottom}, c, part);
  Fill({r.right, r.top, r.right, r.bottom}, c, part);
}

void Picture::Glyph(int x, int y, char code, std::uint8_t c, const std::string& part) {
  const int name = NameIndex(part);
  const auto g = ArtBits(static_cast<std::uint8_t>(code));
  for (int row = 0; row < platform::kGlyphSize; ++row) {
    for (int col = 0; col < platform::kGlyphSize; ++col) {
      // Bit 7 is the leftmost column, so a row of 0x81 inks columns 0 and 7. Pixels without ink
      // keep what was painted before, as a glyph has no background of its own.
      if ((g[static_cast<std::size_t>(row)] >> (7 - col)) & 1) Set(x + col, y + row, c, name);
    }
  }
}

// Call this after painting the area, because Set clears the second colour of each pixel it paints.
void Picture::Allow(const Rect& r, std::uint8_t c) {
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      if (kWholeScreen.Contains(x, y)) other_[Index(x, y)] = c;
    }
  }
}

bool Picture::Matches(int x, int y, std::uint8_t c) const {
  const std::uint8_t want = colour_[Index(x, y)];
  // An expected kAnyColour accepts whatever the image holds; otherwise the pixel must have the
  // expected colour or the one given by Allow.
  return want == kAnyColour || c == want || c == other_[Index(x, y)];
}

int Picture::NameIndex(const std::string& part) {
  // Only the last name is compared, so a run of calls for one part shares an entry, while a part
  // taken up again later gets a new one. Names are only appended, which keeps the indexes stored
  // in part_ valid. The constructor's entry makes back() valid on the first call.
  if (names_.back() != part) names_.push_back(part);
  return static_cast<int>(names_.size() - 1);
}

void Picture::Set(int x, int y, std::uint8_t c, int name) {
  // Clipping here, before any index is worked out, lets shapes reach past the screen without
  // writing outside the vectors.
  if (!kWholeScreen.Contains(x, y)) return;
  colour_[Index(x, y)] = c;
  other_[Index(x, y)] = kNoOther;
  part_[Index(x, y)] = name;
}

PictureDifference CompareWithPicture(const platform::IndexedImage& image, const Picture& p,
                                     const Rect& area) {
  PictureDifference d;
  // The area is cut to the screen, so it may overlap the edge; one wholly outside compares nothing
  // and gives a count of 0. The image must have the screen's size, which ExpectPictureInside
  // asserts beforehand.
  for (int y = std::max(area.top, 0); y <= std::min(area.bottom, kScreenH - 1); ++y) {
    for (int x = std::max(area.left, 0); x <= std::min(area.right, kScreenW - 1); ++x) {
      const std::uint8_t got = image.At(x, y);
      if (p.Matches(x, y, got)) continue;
      // Counting goes on after the eighth named pixel, so the message still gives the full total.
      if (++d.count <= kNamedWrong) {
        d.first += "\n  (" + std::to_string(x) + ", " + std::to_string(y) + ") in " + p.Part(x, y) +
                   " is " + std::to_string(got) + ", should be " + std::to_string(p.Colour(x, y));
      }
    }
  }
  return d;
}

void ExpectPicture(const platform::IndexedImage& image, const Picture& p, const std::string& what) {
  ExpectPictureInside(image, p, kWholeScreen, what);
}

void ExpectPictureInside(const platform::IndexedImage& image, const Picture& p, const Rect& area,
                         const std::string& what) {
  // A failed ASSERT returns from this function, so an image of another size is never compared.
  ASSERT_EQ(image.width, kScreenW) << what << ": the shot's width";
  ASSERT_EQ(image.height, kScreenH) << what << ": the shot's height";
  const PictureDifference d = CompareWithPicture(image, p, area);
  EXPECT_EQ(d.count, 0) << what << ": " << d.count << " pixels differ; the first:" << d.first;
}

void DrawWindow(Picture& p, const Rect& w, std::string_view title, const std::string& name,
                CloseBox box) {
  const int l = w.left, t = w.top, r = w.right, b = w.bottom;
  // The order of the fills matters from here on. The body covers the whole rectangle and the edges
  // go over it; the right and bottom edges come last and so own the corners they share with the
  // white ones.
  p.Fill(w, kLightGrey, name + "'s body");
  p.Fill({l, t, r, t}, kWhite, name + "'s top edge");
  p.Fill({l, t, l, b}, kWhite, name + "'s left edge");
  p.Fill({r, t, r, b}, kBlack, name + "'s right edge");
  p.Fill({l, b, r, b}, kBlack, name + "'s bottom edge");
  p.Fill({l + 2, t + 2, r - 20, t + 19}, kBlue, name + "'s title bar");
  int x = l + 4;
  for (const char c : title) {
    // With l = 0 and r = 100 the glyphs start at 4, 12 and so on up to 68, nine in all; at 76 the
    // right side would be 84, past the limit of 80. As x no longer moves after a skip, every later
    // character is skipped too.
    if (x + 8 >= r - 20) continue;  // would reach the close box: skipped
    // The shadow sits one pixel up and to the left and is painted first, so the white glyph covers
    // it where they meet. The next character's shadow begins in this glyph's last column and may
    // cover ink there, so characters must be painted one at a time.
    p.Glyph(x - 1, t + 5, c, kBlack, name + "'s title shadow " + Quoted(c));
    p.Glyph(x, t + 6, c, kWhite, name + "'s title " + Quoted(c));
    x += 8;
  }
  // These lines replace the outermost rows and the last column of the title bar, so they have to
  // follow it.
  p.Fill({l + 3, t + 19, r - 2, t + 19}, kBlack, name + "'s line under the title bar");
  p.Fill({l + 2, t + 2, r - 2, t + 2}, kBlack, name + "'s line over the title bar");
  p.Fill({r - 20, t + 2, r - 20, t + 19}, kBlack, name + "'s line left of the close box");
  // A raised box is light at the left and top and dark at the right and bottom; otherwise the two
  // colours change places. The second pair is painted later and takes the two corners where the
  // pairs meet.
  const std::uint8_t first = box == CloseBox::kRaised ? kWhite : kBlack;
  const std::uint8_t second = box == CloseBox::kRaised ? kBlack : kWhite;
  p.Fill({r - 18, t + 3, r - 18, t + 18}, first, name + "'s close box left line");
  p.Fill({r - 18, t + 3, r - 2, t + 3}, first, name + "'s close box top line");
  p.Fill({r - 2, t + 2, r - 2, t + 18}, second, name + "'s close box right line");
  p.Fill({r - 18, t + 18, r - 2, t + 18}, second, name + "'s close box bottom line");
  p.Glyph(r - 14, t + 6, 'x', kBlack, name + "'s close box x");
}

const char* LookName(Look look) {
  switch (look) {
    case Look::kRaised:
      return "raised";
    case Look::kHighlighted:
      return "highlighted";
    case Look::kPressed:
      return "pressed";
  }
  return "?";
}

void DrawButton(Picture& p, const Rect& b, std::string_view caption, Look look) {
  const std::string name = "button \"" + std::string(caption) + "\"";
  const int l = b.left, t = b.top, r = b.right, bt = b.bottom;
  p.Fill(b, kLightGrey, name);
  p.Outline(b, look == Look::kHighlighted ? kBlack : kWhite, name + "'s outer frame");
  p.Outline({l + 1, t + 1, r - 1, bt - 1}, kBlack, name + "'s inner frame");
  // A pressed button has its light lines one pixel further out than a raised one, on the right and
  // bottom of the inner frame, which they paint over. Its dark lines lie just inside the frame at
  // the top and left.
  if (look == Look::kPressed) {
    p.Fill({l + 2, t + 2, r - 2, t + 2}, kBlack, name + "'s dark top line");
    p.Fill({l + 2, t + 2, l + 2, bt - 2}, kBlack, name + "'s dark left line");
    p.Fill({r - 1, t + 1, r - 1, bt - 1}, kWhite, name + "'s light right line");
    p.Fill({l + 1, bt - 1, r - 1, bt - 1}, kWhite, name + "'s light bottom line");
  } else {
    p.Fill({l + 2, t + 2, r - 2, t + 2}, kWhite, name + "'s light top line");
    p.Fill({l + 2, t + 2, l + 2, bt - 2}, kWhite, name + "'s light left line");
    p.Fill({r - 2, t + 2, r - 2, bt - 2}, kBlack, name + "'s dark right line");
    p.Fill({l + 2, bt - 2, r - 2, bt - 2}, kBlack, name + "'s dark bottom line");
  }
  // The face is painted again before the caption goes on it.
  p.Fill({l + 3, t + 3, r - 3, bt - 3}, kLightGrey, name + "'s face");
  const int n = static_cast<int>(caption.size());
  for (int i = 0; i < n; ++i) {
    const char c = caption[static_cast<std::size_t>(i)];
    // Each character is 8 pixels wide, so 4 * n is half the caption. For "OK" with a middle of 100
    // the glyphs start at 92 and 100. Nothing clips the caption to the button, so a long one runs
    // over its edges.
    p.Glyph(b.MidX() - 4 * n + 8 * i, b.MidY() - 4, c, kBlack, name + "'s caption " + Quoted(c));
  }
}

void ExpectBareDesktop(const platform::IndexedImage& image, const std::string& what) {
  const Difference d = DifferenceFromDesktop(image);
  EXPECT_EQ(d.count, 0) << what << " is not the bare desktop: " << Describe(d);
}

void ExpectSame(const platform::IndexedImage& a, const platform::IndexedImage& b,
                const std::string& what) {
  const Difference d = DifferenceBetween(a, b);
  EXPECT_EQ(d.count, 0) << what << ": " << Describe(d);
}

// The exit code and the message are both required, so a program that leaves with 3 for some other
// reason does not pass. The output must equal start_lines exactly, with nothing printed later.
void ExpectStillRunningAtTheEnd(const RunResult& run, const std::string& start_lines) {
  EXPECT_EQ(run.exit_code, 3) << "the program ended before its script did; stderr: " << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, start_lines);
}

void ExpectEndedByItself(const RunResult& run, const std::string& start_lines) {
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, start_lines);
}

// Every script piece ends in a newline, so pieces can be joined with + in any number.
std::string Move(const std::string& where) {
  return "move " + where + "\n";
}

std::string Click(const std::string& where) {
  return "click " + where + "\n";
}

std::string Key(const std::string& name, int times) {
  return Repeat("key " + name + "\n", times);
}

std::string Type(const std::string& text) {
  return "type " + text + "\n";
}

std::string Shot(const std::string& name) {
  return "shot " + name + "\n";
}

// A count of 0 or less gives an empty string, so Key with 0 times adds nothing to a script.
std::string Repeat(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i)
    s += piece;
  return s;
}

// The button stays down through the whole path: left, right, top and bottom edges, then two
// opposite corners. The pointer is back at (x, y) before the release, so the drag ends where it
// began.
std::string DragToEveryEdgeAndBack(int x, int y) {
  // The pointer's range ends at column 638 and row 478.
  return Move(At(x, y)) + "press\n" + Move(At(0, y)) + Move(At(638, y)) + Move(At(x, y)) +
         Move(At(x, 0)) + Move(At(x, 478)) + Move(At(0, 0)) + Move(At(638, 478)) + Move(At(x, y)) +
         "release\n";
}

}  // namespace guikit::testing
