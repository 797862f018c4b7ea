/*
 * Checks whether a window is drawn through the renderer or through a plain surface, judged from a
 * description of the host. Each case takes the host from LocalGpu, on which the renderer is
 * expected, and changes what it is about, so the result can be put down to that change. No display
 * is opened, as the functions work on the RenderHost alone.
 */
#include "guikit/drivers/sdl/present_path.h"

#include <gtest/gtest.h>

namespace guikit::platform {
namespace {

// A local X display on a machine with a graphics card that the X server
// renders through.
RenderHost LocalGpu() {
  RenderHost host;
  host.video_driver = "x11";
  host.display = ":0";
  host.x_direct_rendering = true;
  host.gpu_device = true;
  return host;
}

TEST(PresentPath, RenderingIsInSoftwareWhereNoGraphicsCardDrawsTheWindow) {
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the first case
    // leaves the host as it is.
    void (*change)(RenderHost&);
    bool software;
  } cases[] = {
      {"a local display with a card", [](RenderHost&) {}, false},
      {"the display named with unix:", [](RenderHost& h) { h.display = "unix:0.0"; }, false},
      {"a display socket path", [](RenderHost& h) { h.display = "/tmp/launch-x/org.x:0"; }, false},
      {"software forced", [](RenderHost& h) { h.software_forced = true; }, true},
      {"no DRI on the X server (Xvfb)", [](RenderHost& h) { h.x_direct_rendering = false; }, true},
      {"no render node", [](RenderHost& h) { h.gpu_device = false; }, true},
      {"a forwarded display", [](RenderHost& h) { h.display = "localhost:10.0"; }, true},
      {"a remote host", [](RenderHost& h) { h.display = "office.example:0"; }, true},
      {"Wayland, left to the renderer",
       [](RenderHost& h) {
         // Clears both signs of a graphics card to show that they do not count under Wayland.
         h.video_driver = "wayland";
         h.x_direct_rendering = h.gpu_device = false;
       },
       false},
      {"Wayland, software forced",
       [](RenderHost& h) {
         h.video_driver = "wayland";
         h.software_forced = true;
       },
       true},
  };
  for (const auto& c : cases) {
    RenderHost host = LocalGpu();
    c.change(host);
    EXPECT_EQ(SoftwareRendering(host), c.software) << c.what;
    // With kAuto the path must follow SoftwareRendering: surface when it is true, renderer when it
    // is false.
    EXPECT_EQ(ChoosePresentPath(PresentPath::kAuto, host),
              c.software ? PresentPath::kSurface : PresentPath::kRenderer)
        << c.what;
  }
}

TEST(PresentPath, AForcedPathIsTakenWhateverTheHost) {
  RenderHost software = LocalGpu();
  software.x_direct_rendering = false;
  // The second host would get the surface under kAuto and the first the renderer, so each forced
  // path is tried against a host that would choose otherwise.
  for (const RenderHost& host : {LocalGpu(), software}) {
    EXPECT_EQ(ChoosePresentPath(PresentPath::kSurface, host), PresentPath::kSurface);
    EXPECT_EQ(ChoosePresentPath(PresentPath::kRenderer, host), PresentPath::kRenderer);
  }
}

}  // namespace
}  // namespace guikit::platform
