#include "guikit/platform/framebuffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// GUIKIT_PORTABLE_PIXELS leaves out the vector paths, to try the plain ones.
#if defined(__SSE2__) && !defined(GUIKIT_PORTABLE_PIXELS)
#include <immintrin.h>
#define GUIKIT_PIXELS_SSE2 1
#if defined(__GNUC__)
#define GUIKIT_PIXELS_AVX2 1  // chosen at run time
#endif
#endif

#include "guikit/platform/cpu_features.h"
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

// Fills and copies of a run of pixels within a row go to the C library,
// whose routines suit the processor. The length is hidden from the compiler:
// knowing that a row holds at most 640 pixels, it would otherwise expand the
// call into string instructions, which are slow to start on short runs.
std::size_t Unbounded(std::size_t n) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm("" : "+r"(n));
#endif
  return n;
}

void FillRun(std::uint8_t* p, std::uint8_t v, std::size_t n) {
  std::memset(p, v, Unbounded(n));
}

void CopyRun(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  std::memcpy(to, from, Unbounded(n));
}

// For each byte of glyph bits, eight bytes in screen order: 0xFF where the
// bit of that column is set (bit 7 the leftmost), 0 elsewhere.
constexpr std::array<std::uint64_t, 256> MakeByteMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    // Byte i of the word in memory is screen column i.
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < 8; ++i) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
      const unsigned shift = 8 * (7 - i);
#else
      const unsigned shift = 8 * i;
#endif
      if ((bits >> (7 - i)) & 1) mask |= std::uint64_t{0xFF} << shift;
    }
    masks[bits] = mask;
  }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kByteMasks = MakeByteMasks();

// Bit r set for each row r of the glyph that has ink.
unsigned RowsWithInk(const Glyph& glyph) {
  std::uint64_t rows;
  std::memcpy(&rows, glyph.data(), sizeof rows);
  // The lowest bit of each byte becomes the OR of the byte's bits...
  rows |= rows >> 4;
  rows |= rows >> 2;
  rows |= rows >> 1;
  rows &= 0x0101010101010101u;
  if constexpr (std::endian::native == std::endian::little) {
    // ...and the multiplication gathers byte r's bit into bit 56 + r.
    return static_cast<unsigned>((rows * 0x0102040810204080u) >> 56);
  } else {
    unsigned bits = 0;
    for (unsigned r = 0; r < kGlyphSize; ++r)
      bits |= static_cast<unsigned>((rows >> (8 * (kGlyphSize - 1 - r))) & 1) << r;
    return bits;
  }
}

// Puts ink into the bytes of an 8-byte word that the mask selects.
void InkWord(std::uint8_t* at, std::uint64_t mask, std::uint64_t ink) {
  std::uint64_t pixels;
  std::memcpy(&pixels, at, sizeof pixels);
  pixels = (pixels & ~mask) | (ink & mask);
  std::memcpy(at, &pixels, sizeof pixels);
}

// Image rows hold two pixels a byte, the left one in the high half.
//
// The rows are packed and unpacked in groups of 32 pixels (16 bytes), or 64
// where the processor has 32-byte vectors; the end of a row is one more group
// that ends there and overlaps the one before it, and only a row shorter than
// a group goes pixel by pixel.

// PutImage's modes, on one pixel.
template <int kMode>
[[gnu::always_inline]] inline std::uint8_t Combine(std::uint8_t old, std::uint8_t v) {
  switch (kMode) {
    case 1:
      return static_cast<std::uint8_t>(old ^ v);
    case 2:
      return static_cast<std::uint8_t>(old | v);
    case 3:
      return static_cast<std::uint8_t>(old & v);
    case 4:
      return static_cast<std::uint8_t>(v ^ kMaxColor);
    default:
      return v;
  }
}

#if GUIKIT_PIXELS_SSE2
template <int kMode>
[[gnu::always_inline]] inline __m128i Combine(__m128i old, __m128i v) {
  switch (kMode) {
    case 1:
      return _mm_xor_si128(old, v);
    case 2:
      return _mm_or_si128(old, v);
    case 3:
      return _mm_and_si128(old, v);
    case 4:
      return _mm_xor_si128(v, _mm_set1_epi8(kMaxColor));
    default:
      return v;
  }
}

[[gnu::always_inline]] inline __m128i Load16(const std::uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

[[gnu::always_inline]] inline void Store16(std::uint8_t* at, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
}

// 32 pixels into 16 bytes.
[[gnu::always_inline]] inline void Pack32(const std::uint8_t* pixels, std::uint8_t* out) {
  const __m128i low_byte = _mm_set1_epi16(0x00FF);
  const __m128i a = Load16(pixels), b = Load16(pixels + 16);
  // Each 16-bit lane holds a left pixel in its low byte, a right one in its high byte.
  const __m128i pa =
      _mm_or_si128(_mm_and_si128(_mm_slli_epi16(a, 4), low_byte), _mm_srli_epi16(a, 8));
  const __m128i pb =
      _mm_or_si128(_mm_and_si128(_mm_slli_epi16(b, 4), low_byte), _mm_srli_epi16(b, 8));
  Store16(out, _mm_packus_epi16(pa, pb));
}

// 16 bytes into 32 pixels, the pixels left and right of each byte apart.
[[gnu::always_inline]] inline void Unpack32(const std::uint8_t* in, __m128i& first,
                                            __m128i& second) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i b = Load16(in);
  const __m128i left = _mm_and_si128(_mm_srli_epi16(b, 4), nibble);
  const __m128i right = _mm_and_si128(b, nibble);
  first = _mm_unpacklo_epi8(left, right);
  second = _mm_unpackhi_epi8(left, right);
}
#endif

// Packs the pixels from `done` (even) on: the rest of a row. Inlined, so that
// the wide routines below keep to one kind of vector instructions.
[[gnu::always_inline]] inline void PackRest(const std::uint8_t* pixels, std::size_t count,
                                            std::uint8_t* out, std::size_t done) {
  const std::size_t pairs = count & ~std::size_t{1};  // pixels that fill whole bytes
  std::size_t i = done;
#if GUIKIT_PIXELS_SSE2
  if (pairs >= 32 && i < pairs) {
    for (; i + 32 <= pairs; i += 32)
      Pack32(pixels + i, out + i / 2);
    if (i < pairs) Pack32(pixels + pairs - 32, out + (pairs - 32) / 2);
    i = pairs;
  }
#endif
  for (; i < pairs; i += 2)
    out[i / 2] = static_cast<std::uint8_t>(pixels[i] << 4 | pixels[i + 1]);
  if (count & 1) out[count / 2] = static_cast<std::uint8_t>(pixels[count - 1] << 4);
}

void PackRow(const std::uint8_t* pixels, std::size_t count, std::uint8_t* out) {
  PackRest(pixels, count, out, 0);
}

// Puts the pixels of a packed row from `done` (even) on: the rest of a row.
// `tail` holds what the screen had under the last group before anything was
// put, for the modes that mix with it.
template <int kMode>
[[gnu::always_inline]] inline void UnpackRest(const std::uint8_t* in, std::uint8_t* out,
                                              std::size_t count, std::size_t done
#if GUIKIT_PIXELS_SSE2
                                              ,
                                              const __m128i (&tail)[2]
#endif
) {
  std::size_t i = done;
#if GUIKIT_PIXELS_SSE2
  if (count >= 32 && i < count) {
    __m128i first, second;
    for (; i + 32 <= count; i += 32) {
      Unpack32(in + i / 2, first, second);
      Store16(out + i, Combine<kMode>(Load16(out + i), first));
      Store16(out + i + 16, Combine<kMode>(Load16(out + i + 16), second));
    }
    if (i < count) {
      const std::size_t last = (count - 32) & ~std::size_t{1};
      Unpack32(in + last / 2, first, second);
      Store16(out + last, Combine<kMode>(tail[0], first));
      Store16(out + last + 16, Combine<kMode>(tail[1], second));
      i = last + 32;
    }
  }
#endif
  for (; i + 2 <= count; i += 2) {
    out[i] = Combine<kMode>(out[i], static_cast<std::uint8_t>(in[i / 2] >> 4));
    out[i + 1] = Combine<kMode>(out[i + 1], static_cast<std::uint8_t>(in[i / 2] & 0x0F));
  }
  if (i < count) out[i] = Combine<kMode>(out[i], static_cast<std::uint8_t>(in[i / 2] >> 4));
}

#if GUIKIT_PIXELS_AVX2
// The same with 32-byte vectors, where the processor has them.
__attribute__((target("avx2"))) inline __m256i Load32(const std::uint8_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

__attribute__((target("avx2"))) inline void Store32(std::uint8_t* at, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
}

template <int kMode>
__attribute__((target("avx2"))) inline __m256i Combine(__m256i old, __m256i v) {
  switch (kMode) {
    case 1:
      return _mm256_xor_si256(old, v);
    case 2:
      return _mm256_or_si256(old, v);
    case 3:
      return _mm256_and_si256(old, v);
    case 4:
      return _mm256_xor_si256(v, _mm256_set1_epi8(kMaxColor));
    default:
      return v;
  }
}

__attribute__((target("avx2"))) void PackRowWide(const std::uint8_t* pixels, std::size_t count,
                                                 std::uint8_t* out) {
  const __m256i low_byte = _mm256_set1_epi16(0x00FF);
  std::size_t i = 0;
  for (; i + 64 <= count; i += 64) {
    const __m256i a = Load32(pixels + i), b = Load32(pixels + i + 32);
    const __m256i pa = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(a, 4), low_byte),
                                       _mm256_srli_epi16(a, 8));
    const __m256i pb = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(b, 4), low_byte),
                                       _mm256_srli_epi16(b, 8));
    // Packing works within each 16-byte half: the quarters come out as
    // a0 b0 a1 b1 and are put back in order a0 a1 b0 b1.
    Store32(out + i / 2, _mm256_permute4x64_epi64(_mm256_packus_epi16(pa, pb), 0xD8));
  }
  PackRest(pixels, count, out, i);
}

template <int kMode>
__attribute__((target("avx2"))) void UnpackRowWide(const std::uint8_t* in, std::uint8_t* out,
                                                   std::size_t count, const __m128i (&tail)[2]) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  std::size_t i = 0;
  for (; i + 64 <= count; i += 64) {
    const __m256i b = Load32(in + i / 2);
    const __m256i left = _mm256_and_si256(_mm256_srli_epi16(b, 4), nibble);
    const __m256i right = _mm256_and_si256(b, nibble);
    // Unpacking works within each 16-byte half, giving pixels 0-15 and
    // 32-47, then 16-31 and 48-63.
    const __m256i low = _mm256_unpacklo_epi8(left, right);
    const __m256i high = _mm256_unpackhi_epi8(left, right);
    Store32(out + i, Combine<kMode>(Load32(out + i), _mm256_permute2x128_si256(low, high, 0x20)));
    Store32(out + i + 32,
            Combine<kMode>(Load32(out + i + 32), _mm256_permute2x128_si256(low, high, 0x31)));
  }
  UnpackRest<kMode>(in, out, count, i, tail);
}
#endif

// Puts `count` pixels of a packed image row, starting at its pixel `first`,
// onto the screen at `out` in the mode.
template <int kMode>
void UnpackRow(const std::uint8_t* packed, std::size_t first, std::size_t count, std::uint8_t* out,
               [[maybe_unused]] bool wide) {
  if (count == 0) return;
  if (first & 1) {
    *out = Combine<kMode>(*out, packed[first / 2] & 0x0F);
    ++out, ++first, --count;
  }
  const std::uint8_t* in = packed + first / 2;
#if GUIKIT_PIXELS_SSE2
  __m128i tail[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
  if (count >= 32 && (kMode == 1 || kMode == 2 || kMode == 3)) {
    const std::size_t last = (count - 32) & ~std::size_t{1};
    tail[0] = Load16(out + last);
    tail[1] = Load16(out + last + 16);
  }
#if GUIKIT_PIXELS_AVX2
  if (wide) {
    UnpackRowWide<kMode>(in, out, count, tail);
    return;
  }
#endif
  UnpackRest<kMode>(in, out, count, 0, tail);
#else
  UnpackRest<kMode>(in, out, count, 0);
#endif
}

// Whether the processor has 32-byte vectors.
bool Wide() {
#if GUIKIT_PIXELS_AVX2
  return CpuHasAvx2();
#else
  return false;
#endif
}

}  // namespace

Framebuffer::Pixels::Pixels() {
#if defined(__linux__) && defined(MAP_POPULATE)
  void* mapped = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  bytes_ = static_cast<std::uint8_t*>(mapped);
#else
  bytes_ = new std::uint8_t[kBytes]();
#endif
}

Framebuffer::Pixels::~Pixels() {
#if defined(__linux__) && defined(MAP_POPULATE)
  munmap(bytes_, kBytes);
#else
  delete[] bytes_;
#endif
}

Framebuffer::Pixels::Pixels(const Pixels& other) : Pixels() {
  std::memcpy(bytes_, other.bytes_, kBytes);
}

Framebuffer::Pixels& Framebuffer::Pixels::operator=(const Pixels& other) {
  if (this != &other) std::memcpy(bytes_, other.bytes_, kBytes);
  return *this;
}

void Framebuffer::Pixels::fill(std::uint8_t value) {
  std::memset(bytes_, value, kBytes);
}

// A fresh mapping is black already.
Framebuffer::Framebuffer() {
  MarkRows(0, kScreenHeight - 1);
}

void Framebuffer::Reset() {
  // A screen still black from its start is not cleared again.
  const bool black = black_;
  Writing(0, kScreenHeight - 1);
  if (!black) pixels_.fill(0);
  black_ = true;
  MarkRows(0, kScreenHeight - 1);
  color_ = kMaxColor;
  fill_pattern_ = kSolidFill;
  fill_color_ = kMaxColor;
  line_mask_ = kLineStyles[kSolidLine];
  text_direction_ = 0;
}

std::uint8_t Framebuffer::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  return Row(y)[x];
}

void Framebuffer::PutPixel(int x, int y, int color) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  Plot(x, y, color & kMaxColor);
}

void Framebuffer::Plot(int x, int y, int color) {
  Writing(y, y);
  MutableRow(y)[x] = static_cast<std::uint8_t>(color);
  MarkRow(y);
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

void Framebuffer::KeepBeforeImages(bool keep) {
  if (keep && !before_.rows)
    before_.rows.reset(new std::uint8_t[Pixels::kBytes]);  // filled as rows are saved
  before_.keep = keep;
}

// Rows already written since ClearDirty keep what they saved; the clean ones
// go in runs, each in one copy.
void Framebuffer::SaveBefore(int y1, int y2) {
  for (int y = y1; y <= y2;) {
    if (RowDirty(y)) {
      ++y;
      continue;
    }
    const int first = y;
    while (y <= y2 && !RowDirty(y))
      ++y;
    const std::size_t offset = static_cast<std::size_t>(first) * kScreenWidth;
    std::memcpy(before_.rows.get() + offset, pixels_.data() + offset,
                static_cast<std::size_t>(y - first) * kScreenWidth);
  }
}

void Framebuffer::MarkRowBits(int y, unsigned rows) {
  // Row y + r changed for each bit r of rows (eight at most, all on the
  // screen; y itself may lie above it). One or two words take them at once.
  if (rows == 0) return;
  const int skip = std::countr_zero(rows);
  const auto first = static_cast<unsigned>(y + skip);
  const std::uint64_t bits = rows >> skip;
  const unsigned word = first / 64, shift = first % 64;
  dirty_[word] |= bits << shift;
  if (shift > 56 && word + 1 < dirty_.size()) dirty_[word + 1] |= bits >> (64 - shift);
}

void Framebuffer::MarkRows(int y1, int y2) {
  // Whole words at once: the bits from y1 % 64 up in the first word, up to
  // y2 % 64 in the last.
  for (int word = y1 / 64; word <= y2 / 64; ++word) {
    const int from = std::max(y1 - word * 64, 0), to = std::min(y2 - word * 64, 63);
    const std::uint64_t upto = to == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (to + 1)) - 1;
    dirty_[static_cast<std::size_t>(word)] |= upto & ~((std::uint64_t{1} << from) - 1);
  }
}

void Framebuffer::Bar(int x1, int y1, int x2, int y2) {
  if (x2 < x1 || y2 < y1) return;
  const Span s = ClipToScreen(x1, y1, x2, y2);
  if (s.Empty()) return;
  const auto left = static_cast<int>(s.x1), right = static_cast<int>(s.x2);
  const auto top = static_cast<int>(s.y1), bottom = static_cast<int>(s.y2);
  const auto width = static_cast<std::size_t>(right - left + 1);
  const FillPattern& pattern = kFillPatterns[static_cast<std::size_t>(fill_pattern_)];
  const auto ink = static_cast<std::uint8_t>(fill_color_);
  Writing(top, bottom);
  MarkRows(top, bottom);

  // A pattern of whole rows across the whole screen is one fill.
  const bool solid = std::all_of(pattern.begin(), pattern.end(), [](auto b) { return b == 0xFF; });
  const bool empty = std::all_of(pattern.begin(), pattern.end(), [](auto b) { return b == 0; });
  if ((solid || empty) && width == kScreenWidth) {
    std::memset(MutableRow(top), solid ? ink : 0,
                static_cast<std::size_t>(bottom - top + 1) * kScreenWidth);
    return;
  }

  // Otherwise row by row: a fill where the pattern's row is all set or all
  // clear, else a copy from that pattern row drawn out once over the bar's
  // columns (whole 8-pixel cells, as the pattern lies on the screen grid).
  alignas(8) std::uint8_t drawn[8][kScreenWidth];
  unsigned prepared = 0;
  const int cells_from = left & ~7;
  for (int y = top; y <= bottom; ++y) {
    const auto r = static_cast<std::size_t>(y & 7);
    const std::uint8_t bits = pattern[r];
    std::uint8_t* out = MutableRow(y) + left;
    if (bits == 0xFF || bits == 0) {
      FillRun(out, bits ? ink : 0, width);
      continue;
    }
    if (!(prepared & (1u << r))) {
      std::uint8_t cell[8];
      for (int i = 0; i < 8; ++i)
        cell[i] = ((bits >> (7 - i)) & 1) ? ink : 0;
      for (int x = cells_from; x <= right; x += 8)
        std::memcpy(&drawn[r][x], cell, sizeof cell);
      prepared |= 1u << r;
    }
    CopyRun(out, &drawn[r][left], width);
  }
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
  if (ay == by) {
    HorizontalRun(ax, bx, ay, skipped);
    return;
  }
  if (ax == bx) {
    VerticalRun(ax, ay, by, skipped);
    return;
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

void Framebuffer::HorizontalRun(std::int64_t from, std::int64_t to, std::int64_t y,
                                std::int64_t index) {
  if (y < 0 || y >= kScreenHeight) return;
  const std::int64_t x1 = std::max<std::int64_t>(std::min(from, to), 0);
  const std::int64_t x2 = std::min<std::int64_t>(std::max(from, to), kScreenWidth - 1);
  if (x2 < x1) return;
  Writing(static_cast<int>(y), static_cast<int>(y));
  std::uint8_t* row = MutableRow(static_cast<int>(y));
  const auto ink = static_cast<std::uint8_t>(color_);
  if (line_mask_ == 0xFFFF) {
    FillRun(row + x1, ink, static_cast<std::size_t>(x2 - x1 + 1));
    MarkRow(y);
    return;
  }
  bool any = false;
  for (std::int64_t x = x1; x <= x2; ++x) {
    const std::int64_t i = index + (x > from ? x - from : from - x);
    if ((line_mask_ >> (15 - (i & 15))) & 1) {
      row[x] = ink;
      any = true;
    }
  }
  if (any) MarkRow(y);
}

void Framebuffer::VerticalRun(std::int64_t x, std::int64_t from, std::int64_t to,
                              std::int64_t index) {
  if (x < 0 || x >= kScreenWidth) return;
  const std::int64_t y1 = std::max<std::int64_t>(std::min(from, to), 0);
  const std::int64_t y2 = std::min<std::int64_t>(std::max(from, to), kScreenHeight - 1);
  if (y2 < y1) return;
  Writing(static_cast<int>(y1), static_cast<int>(y2));
  std::uint8_t* pixel = MutableRow(static_cast<int>(y1)) + x;
  const auto ink = static_cast<std::uint8_t>(color_);
  if (line_mask_ == 0xFFFF) {
    for (std::int64_t y = y1; y <= y2; ++y, pixel += kScreenWidth)
      *pixel = ink;
    MarkRows(static_cast<int>(y1), static_cast<int>(y2));
    return;
  }
  for (std::int64_t y = y1; y <= y2; ++y, pixel += kScreenWidth) {
    const std::int64_t i = index + (y > from ? y - from : from - y);
    if ((line_mask_ >> (15 - (i & 15))) & 1) {
      *pixel = ink;
      MarkRow(y);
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
  if (text_direction_ == 0) {
    DrawTextAcross(x, y, text);
  } else {
    DrawTextUpwards(x, y, text);
  }
}

void Framebuffer::DrawTextAcross(int x, int y, std::string_view text) {
  // The glyph rows on the screen: first..last.
  const std::int64_t first_row = std::max<std::int64_t>(0, -std::int64_t{y});
  const std::int64_t last_row =
      std::min<std::int64_t>(kGlyphSize - 1, std::int64_t{kScreenHeight} - 1 - y);
  if (first_row > last_row) return;
  const auto first = static_cast<int>(first_row), last = static_cast<int>(last_row);
  Writing(y + first, y + last);
  const std::uint64_t ink = 0x0101010101010101u * static_cast<std::uint8_t>(color_);
  unsigned painted = 0;  // bit r: the glyph row r was painted somewhere
  std::int64_t gx = x;
  for (char c : text) {
    if (gx >= kScreenWidth) break;
    if (gx > -kGlyphSize) {
      const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(c));
      if (gx >= 0 && gx <= kScreenWidth - kGlyphSize) {
        // A glyph row is eight bytes of the screen row: the ink goes in
        // where the glyph's bits are set, the rest stays.
        std::uint8_t* at = MutableRow(y + first) + gx;  // glyph row `first`
        if (first == 0 && last == kGlyphSize - 1) {
          for (std::size_t r = 0; r < kGlyphSize; ++r)
            InkWord(at + r * kScreenWidth, kByteMasks[glyph[r]], ink);
        } else {
          for (int r = first; r <= last; ++r, at += kScreenWidth)
            InkWord(at, kByteMasks[glyph[static_cast<std::size_t>(r)]], ink);
        }
        painted |= RowsWithInk(glyph);
      } else {
        // Cut by the left or right edge: only the columns on the screen.
        const auto c0 = static_cast<int>(std::max<std::int64_t>(0, -gx));
        const auto c1 =
            static_cast<int>(std::min<std::int64_t>(kGlyphSize - 1, kScreenWidth - 1 - gx));
        const unsigned on_screen = (0xFFu >> c0) & (0xFFu << (7 - c1));
        for (int r = first; r <= last; ++r) {
          const unsigned bits = glyph[static_cast<std::size_t>(r)] & on_screen;
          if (bits == 0) continue;
          std::uint8_t* row = MutableRow(y + r);
          for (int col = c0; col <= c1; ++col) {
            if ((bits >> (7 - col)) & 1) row[gx + col] = static_cast<std::uint8_t>(color_);
          }
          painted |= 1u << r;
        }
      }
    }
    gx += kGlyphSize;
  }
  MarkRowBits(y, painted & (0xFFu << first) & (0xFFu >> (kGlyphSize - 1 - last)));
}

void Framebuffer::DrawTextUpwards(int x, int y, std::string_view text) {
  // Turned a quarter turn counter-clockwise, the glyph's pixel (c, r) lands
  // at (x - 7 + r, top + 7 - c): its top row becomes the left column, read
  // from the bottom up.
  const std::int64_t r0 = std::max<std::int64_t>(0, 7 - std::int64_t{x});
  const std::int64_t r1 = std::min<std::int64_t>(7, kScreenWidth - 1 + 7 - std::int64_t{x});
  if (r0 > r1) return;
  const auto ink = static_cast<std::uint8_t>(color_);
  std::int64_t top = y;
  for (char ch : text) {
    if (top + kGlyphSize <= 0) break;
    const std::int64_t c0 = std::max<std::int64_t>(0, top + 7 - (kScreenHeight - 1));
    const std::int64_t c1 = std::min<std::int64_t>(7, top + 7);
    if (c0 <= c1) {
      const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(ch));
      Writing(static_cast<int>(top + 7 - c1), static_cast<int>(top + 7 - c0));
      unsigned painted = 0;  // bit c: the glyph column c was painted somewhere
      for (std::int64_t r = r0; r <= r1; ++r) {
        const unsigned bits = glyph[static_cast<std::size_t>(r)];
        const std::int64_t px = x - 7 + r;
        for (std::int64_t c = c0; c <= c1; ++c) {
          if (!((bits >> (7 - c)) & 1)) continue;
          MutableRow(static_cast<int>(top + 7 - c))[px] = ink;
          painted |= 1u << c;
        }
      }
      for (std::int64_t c = c0; c <= c1; ++c) {
        if ((painted >> c) & 1) MarkRow(static_cast<int>(top + 7 - c));
      }
    }
    top -= kGlyphSize;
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
  auto pack = PackRow;
#if GUIKIT_PIXELS_AVX2
  if (Wide()) pack = PackRowWide;
#endif
  for (int r = 0; r < header.clip_height; ++r) {
    pack(Row(static_cast<int>(s.y1) + r) + s.x1, static_cast<std::size_t>(header.clip_width),
         out + static_cast<std::size_t>(r) * row_bytes);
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
  // The image's rows and columns that land on the screen.
  const std::int64_t left = std::int64_t{x} + header.clip_x, top = std::int64_t{y} + header.clip_y;
  const std::int64_t r0 = std::max<std::int64_t>(0, -top);
  const std::int64_t r1 = std::min<std::int64_t>(header.clip_height - 1, kScreenHeight - 1 - top);
  const std::int64_t c0 = std::max<std::int64_t>(0, -left);
  const std::int64_t c1 = std::min<std::int64_t>(header.clip_width - 1, kScreenWidth - 1 - left);
  if (r0 > r1 || c0 > c1) return;
  const bool wide = Wide();
  Writing(static_cast<int>(top + r0), static_cast<int>(top + r1));
  auto put = [&](auto unpack) {
    for (std::int64_t r = r0; r <= r1; ++r) {
      unpack(in + static_cast<std::size_t>(r) * row_bytes, static_cast<std::size_t>(c0),
             static_cast<std::size_t>(c1 - c0 + 1),
             MutableRow(static_cast<int>(top + r)) + left + c0, wide);
    }
  };
  switch (mode) {
    case 1:
      put(UnpackRow<1>);
      break;
    case 2:
      put(UnpackRow<2>);
      break;
    case 3:
      put(UnpackRow<3>);
      break;
    case 4:
      put(UnpackRow<4>);
      break;
    default:
      put(UnpackRow<0>);
      break;
  }
  MarkRows(static_cast<int>(top + r0), static_cast<int>(top + r1));
}

}  // namespace guikit::platform
