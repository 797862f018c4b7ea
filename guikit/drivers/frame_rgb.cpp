#include "guikit/drivers/frame_rgb.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "guikit/drivers/cpu_features.h"
#include "guikit/machine/palette.h"

// GUIKIT_PORTABLE_PIXELS leaves out the vector paths, to try the plain ones.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(GUIKIT_PORTABLE_PIXELS)
#include <immintrin.h>
#define GUIKIT_FRAME_RGB_SSSE3 1
#endif

namespace guikit::platform {
namespace {

constexpr std::uint32_t Argb(const Rgb& c) {
  return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

constexpr std::array<std::uint32_t, kColorCount> MakeArgb() {
  std::array<std::uint32_t, kColorCount> argb{};
  for (std::size_t i = 0; i < argb.size(); ++i)
    argb[i] = Argb(kPalette[i]);
  return argb;
}
constexpr std::array<std::uint32_t, kColorCount> kArgb = MakeArgb();

// A stored row (two pixels a byte, the left one in the high half).
void RowToRgb(const std::uint8_t* in, std::uint32_t* out) {
  for (std::size_t i = 0; i < kScreenRowBytes; ++i) {
    out[2 * i] = kArgb[in[i] >> 4];
    out[2 * i + 1] = kArgb[in[i] & 0x0F];
  }
}

#if GUIKIT_FRAME_RGB_SSSE3
// Sixteen pixels at a time: each colour channel is looked up for all of them
// in one byte shuffle, and the channels are then woven into pixels.
__attribute__((target("ssse3"))) void RowToRgbShuffled(const std::uint8_t* in, std::uint32_t* out) {
  alignas(16) std::uint8_t blue[16], green[16], red[16];
  for (int i = 0; i < kColorCount; ++i) {
    blue[i] = kPalette[static_cast<std::size_t>(i)].b;
    green[i] = kPalette[static_cast<std::size_t>(i)].g;
    red[i] = kPalette[static_cast<std::size_t>(i)].r;
  }
  const __m128i b_table = _mm_load_si128(reinterpret_cast<const __m128i*>(blue));
  const __m128i g_table = _mm_load_si128(reinterpret_cast<const __m128i*>(green));
  const __m128i r_table = _mm_load_si128(reinterpret_cast<const __m128i*>(red));
  const __m128i nibble = _mm_set1_epi8(0x0F), alpha = _mm_set1_epi8(static_cast<char>(0xFF));
  static_assert(kScreenWidth % 16 == 0);
  for (int x = 0; x < kScreenWidth; x += 16) {
    // Eight bytes hold the sixteen colour numbers, the left of each pair high.
    const __m128i packed = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x / 2));
    const __m128i colour = _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(packed, 4), nibble),
                                             _mm_and_si128(packed, nibble));
    const __m128i b = _mm_shuffle_epi8(b_table, colour);
    const __m128i g = _mm_shuffle_epi8(g_table, colour);
    const __m128i r = _mm_shuffle_epi8(r_table, colour);
    // In memory a pixel is B, G, R, A: the little-endian 0xAARRGGBB.
    const __m128i bg_low = _mm_unpacklo_epi8(b, g), bg_high = _mm_unpackhi_epi8(b, g);
    const __m128i ra_low = _mm_unpacklo_epi8(r, alpha), ra_high = _mm_unpackhi_epi8(r, alpha);
    auto* to = reinterpret_cast<__m128i*>(out + x);
    _mm_storeu_si128(to, _mm_unpacklo_epi16(bg_low, ra_low));
    _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(bg_low, ra_low));
    _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(bg_high, ra_high));
    _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(bg_high, ra_high));
  }
}

// The same, 32 pixels at a time in 256-bit registers: each 128-bit lane
// does what the 16-pixel path does, and the lanes are put back in order as
// they are stored.
__attribute__((target("avx2"))) void RowToRgbWide(const std::uint8_t* in, std::uint32_t* out) {
  alignas(16) std::uint8_t blue[16], green[16], red[16];
  for (int i = 0; i < kColorCount; ++i) {
    blue[i] = kPalette[static_cast<std::size_t>(i)].b;
    green[i] = kPalette[static_cast<std::size_t>(i)].g;
    red[i] = kPalette[static_cast<std::size_t>(i)].r;
  }
  const __m256i b_table =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(blue)));
  const __m256i g_table =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(green)));
  const __m256i r_table =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(red)));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m256i alpha = _mm256_set1_epi8(static_cast<char>(0xFF));
  static_assert(kScreenWidth % 32 == 0);
  for (int x = 0; x < kScreenWidth; x += 32) {
    // Sixteen bytes hold the 32 colour numbers: the first 16 to the low lane.
    const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x / 2));
    const __m128i high = _mm_and_si128(_mm_srli_epi16(packed, 4), nibble);
    const __m128i low = _mm_and_si128(packed, nibble);
    const __m256i colour =
        _mm256_set_m128i(_mm_unpackhi_epi8(high, low), _mm_unpacklo_epi8(high, low));
    const __m256i b = _mm256_shuffle_epi8(b_table, colour);
    const __m256i g = _mm256_shuffle_epi8(g_table, colour);
    const __m256i r = _mm256_shuffle_epi8(r_table, colour);
    const __m256i bg_low = _mm256_unpacklo_epi8(b, g), bg_high = _mm256_unpackhi_epi8(b, g);
    const __m256i ra_low = _mm256_unpacklo_epi8(r, alpha), ra_high = _mm256_unpackhi_epi8(r, alpha);
    // Per lane: pixels 0-3, 4-7, 8-11 and 12-15 of the lane's sixteen.
    const __m256i p0 = _mm256_unpacklo_epi16(bg_low, ra_low);
    const __m256i p1 = _mm256_unpackhi_epi16(bg_low, ra_low);
    const __m256i p2 = _mm256_unpacklo_epi16(bg_high, ra_high);
    const __m256i p3 = _mm256_unpackhi_epi16(bg_high, ra_high);
    auto* to = reinterpret_cast<__m256i*>(out + x);
    _mm256_storeu_si256(to, _mm256_permute2x128_si256(p0, p1, 0x20));
    _mm256_storeu_si256(to + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
    _mm256_storeu_si256(to + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
    _mm256_storeu_si256(to + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
  }
}

using RowConverter = void (*)(const std::uint8_t*, std::uint32_t*);

RowConverter PickConverter() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return RowToRgbWide;
  return CpuHasSsse3() ? RowToRgbShuffled : RowToRgb;
}
#endif

}  // namespace

void FrameToRgb(const Framebuffer& screen, int first_row, int rows, std::uint32_t* out,
                std::size_t pitch_pixels) {
  const int from = std::max(first_row, 0);
  const int to =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{first_row} + rows, kScreenHeight));
#if GUIKIT_FRAME_RGB_SSSE3
  static const RowConverter convert = PickConverter();
#else
  constexpr auto convert = RowToRgb;
#endif
  for (int y = from; y < to; ++y)
    convert(screen.PackedRow(y), out + static_cast<std::size_t>(y - first_row) * pitch_pixels);
}

ColumnSpan ChangedColumns(const Framebuffer& screen, const std::uint8_t* shown, int first_row,
                          int rows) {
  const int from = std::max(first_row, 0);
  const int to =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{first_row} + rows, kScreenHeight));
  std::size_t left = kScreenRowBytes, right = 0;  // bytes left..right-1 differ
  for (int y = from; y < to; ++y) {
    const std::uint8_t* now = screen.PackedRow(y);
    const std::uint8_t* was = shown + static_cast<std::size_t>(y) * kScreenRowBytes;
    // Only the bytes outside the span found so far can widen it.
    std::size_t a = 0;
    while (a < left && now[a] == was[a])
      ++a;
    left = a;
    std::size_t b = kScreenRowBytes;
    while (b > right && now[b - 1] == was[b - 1])
      --b;
    right = b;
  }
  if (left >= right) return {0, -1};
  return {static_cast<int>(2 * left), static_cast<int>(2 * right - 1)};
}

void ScaleRgb(const std::uint32_t* rgb, std::size_t rgb_pitch, ColumnSpan span, int rows, int scale,
              std::uint32_t* out, std::size_t out_pitch) {
  if (span.Empty() || rows <= 0 || scale <= 0) return;
  const auto width = static_cast<std::size_t>(span.last - span.first + 1);
  const auto s = static_cast<std::size_t>(scale);
  for (int k = 0; k < rows; ++k) {
    const std::uint32_t* in = rgb + static_cast<std::size_t>(k) * rgb_pitch + span.first;
    std::uint32_t* first_line = out + static_cast<std::size_t>(k) * s * out_pitch + span.first * s;
    if (scale == 1) {
      std::memcpy(first_line, in, width * sizeof(std::uint32_t));
      continue;
    }
    std::uint32_t* to = first_line;
    for (std::size_t x = 0; x < width; ++x) {
      for (std::size_t d = 0; d < s; ++d)
        *to++ = in[x];
    }
    // The block's other lines repeat its first.
    for (std::size_t d = 1; d < s; ++d)
      std::memcpy(first_line + d * out_pitch, first_line, width * s * sizeof(std::uint32_t));
  }
}

}  // namespace guikit::platform
