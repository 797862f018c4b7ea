// The text console: a line out to standard output, a line in from standard
// input. End of input counts as Enter.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace guikit::platform {

class Console {
 public:
  Console();
  Console(std::ostream& out, std::istream& in) : out_(&out), in_(&in) {}

  void WriteLine(std::string_view line);
  std::string ReadLine();

 private:
  std::ostream* out_;
  std::istream* in_;
};

}  // namespace guikit::platform
