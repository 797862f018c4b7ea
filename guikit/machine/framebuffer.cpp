#include "guikit/machine/framebuffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// GUIKIT_PORTABLE_PIXELS leaves out the vector paths, to try the plain ones.
#if defined(__SSE2__) && !defined(GUIKIT_PORTABLE_PIXELS)
#include <emmintrin.h>
#define GUIKIT_PIXELS_SSE2 1
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(GUIKIT_PORTABLE_PIXELS)
#define GUIKIT_MOVE_AVX2 1
#endif

#include "guikit/machine/font.h"
#include "guikit/machine/patterns.h"

namespace guikit::platform {
namespace {

// The header of a screen image. The image keeps only the part of the
// rectangle that lies on the screen: clip_* place that part inside the
// rectangle. Pixels follow as the screen stores them, each row starting on a
// byte with the part's left pixel, a last half byte left over being 0.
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

// Fills and copies of whole bytes within a row go to the C library, whose
// routines suit the processor. The length is hidden from the compiler:
// knowing that a row holds at most 320 bytes, it would otherwise expand the
// call into string instructions, which are slow to start on short runs.
std::size_t Unbounded(std::size_t n) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm("" : "+r"(n));
#endif
  return n;
}

// Pixel x of a stored row, and putting one there.
std::uint8_t PixelOf(const std::uint8_t* row, std::size_t x) {
  const std::uint8_t b = row[x / 2];
  return (x & 1) ? b & 0x0F : b >> 4;
}

void SetPixel(std::uint8_t* row, std::size_t x, std::uint8_t color) {
  std::uint8_t& b = row[x / 2];
  b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | color)
              : static_cast<std::uint8_t>((b & 0x0F) | color << 4);
}

// A byte with the halves the mask selects taken from v.
std::uint8_t Blend(std::uint8_t old, std::uint8_t v, std::uint8_t mask) {
  return static_cast<std::uint8_t>((old & ~mask) | (v & mask));
}

// The bytes a run of `count` pixels from pixel x lies in, first to last, and
// the mask of the halves of each end byte that belong to it. The bytes
// between the two ends belong to it whole.
struct ByteRun {
  ByteRun(std::size_t x, std::size_t count)
      : first(x / 2),
        last((x + count - 1) / 2),
        first_mask((x & 1) ? 0x0F : 0xFF),
        last_mask(((x + count - 1) & 1) ? 0xFF : 0xF0) {}
  std::size_t Between() const { return last - first - 1; }  // when last > first
  std::size_t first, last;
  std::uint8_t first_mask, last_mask;
};

// The run's pixels of a row set to `both` (a colour in each half).
void FillRun(std::uint8_t* row, const ByteRun& run, std::uint8_t both) {
  if (run.first == run.last) {
    row[run.first] = Blend(row[run.first], both, run.first_mask & run.last_mask);
    return;
  }
  row[run.first] = Blend(row[run.first], both, run.first_mask);
  row[run.last] = Blend(row[run.last], both, run.last_mask);
  std::memset(row + run.first + 1, both, Unbounded(run.Between()));
}

// Pixels x .. x + count - 1 of a row in one colour; count > 0.
void FillPixels(std::uint8_t* row, std::size_t x, std::size_t count, std::uint8_t color) {
  FillRun(row, ByteRun(x, count), static_cast<std::uint8_t>(color * 0x11));
}

// The halves of the eight stored bytes from run.first that belong to a run
// of at most eight bytes, as a word loaded from there.
std::uint64_t WordMaskOf(const ByteRun& run) {
  // Byte b of the word, as loaded from memory.
  const auto shift = [](std::size_t b) {
    return std::endian::native == std::endian::little ? 8 * b : 8 * (7 - b);
  };
  const std::size_t n = run.last - run.first + 1;
  std::uint64_t mask = 0;
  if constexpr (std::endian::native == std::endian::little) {
    mask = n == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
  } else {
    mask = n == 8 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> (8 * n));
  }
  mask &= ~(std::uint64_t{static_cast<std::uint8_t>(~run.first_mask)} << shift(0));
  mask &= ~(std::uint64_t{static_cast<std::uint8_t>(~run.last_mask)} << shift(n - 1));
  return mask;
}

// The run's pixels of the row `in` copied to the same place of the row `out`.
void CopyRun(std::uint8_t* out, const std::uint8_t* in, const ByteRun& run) {
  if (run.first == run.last) {
    out[run.first] = Blend(out[run.first], in[run.first], run.first_mask & run.last_mask);
    return;
  }
  out[run.first] = Blend(out[run.first], in[run.first], run.first_mask);
  out[run.last] = Blend(out[run.last], in[run.last], run.last_mask);
  std::memcpy(out + run.first + 1, in + run.first + 1, Unbounded(run.Between()));
}

// For each byte of glyph bits (bit 7 the leftmost), the mask of the glyph's
// eight pixels in the eight stored bytes from the one its first pixel lies
// in, as a word loaded from there: [0] for a glyph starting on a byte, [1]
// for one starting in the low half of a byte.
using HalfMasks = std::array<std::uint64_t, 256>;
constexpr std::array<HalfMasks, 2> MakeHalfMasks() {
  std::array<HalfMasks, 2> masks{};
  for (unsigned odd = 0; odd < 2; ++odd) {
    for (unsigned bits = 0; bits < 256; ++bits) {
      for (unsigned i = 0; i < 8; ++i) {
        if (!((bits >> (7 - i)) & 1)) continue;
        const unsigned at = odd + i, byte = at / 2;
        const std::uint64_t half = (at & 1) ? 0x0F : 0xF0;
        const unsigned shift =
            std::endian::native == std::endian::little ? 8 * byte : 8 * (7 - byte);
        masks[odd][bits] |= half << shift;
      }
    }
  }
  return masks;
}
constexpr std::array<HalfMasks, 2> kHalfMasks = MakeHalfMasks();

// One glyph row (bits) inked at pixel x of a row, with the eight bytes from
// the one x lies in on the row; `masks` are those for x's half, `ink` the
// colour in every half.
void InkGlyphRow(std::uint8_t* row, std::size_t x, unsigned bits, const HalfMasks& masks,
                 std::uint64_t ink) {
  std::uint8_t* at = row + x / 2;
  std::uint64_t pixels;
  std::memcpy(&pixels, at, sizeof pixels);
  pixels = (pixels & ~masks[bits]) | (ink & masks[bits]);
  std::memcpy(at, &pixels, sizeof pixels);
}

// Each fill pattern's rows turned left by t columns (bit 7 then the pixel of
// the pattern's column t), row r in byte r: [pattern][t].
using TurnedFill = std::array<std::uint64_t, 8>;
constexpr std::array<TurnedFill, kFillPatterns.size()> MakeTurnedFills() {
  std::array<TurnedFill, kFillPatterns.size()> turned{};
  for (std::size_t p = 0; p < kFillPatterns.size(); ++p) {
    for (unsigned t = 0; t < 8; ++t) {
      for (unsigned r = 0; r < 8; ++r) {
        const unsigned bits = kFillPatterns[p][r];
        const unsigned row = ((bits << t) | (bits >> (8 - t))) & 0xFF;
        turned[p][t] |= std::uint64_t{row} << (8 * r);
      }
    }
  }
  return turned;
}
constexpr auto kTurnedFills = MakeTurnedFills();

// The last pixel a glyph drawn eight bytes at a time may start at.
constexpr std::int64_t kLastWordGlyph = 2 * (std::int64_t{kScreenRowBytes} - 8) + 1;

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

// PutImage's modes, on a byte of two pixels. Each works on the two halves
// apart: the exclusive or, or, and, and the inverse of the image.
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
      return static_cast<std::uint8_t>(v ^ 0xFF);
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
      return _mm_xor_si128(v, _mm_set1_epi8(-1));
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
#endif

// Bytes `from` put on `count` bytes `to` in the mode. The copy goes to the
// C library.
template <int kMode>
void CombineBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  if constexpr (kMode == 0) {
    std::memcpy(to, from, Unbounded(count));
  } else {
    std::size_t i = 0;
#if GUIKIT_PIXELS_SSE2
    for (; i + 16 <= count; i += 16)
      Store16(to + i, Combine<kMode>(Load16(to + i), Load16(from + i)));
#endif
    for (; i < count; ++i)
      to[i] = Combine<kMode>(to[i], from[i]);
  }
}

// The same with the source half a byte on: byte i takes the low half of
// from[i] and the high half of from[i + 1].
template <int kMode>
void CombineShiftedBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  std::size_t i = 0;
#if GUIKIT_PIXELS_SSE2
  const __m128i high = _mm_set1_epi8(static_cast<char>(0xF0)), low = _mm_set1_epi8(0x0F);
  for (; i + 16 <= count; i += 16) {
    const __m128i v = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(Load16(from + i), 4), high),
                                   _mm_and_si128(_mm_srli_epi16(Load16(from + i + 1), 4), low));
    Store16(to + i, Combine<kMode>(Load16(to + i), v));
  }
#endif
  for (; i < count; ++i)
    to[i] = Combine<kMode>(to[i], static_cast<std::uint8_t>(from[i] << 4 | from[i + 1] >> 4));
}

// Puts pixels from .. from + count - 1 of the stored row `in` on pixels
// to .. to + count - 1 of the stored row `out`, in the mode; count > 0. Of
// `in` only the bytes those pixels lie in are read.
template <int kMode>
void PutPixels(std::uint8_t* out, std::size_t to, const std::uint8_t* in, std::size_t from,
               std::size_t count) {
  const ByteRun run(to, count);
  // The pixels of `in` that land on output byte b, the halves outside the
  // run taken as 0 where they would be read from beyond its ends. When the
  // halves line up, they are those of one byte of `in`, read whole.
  const bool lined_up = ((from ^ to) & 1) == 0;
  const std::ptrdiff_t offset =
      (static_cast<std::ptrdiff_t>(from) - static_cast<std::ptrdiff_t>(to)) / 2;
  auto source = [&](std::size_t b) {
    if (lined_up) return in[static_cast<std::ptrdiff_t>(b) + offset];
    std::uint8_t v = 0;
    for (std::size_t half = 0; half < 2; ++half) {
      const std::size_t x = 2 * b + half;
      if (x >= to && x < to + count)
        v = static_cast<std::uint8_t>(v | PixelOf(in, from + (x - to)) << (4 - 4 * half));
    }
    return v;
  };
  auto put_end = [&](std::size_t b, std::uint8_t mask) {
    out[b] = Blend(out[b], Combine<kMode>(out[b], source(b)), mask);
  };
  if (run.first == run.last) {
    put_end(run.first, run.first_mask & run.last_mask);
    return;
  }
  put_end(run.first, run.first_mask);
  put_end(run.last, run.last_mask);
  // The first pixel between the ends comes from pixel `at` of `in`.
  const std::size_t between = run.first + 1, at = from + (2 * between - to);
  if ((at & 1) == 0) {
    CombineBytes<kMode>(out + between, in + at / 2, run.Between());
  } else {
    CombineShiftedBytes<kMode>(out + between, in + at / 2, run.Between());
  }
}

// PutPixels on `rows` rows, each a pitch after the one before.
template <int kMode>
void PutRows(std::uint8_t* out, std::size_t out_pitch, std::size_t to, const std::uint8_t* in,
             std::size_t in_pitch, std::size_t from, std::size_t count, std::size_t rows) {
  // Whole rows on both sides, one after another in memory: one copy.
  if constexpr (kMode == 0) {
    if (to == 0 && from == 0 && count == kScreenWidth && out_pitch == kScreenRowBytes &&
        in_pitch == kScreenRowBytes) {
      std::memcpy(out, in, rows * kScreenRowBytes);
      return;
    }
  }
  for (std::size_t r = 0; r < rows; ++r, out += out_pitch, in += in_pitch)
    PutPixels<kMode>(out, to, in, from, count);
}

// The places and column runs of a move under an image (see MoveUnder).
struct MoveGeometry {
  int x, y, dx, dy, w, h;
  std::size_t rb, left_out, out_count, left_in, in_count;
};

// A run of pixels c .. c + n - 1 (none when n is 0), with the bytes and
// halves it covers in a row whose pixel 0 starts a byte.
struct PixelRun {
  PixelRun(std::size_t first, std::size_t count)
      : c(first), n(count), bytes(first, count == 0 ? 1 : count) {
    // The bytes it covers whole, lo .. hi (none when hi < lo), and the end
    // bytes it covers a half of.
    const bool one = bytes.first == bytes.last;
    const std::uint8_t first_mask = one ? bytes.first_mask & bytes.last_mask : bytes.first_mask;
    half_first = first_mask != 0xFF;
    half_last = !one && bytes.last_mask != 0xFF;
    lo = bytes.first + (half_first ? 1 : 0);
    hi = bytes.last + 1 - (half_last || (one && half_first) ? 1 : 0);
    first_mask_ = first_mask;
  }
  std::size_t c, n;
  ByteRun bytes;
  std::size_t lo = 0, hi = 0;  // whole bytes lo .. hi - 1
  bool half_first = false, half_last = false;
  std::uint8_t first_mask_ = 0xFF;
};

// The run of the row `in` from pixel `from` put on the row `out` from pixel
// `to`.
[[gnu::always_inline]] inline void CopyPixels(std::uint8_t* out, std::size_t to,
                                              const std::uint8_t* in, std::size_t from,
                                              const PixelRun& run) {
  if (run.n == 0) return;
  PutPixels<0>(out, to + run.c, in, from + run.c, run.n);
}

// MoveUnder's work on the stored rows of the screen, the image's pixels and
// a scratch image of the same layout, for any place and move.
void MoveRowsUnder(std::uint8_t* screen, std::uint8_t* data, std::uint8_t* aside,
                   std::uint8_t* row_copy, const MoveGeometry& g) {
  const auto width = static_cast<std::size_t>(g.w);
  const auto sx = static_cast<std::size_t>(g.x), snx = static_cast<std::size_t>(g.x + g.dx);
  const int ny = g.y + g.dy;
  const PixelRun whole(0, width), out_run(g.left_out, g.out_count),
      uncovered(g.dx > 0 ? g.in_count : 0, g.out_count);
  const auto image_row = [&](int r) { return data + static_cast<std::size_t>(r) * g.rb; };
  const auto aside_row = [&](int r) { return aside + static_cast<std::size_t>(r) * g.rb; };
  const auto screen_row = [&](int y) {
    return screen + static_cast<std::size_t>(y) * kScreenRowBytes;
  };
  // Image row r (the old place's screen row y + r) lies in the new place's
  // rows when 0 <= r - dy < h.
  const auto in_new_rows = [&](int r) { return r - g.dy >= 0 && r - g.dy < g.h; };

  for (int r = 0; r < g.h; ++r) {
    if (!in_new_rows(r)) {
      std::memcpy(aside_row(r), image_row(r), g.rb);
    } else {
      CopyPixels(aside_row(r), 0, image_row(r), 0, out_run);
    }
  }
  for (int i = 0; i < g.h; ++i) {
    const int r = g.dy >= 0 ? i : g.h - 1 - i;  // the new image row
    std::uint8_t* at = image_row(r);
    const std::uint8_t* beneath = screen_row(ny + r);
    const int from = r + g.dy;
    if (from < 0 || from >= g.h || g.in_count == 0) {
      CopyPixels(at, 0, beneath, snx, whole);
      continue;
    }
    const std::uint8_t* source = image_row(from);
    if (from == r) source = static_cast<const std::uint8_t*>(std::memcpy(row_copy, at, g.rb));
    // Pixel c of the new row is pixel c + dx of the old one.
    PutPixels<0>(at, g.left_in, source, g.left_in + static_cast<std::size_t>(g.dx), g.in_count);
    CopyPixels(at, 0, beneath, snx, uncovered);
  }
  for (int i = 0; i < g.h; ++i) {
    const int r = g.dy > 0 ? g.h - 1 - i : i;
    const std::uint8_t* source = screen_row(g.y + r);
    if (g.dy == 0)
      source = static_cast<const std::uint8_t*>(std::memcpy(row_copy, source, kScreenRowBytes));
    CopyPixels(screen_row(ny + r), snx, source, sx, whole);
  }
  for (int r = 0; r < g.h; ++r) {
    CopyPixels(screen_row(g.y + r), sx, aside_row(r), 0, in_new_rows(r) ? out_run : whole);
  }
}

// n bytes, sizeof(Word) <= n <= 2 * sizeof(Word), copied as their first
// and their last Word, which may overlap.
template <typename Word>
[[gnu::always_inline]] inline void CopyEnds(std::uint8_t* to, const std::uint8_t* from,
                                            std::size_t n) {
  Word first, last;
  std::memcpy(&first, from, sizeof first);
  std::memcpy(&last, from + n - sizeof last, sizeof last);
  std::memcpy(to, &first, sizeof first);
  std::memcpy(to + n - sizeof last, &last, sizeof last);
}

// A copy of n bytes between places that do not overlap. The short runs a
// move's strips are made of are copied with two loads and two stores that
// may overlap each other, which costs less than a call.
[[gnu::always_inline]] inline void CopyShort(std::uint8_t* to, const std::uint8_t* from,
                                             std::size_t n) {
  // A drag's strips are a few bytes: those sizes are tried first.
  if (n < 4) {
    if (n >= 2) {
      CopyEnds<std::uint16_t>(to, from, n);
    } else if (n > 0) {
      to[0] = from[0];
    }
  } else if (n < 8) {
    CopyEnds<std::uint32_t>(to, from, n);
  } else if (n < 16) {
    CopyEnds<std::uint64_t>(to, from, n);
  } else {
    std::memmove(to, from, Unbounded(n));
  }
}

// A copy of n bytes between places that do not overlap, inline: a window's
// rows are a hundred bytes or so, for which a call costs as much as the
// copy. Runs of kChunk bytes and more go kChunk at a time, the last kChunk
// read first and stored last, overlapping the one before; a function built
// for wider registers copies in wider chunks.
template <std::size_t kChunk>
[[gnu::always_inline]] inline void CopyBytes(std::uint8_t* to, const std::uint8_t* from,
                                             std::size_t n) {
  using Chunk [[gnu::vector_size(kChunk)]] = std::uint8_t;
  if (n >= kChunk) {
    Chunk last, next;
    std::memcpy(&last, from + (n - kChunk), kChunk);
    for (std::size_t i = 0; i + kChunk < n; i += kChunk) {
      std::memcpy(&next, from + i, kChunk);
      std::memcpy(to + i, &next, kChunk);
    }
    std::memcpy(to + (n - kChunk), &last, kChunk);
    return;
  }
  if constexpr (kChunk > 16) {
    if (n >= 16) {
      CopyBytes<16>(to, from, n);
      return;
    }
  }
  CopyShort(to, from, n);
}

// The places of a move under an image that lies on the screen's bytes and
// overlaps its old place: `n` whole bytes a row from byte `bx` of rows
// y .. y + h - 1 (and, when kHalf, a last byte of which only the high half
// is the picture's), moved by `bdx` bytes and `dy` rows, |bdx| < n and
// |dy| < h; the image's rows `pitch` apart.
struct ByteMove {
  std::uint8_t* screen;
  std::uint8_t* data;
  std::size_t pitch, bx;
  int y, bdx, dy;
  std::size_t n;
  int h;
};

// Half bytes of the last column: the picture's pixel is the high half.
constexpr std::uint8_t kHigh = 0xF0, kLow = 0x0F;

// First the image sets aside what it held of the place left behind (a
// strip a row, whole rows for the rows the new place leaves) and shifts
// its own pixels by the move with one memmove over its contiguous rows
// (what lands in the strips is overwritten later). Then a pass over the
// screen's rows, each in the order that reads it before the picture lands
// on it: the image takes what the new row newly covers, the picture moves
// to the new row and the old row gets back what was set aside. `aside`
// holds 2 * pitch bytes a row.
template <std::size_t kChunk, bool kHalf>
[[gnu::always_inline]] inline void MoveOverlapping(const ByteMove& m, std::uint8_t* aside) {
  // Copied out of `m`: the bytes stored below could alias it.
  std::uint8_t* const screen = m.screen;
  std::uint8_t* const data = m.data;
  const std::size_t n = m.n, pitch = m.pitch, bx = m.bx;
  const int bdx = m.bdx, y = m.y;
  const std::size_t out = static_cast<std::size_t>(std::abs(bdx)), in = n - out;
  // Where they start: the whole bytes of an old row that the new place
  // leaves, and those of a new row that the old place covered.
  const std::size_t left_out = bdx > 0 ? 0 : in, left_in = bdx < 0 ? out : 0;
  // A move to the left leaves the last column behind too.
  const bool half_out = kHalf && bdx < 0;
  const std::size_t strip = out + (half_out ? 1 : 0);
  const int h = m.h, dy = m.dy, ady = std::abs(dy);
  const std::size_t nbx = bx + static_cast<std::size_t>(static_cast<std::ptrdiff_t>(bdx));
  const auto screen_row = [&](int row) {
    return screen + static_cast<std::size_t>(row) * kScreenRowBytes;
  };
  const auto image_row = [&](int r) { return data + static_cast<std::size_t>(r) * pitch; };
  // Image rows r whose old place's row y + r the new place leaves, |dy| of
  // them from `first_left`.
  const int first_left = dy > 0 ? 0 : h - ady;
  std::uint8_t* const left_rows = aside + static_cast<std::size_t>(h) * strip;

  for (int r = 0; r < h; ++r)
    CopyShort(aside + static_cast<std::size_t>(r) * strip, image_row(r) + left_out, strip);
  for (int i = 0; i < ady; ++i)
    CopyBytes<kChunk>(left_rows + static_cast<std::size_t>(i) * pitch, image_row(first_left + i),
                      pitch);

  // New row r of the image is old row r + dy shifted by bdx: on the
  // contiguous rows, one move of every byte by dy rows and bdx bytes. With
  // a last column, byte `in` of a new row gets the old row's last byte too:
  // the old picture's last pixel covered its high half.
  const int kept_from = dy > 0 ? 0 : ady;
  std::uint8_t* const to = image_row(kept_from) + left_in;
  std::memmove(to, to + static_cast<std::ptrdiff_t>(dy) * static_cast<std::ptrdiff_t>(pitch) + bdx,
               static_cast<std::size_t>(h - ady - 1) * pitch + in + (kHalf ? 1 : 0));

  for (int i = 0; i < h; ++i) {
    const int r = dy > 0 ? h - 1 - i : i;
    std::uint8_t* at = image_row(r);
    std::uint8_t* old_row = screen_row(y + r) + bx;
    std::uint8_t* new_row = screen_row(y + dy + r) + nbx;
    // What the new row covers that the old place did not: all of it in a
    // row the old place's rows do not reach.
    if (r + dy < 0 || r + dy >= h) {
      CopyBytes<kChunk>(at, new_row, n);
      if constexpr (kHalf) at[n] = new_row[n] & kHigh;
    } else if constexpr (kHalf) {
      if (bdx > 0) {
        // Byte `in`: its high half was the old picture's last pixel.
        const std::uint8_t covered = at[in] & kHigh;
        CopyShort(at + in, new_row + in, out);
        at[in] = static_cast<std::uint8_t>(covered | (new_row[in] & kLow));
        at[n] = new_row[n] & kHigh;
      } else {
        CopyShort(at, new_row, out);
        at[n] &= kHigh;
      }
    } else {
      const std::size_t uncovered = bdx > 0 ? in : 0;
      CopyShort(at + uncovered, new_row + uncovered, out);
    }

    [[maybe_unused]] const std::uint8_t column = old_row[kHalf ? n : 0] & kHigh;
    if (dy == 0) {
      std::memmove(new_row, old_row, Unbounded(n));
    } else {
      CopyBytes<kChunk>(new_row, old_row, n);
    }
    // The old row gets back the strip the new place leaves, or all of it.
    // Along a row (dy 0) the new row's last column shares a byte with the
    // strip, so it goes in after.
    if (r - dy >= 0 && r - dy < h) {
      const std::uint8_t* back = aside + static_cast<std::size_t>(r) * strip;
      CopyShort(old_row + left_out, back, out);
      if constexpr (kHalf)
        if (half_out) old_row[n] = static_cast<std::uint8_t>((old_row[n] & kLow) | back[out]);
    } else {
      const std::uint8_t* back = left_rows + static_cast<std::size_t>(r - first_left) * pitch;
      CopyBytes<kChunk>(old_row, back, n);
      if constexpr (kHalf) old_row[n] = static_cast<std::uint8_t>((old_row[n] & kLow) | back[n]);
    }
    if constexpr (kHalf) new_row[n] = static_cast<std::uint8_t>((new_row[n] & kLow) | column);
  }
}

// MoveOverlapping for any processor, and for one with 256-bit registers,
// picked once by what the processor has.
void MovePlain(const ByteMove& m, std::uint8_t* aside, bool half) {
  if (half) {
    MoveOverlapping<16, true>(m, aside);
  } else {
    MoveOverlapping<16, false>(m, aside);
  }
}

#if GUIKIT_MOVE_AVX2
__attribute__((target("avx2"))) void MoveWide(const ByteMove& m, std::uint8_t* aside, bool half) {
  if (half) {
    MoveOverlapping<32, true>(m, aside);
  } else {
    MoveOverlapping<32, false>(m, aside);
  }
}
#endif

using MoveBytes = void (*)(const ByteMove&, std::uint8_t*, bool);

MoveBytes PickMoveBytes() {
#if GUIKIT_MOVE_AVX2
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return MoveWide;
#endif
  return MovePlain;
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
  text_font_ = 0;
  text_size_ = 0;
}

std::uint8_t Framebuffer::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  return PixelOf(PackedRow(y), static_cast<std::size_t>(x));
}

void Framebuffer::PutPixel(int x, int y, int color) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  Plot(x, y, color & kMaxColor);
}

void Framebuffer::Plot(int x, int y, int color) {
  Writing(y, y);
  SetPixel(MutableRow(y), static_cast<std::size_t>(x), static_cast<std::uint8_t>(color));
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

void Framebuffer::SetTextStyle(int font, int direction, int size) {
  text_direction_ = direction == 1 ? 1 : 0;
  text_font_ = font;
  text_size_ = size;
}

// Row by row on the stored bytes. The image's rows of the place left behind
// go aside first; then the image takes, at its new place, its own pixels
// where the old place overlaps and the screen's elsewhere; then the picture
// moves, and what it uncovered gets the rows set aside. Rows are walked in
// the order that reads each before it is overwritten; a row read and
// written in place goes through a copy.
bool Framebuffer::MoveUnder(void* image, int x, int y, int dx, int dy) {
  if (image == nullptr) return false;
  ImageHeader header;
  auto* data = static_cast<std::uint8_t*>(image);
  std::memcpy(&header, data, sizeof header);
  const int w = header.width, h = header.height;
  if (header.magic != kImageMagic || w <= 0 || h <= 0 || header.clip_x != 0 || header.clip_y != 0 ||
      header.clip_width != w || header.clip_height != h)
    return false;
  auto on_screen = [w, h](std::int64_t left, std::int64_t top) {
    return left >= 0 && top >= 0 && left + w <= kScreenWidth && top + h <= kScreenHeight;
  };
  if (!on_screen(x, y) || !on_screen(std::int64_t{x} + dx, std::int64_t{y} + dy)) return false;
  data += sizeof header;
  const std::size_t rb = RowBytes(w);
  const auto width = static_cast<std::size_t>(w);
  const int ny = y + dy;
  Writing(y, y + h - 1);
  Writing(ny, ny + h - 1);
  // Image row r (and the old place's screen row y + r) lies in the new
  // place's rows when 0 <= r - dy < h; its columns outside the new place are
  // then those from `left_out`, `out_count` of them.
  const std::size_t out_count =
      std::min<std::size_t>(static_cast<std::size_t>(std::abs(dx)), width);
  const std::size_t left_out = dx > 0 ? 0 : width - out_count;
  // Columns of the new place that the old one covers: from `left_in`,
  // `in_count` of them (none when they do not meet).
  const std::size_t in_count = width - out_count;
  const std::size_t left_in = dx < 0 ? out_count : 0;
  thread_local std::vector<std::uint8_t> aside;
  if (aside.size() < 2 * rb * static_cast<std::size_t>(h))
    aside.resize(2 * rb * static_cast<std::size_t>(h));
  std::uint8_t row_copy[kScreenRowBytes];

  const MoveGeometry g{x, y, dx, dy, w, h, rb, left_out, out_count, left_in, in_count};
  std::uint8_t* screen = pixels_.data();
  const std::size_t whole = width / 2;
  const auto bdx = dx / 2;
  if (x % 2 == 0 && dx % 2 == 0 && static_cast<std::size_t>(std::abs(bdx)) < whole &&
      std::abs(dy) < h) {
    // The columns lie on the screen's bytes and the places overlap: the
    // common drag step.
    static const MoveBytes move_bytes = PickMoveBytes();
    move_bytes({screen, data, rb, static_cast<std::size_t>(x / 2), y, bdx, dy, whole, h},
               aside.data(), width % 2 != 0);
  } else {
    MoveRowsUnder(screen, data, aside.data(), row_copy, g);
  }
  MarkRows(y, y + h - 1);
  MarkRows(ny, ny + h - 1);
  return true;
}

Framebuffer::Settings Framebuffer::GetSettings() const {
  return {color_, fill_pattern_, fill_color_, line_mask_, text_direction_, text_font_, text_size_};
}

void Framebuffer::SetSettings(const Settings& settings) {
  color_ = settings.color;
  fill_pattern_ = settings.fill_pattern;
  fill_color_ = settings.fill_color;
  line_mask_ = settings.line_mask;
  text_direction_ = settings.text_direction;
  text_font_ = settings.text_font;
  text_size_ = settings.text_size;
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
    const std::size_t offset = static_cast<std::size_t>(first) * kScreenRowBytes;
    std::memcpy(before_.rows.get() + offset, pixels_.data() + offset,
                static_cast<std::size_t>(y - first) * kScreenRowBytes);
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
  // y2 % 64 in the last; most runs (a text row, a control) lie in one word.
  const auto first = static_cast<unsigned>(y1), last = static_cast<unsigned>(y2);
  const unsigned first_word = first / 64, last_word = last / 64;
  const std::uint64_t from_first = ~std::uint64_t{0} << (first % 64);
  const std::uint64_t to_last = ~std::uint64_t{0} >> (63 - last % 64);
  if (first_word == last_word) {
    dirty_[first_word] |= from_first & to_last;
    return;
  }
  dirty_[first_word] |= from_first;
  for (unsigned word = first_word + 1; word < last_word; ++word)
    dirty_[word] = ~std::uint64_t{0};
  dirty_[last_word] |= to_last;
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
  const auto inks = static_cast<std::uint8_t>(ink * 0x11);  // in both halves of a byte
  Writing(top, bottom);
  MarkRows(top, bottom);

  // A pattern of whole rows across the whole screen is one fill.
  std::uint64_t pattern_rows;
  std::memcpy(&pattern_rows, pattern.data(), sizeof pattern_rows);
  const bool solid = pattern_rows == ~std::uint64_t{0}, empty = pattern_rows == 0;
  if ((solid || empty) && width == kScreenWidth) {
    std::memset(MutableRow(top), solid ? inks : 0,
                static_cast<std::size_t>(bottom - top + 1) * kScreenRowBytes);
    return;
  }

  // A narrow bar (a text cell, say) in a pattern of whole rows: each row is
  // one word of eight stored bytes, blended with the run's mask, when that
  // word stays on the row.
  const ByteRun run(static_cast<std::size_t>(left), width);
  if ((solid || empty) && run.last - run.first < 8 && run.first + 8 <= kScreenRowBytes) {
    const std::uint64_t mask = WordMaskOf(run);
    const std::uint64_t inks_word = solid ? 0x0101010101010101u * inks : 0;
    std::uint8_t* out = MutableRow(top) + run.first;
    for (int y = top; y <= bottom; ++y, out += kScreenRowBytes) {
      std::uint64_t pixels;
      std::memcpy(&pixels, out, sizeof pixels);
      pixels = (pixels & ~mask) | (inks_word & mask);
      std::memcpy(out, &pixels, sizeof pixels);
    }
    return;
  }

  // Otherwise row by row: a fill where the pattern's row is all set or all
  // clear, else a copy from that pattern row drawn out once over the bar's
  // columns (whole 8-pixel cells of four bytes, as the pattern lies on the
  // screen grid).
  alignas(8) std::uint8_t drawn[8][kScreenRowBytes];
  unsigned prepared = 0;
  const auto cells_from = static_cast<std::size_t>(left / 8 * 4);
  const auto cells_to = static_cast<std::size_t>(right / 2);
  // Across the whole screen the rows lie one after another: once the
  // pattern's eight rows are drawn, the rest are copies of whole periods.
  const int last = width == kScreenWidth ? std::min(bottom, top + 7) : bottom;
  for (int y = top; y <= last; ++y) {
    const auto r = static_cast<std::size_t>(y & 7);
    const std::uint8_t bits = pattern[r];
    std::uint8_t* out = MutableRow(y);
    if (bits == 0xFF || bits == 0) {
      FillRun(out, run, bits ? inks : 0);
      continue;
    }
    if (!(prepared & (1u << r))) {
      std::uint8_t cell[4];
      for (int i = 0; i < 4; ++i) {
        const unsigned pair = (bits >> (6 - 2 * i)) & 3;
        cell[i] = static_cast<std::uint8_t>(((pair & 2) ? ink << 4 : 0) | ((pair & 1) ? ink : 0));
      }
      for (std::size_t at = cells_from; at <= cells_to; at += 4)
        std::memcpy(&drawn[r][at], cell, sizeof cell);
      prepared |= 1u << r;
    }
    CopyRun(out, drawn[r], run);
  }
  if (last < bottom) {
    const auto rows = static_cast<std::size_t>(bottom - top + 1);
    for (std::size_t done = 8; done < rows;) {
      const std::size_t n = std::min(done, rows - done);
      std::memcpy(MutableRow(top) + done * kScreenRowBytes, MutableRow(top), n * kScreenRowBytes);
      done += n;
    }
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
    FillPixels(row, static_cast<std::size_t>(x1), static_cast<std::size_t>(x2 - x1 + 1), ink);
    MarkRow(y);
    return;
  }
  bool any = false;
  for (std::int64_t x = x1; x <= x2; ++x) {
    const std::int64_t i = index + (x > from ? x - from : from - x);
    if ((line_mask_ >> (15 - (i & 15))) & 1) {
      SetPixel(row, static_cast<std::size_t>(x), ink);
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
  // The column is one half of a byte in every row.
  std::uint8_t* pixel = MutableRow(static_cast<int>(y1)) + x / 2;
  const std::uint8_t keep = (x & 1) ? 0xF0 : 0x0F;
  const auto ink = static_cast<std::uint8_t>((x & 1) ? color_ : color_ << 4);
  if (line_mask_ == 0xFFFF) {
    for (std::int64_t y = y1; y <= y2; ++y, pixel += kScreenRowBytes)
      *pixel = static_cast<std::uint8_t>((*pixel & keep) | ink);
    MarkRows(static_cast<int>(y1), static_cast<int>(y2));
    return;
  }
  for (std::int64_t y = y1; y <= y2; ++y, pixel += kScreenRowBytes) {
    const std::int64_t i = index + (y > from ? y - from : from - y);
    if ((line_mask_ >> (15 - (i & 15))) & 1) {
      *pixel = static_cast<std::uint8_t>((*pixel & keep) | ink);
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
  const auto ink = static_cast<std::uint8_t>(color_);
  const std::uint64_t inks = 0x1111111111111111u * ink;
  // Glyphs are eight pixels wide: all start in the same half of a byte.
  const HalfMasks& masks = kHalfMasks[static_cast<std::size_t>(x) & 1];
  unsigned painted = 0;  // bit r: the glyph row r was painted somewhere
  std::int64_t gx = x;
  for (char c : text) {
    if (gx >= kScreenWidth) break;
    if (gx > -kGlyphSize) {
      const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(c));
      if (gx >= 0 && gx <= kLastWordGlyph) {
        // The ink goes in where the glyph's bits are set, the rest stays.
        std::uint8_t* row = MutableRow(y + first);  // glyph row `first`
        const auto at = static_cast<std::size_t>(gx);
        if (first == 0 && last == kGlyphSize - 1) {
          for (std::size_t r = 0; r < kGlyphSize; ++r)
            InkGlyphRow(row + r * kScreenRowBytes, at, glyph[r], masks, inks);
        } else {
          for (int r = first; r <= last; ++r, row += kScreenRowBytes)
            InkGlyphRow(row, at, glyph[static_cast<std::size_t>(r)], masks, inks);
        }
        painted |= RowsWithInk(glyph);
      } else {
        // Cut by the left or right edge, or near it: only the columns on
        // the screen, a pixel at a time.
        const auto c0 = static_cast<int>(std::max<std::int64_t>(0, -gx));
        const auto c1 =
            static_cast<int>(std::min<std::int64_t>(kGlyphSize - 1, kScreenWidth - 1 - gx));
        const unsigned on_screen = (0xFFu >> c0) & (0xFFu << (7 - c1));
        for (int r = first; r <= last; ++r) {
          const unsigned bits = glyph[static_cast<std::size_t>(r)] & on_screen;
          if (bits == 0) continue;
          std::uint8_t* row = MutableRow(y + r);
          for (int col = c0; col <= c1; ++col) {
            if ((bits >> (7 - col)) & 1) SetPixel(row, static_cast<std::size_t>(gx + col), ink);
          }
          painted |= 1u << r;
        }
      }
    }
    gx += kGlyphSize;
  }
  MarkRowBits(y, painted & (0xFFu << first) & (0xFFu >> (kGlyphSize - 1 - last)));
}

void Framebuffer::OutTextFilled(int x, int y, std::string_view text) {
  if (text.empty()) return;
  if (text_direction_ != 0) {
    // The cells stand in one column, the first at the bottom.
    const auto n = static_cast<std::int64_t>(text.size());
    const auto clamp = [](std::int64_t v) {
      return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
    };
    Bar(clamp(std::int64_t{x} - (kGlyphSize - 1)), clamp(y - kGlyphSize * (n - 1)), x,
        clamp(std::int64_t{y} + kGlyphSize - 1));
    DrawTextUpwards(x, y, text);
    return;
  }
  DrawFilledAcross(x, y, text);
}

void Framebuffer::DrawFilledAcross(int x, int y, std::string_view text) {
  const std::int64_t first_row = std::max<std::int64_t>(0, -std::int64_t{y});
  const std::int64_t last_row =
      std::min<std::int64_t>(kGlyphSize - 1, std::int64_t{kScreenHeight} - 1 - y);
  const std::int64_t end_x = std::int64_t{x} + kGlyphSize * static_cast<std::int64_t>(text.size());
  if (first_row > last_row || end_x <= 0 || x >= kScreenWidth) return;
  const auto first = static_cast<int>(first_row), last = static_cast<int>(last_row);
  Writing(y + first, y + last);
  MarkRowBits(y, (0xFFu << first) & (0xFFu >> (kGlyphSize - 1 - last)));
  const auto ink = static_cast<std::uint8_t>(color_);
  const auto paper = static_cast<std::uint8_t>(fill_color_);
  const std::uint64_t inks = 0x1111111111111111u * ink, papers = 0x1111111111111111u * paper;
  const HalfMasks& masks = kHalfMasks[static_cast<std::size_t>(x) & 1];
  // The fill's bits for glyph row r in byte r: every cell starts on the same
  // column of the pattern's grid, and row r lies on the pattern's row y + r.
  const std::uint64_t fill =
      std::rotr(kTurnedFills[static_cast<std::size_t>(fill_pattern_)][static_cast<unsigned>(x) & 7],
                static_cast<int>(8 * (static_cast<unsigned>(y) & 7)));
  // A cell's row as a word loaded from the byte it starts in: the cell's
  // halves, and the fill's pixels there (the pattern's colour or black).
  const std::uint64_t cell = masks[0xFF];
  std::array<std::uint64_t, kGlyphSize> filled_row;
  if (fill == ~std::uint64_t{0}) {
    filled_row.fill(papers & cell);
  } else {
    for (std::size_t r = 0; r < kGlyphSize; ++r)
      filled_row[r] = papers & masks[(fill >> (8 * r)) & 0xFF];
  }
  // Each row's eight pixels at once: the fill, and ink where the glyph is.
  const auto paint = [&](std::uint8_t* at, std::size_t r, unsigned bits) {
    const std::uint64_t glyph = masks[bits];
    std::uint64_t pixels;
    std::memcpy(&pixels, at, sizeof pixels);
    pixels = (pixels & ~cell) | (filled_row[r] & ~glyph) | (inks & glyph);
    std::memcpy(at, &pixels, sizeof pixels);
  };
  const bool whole_rows = first == 0 && last == kGlyphSize - 1;
  std::int64_t gx = x;
  for (char c : text) {
    if (gx >= kScreenWidth) break;
    if (gx > -kGlyphSize) {
      const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(c));
      std::uint8_t* row = MutableRow(y + first);
      if (gx >= 0 && gx <= kLastWordGlyph) {
        std::uint8_t* at = row + static_cast<std::size_t>(gx) / 2;
        if (whole_rows) {
          for (std::size_t r = 0; r < kGlyphSize; ++r)
            paint(at + r * kScreenRowBytes, r, glyph[r]);
        } else {
          for (auto r = static_cast<std::size_t>(first); r <= static_cast<std::size_t>(last);
               ++r, at += kScreenRowBytes)
            paint(at, r, glyph[r]);
        }
      } else {
        // Cut by the left or right edge, or near it: a pixel at a time.
        for (int r = first; r <= last; ++r, row += kScreenRowBytes) {
          const unsigned bits = glyph[static_cast<std::size_t>(r)];
          for (int col = 0; col < kGlyphSize; ++col) {
            const std::int64_t px = gx + col;
            if (px < 0 || px >= kScreenWidth) continue;
            const unsigned bit = 0x80u >> col;
            const bool filled = ((fill >> (8 * r)) & bit) != 0;
            SetPixel(row, static_cast<std::size_t>(px), (bits & bit) ? ink : filled ? paper : 0);
          }
        }
      }
    }
    gx += kGlyphSize;
  }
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
          SetPixel(MutableRow(static_cast<int>(top + 7 - c)), static_cast<std::size_t>(px), ink);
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
  if (header.clip_height == 0) return;
  const std::size_t row_bytes = RowBytes(header.clip_width);
  const auto width = static_cast<std::size_t>(header.clip_width);
  for (int r = 0; r < header.clip_height; ++r) {
    if (width & 1) out[static_cast<std::size_t>(r) * row_bytes + row_bytes - 1] = 0;
  }
  PutRows<0>(out, row_bytes, 0, PackedRow(static_cast<int>(s.y1)), kScreenRowBytes,
             static_cast<std::size_t>(s.x1), width, static_cast<std::size_t>(header.clip_height));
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
  Writing(static_cast<int>(top + r0), static_cast<int>(top + r1));
  auto put = [&](auto rows) {
    rows(MutableRow(static_cast<int>(top + r0)), kScreenRowBytes,
         static_cast<std::size_t>(left + c0), in + static_cast<std::size_t>(r0) * row_bytes,
         row_bytes, static_cast<std::size_t>(c0), static_cast<std::size_t>(c1 - c0 + 1),
         static_cast<std::size_t>(r1 - r0 + 1));
  };
  switch (mode) {
    case 1:
      put(PutRows<1>);
      break;
    case 2:
      put(PutRows<2>);
      break;
    case 3:
      put(PutRows<3>);
      break;
    case 4:
      put(PutRows<4>);
      break;
    default:
      put(PutRows<0>);
      break;
  }
  MarkRows(static_cast<int>(top + r0), static_cast<int>(top + r1));
}

}  // namespace guikit::platform
