/*
 * Fills one static table of SDL2 function pointers through dlopen and dlsym, and keeps the
 * outcome, success or failure, for later calls.
 */
#include "guikit/drivers/sdl/sdl_library.h"

#include <dlfcn.h>

namespace guikit::platform {
namespace {

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

}  // namespace

const Sdl* LoadSdl(std::string& error) {
  static Sdl sdl;
  static bool loaded = false;
  static std::string failure;
  if (loaded) return &sdl;
  // A failed load is final: later calls get the first reason back without trying again.
  if (!failure.empty()) {
    error = failure;
    return nullptr;
  }
  void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    failure = std::string("cannot load SDL2: ") + (why != nullptr ? why : kSdlLibrary);
    error = failure;
    return nullptr;
  }
// One missing function fails the whole load, so a table handed out holds no null pointer; loaded
// stays false and the part already filled is not returned.
#define GUIKIT_SDL_LOOKUP(name)                                                  \
  sdl.name = reinterpret_cast<decltype(sdl.name)>(dlsym(library, #name));        \
  if (sdl.name == nullptr) {                                                     \
    failure = std::string("cannot use SDL2: ") + kSdlLibrary + " has no " #name; \
    error = failure;                                                             \
    return nullptr;                                                              \
  }
  GUIKIT_SDL_FUNCTIONS(GUIKIT_SDL_LOOKUP)
#undef GUIKIT_SDL_LOOKUP
  loaded = true;
  return &sdl;
}

}  // namespace guikit::platform
