#include "guikit/platform/framebuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "guikit/platform/font.h"
#include "guikit/platform/patterns.h"

namespace guikit::platform {
namespace {

// The header of a screen image. The image keeps only the part of the
// rectangle that lies on the screen: clip_* place that part inside the
// rectangle. Pixels follow, two a byte, each row starting on a byte.
struct ImageHeader {
  std::uint32_t magic;
  std::int32_t width, height;            // the whole rectangle
  std::int32_t clip_x, clip_y;           // the kept part, relative to it
  std::int32_t clip_width, clip_height;  // the kept part's size
};
constexpr std::uint32_t kImageMagic = 0x314B4947;  // "GIK1"

// The on-screen part of a rectangle given by inclusive corners, in 64 bits so
// that no coordinate overflows.
struct Span {
  std::int64_t x1, y1, x2, y2;
  bool Empty() const { return x2 < x1 || y2 < y1; }
};

Span ClipToScreen(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  return {std::max<std::int64_t>(x1, 0), std::max<std::int64_t>(y1, 0),
          std::min<std::int64_t>(x2, kScreenWidth - 1),
          std::min<std::int64_t>(y2, kScreenHeight - 1)};
}

std::size_t RowBytes(std::int64_t width) {
  return static_cast<std::size_t>((width + 1) / 2);
}

}  // namespace

Framebuffer::Framebuffer() {
  Reset();
}

void Framebuffer::Reset() {
  for (auto& row : pixels_)
    row.fill(0);
  dirty_.set();
  color_ = kMaxColor;
  fill_pattern_ = kSolidFill;
  fill_color_ = kMaxColor;
  line_mask_ = kLineStyles[kSolidLine];
  text_direction_ = 0;
}

std::uint8_t Framebuffer::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  return pixels_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

void Framebuffer::PutPixel(int x, int y, int color) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  Plot(x, y, color & kMaxColor);
}

void Framebuffer::Plot(int x, int y, int color) {
  pixels_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
      static_cast<std::uint8_t>(color);
  dirty_.set(static_cast<std::size_t>(y));
}

void Framebuffer::SetColor(int color) {
  color_ = color & kMaxColor;
}

void Framebuffer::SetFillStyle(int pattern, int color) {
  fill_pattern_ =
      (pattern >= 0 && pattern < static_cast<int>(kFillPatterns.size())) ? pattern : kSolidFill;
  fill_color_ = color & kMaxColor;
}

void Framebuffer::SetLineStyle(int style, unsigned pattern, int /*thickness*/) {
  constexpr int kUserLine = 4;
  if (style == kDottedLine) {
    line_mask_ = kLineStyles[kDottedLine];
  } else if (style == kUserLine) {
    line_mask_ = static_cast<std::uint16_t>(pattern);
  } else {
    line_mask_ = kLineStyles[kSolidLine];
  }
}

void Framebuffer::SetTextStyle(int /*font*/, int direction, int /*size*/) {
  text_direction_ = direction == 1 ? 1 : 0;
}

void Framebuffer::Bar(int x1, int y1, int x2, int y2) {
  if (x2 < x1 || y2 < y1) return;
  const Span s = ClipToScreen(x1, y1, x2, y2);
  if (s.Empty()) return;
  for (auto y = static_cast<int>(s.y1); y <= s.y2; ++y)
    HorizontalSpan(static_cast<int>(s.x1), static_cast<int>(s.x2), y);
}

void Framebuffer::HorizontalSpan(int x1, int x2, int y) {
  const std::uint8_t bits =
      kFillPatterns[static_cast<std::size_t>(fill_pattern_)][static_cast<std::size_t>(y & 7)];
  auto& row = pixels_[static_cast<std::size_t>(y)];
  for (int x = x1; x <= x2; ++x) {
    const bool ink = (bits >> (7 - (x & 7))) & 1;
    row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(ink ? fill_color_ : 0);
  }
  dirty_.set(static_cast<std::size_t>(y));
}

void Framebuffer::Line(int x1, int y1, int x2, int y2) {
  // Walks the line from (x1, y1) with the style mask; far-away ends are
  // first pulled in along the line so that the walk stays short.
  std::int64_t ax = x1, ay = y1, bx = x2, by = y2;
  constexpr std::int64_t kFar = 4096;
  auto far = [](std::int64_t v, std::int64_t size) { return v < -kFar || v > size + kFar; };
  std::int64_t skipped = 0;  // pixels of the line before the first one walked
  if (far(ax, kScreenWidth) || far(ay, kScreenHeight) || far(bx, kScreenWidth) ||
      far(by, kScreenHeight)) {
    // Parametric clip against the screen widened by a margin.
    double t0 = 0.0, t1 = 1.0;
    const double dx = static_cast<double>(bx - ax), dy = static_cast<double>(by - ay);
    auto clip = [&](double p, double q) {
      if (p == 0) return q >= 0;
      const double t = q / p;
      if (p < 0) {
        if (t > t1) return false;
        t0 = std::max(t0, t);
      } else {
        if (t < t0) return false;
        t1 = std::min(t1, t);
      }
      return true;
    };
    const double lo = -2.0, hix = kScreenWidth + 1.0, hiy = kScreenHeight + 1.0;
    if (!clip(-dx, static_cast<double>(ax) - lo) || !clip(dx, hix - static_cast<double>(ax)) ||
        !clip(-dy, static_cast<double>(ay) - lo) || !clip(dy, hiy - static_cast<double>(ay))) {
      return;
    }
    const std::int64_t nax = ax + static_cast<std::int64_t>(t0 * dx),
                       nay = ay + static_cast<std::int64_t>(t0 * dy);
    const std::int64_t nbx = ax + static_cast<std::int64_t>(t1 * dx),
                       nby = ay + static_cast<std::int64_t>(t1 * dy);
    skipped = std::max(std::llabs(nax - ax), std::llabs(nay - ay));
    ax = nax, ay = nay, bx = nbx, by = nby;
  }
  const std::int64_t dx = std::llabs(bx - ax), dy = -std::llabs(by - ay);
  const std::int64_t sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  std::int64_t err = dx + dy;
  std::int64_t index = skipped;
  for (;;) {
    if ((line_mask_ >> (15 - (index & 15))) & 1) {
      if (ax >= 0 && ay >= 0 && ax < kScreenWidth && ay < kScreenHeight) {
        Plot(static_cast<int>(ax), static_cast<int>(ay), color_);
      }
    }
    ++index;
    if (ax == bx && ay == by) break;
    const std::int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += sx;
    }
    if (e2 <= dx) {
      err += dx;
      ay += sy;
    }
  }
}

void Framebuffer::Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void Framebuffer::OutTextXY(int x, int y, std::string_view text) {
  std::int64_t pos = 0;
  for (char c : text) {
    const std::int64_t step = pos * kGlyphSize;
    if (text_direction_ == 0) {
      if (x + step >= kScreenWidth) break;
      DrawGlyph(static_cast<int>(x + step), y, static_cast<std::uint8_t>(c));
    } else {
      if (y - step + kGlyphSize <= 0) break;
      DrawGlyph(x, static_cast<int>(y - step), static_cast<std::uint8_t>(c));
    }
    ++pos;
  }
}

void Framebuffer::DrawGlyph(int x, int y, std::uint8_t code) {
  const Glyph& glyph = GlyphFor(code);
  for (int r = 0; r < kGlyphSize; ++r) {
    for (int c = 0; c < kGlyphSize; ++c) {
      if (!((glyph[static_cast<std::size_t>(r)] >> (7 - c)) & 1)) continue;
      // Turned a quarter turn counter-clockwise, the glyph's top row becomes
      // the left column, read from the bottom up.
      const std::int64_t px = text_direction_ == 0 ? std::int64_t{x} + c : std::int64_t{x} - 7 + r;
      const std::int64_t py = text_direction_ == 0 ? std::int64_t{y} + r : std::int64_t{y} + 7 - c;
      if (px >= 0 && py >= 0 && px < kScreenWidth && py < kScreenHeight) {
        Plot(static_cast<int>(px), static_cast<int>(py), color_);
      }
    }
  }
}

int Framebuffer::TextWidth(std::string_view text) const {
  return static_cast<int>(text.size()) * kGlyphSize;
}

int Framebuffer::TextHeight(std::string_view /*text*/) const {
  return kGlyphSize;
}

std::size_t Framebuffer::ImageSize(int x1, int y1, int x2, int y2) {
  const Span s = ClipToScreen(x1, y1, x2, y2);
  if (x2 < x1 || y2 < y1 || s.Empty()) return sizeof(ImageHeader);
  return sizeof(ImageHeader) +
         RowBytes(s.x2 - s.x1 + 1) * static_cast<std::size_t>(s.y2 - s.y1 + 1);
}

void Framebuffer::GetImage(int x1, int y1, int x2, int y2, void* buffer) const {
  if (buffer == nullptr) return;
  ImageHeader header{kImageMagic, 0, 0, 0, 0, 0, 0};
  const Span s = ClipToScreen(x1, y1, x2, y2);
  if (x2 >= x1 && y2 >= y1) {
    header.width =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{x2} - x1 + 1, INT32_MAX));
    header.height =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{y2} - y1 + 1, INT32_MAX));
    if (!s.Empty()) {
      header.clip_x = static_cast<std::int32_t>(s.x1 - x1);
      header.clip_y = static_cast<std::int32_t>(s.y1 - y1);
      header.clip_width = static_cast<std::int32_t>(s.x2 - s.x1 + 1);
      header.clip_height = static_cast<std::int32_t>(s.y2 - s.y1 + 1);
    }
  }
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::memcpy(out, &header, sizeof header);
  out += sizeof header;
  const std::size_t row_bytes = RowBytes(header.clip_width);
  for (int r = 0; r < header.clip_height; ++r) {
    std::uint8_t* dst = out + static_cast<std::size_t>(r) * row_bytes;
    std::memset(dst, 0, row_bytes);
    const auto& row = pixels_[static_cast<std::size_t>(s.y1 + r)];
    for (int c = 0; c < header.clip_width; ++c) {
      const std::uint8_t v = row[static_cast<std::size_t>(s.x1 + c)];
      dst[c / 2] |= static_cast<std::uint8_t>((c & 1) ? v : v << 4);
    }
  }
}

void Framebuffer::PutImage(int x, int y, const void* buffer, int mode) {
  if (buffer == nullptr) return;
  ImageHeader header;
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  std::memcpy(&header, in, sizeof header);
  if (header.magic != kImageMagic || header.clip_width <= 0 || header.clip_height <= 0) return;
  in += sizeof header;
  const std::size_t row_bytes = RowBytes(header.clip_width);
  const std::int64_t left = std::int64_t{x} + header.clip_x, top = std::int64_t{y} + header.clip_y;
  for (int r = 0; r < header.clip_height; ++r) {
    const std::int64_t py = top + r;
    if (py < 0 || py >= kScreenHeight) continue;
    const std::uint8_t* src = in + static_cast<std::size_t>(r) * row_bytes;
    for (int c = 0; c < header.clip_width; ++c) {
      const std::int64_t px = left + c;
      if (px < 0 || px >= kScreenWidth) continue;
      const int v = (c & 1) ? (src[c / 2] & 0x0F) : (src[c / 2] >> 4);
      const int old = pixels_[static_cast<std::size_t>(py)][static_cast<std::size_t>(px)];
      int result = v;
      switch (mode) {
        case 1:
          result = old ^ v;
          break;
        case 2:
          result = old | v;
          break;
        case 3:
          result = old & v;
          break;
        case 4:
          result = ~v & kMaxColor;
          break;
        default:
          break;
      }
      Plot(static_cast<int>(px), static_cast<int>(py), result);
    }
  }
}

}  // namespace guikit::platform
