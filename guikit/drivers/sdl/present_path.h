// Which way frames reach the window: what is known of the host that tells
// whether SDL's accelerated renderer would draw on a graphics card or in
// software, and the choice made from it.
#pragma once

#include <string>

#include "guikit/drivers/sdl_driver.h"

namespace guikit::platform {

struct Sdl;

// What the choice rests on, found before any renderer is made: making one
// to ask it loads the whole of a software OpenGL, tens of megabytes that
// stay resident after it is destroyed.
struct RenderHost {
  std::string video_driver;         // SDL's: "x11", "wayland", ...
  std::string display;              // DISPLAY, for the X display's host part
  bool software_forced = false;     // LIBGL_ALWAYS_SOFTWARE, or SDL_RENDER_DRIVER=software
  bool x_direct_rendering = false;  // the X server offers DRI3 or DRI2
  bool gpu_device = false;          // a render node or NVIDIA's device can be opened
};

// Whether rendering on this host is done by the processor: forced so; or on
// an X display that is remote (a host name before the colon), that offers
// no direct rendering (Xvfb, Xvnc, a forwarded display) or that has no
// graphics device under it. Other video drivers are left to the renderer
// made (SDL's own software renderer counts as software then).
bool SoftwareRendering(const RenderHost& host);

// The path to take: as asked, or, for kAuto, the surface where rendering is
// in software. Never kAuto.
PresentPath ChoosePresentPath(PresentPath asked, const RenderHost& host);

// Looks at this host: SDL's video driver, the environment, the X server's
// extensions (through the Xlib SDL loaded) and the devices in /dev/dri.
RenderHost LookAtHost(const Sdl& sdl);

}  // namespace guikit::platform
