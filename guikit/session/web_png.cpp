// Screenshots in the web build, which has no libpng: the screen encoded by
// the stored-block writer. Under node the files are the host's; on a page
// they land in the program's in-memory files, where the page offers the
// final shot for download.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "guikit/session/png.h"
#include "guikit/session/stored_png.h"

namespace guikit::platform {

namespace {

bool Fail(std::string* error, const char* why) {
  if (error != nullptr) *error = why;
  return false;
}

}  // namespace

bool WritePng(const Framebuffer& screen, const std::string& path, std::string* error) {
  // Something that is there and is not a regular file is left alone.
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) return Fail(error, "it is there and is not a regular file");
  } else if (errno != ENOENT) {
    return Fail(error, std::strerror(errno));
  }
  const std::vector<std::uint8_t> png = EncodeStoredPng(screen);
  // Written beside the target under a name of its own and renamed over it,
  // so that the target is never half written and nothing else is touched.
  const auto slash = path.rfind('/');
  std::string temporary = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) +
                          "/.guikit-shot-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return Fail(error, std::strerror(errno));
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(temporary.c_str());
    return Fail(error, std::strerror(errno));
  }
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    unlink(temporary.c_str());
    return Fail(error, "the picture could not be written");
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int cause = errno;
    unlink(temporary.c_str());
    return Fail(error, std::strerror(cause));
  }
  return true;
}

}  // namespace guikit::platform
