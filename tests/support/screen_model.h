// The screen as the end-to-end tests expect to see it: a picture built from
// the facts of what is drawn (the desktop, windows, buttons), compared pixel
// by pixel against a screenshot, and the pieces the tests write their
// scripts and their expectations about a run with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "guikit/session/png.h"
#include "support/run_program.h"

namespace guikit::testing {

inline constexpr int kScreenW = 640, kScreenH = 480;

// Colour numbers the toolkit draws in.
inline constexpr std::uint8_t kBlack = 0, kBlue = 1, kLightGrey = 7, kWhite = 15;
// A colour of a picture that stands for "any colour is right here".
inline constexpr std::uint8_t kAnyColour = 0xFF;

// A rectangle of screen pixels, both corners included.
struct Rect {
  int left, top, right, bottom;
  constexpr Rect Moved(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  constexpr int MidX() const { return (left + right) / 2; }
  constexpr int MidY() const { return (top + bottom) / 2; }
  constexpr bool Contains(int x, int y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

inline constexpr Rect kWholeScreen = {0, 0, kScreenW - 1, kScreenH - 1};

// "(l, t)-(r, b)" for the messages.
std::string Name(const Rect& r);
// "x y", a position as the scripts write it.
std::string At(int x, int y);
// 'c' for the messages.
std::string Quoted(char c);

// A picture of the screen, the bare desktop to begin with, each pixel with
// the name of the part it belongs to for the messages. What is drawn later
// covers what was drawn before, as on the screen; drawing off the screen is
// dropped.
class Picture {
 public:
  Picture();

  void Fill(const Rect& r, std::uint8_t c, const std::string& part);
  // The four sides of r.
  void Outline(const Rect& r, std::uint8_t c, const std::string& part);
  // The set pixels of a character's glyph with its top left corner at (x, y).
  void Glyph(int x, int y, char code, std::uint8_t c, const std::string& part);
  // Colour c is as right as the one already in the picture over r, until
  // something is drawn there again.
  void Allow(const Rect& r, std::uint8_t c);

  bool Matches(int x, int y, std::uint8_t c) const;
  std::uint8_t Colour(int x, int y) const { return colour_[Index(x, y)]; }
  const std::string& Part(int x, int y) const { return names_[part_[Index(x, y)]]; }

 private:
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * kScreenW + x); }
  int NameIndex(const std::string& part);
  void Set(int x, int y, std::uint8_t c, int name);

  std::vector<std::uint8_t> colour_, other_;
  std::vector<int> part_;
  std::vector<std::string> names_;
};

// The pixels of area where an image is not as the picture says: how many,
// and the first few as lines naming the part each belongs to.
struct PictureDifference {
  int count = 0;
  std::string first;
};
PictureDifference CompareWithPicture(const platform::IndexedImage& image, const Picture& p,
                                     const Rect& area = kWholeScreen);

// Every pixel of the image (or of area) against the picture.
void ExpectPicture(const platform::IndexedImage& image, const Picture& p, const std::string& what);
void ExpectPictureInside(const platform::IndexedImage& image, const Picture& p, const Rect& area,
                         const std::string& what);

enum class CloseBox { kRaised, kPressed };

// A window with outer rectangle w: light top and left edges under dark right
// and bottom ones, a light grey body, the blue title bar with the white title
// over its black shadow as far as the characters fit before the close box,
// the title bar's black lines, and the close box with its black "x" (light
// left and top lines under dark right and bottom ones when raised, the
// reverse when pressed). name begins the parts' names ("the window").
void DrawWindow(Picture& p, const Rect& w, std::string_view title,
                const std::string& name = "the window", CloseBox box = CloseBox::kRaised);

enum class Look { kRaised, kHighlighted, kPressed };
const char* LookName(Look look);

// A button with rectangle b: the light grey face, a light outer frame around
// a dark inner one (both black when highlighted), light top and left lines
// under dark right and bottom ones two inside when raised; when pressed dark
// top and left lines two inside and light right and bottom ones one inside,
// over the inner frame; and the black caption centred on the face.
void DrawButton(Picture& p, const Rect& b, std::string_view caption, Look look = Look::kRaised);

void ExpectBareDesktop(const platform::IndexedImage& image, const std::string& what);
void ExpectSame(const platform::IndexedImage& a, const platform::IndexedImage& b,
                const std::string& what);

// A run whose script ran out while the program still waited (code 3), and
// one that ended by itself (code 0); both printed start_lines.
void ExpectStillRunningAtTheEnd(const RunResult& run, const std::string& start_lines);
void ExpectEndedByItself(const RunResult& run, const std::string& start_lines);

// Script pieces: where is a position as At gives it.
std::string Move(const std::string& where);
std::string Click(const std::string& where);
std::string Key(const std::string& name, int times = 1);
std::string Type(const std::string& text);
std::string Shot(const std::string& name);
std::string Repeat(const std::string& piece, int times);
// Holds the left button at (x, y) (on a title bar), drags to the left, right,
// top and bottom edges of the screen and into two corners, then back to
// (x, y), and lets go.
std::string DragToEveryEdgeAndBack(int x, int y);

}  // namespace guikit::testing
