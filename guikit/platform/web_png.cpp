// Screenshots in the web build, which has no libpng: the screen encoded by
// the stored-block writer. Under node the files are the host's; on a page
// they land in the program's in-memory files, where the page offers the
// final shot for download.
#include <cstdio>

#include "guikit/platform/png.h"
#include "guikit/platform/stored_png.h"

namespace guikit::platform {

bool WritePng(const Framebuffer& screen, const std::string& path) {
  const std::vector<std::uint8_t> png = EncodeStoredPng(screen);
  // Written beside the target and renamed, so that the target is never half written.
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace guikit::platform
