/*
 * Keeps the program's name in one function-local static, created on first use, which
 * SetProgramName replaces and Report puts before each message.
 */
#include "guikit/machine/diagnostics.h"

#include <cstdio>

namespace guikit::platform {

namespace {

std::string& Name() {
  static std::string name = "guikit";
  return name;
}

}  // namespace

void SetProgramName(std::string_view argv0) {
  const auto slash = argv0.find_last_of('/');
  if (slash != std::string_view::npos) argv0.remove_prefix(slash + 1);
  // An empty argv[0], or one that ends in '/', leaves the earlier name.
  if (!argv0.empty()) Name() = std::string(argv0);
}

const std::string& ProgramName() {
  return Name();
}

void Report(std::string_view message) {
  std::string line = Name();
  line += ": ";
  line += message;
  line += '\n';
  // One write, so that lines of several processes never interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace guikit::platform
