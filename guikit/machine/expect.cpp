/*
 * Prints a failed check to standard error, flushes it because abort need not, and ends the
 * process.
 */
#include "guikit/machine/expect.h"

#include <cstdio>
#include <cstdlib>

namespace guikit::platform {

void ExpectationFailed(const char* file, int line, const char* condition, const char* what) {
  std::fprintf(stderr, "%s:%d: broken invariant: %s (%s)\n", file, line, what, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace guikit::platform
