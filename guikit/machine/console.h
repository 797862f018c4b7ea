// The text console: a line out to standard output, a line in from standard
// input. End of input counts as Enter.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace guikit::platform {

class Console {
 public:
  // Standard output and input, through C's streams: a program that uses no
  // C++ stream carries none of their code.
  Console();
  // A pair of C++ streams (an ostream and an istream), for tests; only a
  // program that builds its console so carries their code.
  template <class Out, class In>
  Console(Out& out, In& in)
      : write_([&out](std::string_view line) {
          out << line << '\n';
          out.flush();
        }),
        read_([&in] {
          std::string line;
          if (!std::getline(in, line)) return std::string();
          return line;
        }) {}

  void WriteLine(std::string_view line) { write_(line); }
  std::string ReadLine() { return read_(); }

 private:
  std::function<void(std::string_view)> write_;
  std::function<std::string()> read_;
};

}  // namespace guikit::platform
