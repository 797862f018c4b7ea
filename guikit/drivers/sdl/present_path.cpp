/*
 * Decides whether frames go through SDL's renderer or straight to the window surface. LookAtHost
 * gathers the facts from SDL, the environment and the devices; SoftwareRendering judges them, and
 * ChoosePresentPath acts on the verdict when the caller asked for kAuto. Judging is kept apart
 * from gathering, so it depends on nothing but the RenderHost it is given.
 */
#include "guikit/drivers/sdl/present_path.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "guikit/drivers/sdl/sdl_library.h"

namespace guikit::platform {
namespace {

constexpr const char* kX11Library = "libX11.so.6";

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

// Whether the X server named by DISPLAY offers DRI3 or DRI2, asked on a
// connection of its own through the Xlib SDL has loaded.
bool XDirectRendering() {
  // RTLD_NOLOAD yields a handle only if the library is already in the process, so SDL must have
  // started its X11 video first. The handle still counts as a reference, which dlclose gives back.
  void* xlib = dlopen(kX11Library, RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return false;
  using Open = void* (*)(const char*);
  using Close = int (*)(void*);
  using Query = int (*)(void*, const char*, int*, int*, int*);
  const auto open = reinterpret_cast<Open>(dlsym(xlib, "XOpenDisplay"));
  const auto close = reinterpret_cast<Close>(dlsym(xlib, "XCloseDisplay"));
  const auto query = reinterpret_cast<Query>(dlsym(xlib, "XQueryExtension"));
  bool direct = false;
  if (open != nullptr && close != nullptr && query != nullptr) {
    // A null name makes Xlib use DISPLAY.
    if (void* display = open(nullptr)) {
      int opcode = 0, event = 0, error = 0;
      direct = query(display, "DRI3", &opcode, &event, &error) != 0 ||
               query(display, "DRI2", &opcode, &event, &error) != 0;
      close(display);
    }
  }
  dlclose(xlib);
  return direct;
}

bool CanOpen(const char* path) {
  // Opening for reading and writing tests permission too: a device that exists but is closed to
  // this user does not count.
  const int fd = open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// A device a hardware OpenGL draws through: a DRM render node, or NVIDIA's
// own driver.
bool GpuDevice() {
  std::error_code ignored;
  // With the error code, a missing /dev/dri gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("renderD") && CanOpen(entry.path().c_str())) return true;
  }
  return CanOpen("/dev/nvidiactl");
}

}  // namespace

bool SoftwareRendering(const RenderHost& host) {
  if (host.software_forced) return true;
  if (host.video_driver != "x11") return false;
  const std::string_view display = host.display;
  // What precedes the last colon is the host: "localhost:10.0" gives "localhost" and counts as
  // remote, while ":0", "unix:0" and a socket path count as local.
  const std::string_view where = display.substr(0, display.rfind(':'));
  const bool remote = display.find(':') != std::string_view::npos && !where.empty() &&
                      where != "unix" && !where.starts_with('/');
  return remote || !host.x_direct_rendering || !host.gpu_device;
}

PresentPath ChoosePresentPath(PresentPath asked, const RenderHost& host) {
  if (asked != PresentPath::kAuto) return asked;
  return SoftwareRendering(host) ? PresentPath::kSurface : PresentPath::kRenderer;
}

RenderHost LookAtHost(const Sdl& sdl) {
  RenderHost host;
  const char* driver = sdl.SDL_GetCurrentVideoDriver();
  host.video_driver = driver != nullptr ? driver : "";
  const char* display = std::getenv("DISPLAY");
  host.display = display != nullptr ? display : "";
  const char* render_driver = std::getenv("SDL_RENDER_DRIVER");
  host.software_forced =
      Set("LIBGL_ALWAYS_SOFTWARE") ||
      (render_driver != nullptr && std::string_view(render_driver) == "software");
  // The probes run for X11 alone, as SoftwareRendering ignores their results under any other video
  // driver.
  if (host.video_driver == "x11") {
    host.x_direct_rendering = XDirectRendering();
    host.gpu_device = GpuDevice();
  }
  return host;
}

}  // namespace guikit::platform
