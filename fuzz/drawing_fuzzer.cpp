// The screen's drawing operations on any arguments, far off the screen and at
// the ends of the int range too: nothing reads or writes outside the pixels,
// every row a drawing changes is marked dirty and keeps its before-image, and
// PutImage puts back what GetImage took, mixed in its mode, wherever it goes.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "guikit/machine/framebuffer.h"

namespace {

using guikit::platform::Framebuffer;
using guikit::platform::kScreenHeight;
using guikit::platform::kScreenRowBytes;

void Check(bool ok) {
  if (!ok) std::abort();
}

struct Point {
  int x, y;
};
struct Corners {
  int x1, y1, x2, y2;
};

// The input read as the operations' arguments, always in the same order;
// past its end, zeros.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Two bytes, the low one first.
  unsigned Word() {
    const unsigned low = Byte();
    return low | unsigned{Byte()} << 8;
  }
  // Mostly near the screen; the two ends of 16 bits stand for those of int.
  int Coordinate() {
    const auto v = static_cast<std::int16_t>(Word());
    if (v == INT16_MIN) return INT_MIN;
    if (v == INT16_MAX) return INT_MAX;
    return v;
  }
  // A braced list reads its elements in order.
  Point ReadPoint() { return {Coordinate(), Coordinate()}; }
  Corners ReadCorners() { return {Coordinate(), Coordinate(), Coordinate(), Coordinate()}; }
  std::string Text() {
    std::string text(Byte() % 24, '\0');
    for (char& c : text)
      c = static_cast<char>(Byte());
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, at_ = 0;
};

constexpr std::size_t kScreenBytes = kScreenRowBytes * kScreenHeight;

std::vector<std::uint8_t> Copy(const Framebuffer& fb) {
  return {fb.PackedRow(0), fb.PackedRow(0) + kScreenBytes};
}

const std::uint8_t* RowOf(const std::vector<std::uint8_t>& screen, int y) {
  return screen.data() + static_cast<std::size_t>(y) * kScreenRowBytes;
}

bool RowSame(const std::uint8_t* a, const std::uint8_t* b) {
  return std::memcmp(a, b, kScreenRowBytes) == 0;
}

// Pixel (x, y) of a copy: two a byte, the left one in the high half.
int PixelOf(const std::vector<std::uint8_t>& screen, std::int64_t x, std::int64_t y) {
  const std::uint8_t pair = RowOf(screen, static_cast<int>(y))[x / 2];
  return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

// PutImage's modes on one pixel: replace, exclusive or, or, and, inverse.
int Mix(int mode, int old, int image) {
  switch (mode) {
    case 1:
      return old ^ image;
    case 2:
      return old | image;
    case 3:
      return old & image;
    case 4:
      return image ^ 15;
    default:
      return image;
  }
}

// After the image of the corners c, taken from `before`, was put at `at` on
// it in the mode: each pixel over a source pixel that lay on the
// screen is mixed with that pixel, and every other pixel is as it was.
void CheckPut(const Framebuffer& fb, const std::vector<std::uint8_t>& before, const Corners& c,
              Point at, int mode) {
  const std::int64_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2, x = at.x, y = at.y;
  for (int py = 0; py < kScreenHeight; ++py) {
    const std::int64_t sy = py - y + y1;
    if (x2 < x1 || y2 < y1 || sy < y1 || sy > y2 || sy < 0 || sy >= kScreenHeight) {
      Check(RowSame(fb.PackedRow(py), RowOf(before, py)));
      continue;
    }
    for (int px = 0; px < guikit::platform::kScreenWidth; ++px) {
      const std::int64_t sx = px - x + x1;
      const int old = PixelOf(before, px, py);
      const bool over = sx >= x1 && sx <= x2 && sx >= 0 && sx < guikit::platform::kScreenWidth;
      Check(fb.Pixel(px, py) == (over ? Mix(mode, old, PixelOf(before, sx, sy)) : old));
    }
  }
}

void Draw(Framebuffer& fb, Reader& in) {
  switch (in.Byte() % 12) {
    case 0:
      fb.SetColor(in.Byte());
      break;
    case 1: {
      const int pattern = static_cast<std::int8_t>(in.Byte());
      fb.SetFillStyle(pattern, in.Byte());
      break;
    }
    case 2: {
      const int style = in.Byte() % 6;
      fb.SetLineStyle(style, in.Word(), 1);
      break;
    }
    case 3:
      fb.SetTextStyle(0, in.Byte() % 3, 0);
      break;
    case 4: {
      const Corners c = in.ReadCorners();
      fb.Bar(c.x1, c.y1, c.x2, c.y2);
      break;
    }
    case 5: {
      const Corners c = in.ReadCorners();
      fb.Line(c.x1, c.y1, c.x2, c.y2);
      break;
    }
    case 6: {
      const Corners c = in.ReadCorners();
      fb.Rectangle(c.x1, c.y1, c.x2, c.y2);
      break;
    }
    case 7: {
      const Point at = in.ReadPoint();
      fb.OutTextXY(at.x, at.y, in.Text());
      break;
    }
    case 8: {
      const Point at = in.ReadPoint();
      fb.PutPixel(at.x, at.y, in.Byte());
      break;
    }
    case 9:
    case 10: {
      // An image taken and put back where it was changes nothing; then it
      // is put elsewhere in a mode.
      const Corners c = in.ReadCorners();
      std::vector<std::uint8_t> image(Framebuffer::ImageSize(c.x1, c.y1, c.x2, c.y2));
      fb.GetImage(c.x1, c.y1, c.x2, c.y2, image.data());
      const std::vector<std::uint8_t> before = Copy(fb);
      fb.PutImage(c.x1, c.y1, image.data(), 0);
      Check(Copy(fb) == before);
      const Point at = in.ReadPoint();
      const int mode = in.Byte() % 6;
      fb.PutImage(at.x, at.y, image.data(), mode);
      CheckPut(fb, before, c, at, mode);
      break;
    }
    default:
      fb.Reset();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  Framebuffer fb;
  fb.ClearDirty();
  fb.KeepBeforeImages(true);
  std::vector<std::uint8_t> last = Copy(fb);
  for (int step = 0; step < 64 && !in.Done(); ++step) {
    Draw(fb, in);
    const std::vector<std::uint8_t> now = Copy(fb);
    for (int y = 0; y < kScreenHeight; ++y) {
      if (RowSame(RowOf(last, y), RowOf(now, y))) continue;
      Check(fb.RowDirty(y));
      Check(RowSame(fb.BeforeRow(y), RowOf(last, y)));
    }
    fb.ClearDirty();
    last = now;
  }
  return 0;
}
