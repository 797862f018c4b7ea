#include "guikit/platform/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace guikit::platform {
namespace {

struct Features {
  bool ssse3 = false;
  bool avx2 = false;
};

Features Ask() {
  Features f;
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return f;
  f.ssse3 = (ecx & bit_SSSE3) != 0;
  // AVX registers are usable only when the system saves them (OSXSAVE, and
  // the XMM and YMM state enabled in XCR0).
  const bool os_saves = (ecx & bit_OSXSAVE) != 0 && (ecx & bit_AVX) != 0;
  if (!os_saves) return f;
  unsigned xcr0_low = 0, xcr0_high = 0;
  __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
  if ((xcr0_low & 6) != 6) return f;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return f;
  f.avx2 = (ebx & bit_AVX2) != 0;
#endif
  return f;
}

const Features& TheFeatures() {
  static const Features features = Ask();
  return features;
}

}  // namespace

bool CpuHasSsse3() {
  return TheFeatures().ssse3;
}

bool CpuHasAvx2() {
  return TheFeatures().avx2;
}

}  // namespace guikit::platform
