// The 640x480 screen of colour numbers 0-15 and the BGI-style drawing
// operations on it. Every operation clips to the screen; coordinates are
// signed, so whatever lies left of, above, right of or below the screen is
// simply not drawn.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "guikit/machine/cxx20.h"

namespace guikit::platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kMaxColor = 15;
// The screen is stored row after row, two pixels a byte with the left one in
// the high half (the layout of a 4-bit PNG row), kScreenRowBytes bytes a row.
inline constexpr std::size_t kScreenRowBytes = kScreenWidth / 2;

class Framebuffer {
 public:
  Framebuffer();

  // The mode switch: every pixel black, drawing state back to its defaults.
  void Reset();

  // Raw pixel access; reads outside the screen give 0, writes there do nothing.
  std::uint8_t Pixel(int x, int y) const;
  void PutPixel(int x, int y, int color);
  // Row y as stored (see kScreenRowBytes).
  const std::uint8_t* PackedRow(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * kScreenRowBytes;
  }

  // Drawing state.
  void SetColor(int color);
  int Color() const { return color_; }
  void SetFillStyle(int pattern, int color);
  void SetLineStyle(int style, unsigned pattern, int thickness);
  void SetTextStyle(int font, int direction, int size);
  int TextDirection() const { return text_direction_; }
  int TextFont() const { return text_font_; }
  int TextSize() const { return text_size_; }
  // The whole drawing state, to be put back as it was.
  struct Settings {
    int color, fill_pattern, fill_color;
    std::uint16_t line_mask;
    int text_direction, text_font, text_size;
    friend bool operator==(const Settings&, const Settings&) = default;
  };
  Settings GetSettings() const;
  void SetSettings(const Settings& settings);

  // Filled rectangle without outline, in the fill style. Inverted corners
  // (x2 < x1 or y2 < y1) draw nothing.
  void Bar(int x1, int y1, int x2, int y2);
  // One-pixel line in the drawing colour and line style, both ends drawn.
  void Line(int x1, int y1, int x2, int y2);
  // Outline of the rectangle with the corners given, as four lines.
  void Rectangle(int x1, int y1, int x2, int y2);

  // Text in the 8x8 font. Only glyph pixels are painted. Direction 0 runs
  // left to right from the top-left corner (x, y); direction 1 turns each
  // glyph a quarter turn counter-clockwise, the first one covering columns
  // x-7..x and rows y..y+7 and the next ones stacked upwards.
  void OutTextXY(int x, int y, std::string_view text);
  // The same text on its cells filled first: the picture of Bar in the fill
  // style over the glyphs' cells, then OutTextXY, in one pass over the rows.
  void OutTextFilled(int x, int y, std::string_view text);
  int TextWidth(std::string_view text) const;
  int TextHeight(std::string_view text) const;

  // Screen images. ImageSize is the byte count GetImage writes for the
  // rectangle; GetImage keeps the part of the rectangle that lies on the
  // screen and PutImage (mode 0, replace) puts back exactly that part, with
  // the rectangle's top-left corner at (x, y).
  static std::size_t ImageSize(int x1, int y1, int x2, int y2);
  void GetImage(int x1, int y1, int x2, int y2, void* buffer) const;
  void PutImage(int x, int y, const void* buffer, int mode);

  // A count of the operations that wrote pixels (or might have): unchanged
  // between two readings when nothing was drawn in between.
  std::uint64_t Writes() const { return writes_; }

  // A picture moved with the screen beneath it kept in an image (as
  // GetImage took it) of the picture's rectangle at (x, y): the picture moves
  // by (dx, dy), the place it leaves gets the image's pixels back, and the
  // image becomes the screen beneath the new place. False, and nothing
  // changes, unless the image is whole and both places lie wholly on the
  // screen.
  bool MoveUnder(void* image, int x, int y, int dx, int dy);

  // Rows changed since the last ClearDirty, for the drivers that present frames.
  bool AnyDirty() const {
    for (std::uint64_t word : dirty_) {
      if (word != 0) return true;
    }
    return false;
  }
  bool RowDirty(int y) const {
    return (dirty_[static_cast<std::size_t>(y) / 64] >> (static_cast<unsigned>(y) % 64)) & 1;
  }
  void ClearDirty() { dirty_.fill(0); }
  // Before-images, for a driver that tells a step in which the program only
  // drew again what was there: while they are kept, the first write to a
  // clean row saves the row as it was.
  void KeepBeforeImages(bool keep);
  // A dirty row as it was at the last ClearDirty, when before-images were
  // kept since; stored as PackedRow, the rows one after another.
  const std::uint8_t* BeforeRow(int y) const {
    return before_.rows.get() + static_cast<std::size_t>(y) * kScreenRowBytes;
  }

  // Calls f(first, count) for every run of adjacent dirty rows, top to
  // bottom; the rows of a run lie one after another in memory.
  template <class F>
  void ForEachDirtyRun(F f) const {
    int first = -1, count = 0;
    for (std::size_t w = 0; w < dirty_.size(); ++w) {
      for (std::uint64_t bits = dirty_[w]; bits != 0; bits &= bits - 1) {
        const int y = static_cast<int>(w * 64) + std::countr_zero(bits);
        if (first + count == y) {
          ++count;
          continue;
        }
        if (count > 0) f(first, count);
        first = y;
        count = 1;
      }
    }
    if (count > 0) f(first, count);
  }

 private:
  std::uint8_t* MutableRow(int y) {
    return pixels_.data() + static_cast<std::size_t>(y) * kScreenRowBytes;
  }
  // Called before rows y1..y2 (on the screen) are written.
  void Writing(int y1, int y2) {
    black_ = false;
    ++writes_;
    if (before_.keep) [[unlikely]]
      SaveBefore(y1, y2);
  }
  void SaveBefore(int y1, int y2);
  void Plot(int x, int y, int color);  // on-screen only, marks the row dirty
  // Dirty marks of on-screen rows: row y; rows y1..y2; row y + r for each bit
  // r of `rows` (eight at most).
  void MarkRow(int y) {
    dirty_[static_cast<std::size_t>(y) / 64] |= std::uint64_t{1} << (static_cast<unsigned>(y) % 64);
  }
  void MarkRows(int y1, int y2);
  void MarkRowBits(int y, unsigned rows);
  // The straight runs of a line walked from `from` to `to`, `index` being the
  // style mask's position at `from`.
  void HorizontalRun(std::int64_t from, std::int64_t to, std::int64_t y, std::int64_t index);
  void VerticalRun(std::int64_t x, std::int64_t from, std::int64_t to, std::int64_t index);
  void DrawTextAcross(int x, int y, std::string_view text);
  void DrawTextUpwards(int x, int y, std::string_view text);
  void DrawFilledAcross(int x, int y, std::string_view text);

  // The pixels, in memory of their own that is mapped whole when it is
  // taken: page by page, a fresh screen's first touches cost a program's
  // start more than all its drawing.
  class Pixels {
   public:
    static constexpr std::size_t kBytes = kScreenRowBytes * kScreenHeight;
    Pixels();
    ~Pixels();
    Pixels(const Pixels& other);
    Pixels& operator=(const Pixels& other);
    std::uint8_t* data() { return bytes_; }
    const std::uint8_t* data() const { return bytes_; }
    void fill(std::uint8_t value);

   private:
    std::uint8_t* bytes_;
  } pixels_;
  bool black_ = true;  // nothing written since the pixels were cleared
  std::uint64_t writes_ = 0;
  std::array<std::uint64_t, (kScreenHeight + 63) / 64> dirty_{};  // a bit a row
  int color_ = kMaxColor;
  int fill_pattern_ = 1;
  int fill_color_ = kMaxColor;
  std::uint16_t line_mask_ = 0xFFFF;
  int text_direction_ = 0;
  int text_font_ = 0;  // kept as chosen: there is one font, of one size
  int text_size_ = 0;
  // Scratch of a driver's step, laid out as pixels_: a copy of the screen
  // starts without.
  struct BeforeImages {
    BeforeImages() = default;
    BeforeImages(const BeforeImages& /*other*/) {}
    BeforeImages& operator=(const BeforeImages& /*other*/) {
      keep = false;
      return *this;
    }
    bool keep = false;
    std::unique_ptr<std::uint8_t[]> rows;
  } before_;
};

}  // namespace guikit::platform
