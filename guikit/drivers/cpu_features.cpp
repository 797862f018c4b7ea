/*
 * Reads the SSSE3 flag through CPUID on x86 and answers false on other processors.
 */
#include "guikit/drivers/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace guikit::platform {
namespace {

bool AskSsse3() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid returns 0 when the processor lacks leaf 1, which counts as no SSSE3.
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_SSSE3) != 0;
#else
  return false;
#endif
}

}  // namespace

bool CpuHasSsse3() {
  static const bool has = AskSsse3();
  return has;
}

}  // namespace guikit::platform
