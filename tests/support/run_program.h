// Running the demonstration programs as a user would, headless, for the
// end-to-end tests.
#pragma once

#include <string>
#include <vector>

#include "guikit/session/png.h"

namespace guikit::testing {

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct RunResult {
  int exit_code = -1;  // -1 when it did not end by itself
  std::string out;     // standard output
  std::string err;     // standard error
};

// Runs a program of the build with extra environment settings (NAME=value),
// in dir, with input as its standard input.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& env,
                     const TempDir& dir, const std::string& input = "");

// Runs a program with the headless driver on a script; shots named in the
// script land in dir. The final screen is written to dir/final.png.
RunResult RunHeadless(const std::string& program, const std::string& script, const TempDir& dir,
                      const std::vector<std::string>& env = {});

// A screenshot from dir; the test fails if it cannot be read.
platform::IndexedImage LoadShot(const TempDir& dir, const std::string& name);

}  // namespace guikit::testing
