// Stated invariants: GUIKIT_EXPECT(condition, "what is expected") checks what
// a function relies on. The checks are compiled into the debug, sanitizer and
// fuzzing builds (the build sets GUIKIT_CHECKS=1 there) and leave no code in
// the others. A broken one names its place and what was expected on standard
// error and aborts.
#pragma once

#ifndef GUIKIT_CHECKS
#define GUIKIT_CHECKS 0
#endif

namespace guikit::platform {

// Whether this build checks the stated invariants.
inline constexpr bool kChecksOn = GUIKIT_CHECKS != 0;

// Reports a broken invariant and aborts.
[[noreturn]] void ExpectationFailed(const char* file, int line, const char* condition,
                                    const char* what);

}  // namespace guikit::platform

#if GUIKIT_CHECKS
#define GUIKIT_EXPECT(condition, what) \
  ((condition) ? static_cast<void>(0)  \
               : ::guikit::platform::ExpectationFailed(__FILE__, __LINE__, #condition, what))
#else
// Not evaluated, but still compiled, so that a check cannot rot.
#define GUIKIT_EXPECT(condition, what) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
