// The framebuffer's drawing operations, each beside the plain memory work
// that does the same to a screen-sized array stored as the screen is: two
// pixels a byte, 320 bytes a row (153,600 bytes in all).
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "guikit/machine/font.h"
#include "guikit/machine/framebuffer.h"
#include "guikit/machine/patterns.h"
#include "summary.h"

namespace guikit::bench {
namespace {

using platform::Framebuffer;
using platform::kScreenHeight;
using platform::kScreenWidth;

using platform::kScreenRowBytes;

// 480 rows of 320 bytes, the size of each whole-screen memset and memcpy below.
constexpr std::size_t kScreenBytes = kScreenRowBytes * kScreenHeight;

// Made on first use and never deleted, so the figures here draw on one shared framebuffer. Its
// pixels, colour and styles carry over from one benchmark to the next, so each body must set what
// it depends on.
Framebuffer& Screen() {
  static Framebuffer* screen = new Framebuffer;
  return *screen;
}

// The limits' screen: as many bytes as the screen's, row after row.
std::uint8_t* Plain() {
  // Zero-filled on the first call, then shared by the limits, which overwrite one another's bytes.
  static std::vector<std::uint8_t> bytes(kScreenBytes);
  return bytes.data();
}

std::uint8_t* PlainAt(int x, int y) {
  return Plain() + static_cast<std::size_t>(y) * kScreenRowBytes + x / 2;
}

// The bytes that hold columns x1..x2.
std::size_t Bytes(int x1, int x2) {
  // Both ends count: columns 70..569 give 284 - 35 + 1 = 250 bytes.
  return static_cast<std::size_t>(x2 / 2 - x1 / 2 + 1);
}

// Works in whole bytes, so x1 must be even and x2 odd, as in the calls below, or a neighbouring
// pixel is coloured too. Multiplying by 0x11 puts the colour in both halves of the byte, 5
// becoming 0x55; it must be 0..15.
void FillRows(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  for (int y = y1; y <= y2; ++y)
    Fill(PlainAt(x1, y), colour * 0x11, Bytes(x1, x2));
}

// One pixel a row: its half of a byte changed, the other kept.
void StoreColumn(int x, int y1, int y2, std::uint8_t colour) {
  std::uint8_t* p = PlainAt(x, y1);
  // An even column is the high half. At column 320, colour 5 over a byte 0x3A keeps the A and
  // gives 0x5A.
  const std::uint8_t mask = (x & 1) ? 0x0F : 0xF0;
  for (int y = y1; y <= y2; ++y, p += kScreenRowBytes)
    *p = static_cast<std::uint8_t>((*p & ~mask) | (colour * 0x11 & mask));
}

// A bar in a fill pattern, colour changing each time.
Body BarIn(int pattern, int x1, int y1, int x2, int y2) {
  // Captures by value, because the body runs long after the call that registered it has returned.
  return [=](benchmark::State& state) {
    Framebuffer& fb = Screen();
    int colour = 0;
    for (auto _ : state) {
      // The colour goes 1, 2, ... 15, 0, so each pass writes something new. Setting the style is
      // timed along with the bar.
      fb.SetFillStyle(pattern, ++colour & 15);
      fb.Bar(x1, y1, x2, y2);
      Touch(fb.PackedRow(0));
    }
  };
}

// A bar narrower than the screen leaves gaps between its rows, so it needs one fill a row: 200x100
// pixels is 100 fills of 100 bytes.
Body RowFills(int x1, int y1, int x2, int y2) {
  return [=](benchmark::State& state) {
    int colour = 0;
    for (auto _ : state) {
      FillRows(x1, y1, x2, y2, static_cast<std::uint8_t>(++colour & 15));
      Touch(Plain());
    }
  };
}

// One memset of the whole screen's bytes.
void WholeFill(benchmark::State& state) {
  int colour = 0;
  for (auto _ : state) {
    // Whole rows lie end to end, so a single call covers what FillRows would do in 480.
    Fill(Plain(), ++colour & 15, kScreenBytes);
    Touch(Plain());
  }
}

// Times any callable that draws in the current colour. The line style is set once, outside the
// timing, because the framebuffer is shared; the colour changes inside it. The callable is copied
// into a const lambda, so it must be callable as const.
template <typename Draw>
Body Drawing(Draw draw) {
  return [=](benchmark::State& state) {
    Framebuffer& fb = Screen();
    fb.SetLineStyle(platform::kSolidLine, 0, 1);
    int colour = 0;
    for (auto _ : state) {
      fb.SetColor(++colour & 15);
      draw(fb);
      Touch(fb.PackedRow(0));
    }
  };
}

// The counterpart of Drawing: the same run of colours, handed to work that must write to Plain()
// itself, since that is the memory Touch is given.
template <typename Work>
Body Plainly(Work work) {
  return [=](benchmark::State& state) {
    int colour = 0;
    for (auto _ : state) {
      work(static_cast<std::uint8_t>(++colour & 15));
      Touch(Plain());
    }
  };
}

// 80 characters across the whole screen width.
const std::string kText =
    "The quick brown fox jumps over the lazy dog; PACK MY BOX WITH FIVE DOZEN JUGS!!";

// For each byte of glyph bits, the four bytes of its eight pixels: a half
// of 0xF under a set bit, the left pixel in the high half.
std::array<std::uint32_t, 256> ByteMasks() {
  std::array<std::uint32_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    std::array<std::uint8_t, 4> bytes{};
    for (unsigned i = 0; i < 8; ++i) {
      // Bits 0x41 set pixels 1 and 7, which gives the bytes 0F 00 00 0F.
      if ((bits >> (7 - i)) & 1) bytes[i / 2] |= (i & 1) ? 0x0F : 0xF0;
    }
    // Keeps the bytes in memory order, so the mask fits pixels loaded with memcpy on a machine of
    // either byte order.
    masks[bits] = std::bit_cast<std::uint32_t>(bytes);
  }
  return masks;
}

void TextLimit(benchmark::State& state) {
  // The masks and glyphs are looked up before the loop, so only the masked writes are timed.
  const std::array<std::uint32_t, 256> masks = ByteMasks();
  std::vector<platform::Glyph> glyphs;
  for (char c : kText)
    glyphs.push_back(platform::GlyphFor(static_cast<std::uint8_t>(c)));
  int colour = 0;
  for (auto _ : state) {
    // Eight copies of the colour, one for each pixel: 5 gives 0x55555555.
    const std::uint32_t ink = 0x11111111u * static_cast<std::uint8_t>(++colour & 15);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      for (int r = 0; r < 8; ++r) {
        const std::uint32_t mask = masks[glyphs[i][static_cast<std::size_t>(r)]];
        // Character i starts at column 8 * i, a byte boundary, so its eight pixels are exactly
        // four bytes. A text of more than 80 characters would run on into the next row.
        std::uint8_t* at = PlainAt(static_cast<int>(i) * 8, 200 + r);
        std::uint32_t pixels;
        std::memcpy(&pixels, at, 4);
        // Clear bits in the mask keep the background: a byte 0x33 under mask 0x0F with ink 0x55
        // becomes 0x35. The memcpy calls around it avoid any need for alignment.
        pixels = (pixels & ~mask) | (ink & mask);
        std::memcpy(at, &pixels, 4);
      }
    }
    Touch(Plain());
  }
}

// Images of 500x200 pixels.
constexpr int kImageX = 70, kImageY = 140, kImageW = 500, kImageH = 200;

// The corners are inclusive, hence the - 1: columns 70..569, rows 140..339. They must stay the
// same as those given to GetImage, which writes into this buffer.
std::vector<std::uint8_t>& ImageBuffer() {
  static std::vector<std::uint8_t> image(
      Framebuffer::ImageSize(kImageX, kImageY, kImageX + kImageW - 1, kImageY + kImageH - 1));
  return image;
}

// Separate from Plain(), so a memcpy between the two never overlaps. The 500x200 image takes only
// its first 50,000 bytes.
std::uint8_t* PlainCopy() {
  static std::vector<std::uint8_t> bytes(kScreenBytes);
  return bytes.data();
}

// Sets every pixel, so earlier drawings do not matter. Pixel (7, 12) gets 2 + 2 = colour 4.
void PaintSomething(Framebuffer& fb) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      fb.PutPixel(x, y, (x / 3 + y / 5) % 16);
  }
}

void GetImageFigure(benchmark::State& state) {
  Framebuffer& fb = Screen();
  PaintSomething(fb);
  for (auto _ : state) {
    fb.GetImage(kImageX, kImageY, kImageX + kImageW - 1, kImageY + kImageH - 1,
                ImageBuffer().data());
    Touch(ImageBuffer().data());
  }
}

void SaveLimit(benchmark::State& state) {
  for (auto _ : state) {
    // Rows are packed without gaps in the copy, row 3 starting at byte 750. The even left column
    // and even width let each row move as 250 whole bytes.
    for (int r = 0; r < kImageH; ++r)
      Copy(PlainCopy() + r * kImageW / 2, PlainAt(kImageX, kImageY + r), kImageW / 2);
    Touch(PlainCopy());
  }
}

Body PutImageIn(int mode) {
  return [mode](benchmark::State& state) {
    Framebuffer& fb = Screen();
    PaintSomething(fb);
    // Fills the buffer here rather than counting on GetImageFigure, which the command line may
    // have left out.
    fb.GetImage(kImageX, kImageY, kImageX + kImageW - 1, kImageY + kImageH - 1,
                ImageBuffer().data());
    for (auto _ : state) {
      // The screen is not repainted between passes, so each put lands on what the last one left.
      fb.PutImage(kImageX, kImageY, ImageBuffer().data(), mode);
      Touch(fb.PackedRow(0));
    }
  };
}

// SaveLimit with source and destination swapped. If SaveLimit has not run, it copies whatever
// PlainCopy holds, which changes nothing in the amount of work.
void RestoreLimit(benchmark::State& state) {
  for (auto _ : state) {
    for (int r = 0; r < kImageH; ++r)
      Copy(PlainAt(kImageX, kImageY + r), PlainCopy() + r * kImageW / 2, kImageW / 2);
    Touch(Plain());
  }
}

// The whole screen's image, and a memcpy of the screen's 153,600 bytes.
std::vector<std::uint8_t>& ScreenImage() {
  static std::vector<std::uint8_t> image(Framebuffer::ImageSize(0, 0, 639, 479));
  return image;
}

void GetScreenFigure(benchmark::State& state) {
  Framebuffer& fb = Screen();
  PaintSomething(fb);
  for (auto _ : state) {
    fb.GetImage(0, 0, 639, 479, ScreenImage().data());
    Touch(ScreenImage().data());
  }
}

void PutScreenFigure(benchmark::State& state) {
  Framebuffer& fb = Screen();
  PaintSomething(fb);
  fb.GetImage(0, 0, 639, 479, ScreenImage().data());
  for (auto _ : state) {
    fb.PutImage(0, 0, ScreenImage().data(), 0);
    Touch(fb.PackedRow(0));
  }
}

// Serves as the limit for both reading and writing the whole screen, since either way the same
// number of bytes moves.
void WholeCopy(benchmark::State& state) {
  for (auto _ : state) {
    Copy(PlainCopy(), Plain(), kScreenBytes);
    Touch(PlainCopy());
  }
}

// The initialiser is run for its effect: it registers the benchmarks before RunAll starts them.
const bool registered = [] {
  using platform::kInterleaveFill;
  using platform::kSolidFill;
  Compare("Bar 640x480 solid", "Bar/640x480/solid", BarIn(kSolidFill, 0, 0, 639, 479),
          "Limit/memset/153600", WholeFill, 1.5);
  // Times are collected by name, so a limit that runs again needs a name of its own; a repeated
  // one would mix the two sets of times.
  Compare("Bar 640x480 interleave", "Bar/640x480/interleave",
          BarIn(kInterleaveFill, 0, 0, 639, 479), "Limit/memset/153600/again", WholeFill, 3);
  // A pattern costs at most twice a solid fill of the same bar.
  Compare("Bar 640x480 interleave against solid", "Bar/640x480/interleave", {},
          "Bar/640x480/solid/beside", BarIn(kSolidFill, 0, 0, 639, 479), 2);
  Compare("Bar 200x100 solid", "Bar/200x100/solid", BarIn(kSolidFill, 100, 100, 299, 199),
          "Limit/memset/100rows*100", RowFills(100, 100, 299, 199), 2);
  Compare("Line horizontal, 500 pixels", "Line/horizontal/500",
          Drawing([](Framebuffer& fb) { fb.Line(70, 240, 569, 240); }), "Limit/memset/250",
          Plainly([](std::uint8_t c) { FillRows(70, 240, 569, 240, c); }), 2);
  Compare("Line vertical, 480 pixels", "Line/vertical/480",
          Drawing([](Framebuffer& fb) { fb.Line(320, 0, 320, 479); }), "Limit/column/480",
          Plainly([](std::uint8_t c) { StoreColumn(320, 0, 479, c); }), 2);
  Compare("Rectangle 200x100", "Rectangle/200x100",
          Drawing([](Framebuffer& fb) { fb.Rectangle(100, 100, 299, 199); }),
          "Limit/2memset+2column", Plainly([](std::uint8_t c) {
            // The two rows take 100 bytes each and the two columns 100 masked stores each; the
            // corners are written twice.
            FillRows(100, 100, 299, 100, c);
            FillRows(100, 199, 299, 199, c);
            StoreColumn(100, 100, 199, c);
            StoreColumn(299, 100, 199, c);
          }),
          2);
  Compare("OutTextXY, 80 characters", "OutTextXY/80",
          Drawing([](Framebuffer& fb) { fb.OutTextXY(0, 200, kText); }),
          "Limit/masked-glyph-rows/80", TextLimit, 3);
  Compare("GetImage 500x200", "GetImage/500x200", GetImageFigure, "Limit/memcpy/250x200/save",
          SaveLimit, 2);
  Compare("GetImage 640x480", "GetImage/640x480", GetScreenFigure, "Limit/memcpy/153600/save",
          WholeCopy, 1.3);
  Compare("PutImage 640x480, mode 0", "PutImage/640x480/mode0", PutScreenFigure,
          "Limit/memcpy/153600/restore", WholeCopy, 1.3);
  // Each mode gets its own run of the same limit, close to it in time, with the mode number
  // keeping the names apart.
  for (int mode = 0; mode <= 4; ++mode) {
    const std::string m = std::to_string(mode);
    Compare("PutImage 500x200, mode " + m, "PutImage/500x200/mode" + m, PutImageIn(mode),
            "Limit/memcpy/250x200/restore/" + m, RestoreLimit, 2);
  }
  return true;
}();

}  // namespace
}  // namespace guikit::bench
